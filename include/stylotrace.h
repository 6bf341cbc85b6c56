/* Stylotrace: the trajectory verifier, a second judge of a handwritten signature beside
 * the Stylomatch engine. It compares the whole timed pen path of a signature with the
 * owner's enrollment signatures by dynamic time warping.
 *
 * Conventions
 * - No state at all: every export is a pure function of its arguments, safe from any
 *   thread. Nothing is allocated; all work memory is on the calling thread's stack
 *   (under 64 KB).
 * - Every export but trGetVersion returns a TrStatus; TR_OK (200) means success.
 * - A null pointer where an export needs an array (with a nonzero count) or an output
 *   returns TR_INPUT_ERROR. Nothing is written through a caller's pointer after a
 *   failed check, and nothing but the outputs an export names.
 * - A reference image is a self-checking byte image of one signature (at most
 *   TR_REFERENCE_MAX_SIZE bytes, little-endian, with a format version, a length and a
 *   checksum). The caller owns and stores it; the library keeps no pointer to it.
 *   The signature under test is made into an image the same way before it is scored.
 * - Scores are deterministic: the same images give the same bits on every run and
 *   build (integer distances; the few floating-point steps follow IEEE rules without
 *   contraction). Every loop is bounded by the sizes named below.
 * - All integers are exactly 32 bits wide unless their type says otherwise.
 *
 * Use: at enrollment, trMakeReference for each signature the owner writes (all with one
 * capture source), trAverageDistance over them for `ap`; store the images and `ap`. At an
 * unlock, trMakeReference for the signature, trScore against the stored images and `ap`,
 * then trJudge on the score.
 */
#ifndef STYLOTRACE_H
#define STYLOTRACE_H

#include <stdint.h>

#include "stylomatch.h" /* PenSample */

#ifdef __cplusplus
extern "C" {
#endif

#if defined(STYLOTRACE_BUILDING)
#define STYLOTRACE_API __attribute__((visibility("default")))
#else
#define STYLOTRACE_API
#endif

typedef int32_t TrStatus;

enum {
    TR_OK = 200,
    TR_INPUT_ERROR = 201,       /* null pointer, count out of range, ap not a positive number */
    TR_BAD_SIGNATURE = 202,     /* nothing to compare: empty, one point, flat, no duration,
                                   time running backwards */
    TR_TOO_LONG = 203,          /* more than TR_MAX_SAMPLES samples, TR_MAX_DURATION_MS, or
                                   more strokes than an image has points */
    TR_BAD_REFERENCE = 204,     /* an image is truncated, oversized, foreign or damaged */
    TR_BUFFER_TOO_SMALL = 205,  /* trMakeReference: capacity below the image's size */
    TR_SOURCE_MISMATCH = 206,   /* images of different capture sources: enroll again */
    TR_TOO_FEW_REFERENCES = 207 /* trAverageDistance needs at least 2 images */
};

/* Verdicts of trJudge. */
enum {
    TR_REJECT = 0,      /* the signature does not match */
    TR_ACCEPT = 1,      /* match */
    TR_ACCEPT_ADAPT = 2 /* match well inside the threshold: may replace the oldest
                           adapted reference, if the owner allows adaptation */
};

/* Capture sources: what produced the samples. Scores across sources are not comparable. */
enum {
    TR_SOURCE_UNKNOWN = 0,
    TR_SOURCE_STYLUS = 1, /* pen or stylus, about 100 Hz */
    TR_SOURCE_MOUSE = 2,  /* mouse, moves possibly coalesced */
    TR_SOURCE_TOUCH = 3,  /* finger on a touch screen */
    TR_SOURCE_LAST = 3
};

#define TR_VERSION_MAJOR 1
#define TR_VERSION_MINOR 0
#define TR_IMAGE_FORMAT 1          /* format version inside every reference image */
#define TR_REFERENCE_MAX_SIZE 1024 /* bytes: the largest reference image */
#define TR_MAX_REFERENCES 16       /* images one trScore or trAverageDistance takes */
#define TR_MAX_SAMPLES 16384       /* samples of one signature */
#define TR_MAX_DURATION_MS 60000u  /* first to last sample of one signature */
#define TR_THRESHOLD 2.38          /* shipped θ: accept when score <= TR_THRESHOLD */
#define TR_ADAPT_LIMIT 2.25        /* score at or below which TR_ACCEPT_ADAPT is given */

/* Makes the reference image of one signature: `count` samples in the dialog's form
 * (pen state, x and y in pad pixels, time in ms) from capture source `source`
 * (a TR_SOURCE_* value, else TR_INPUT_ERROR). Writes the image into `image` and its
 * size into `*size`. TR_BUFFER_TOO_SMALL when `capacity` is below the size (a capacity
 * of TR_REFERENCE_MAX_SIZE always suffices); `*size` is then still set to the size
 * needed, and `image` is untouched. TR_BAD_SIGNATURE and TR_TOO_LONG as above; lift
 * samples are read only as stroke separators. */
STYLOTRACE_API TrStatus trMakeReference(const PenSample* samples, uint32_t count, int32_t source,
                                        uint8_t* image, uint32_t capacity, uint32_t* size);

/* Checks one image (`size` bytes at `image`) and reads its capture source into `*source`
 * and its number of points into `*points`; either output may be null. TR_BAD_REFERENCE
 * when it is not a whole, undamaged image of this format. */
STYLOTRACE_API TrStatus trCheckReference(const uint8_t* image, uint32_t size, int32_t* source,
                                         uint32_t* points);

/* `ap`: the mean distance over all pairs of the `count` images (images[i] of sizes[i]
 * bytes), written to `*ap`. Needs 2 to TR_MAX_REFERENCES images (TR_TOO_FEW_REFERENCES
 * below 2, TR_INPUT_ERROR above), all valid (TR_BAD_REFERENCE) and of one capture
 * source (TR_SOURCE_MISMATCH). The result is positive and finite. */
STYLOTRACE_API TrStatus trAverageDistance(const uint8_t* const* images, const uint32_t* sizes,
                                          uint32_t count, double* ap);

/* The score of the signature `probe` (its image, `probeSize` bytes) against the `count`
 * references (1 to TR_MAX_REFERENCES, as in trAverageDistance) enrolled with `ap`:
 * the mean distance to the references divided by sqrt(ap), written to `*score`.
 * Lower is closer. TR_INPUT_ERROR when ap is not a positive finite number;
 * TR_BAD_REFERENCE when the probe or a reference is not a valid image;
 * TR_SOURCE_MISMATCH when they are not all of one capture source. */
STYLOTRACE_API TrStatus trScore(const uint8_t* probe, uint32_t probeSize,
                                const uint8_t* const* references, const uint32_t* sizes,
                                uint32_t count, double ap, double* score);

/* The verdict on a score with the shipped limits: TR_REJECT above TR_THRESHOLD (and for
 * a NaN), TR_ACCEPT_ADAPT at or below TR_ADAPT_LIMIT, else TR_ACCEPT. */
STYLOTRACE_API TrStatus trJudge(double score, int32_t* verdict);

/* The library's version text "Stylotrace <major>.<minor>", static; do not free it. */
STYLOTRACE_API const char* trGetVersion(void);

#ifdef __cplusplus
}
#endif

#endif /* STYLOTRACE_H */
