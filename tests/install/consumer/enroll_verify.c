/* A program of someone else's, built against the installed engine: it enrolls writer 1 of
 * the SVC2004 sample from its first signatures, then expects writer 1's sixth signature to
 * pass and writer 2's first to fail. Usage: enroll_verify SVC2004_DIR */
#include <stdio.h>
#include <string.h>
#include <stylomatch.h>

#include "svc_samples.h"

static PenSample pen[VF_MAX_SAMPLES];

/* One SVC2004 file judged against `tpl`. */
static VfStatus judge(const char* dir, const char* name, uint8_t* tpl) {
    const long count = read_svc(dir, name, pen, VF_MAX_SAMPLES);
    if (count < 0) return -1;
    const uint32_t n = (uint32_t)count;
    eVFInit();
    if (eLiveInit(VF_LIVE_FEATURES) != VF_OK || eLiveNextSamples(pen, n) != VF_OK ||
        eLiveEnd() != VF_OK || eVFSetTime("20261225120000") != VF_OK)
        return -1;
    VfStatus verdict = eVerify(tpl);
    eReturnTemplate(tpl);
    return verdict;
}

int main(int argc, char** argv) {
    uint8_t tpl[VF_TEMPLATE_SIZE] = {1}; /* format 1, no signature yet */
    memset(tpl + VF_TPL_HOLDER, ' ', VF_TPL_HOLDER_SIZE);
    memcpy(tpl + VF_TPL_TIME, "20261225120000", VF_TPL_TIME_SIZE);
    const char* enroll[] = {"U1S1.TXT", "U1S2.TXT", "U1S3.TXT", "U1S4.TXT", "U1S5.TXT"};
    int used = 0;
    while (argc == 2 && used < 5 && tpl[VF_TPL_COUNT] < VF_TPL_COMPLETE_COUNT)
        judge(argv[1], enroll[used++], tpl);
    if (tpl[VF_TPL_COUNT] < VF_TPL_COMPLETE_COUNT) return 1;
    VfStatus owner = judge(argv[1], "U1S6.TXT", tpl);
    VfStatus other = judge(argv[1], "U2S1.TXT", tpl);
    printf("engine %s: enrolled from %d, U1S6 %d, U2S1 %d\n", pcGetVersion(), used, owner, other);
    return (owner == VF_RES_PASS_UPDATE || owner == VF_RES_PASS_NO_UPDATE) && other == VF_RES_FAIL
               ? 0
               : 1;
}
