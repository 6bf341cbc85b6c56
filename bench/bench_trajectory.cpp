// One trajectory verification (the signature's image, its score against 5 references and
// the verdict) against baselines from the same run: eVerify on an enrolled template of the
// same writer (with and without the capture before it) and one pass over the samples.
// Then the memory a stored reference takes. Writer 1 of the sample data, in the pad's frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "run_collector.h"
#include "stylomatch.h"
#include "stylotrace.h"
#include "tests/support/trajectory_images.h"

namespace {

constexpr char kTime[] = "20261224120000";

using scriv::testpen::ImageOf;

std::vector<PenSample> load(int writer, int number) {
    return scriv::testpen::SampleSignature(writer, number);
}

struct Owner {
    std::vector<std::vector<uint8_t>> refs;
    std::vector<const uint8_t*> views;
    std::vector<uint32_t> sizes;
    double ap = 0;
    uint8_t tpl[VF_TEMPLATE_SIZE]{};
    std::vector<PenSample> probe;
    bool ok = false;
};

const Owner& owner() {
    static const Owner o = [] {
        Owner o;
        for (int n = 1; n <= 5; ++n) {
            o.refs.push_back(ImageOf(load(1, n)));
            if (o.refs.back().empty()) return o;
        }
        for (const auto& r : o.refs) {
            o.views.push_back(r.data());
            o.sizes.push_back(uint32_t(r.size()));
        }
        if (trAverageDistance(o.views.data(), o.sizes.data(), 5, &o.ap) != TR_OK) return o;
        o.tpl[0] = 1;
        std::memcpy(o.tpl + 1, "Bench Owner     ", 16);
        std::memcpy(o.tpl + 17, kTime, 14);
        for (int n = 1; n <= 3; ++n) {
            const std::vector<PenSample> s = load(1, n);
            eVFInit();
            ePutRawData(s.data(), uint32_t(s.size()), VF_LIVE_FEATURES);
            eVFSetTime(kTime);
            eVerify(o.tpl);
            eReturnTemplate(o.tpl);
        }
        o.probe = load(1, 11);
        o.ok = !o.probe.empty();
        return o;
    }();
    return o;
}

bool ready(benchmark::State& state) {
    if (owner().ok) return true;
    state.SkipWithError("no sample data");
    return false;
}

void BM_SamplePass(benchmark::State& state) {
    if (!ready(state)) return;
    const std::vector<PenSample>& s = owner().probe;
    for (auto _ : state) {
        int64_t sum = 0;
        for (const PenSample& p : s)
            sum += int64_t(p.x) + p.y + p.time + p.penState;
        benchmark::DoNotOptimize(sum);
    }
}

void BM_EVerify(benchmark::State& state) {
    if (!ready(state)) return;
    const Owner& o = owner();
    eVFInit();
    ePutRawData(o.probe.data(), uint32_t(o.probe.size()), VF_LIVE_FEATURES);
    for (auto _ : state) {
        eVFSetTime(kTime);
        benchmark::DoNotOptimize(eVerify(o.tpl));
    }
}

void BM_CaptureAndEVerify(benchmark::State& state) {
    if (!ready(state)) return;
    const Owner& o = owner();
    for (auto _ : state) {
        ePutRawData(o.probe.data(), uint32_t(o.probe.size()), VF_LIVE_FEATURES);
        eVFSetTime(kTime);
        benchmark::DoNotOptimize(eVerify(o.tpl));
    }
}

// The signature's image, its score against the 5 references and the verdict.
void BM_TrajectoryVerify(benchmark::State& state) {
    if (!ready(state)) return;
    const Owner& o = owner();
    uint8_t probe[TR_REFERENCE_MAX_SIZE];
    for (auto _ : state) {
        uint32_t size = 0;
        double score = 0;
        int32_t verdict = 0;
        trMakeReference(o.probe.data(), uint32_t(o.probe.size()), TR_SOURCE_STYLUS, probe,
                        sizeof probe, &size);
        trScore(probe, size, o.views.data(), o.sizes.data(), 5, o.ap, &score);
        trJudge(score, &verdict);
        benchmark::DoNotOptimize(verdict);
    }
}

void BM_TrajectoryScoreOnly(benchmark::State& state) {
    if (!ready(state)) return;
    const Owner& o = owner();
    const std::vector<uint8_t> probe = ImageOf(o.probe);
    for (auto _ : state) {
        double score = 0;
        trScore(probe.data(), uint32_t(probe.size()), o.views.data(), o.sizes.data(), 5, o.ap,
                &score);
        benchmark::DoNotOptimize(score);
    }
}

BENCHMARK(BM_SamplePass)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EVerify)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CaptureAndEVerify)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TrajectoryVerify)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TrajectoryScoreOnly)->Unit(benchmark::kMicrosecond);

// Bytes of the enrollment references of every writer of the sample, S1..S5.
void printReferenceMemory() {
    size_t count = 0, total = 0, largest = 0;
    for (int w = 1; w <= 10; ++w)
        for (int n = 1; n <= 5; ++n) {
            const std::vector<uint8_t> image = ImageOf(load(w, n));
            if (image.empty()) continue;
            ++count;
            total += image.size();
            largest = std::max(largest, image.size());
        }
    if (count)
        std::printf(
            "memory per reference: %.0f bytes on average, %zu at most (%zu references, "
            "limit %d)\n",
            double(total) / double(count), largest, count, TR_REFERENCE_MAX_SIZE);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RunCollector runs;
    benchmark::RunSpecifiedBenchmarks(&runs);
    // Microseconds, the unit of every run above.
    auto us = [&](const char* name) {
        const RunCollector::Run* r = runs.Find(name);
        return r ? r->GetAdjustedRealTime() : 0.0;
    };
    const double pass = us("BM_SamplePass"), verify = us("BM_EVerify"),
                 capture = us("BM_CaptureAndEVerify");
    if (pass > 0 && verify > 0 && capture > 0) {
        std::printf("\n%-24s %10s %12s %20s %14s\n", "", "us", "x eVerify", "x capture+eVerify",
                    "x sample pass");
        for (const char* what : {"BM_TrajectoryVerify", "BM_TrajectoryScoreOnly"}) {
            const double t = us(what);
            std::printf("%-24s %10.1f %12.1f %20.1f %14.0f\n", what, t, t / verify, t / capture,
                        t / pass);
        }
    }
    printReferenceMemory();
    benchmark::Shutdown();
    return 0;
}
