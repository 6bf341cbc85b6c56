// The evaluation over the shared data set: signatures judged per second by
// `stylomatch eval` (enrollments and verifications over the whole SEC sweep), against a
// baseline measured in the same run that only reads the files and maps them into the
// pad. The ratio says how much of an evaluation is the engine rather than file input.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <set>

#include "run_collector.h"
#include "tools/stylomatch/engine_judge.h"
#include "tools/stylomatch/engine_run.h"
#include "tools/stylomatch/eval_protocol.h"
#include "tools/stylomatch/signature_samples.h"

namespace {

const std::string kDataDir = std::string(SCRIV_DATA_DIR) + "/svc2004-task1";

smcli::DatasetIndex& dataset() {
    static smcli::DatasetIndex index = [] {
        smcli::DatasetIndex i;
        std::string error;
        if (!smcli::IndexSvcDirectory(kDataDir, i, error))
            std::fprintf(stderr, "%s\n", error.c_str());
        return i;
    }();
    return index;
}

size_t fileCount() {
    size_t n = 0;
    for (const auto& [w, files] : dataset().files)
        n += files.size();
    return n;
}

void BM_ReadAndMapFiles(benchmark::State& state) {
    const smcli::EngineSettings settings;
    for (auto _ : state) {
        for (const auto& [w, files] : dataset().files) {
            for (const auto& [n, path] : files) {
                std::vector<PenSample> samples;
                std::string error;
                if (!smcli::LoadSamples(path, settings, samples, error)) {
                    state.SkipWithError(error.c_str());
                    return;
                }
                benchmark::DoNotOptimize(samples.data());
            }
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * fileCount()));
}
BENCHMARK(BM_ReadAndMapFiles)->Unit(benchmark::kMillisecond);

// Counts every signature the protocol hands to the engine.
class CountingJudge : public smcli::EvalJudge {
  public:
    explicit CountingJudge(smcli::EvalJudge& inner) : inner_(inner) {}
    void useSec(int sec) override { inner_.useSec(sec); }
    std::optional<smcli::TemplateImage> enroll(std::span<const smcli::SignatureKey> k) override {
        signatures += static_cast<int64_t>(k.size());
        return inner_.enroll(k);
    }
    smcli::Judgement verify(smcli::TemplateImage& t, smcli::SignatureKey k) override {
        ++signatures;
        return inner_.verify(t, k);
    }
    int64_t signatures = 0;

  private:
    smcli::EvalJudge& inner_;
};

void BM_EvalSweep(benchmark::State& state) {
    const smcli::EngineSettings settings;
    smcli::SampleSet samples;
    for (const auto& [w, files] : dataset().files)
        for (const auto& [n, path] : files) {
            std::string error;
            if (!smcli::LoadSamples(path, settings, samples[{w, n}], error)) {
                state.SkipWithError(error.c_str());
                return;
            }
        }
    smcli::EngineJudge engine(settings, samples);
    CountingJudge judge(engine);
    smcli::EvalOptions options;
    options.adapt = state.range(0) != 0;
    for (auto _ : state) {
        auto results = smcli::RunEvaluation(dataset(), options, judge, 28);
        benchmark::DoNotOptimize(results.data());
    }
    state.SetItemsProcessed(judge.signatures);
}
BENCHMARK(BM_EvalSweep)->ArgName("adapt")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Console output, then signatures per second and the ratio to the file baseline.
// Signatures per second against the read-and-map baseline.
void Summarise(const RunCollector& runs) {
    const double base = runs.Counter("BM_ReadAndMapFiles", "items_per_second");
    if (base <= 0) return;
    std::printf("\nbaseline (read and map only): %.0f signatures/s\n", base);
    for (const auto& [name, run] : runs.Runs()) {
        const double rate = runs.Counter(name, "items_per_second");
        if (name == "BM_ReadAndMapFiles" || rate <= 0) continue;
        std::printf("%-28s %10.0f signatures/s  %6.2fx the baseline's time a signature\n",
                    name.c_str(), rate, base / rate);
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (dataset().files.empty()) return 1;
    RunCollector runs;
    benchmark::RunSpecifiedBenchmarks(&runs);
    benchmark::Shutdown();
    if (runs.Counter("BM_ReadAndMapFiles", "items_per_second") <= 0) return 1;
    Summarise(runs);
    return 0;
}
