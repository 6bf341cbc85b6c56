// The engine's capture path (eLiveInit, eLiveNextSamples, eLiveEnd) on an 800-sample
// signature, against a baseline that only reads the same samples once. Prints the time per
// sample, the ratio to the baseline and the heap allocations per signature.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "run_collector.h"
#include "stylomatch.h"

// ---- Heap allocation counting -----------------------------------------------------------

namespace {
std::atomic<long> gAllocations{0};
}

void* operator new(std::size_t n) {
    ++gAllocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    return operator new(n);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

#if !defined(__SANITIZE_ADDRESS__)
// The engine allocates with malloc; count that too by interposing the C allocator (the
// executable's definitions take precedence over the C library's for the whole process).
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void __libc_free(void*);
void* malloc(std::size_t n) {
    ++gAllocations;
    return __libc_malloc(n);
}
void* calloc(std::size_t n, std::size_t m) {
    ++gAllocations;
    return __libc_calloc(n, m);
}
void* realloc(void* p, std::size_t n) {
    ++gAllocations;
    return __libc_realloc(p, n);
}
void free(void* p) {
    __libc_free(p);
}
}
constexpr bool kCountsMalloc = true;
#else
constexpr bool kCountsMalloc = false;
#endif

// ---- The signature ----------------------------------------------------------------------

namespace {

constexpr int kSamples = 800;
constexpr int kStrokes = 5;

// Five cursive strokes of loops and waves, sampled every 10 ms, a lift and a pause of
// 150 ms between strokes; coordinates in screen pixels of a 240 x 320 pad.
std::vector<PenSample> makeSignature() {
    std::vector<PenSample> v;
    v.reserve(kSamples);
    uint32_t t = 0;
    const int perStroke = kSamples / kStrokes;
    for (int s = 0; s < kStrokes; ++s) {
        for (int i = 0; i < perStroke - 1; ++i, t += 10) {
            const double u = i * 0.12;
            PenSample p{};
            p.penState = 1;
            p.x =
                static_cast<int32_t>(std::lround(20 + 40 * s + 0.25 * i + 12 * std::sin(u * 1.7)));
            p.y = static_cast<int32_t>(
                std::lround(160 + 35 * std::sin(u + s) + 10 * std::cos(u * 2.9)));
            p.time = t;
            v.push_back(p);
        }
        PenSample lift{};
        lift.penState = 2;
        lift.time = t;
        v.push_back(lift);
        t += 150;
    }
    return v;
}

const std::vector<PenSample>& signature() {
    static const std::vector<PenSample> s = makeSignature();
    return s;
}

void countSamples(benchmark::State& state) {
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kSamples);
}

// ---- Benchmarks -------------------------------------------------------------------------

void BM_ReadSamplesOnce(benchmark::State& state) {
    const std::vector<PenSample>& s = signature();
    for (auto _ : state) {
        int64_t sum = 0;
        for (const PenSample& p : s) {
            sum += p.x;
            sum += p.y;
        }
        benchmark::DoNotOptimize(sum);
        benchmark::ClobberMemory();
    }
    countSamples(state);
}
BENCHMARK(BM_ReadSamplesOnce)->Unit(benchmark::kNanosecond);

// Arg 0: normalisation mode; arg 1: trace control (parameter 41).
void BM_Capture(benchmark::State& state) {
    const std::vector<PenSample>& s = signature();
    eVFInit();
    eSetParam(VF_PARAM_NORMALISATION_MODE, static_cast<uint32_t>(state.range(0)));
    eSetParam(VF_PARAM_TRACE, static_cast<uint32_t>(state.range(1)));
    long allocations = 0;
    for (auto _ : state) {
        const long before = gAllocations.load();
        eLiveInit(VF_LIVE_FEATURES);
        eLiveNextSamples(s.data(), static_cast<uint32_t>(s.size()));
        const VfStatus r = eLiveEnd();
        allocations += gAllocations.load() - before;
        if (r != VF_OK) state.SkipWithError("eLiveEnd failed");
        benchmark::DoNotOptimize(r);
    }
    countSamples(state);
    state.counters["allocs_per_signature"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Capture)
    ->ArgNames({"mode", "trace"})
    ->Args({0, 0})
    ->Args({2, 0})
    ->Args({0, 3})
    ->Unit(benchmark::kNanosecond);

// Console output, then the ratios of each capture run to the baseline of the same run.
// Per-sample times and allocation counts against the read-once baseline; exit status 1 when
// the untraced capture path allocated.
int Summarise(const RunCollector& runs) {
    const RunCollector::Run* base = runs.Find("BM_ReadSamplesOnce");
    if (!base || base->GetAdjustedRealTime() <= 0) return 1;
    const double baseNs = base->GetAdjustedRealTime() / kSamples;
    int failures = 0;
    std::printf("\nbaseline (read once): %.3f ns/sample\n", baseNs);
    for (const auto& [name, run] : runs.Runs()) {
        if (name == "BM_ReadSamplesOnce") continue;
        const double ns = run.GetAdjustedRealTime() / kSamples;
        const double allocs = runs.Counter(name, "allocs_per_signature");
        std::printf("%-30s %8.2f ns/sample  %7.1fx baseline  %.0f allocations/signature\n",
                    name.c_str(), ns, ns / baseNs, allocs);
        const bool untraced = name.find("trace:0") != std::string::npos;
        if (untraced && allocs != 0.0) ++failures;
    }
    if (!kCountsMalloc) std::printf("(sanitizer build: malloc not counted)\n");
    if (failures) std::printf("FAIL: the untraced capture path allocated\n");
    return failures ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RunCollector runs;
    benchmark::RunSpecifiedBenchmarks(&runs);
    benchmark::Shutdown();
    return Summarise(runs);
}
