/* Stylomatch: dynamic handwritten-signature verification engine.
 *
 * Conventions
 * - One engine per process, held in static storage; there are no handles. Every
 *   export runs on the calling thread and takes no locks: call it from one thread.
 * - Every export but pcGetVersion returns a VfStatus. VF_OK (100) means success;
 *   eVerify returns its verdict as one of the VF_RES_* codes.
 * - Exports that need initialisation check for a prior eVFInit first and return
 *   VF_NOT_INIT without it. The library runs eVFInit itself when it is loaded.
 * - eVFInit restores every parameter to its default: apply settings after it.
 * - A null pointer where an export needs an array (with a nonzero count) or an
 *   output returns VF_INPUT_ERROR and changes nothing. That check comes directly
 *   after the initialisation check.
 * - Nothing is written through a caller's pointer after a failed check.
 * - The engine copies what it needs from the caller's arrays and keeps no pointer
 *   to them. It allocates nothing but the optional 4096-byte trace buffer.
 * - All integers are exactly 32 bits wide; multi-byte values in byte images are
 *   little-endian.
 */
#ifndef STYLOMATCH_H
#define STYLOMATCH_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(STYLOMATCH_BUILDING)
#define STYLOMATCH_API __attribute__((visibility("default")))
#else
#define STYLOMATCH_API
#endif

typedef int32_t VfStatus;

enum {
    VF_RES_PASS_UPDATE = 0,    /* eVerify: pass, template adapted (fetch and store it) */
    VF_RES_FAIL = 1,           /* eVerify: the signature does not match */
    VF_RES_PASS_NO_UPDATE = 2, /* eVerify: pass, template unchanged */
    VF_RES_EXACT_MATCH = 5,    /* eVerify: identical to the template's means */
    VF_RES_FAIL_ENROLL = 9,    /* eVerify: enrollment failed, template back at count 0 */
    VF_RES_WEAK_SIGN = 10,     /* eVerify: sign too simple, template emptied */
    VF_BAD_TEMPLATE_AUTH = 14, /* eVerify: template fails its authentication */
    VF_RES_SW_ERROR = 18,      /* eVerify: the decision gave no known outcome */
    VF_OK = 100,
    VF_BAD_FEATURE_DATA = 101,  /* no valid feature vector, or a value out of range */
    VF_BAD_TEMPLATE_DATA = 102, /* template image unreadable, or none to return */
    VF_INPUT_ERROR = 103,       /* bad flags, no capture open, too many samples, null pointer */
    VF_NO_TIME = 104,           /* eVerify: eVFSetTime not called since the last decision */
    VF_PASS_UPDATED = 105,      /* defined only */
    VF_PASS_NO_UPDATE = 106,    /* defined only */
    VF_FAIL_EXACT_MATCH = 107,  /* defined only */
    VF_INPUT_FULL = 108,        /* the sample store is full */
    VF_BAD_PARAM = 109,         /* no parameter with that identifier, or value too large */
    VF_NOT_INIT = 110           /* eVFInit has not run */
};

/* One timed pen point, 16 bytes. */
typedef struct PenSample {
    uint8_t penState;    /* low two bits 01: pen down; anything else: up */
    uint8_t reserved[3]; /* not read */
    int32_t x;           /* pixels in the host's frame */
    int32_t y;           /* pixels in the host's frame; 0, 0 for a lift */
    uint32_t time;       /* milliseconds since the first pen contact */
} PenSample;

/* One entry of the compressed signature; (0, 0) separates strokes. */
typedef struct VfPoint {
    uint32_t x;
    uint32_t y;
} VfPoint;

#define VF_FEATURE_COUNT 13
#define VF_TEMPLATE_SIZE 74  /* bytes of a SignTemplate image the engine reads and writes */
#define VF_MAX_SAMPLES 1600  /* sample store of one capture */
#define VF_LIVE_FEATURES 1u  /* eLiveInit flag: compute features at eLiveEnd */
#define VF_LIVE_CAPTURE 2u   /* eLiveInit flag: capture only (before eRetreiveCompressed) */
#define VF_TRACE_CHANNEL 'd' /* the one channel of eGetData */

/* clang-format off */

/* Parameter identifiers for eSetParam, eReadParam and eReadParamAll. Limits marked
 * "tenths" are read as value / 10. Ids 1, 9 and 14 exist, but nothing reads them. */
