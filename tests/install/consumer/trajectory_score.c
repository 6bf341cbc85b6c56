/* A program of someone else's, built against the installed trajectory verifier: references
 * from writer 1's first five SVC2004 signatures, then the verdicts on writer 1's eleventh
 * and writer 2's eleventh. Usage: trajectory_score SVC2004_DIR */
#include <stdio.h>
#include <stylotrace.h>

static PenSample pen[TR_MAX_SAMPLES];

/* The reference image of one SVC2004 file (a count, then X Y time button a line). */
static TrStatus image_of(const char* dir, const char* name, uint8_t* image, uint32_t* size) {
    char path[4096];
    long x, y, t, button, t0 = -1;
    uint32_t n = 0;
    snprintf(path, sizeof path, "%s/%s", dir, name);
    FILE* file = fopen(path, "r");
    if (!file || fscanf(file, "%*d") != 0) return -1;
    while (n < TR_MAX_SAMPLES && fscanf(file, "%ld %ld %ld %ld", &x, &y, &t, &button) == 4) {
        if (t0 < 0 && !button) continue;
        if (t0 < 0) t0 = t;
        PenSample s = {button ? 1 : 2, {0}, button ? x : 0, button ? y : 0, (uint32_t)(t - t0)};
        pen[n++] = s;
    }
    fclose(file);
    return trMakeReference(pen, n, TR_SOURCE_STYLUS, image, TR_REFERENCE_MAX_SIZE, size);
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
