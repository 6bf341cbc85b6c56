// eVerify on an enrolled template, in ns per call, against baselines from the same run:
// the 74-byte copy a host makes of its template and an eVerify refused at its format check
// (the cost of the call frame and the checks before the decision).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "run_collector.h"
#include "stylomatch.h"

namespace {

constexpr char kTime[] = "20261224120000";

// A looping signature of 3 s, one sample every 10 ms; `wobble` changes its shape a little.
std::vector<PenSample> signature(double wobble) {
    std::vector<PenSample> v;
    for (int i = 0; i < 300; ++i) {
        const double t = i * 0.05;
        PenSample s{};
        s.penState = (i % 75 == 74) ? 2 : 1;
        s.x = static_cast<int32_t>(std::lround(100 + 4 * t + 50 * std::cos(t)));
        s.y = static_cast<int32_t>(std::lround(100 + (30 + wobble) * std::sin(2 * t)));
        s.time = static_cast<uint32_t>(i * 10);
        v.push_back(s);
    }
    return v;
}

// Three captures of the same signature through eVerify, as the applet enrolls.
struct Enrolled {
    uint8_t image[VF_TEMPLATE_SIZE];
    uint8_t refused[VF_TEMPLATE_SIZE];
};

Enrolled enroll(uint32_t traceBits) {
    Enrolled e{};
    e.image[0] = 1;
    std::memcpy(e.image + 1, "Bench Owner     ", 16);
    std::memcpy(e.image + 17, kTime, 14);
    const std::vector<PenSample> s = signature(0.0);
    for (int step = 0; step < 3; ++step) {
        eSetParam(VF_PARAM_TRACE, traceBits);
        eVFInit();
        eSetParam(VF_PARAM_TRACE, traceBits);
        ePutRawData(s.data(), static_cast<uint32_t>(s.size()), VF_LIVE_FEATURES);
        eVFSetTime(kTime);
        eVerify(e.image);
        eReturnTemplate(e.image);
    }
    std::memcpy(e.refused, e.image, sizeof e.refused);
    e.refused[0] = 2;
    return e;
}

// Holds the features of a capture of the signature, slightly changed by `wobble`.
VfStatus prepare(const Enrolled& e, uint32_t traceBits, double wobble) {
    eSetParam(VF_PARAM_TRACE, traceBits);
    eVFInit();
    eSetParam(VF_PARAM_TRACE, traceBits);
    const std::vector<PenSample> s = signature(wobble);
    ePutRawData(s.data(), static_cast<uint32_t>(s.size()), VF_LIVE_FEATURES);
    eVFSetTime(kTime);
    return eVerify(e.image);
}

void BM_CopyTemplate(benchmark::State& state) {
    const Enrolled e = enroll(0);
    uint8_t copy[VF_TEMPLATE_SIZE];
    for (auto _ : state) {
        benchmark::DoNotOptimize(e.image);
        std::memcpy(copy, e.image, sizeof copy);
        benchmark::DoNotOptimize(copy);
        benchmark::ClobberMemory();
    }
}

void BM_VerifyRefusedAtFormat(benchmark::State& state) {
    const Enrolled e = enroll(0);
    prepare(e, 0, 0.0);
    for (auto _ : state) {
        eVFSetTime(kTime);
        benchmark::DoNotOptimize(eVerify(e.refused));
    }
}

// range(0): trace bits (0 = none, 3 = the defaults), range(1): shape change in tenths.
void BM_Verify(benchmark::State& state) {
    const uint32_t bits = static_cast<uint32_t>(state.range(0));
    const double wobble = static_cast<double>(state.range(1)) / 10.0;
    const Enrolled e = enroll(bits);
    const VfStatus first = prepare(e, bits, wobble);
    for (auto _ : state) {
        eVFSetTime(kTime);
        benchmark::DoNotOptimize(eVerify(e.image));
    }
    state.SetLabel("status " + std::to_string(first));
}

BENCHMARK(BM_CopyTemplate);
BENCHMARK(BM_VerifyRefusedAtFormat);
BENCHMARK(BM_Verify)->Args({0, 0})->Args({0, 20})->Args({0, 300})->Args({3, 20});

// Collects each run's time per iteration so that main can print the ratios.

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RunCollector runs;
    benchmark::RunSpecifiedBenchmarks(&runs);
    const RunCollector::Run* copyRun = runs.Find("BM_CopyTemplate");
    const RunCollector::Run* refusedRun = runs.Find("BM_VerifyRefusedAtFormat");
    const double copy = copyRun ? copyRun->GetAdjustedRealTime() : 0.0;
    const double refused = refusedRun ? refusedRun->GetAdjustedRealTime() : 0.0;
    if (copy > 0 && refused > 0) {
        std::printf("\nratios (eVerify / 74-byte copy, eVerify / refused call):\n");
        for (const auto& [name, run] : runs.Runs()) {
            const double t = run.GetAdjustedRealTime();
            if (name.rfind("BM_Verify/", 0) == 0)
                std::printf("  %-28s %8.1f ns  x%.1f  x%.1f\n", name.c_str(), t, t / copy,
                            t / refused);
        }
    }
    benchmark::Shutdown();
    return 0;
}
