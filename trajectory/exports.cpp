// The C interface: the defaults of tuning.h, and nothing else.
#include "stylotrace.h"

#include "trajectory/reference_image.h"
#include "trajectory/verifier.h"

using namespace stylotrace;

extern "C" {

TrStatus trMakeReference(const PenSample* samples, uint32_t count, int32_t source, uint8_t* image,
                         uint32_t capacity, uint32_t* size) {
    return MakeImage(samples, count, source, kShipped, image, capacity, size);
}

TrStatus trCheckReference(const uint8_t* image, uint32_t size, int32_t* source, uint32_t* points) {
    if (!image) return TR_INPUT_ERROR;
    DecodedImage d;
    if (DecodeImage(image, size, d) != TR_OK) return TR_BAD_REFERENCE;
    if (source) *source = d.source;
    if (points) *points = d.count;
    return TR_OK;
}

TrStatus trAverageDistance(const uint8_t* const* images, const uint32_t* sizes, uint32_t count,
                           double* ap) {
    return AverageDistance(images, sizes, count, kShipped, ap);
}

TrStatus trScore(const uint8_t* probe, uint32_t probeSize, const uint8_t* const* references,
                 const uint32_t* sizes, uint32_t count, double ap, double* score) {
    return Score(probe, probeSize, references, sizes, count, ap, kShipped, score);
}

TrStatus trJudge(double score, int32_t* verdict) {
    if (!verdict) return TR_INPUT_ERROR;
    if (!(score <= TR_THRESHOLD))
        *verdict = TR_REJECT;
    else if (score <= TR_ADAPT_LIMIT)
        *verdict = TR_ACCEPT_ADAPT;
    else
        *verdict = TR_ACCEPT;
    return TR_OK;
}

const char* trGetVersion(void) {
    return "Stylotrace 1.0";
}

}  // extern "C"