#define VF_PARAM_UNUSED_1               1
#define VF_PARAM_ENROLL_SPREAD_FLOOR    2  /* enrollment: floor of a feature's spread */
#define VF_PARAM_ENROLL_DISTANCE_LIMIT  3  /* enrollment: summed distance limit, tenths */
#define VF_PARAM_THRESHOLD_FACTOR       4  /* verification: first test, tenths; SEC scales it */
#define VF_PARAM_THRESHOLD_SLOPE        5  /* verification: slope of the second test */
#define VF_PARAM_NO_UPDATE_SCORE        6  /* verification: highest score that adapts nothing */
#define VF_PARAM_ADAPT_WEIGHT           7  /* adaptation: weight of the old template, tenths */
#define VF_PARAM_FEATURE_WEIGHT_SHARE   8  /* verification: feature against class weights */
#define VF_PARAM_UNUSED_9               9
#define VF_PARAM_NORMALISATION_MODE     10 /* how the signature is rotated */
#define VF_PARAM_COMPRESS_SIZE_LIMIT    11 /* compressed signature: stored size limit */
#define VF_PARAM_TURN_RUN_LENGTH        12 /* steps that confirm a change of direction */
#define VF_PARAM_COMPRESS_THINNING      13 /* compressed signature: thinning threshold */
#define VF_PARAM_UNUSED_14              14
#define VF_PARAM_FEATURE_WEIGHT_FIRST   15 /* weight of feature 1 */
#define VF_PARAM_FEATURE_WEIGHT(n)      (14 + (n)) /* weight of feature n, 1 to 13 */
#define VF_PARAM_CLASS_WEIGHT_FIRST     28 /* weight of spread class 0 */
#define VF_PARAM_CLASS_WEIGHT(c)        (28 + (c)) /* weight of spread class c, 0 to 12 */
#define VF_PARAM_TRACE                  41 /* trace control, VF_TRACE_* bits */
#define VF_PARAM_COMPRESS_BYTE_FORM     42 /* 1: compressed points scaled into 0 to 255 */
#define VF_PARAM_ENROLL_FEATURE9_LIMIT  43 /* enrollment: feature 9's distance limit, tenths */
#define VF_PARAM_THRESHOLD_LIMIT3       44 /* verification: third test, tenths */
#define VF_PARAM_SIMPLICITY_T1          45 /* simplicity test: limit of T1 */
#define VF_PARAM_SIMPLICITY_T2          46 /* simplicity test: limit of T2 */
#define VF_PARAM_COUNT                  46 /* identifiers run from 1 to this */

/* Bits of VF_PARAM_TRACE: what the diagnostic trace collects. */
#define VF_TRACE_TEMPLATE_HEADER 1u   /* eVerify: holder and time of the template */
#define VF_TRACE_DECISION        2u   /* eVerify: count, score sums and their limits */
#define VF_TRACE_FEATURE_TABLE   4u   /* eVerify: per-feature table */
#define VF_TRACE_FEATURES        8u   /* eLiveEnd: the 13 feature values */
#define VF_TRACE_STATS           16u  /* eLiveEnd and eVerify: statistics, T1 and T2 */
#define VF_TRACE_STATS_ROTATED   32u  /* eLiveEnd: statistics after rotation */
#define VF_TRACE_TRANSPOSED      64u  /* eLiveEnd: heading after rotation */
#define VF_TRACE_ROTATION        128u /* eLiveEnd: the rotation's values */

/* Fields of a SignTemplate image (VF_TEMPLATE_SIZE bytes): offset, then size. */
#define VF_TPL_FORMAT           0  /* 1 in every valid template */
#define VF_TPL_HOLDER           1  /* holder identity, blank-padded */
#define VF_TPL_HOLDER_SIZE      16
#define VF_TPL_TIME             17 /* "YYYYMMDDhhmmss" of the last update */
#define VF_TPL_TIME_SIZE        14
#define VF_TPL_FEATURES         31 /* 13 pairs of mean and spread, 12 bits each */
#define VF_TPL_FEATURES_SIZE    39
#define VF_TPL_COUNT            70 /* signatures taken in; below 3 it is still enrolling */
#define VF_TPL_AUTH             71 /* authentication code */
#define VF_TPL_AUTH_SIZE        3
#define VF_TPL_COMPLETE_COUNT   3  /* signatures of a complete template */

/* clang-format on */

/* Initialises the engine: closes any capture, forgets features, template and time,
 * restores every parameter default. Always VF_OK. */
STYLOMATCH_API VfStatus eVFInit(void);

