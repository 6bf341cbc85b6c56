/* One SVC2004 file (a count, then X Y time button a line) read into the dialog's samples,
 * times from the first touch: the number of samples, or -1 when the file cannot be read.
 * Shared by the consumer programs; the engine's header gives PenSample. */
#ifndef SVC_SAMPLES_H
#define SVC_SAMPLES_H

#include <stdio.h>
#include <stylomatch.h>

static long read_svc(const char* dir, const char* name, PenSample* pen, uint32_t capacity) {
    char path[4096];
    long x, y, t, button, t0 = -1;
    uint32_t n = 0;
    snprintf(path, sizeof path, "%s/%s", dir, name);
    FILE* file = fopen(path, "r");
    if (!file) return -1;
    if (fscanf(file, "%*d") != 0) {
        fclose(file);
        return -1;
    }
    while (n < capacity && fscanf(file, "%ld %ld %ld %ld", &x, &y, &t, &button) == 4) {
        if (t0 < 0 && !button) continue; /* time runs from the first touch */
        if (t0 < 0) t0 = t;
        PenSample s = {button ? 1 : 2, {0}, button ? x : 0, button ? y : 0, (uint32_t)(t - t0)};
        pen[n++] = s;
    }
    fclose(file);
    return (long)n;
}

#endif
