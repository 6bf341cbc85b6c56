// Keeps one run a benchmark for the ratio summaries the benchmarks print after their table:
// the median when the benchmark repeats, otherwise its single run. The console table itself
// is the library's.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

class RunCollector : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.error_occurred) continue;
            const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            if (r.run_type != Run::RT_Iteration && !median) continue;
            const std::string name = r.run_name.str();
            if (median)
                medians_.insert(name);
            else if (medians_.count(name))
                continue;
            runs_.insert_or_assign(name, r);
        }
    }

    // Benchmark name (with its arguments) to the run that stands for it.
    const std::map<std::string, Run>& Runs() const { return runs_; }
    // Null when the benchmark did not run.
    const Run* Find(const std::string& name) const {
        const auto it = runs_.find(name);
        return it == runs_.end() ? nullptr : &it->second;
    }
    // A counter of the run, 0 when either is missing.
    double Counter(const std::string& name, const std::string& counter) const {
        const Run* r = Find(name);
        if (!r) return 0.0;
        const auto it = r->counters.find(counter);
        return it == r->counters.end() ? 0.0 : it->second.value;
    }

  private:
    std::map<std::string, Run> runs_;
    std::set<std::string> medians_;
};

// Prints one measurement against its baseline from the same run (real times, milliseconds).
inline void PrintRatio(const RunCollector& runs, const std::string& what,
                       const std::string& baseline) {
    const RunCollector::Run* a = runs.Find(what);
    const RunCollector::Run* b = runs.Find(baseline);
    if (!a || !b || b->GetAdjustedRealTime() <= 0) return;
    std::printf("%s: %.3f ms, %.2f x %s (%.3f ms)\n", what.c_str(), a->GetAdjustedRealTime(),
                a->GetAdjustedRealTime() / b->GetAdjustedRealTime(), baseline.c_str(),
                b->GetAdjustedRealTime());
}