/* Sets parameter `id` (low 8 bits count) to `value`. VF_BAD_PARAM for an unknown
 * identifier or a value of 65536 or more. No range check against the advertised
 * minimum and maximum. Needs no initialisation. */
STYLOMATCH_API VfStatus eSetParam(int32_t id, uint32_t value);

/* Reads the value in effect of parameter `id`. VF_BAD_PARAM for an unknown id. */
STYLOMATCH_API VfStatus eReadParam(int32_t id, int32_t* value);

/* Reads value, default, minimum and maximum of parameter `id`; all four or none. */
STYLOMATCH_API VfStatus eReadParamAll(int32_t id, int32_t* value, int32_t* defaultValue,
                                      int32_t* minValue, int32_t* maxValue);

/* Takes the time stamp of the next decision: exactly 14 characters
 * "YYYYMMDDhhmmss", local time, no terminator needed. Needs no initialisation. */
STYLOMATCH_API VfStatus eVFSetTime(const char* time14);

/* The engine's version text, static; do not change or free it. */
STYLOMATCH_API const char* pcGetVersion(void);

/* Opens a capture. `flags` needs VF_LIVE_FEATURES or VF_LIVE_CAPTURE, else
 * VF_INPUT_ERROR. Starts over when a capture is already open. */
STYLOMATCH_API VfStatus eLiveInit(uint32_t flags);

/* Feeds `count` samples in order. VF_INPUT_ERROR when no capture is open,
 * VF_INPUT_FULL once the store of VF_MAX_SAMPLES is full (the rest is dropped). */
STYLOMATCH_API VfStatus eLiveNextSamples(const PenSample* samples, uint32_t count);

/* eLiveInit(flags), eLiveNextSamples over the array and eLiveEnd in one call.
 * VF_INPUT_ERROR for more than VF_MAX_SAMPLES samples. */
STYLOMATCH_API VfStatus ePutRawData(const PenSample* samples, uint32_t count, uint32_t flags);

/* Closes the capture; with VF_LIVE_FEATURES computes the 13 features.
 * VF_BAD_FEATURE_DATA when no pen-down sample was captured. */
STYLOMATCH_API VfStatus eLiveEnd(void);

/* Loads 13 features computed elsewhere; each must be below 999. */
STYLOMATCH_API VfStatus ePutFeatures(const uint32_t* features);

/* Copies the 13 features held, each capped at 999. */
STYLOMATCH_API VfStatus eReturnFeatures(int32_t* features);

/* Judges the features held against the template image (at least 74 bytes; only
 * bytes 0 to 73 are read). Below signature count 3 it is one enrollment step.
 * Needs eVFSetTime before every call. Returns the verdict. */
STYLOMATCH_API VfStatus eVerify(const uint8_t* templateImage);

/* Writes the template held after the last eVerify into bytes 0 to 73 of `image`;
 * once per eVerify that got past authentication, else VF_BAD_TEMPLATE_DATA. */
STYLOMATCH_API VfStatus eReturnTemplate(uint8_t* image);

/* The last capture's shape moved to the origin, optionally scaled and thinned.
 * `*count` holds the capacity of `points` on entry and the number written on
 * return; `*scale` is scaled with the points. Always VF_OK for valid pointers. */
STYLOMATCH_API VfStatus eRetreiveCompressed(VfPoint* points, uint32_t* count, uint32_t* scale);

/* Reads up to `*length` bytes of diagnostic text from channel 'd' into `dest`;
 * `*length` becomes the number copied. Once drained, the trace buffer is freed.
 * Other channels return at once. Always VF_OK for valid pointers. */
STYLOMATCH_API VfStatus eGetData(int32_t channel, uint8_t* dest, uint32_t* length);

#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
static_assert(sizeof(PenSample) == 16, "PenSample is 16 bytes");
static_assert(__builtin_offsetof(PenSample, x) == 4, "x at offset 4");
static_assert(__builtin_offsetof(PenSample, y) == 8, "y at offset 8");
static_assert(__builtin_offsetof(PenSample, time) == 12, "time at offset 12");
#else
_Static_assert(sizeof(PenSample) == 16, "PenSample is 16 bytes");
_Static_assert(__builtin_offsetof(PenSample, x) == 4, "x at offset 4");
_Static_assert(__builtin_offsetof(PenSample, y) == 8, "y at offset 8");
_Static_assert(__builtin_offsetof(PenSample, time) == 12, "time at offset 12");
#endif

#endif /* STYLOMATCH_H */
