/* A program of someone else's, built against the installed trajectory verifier: references
 * from writer 1's first five SVC2004 signatures, then the verdicts on writer 1's eleventh
 * and writer 2's eleventh. Usage: trajectory_score SVC2004_DIR */
#include <stdio.h>
#include <stylotrace.h>

#include "svc_samples.h"

static PenSample pen[TR_MAX_SAMPLES];

/* The reference image of one SVC2004 file. */
static TrStatus image_of(const char* dir, const char* name, uint8_t* image, uint32_t* size) {
    const long n = read_svc(dir, name, pen, TR_MAX_SAMPLES);
    if (n < 0) return TR_INPUT_ERROR;
    return trMakeReference(pen, (uint32_t)n, TR_SOURCE_STYLUS, image, TR_REFERENCE_MAX_SIZE, size);
}

int main(int argc, char** argv) {
    static uint8_t refs[5][TR_REFERENCE_MAX_SIZE], probe[TR_REFERENCE_MAX_SIZE];
    const uint8_t* views[5];
    uint32_t sizes[5], probeSize = 0;
    char name[32];
    double ap = 0;
    if (argc != 2) return 2;
    for (int i = 0; i < 5; ++i) {
        snprintf(name, sizeof name, "U1S%d.TXT", i + 1);
        if (image_of(argv[1], name, refs[i], &sizes[i]) != TR_OK) return 1;
        views[i] = refs[i];
    }
    if (trAverageDistance(views, sizes, 5, &ap) != TR_OK) return 1;
    printf("%s:", trGetVersion());
    const char* tests[] = {"U1S11.TXT", "U2S11.TXT"};
    for (int i = 0; i < 2; ++i) {
        double score = 0;
        int32_t verdict = -1;
        if (image_of(argv[1], tests[i], probe, &probeSize) != TR_OK ||
            trScore(probe, probeSize, views, sizes, 5, ap, &score) != TR_OK ||
            trJudge(score, &verdict) != TR_OK)
            return 1;
        printf(" %s %s", tests[i], verdict == TR_REJECT ? "rejected" : "accepted");
    }
    printf("\n");
    return 0;
}
