// Arbitrary sample streams through ePutRawData, then everything that reads the capture:
// features, the compressed shape, an enrollment step on an empty template, the trace.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/state.h"
#include "fuzz_input.h"

using namespace stylomatch;

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

constexpr uint32_t kGuardWord = 0xFEEDF00D;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);
    const uint8_t flagBits = in.get<uint8_t>();
    const uint32_t flags = flagBits & 0x1F;

    eSetParam(41, 255);
    eVFInit();
    eSetParam(41, in.get<uint8_t>());
    eSetParam(10, in.get<uint8_t>() % 8);
    eSetParam(12, in.get<uint8_t>() % 6);
    eSetParam(42, in.get<uint8_t>() % 3);
    eSetParam(13, in.get<uint8_t>() % 64);
    eSetParam(11, in.get<uint16_t>() % 2048);
    const uint32_t capacity = in.get<uint16_t>() % 4000;
    uint32_t scale = in.get<uint8_t>();

    const size_t count = in.left() / sizeof(PenSample);
    std::vector<PenSample> samples(count);
    in.bytes(samples.data(), count * sizeof(PenSample));
    // A stored sample keeps its time: make long runs of pen-down samples likely too.
    if (flagBits & 0x80) {
        for (PenSample& s : samples)
            s.penState = (s.penState & 0x0F) == 0 ? 2 : 1;
    }

    const VfStatus status = ePutRawData(samples.data(), static_cast<uint32_t>(count), flags);
    if (count > VF_MAX_SAMPLES) check(status == VF_INPUT_ERROR);

    int32_t features[kFeatureCount];
    if (eReturnFeatures(features) == VF_OK) {
        for (int32_t f : features)
            check(f >= 0 && f <= 999);
    }

    std::vector<VfPoint> points(capacity + 2, VfPoint{kGuardWord, kGuardWord});
    uint32_t written = capacity;
    check(eRetreiveCompressed(points.data(), &written, &scale) == VF_OK);
    check(written <= capacity);
    check(points[capacity].x == kGuardWord && points[capacity + 1].y == kGuardWord);

    // One enrollment step runs the simplicity test on the capture's own statistics.
    uint8_t image[VF_TEMPLATE_SIZE] = {1};
    eVFSetTime("20261224000000");
    const VfStatus verdict = eVerify(image);
    if (engine.featuresValid == 1)
        check(verdict == VF_RES_PASS_UPDATE || verdict == VF_RES_WEAK_SIGN);
    fuzz::drainTrace();
    return 0;
}
