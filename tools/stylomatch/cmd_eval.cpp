#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "commands.h"
#include "det_plot.h"
#include "engine_judge.h"
#include "engine_run.h"
#include "eval_report.h"
#include "lock/references_file.h"
#include "status_names.h"
#include "trajectory_eval.h"

namespace smcli {

namespace {

// The help below names the gate's limit.
static_assert(scrivlock::kMaxAdaptedReferences == 3);

const char* const kHelp =
    "Usage: stylomatch eval [options] DIR\n"
    "Evaluates both verifiers, the designed engine and the trajectory verifier, on the\n"
    "same trials of a labelled data set in the SVC2004 layout (files\n"
    "U<writer>S<n>.TXT; S1-S20 genuine, S21-S40 skilled forgeries). Per writer the\n"
    "template is enrolled from S1..S5 as the applet would; genuine S11-S20 give the\n"
    "false rejection rate, S21-S40 the skilled and the other writers' S11-S20 the\n"
    "random false acceptance rate. The SEC factor is swept from 1 to 10 (parameter 4\n"
    "= 28 x SEC / 5); the equal error rates are interpolated from the sweep. Writers\n"
    "that cannot enroll are reported; their genuine tests are left out of the FRR.\n"
    "Per SEC it also gives what the FRR means at the gate: the chance that an unlock (up\n"
    "to 3 attempts from a fail count of 0) locks out, FRR^3 if attempts fail independently,\n"
    "and the mean number of passing unlocks between two lockouts with each fail action.\n"
    "The trajectory verifier takes S1..SN as its references; its equal error rates come\n"
    "from its scores over every threshold, its rates from the verdicts at --theta. A table\n"
    "sets both side by side: the designed engine at --sec, the trajectory at --theta.\n"
    "  --enroll N         enroll from S1..SN, N up to 10 (default 5; S1 gives the shape)\n"
    "  --adapt            carry the template's adaptation through the writer's genuine\n"
    "                     tests in order, as a device would; forgeries then meet the\n"
    "                     adapted template\n"
    "                     (the trajectory verifier: a score well inside theta becomes an\n"
    "                     adapted reference as at the gate, which keeps at most 3, the\n"
    "                     oldest giving way; then the forgeries once more, each one well\n"
    "                     inside adopted in its turn)\n"
    "  --verifier designed|trajectory\n"
    "                     evaluate only this verifier (default: both)\n"
    "  --sec N            the designed engine's SEC compared (1 to 10, default 5)\n"
    "  --theta X          the trajectory verifier's threshold (default the shipped one)\n"
    "  --per-writer       each writer's FRR at the compared settings\n"
    "  --plot FILE        write a DET plot (PNG) with the curves of both verifiers\n"
    "  --json             print the results as JSON instead of the table\n"
    "  --no-progress      no progress line even on a terminal\n"
    "The SEC sweep runs from 1 to 10 whatever --sec says.\n";

}  // namespace

int RunEval(const Args& args) {
    ParsedArgs parsed;
    EngineSettings settings;
    int exitCode = 0;
    if (!ParseCommand("eval", args,
                      {{"enroll", 0, true},
                       {"adapt", 0, false},
                       {"plot", 0, true},
                       {"verifier", 0, true},
                       {"theta", 0, true},
                       {"per-writer", 0, false},
                       {"json", 0, false},
                       {"no-progress", 0, false}},
                      kHelp, parsed, settings, exitCode))
        return exitCode;
    if (parsed.positional.size() != 1) return UsageError("eval", "wants exactly one directory");
    EvalReport report;
    report.dataset = parsed.positional[0];
    if (auto n = parsed.last("enroll")) {
        auto v = ParseInteger(*n, 1, kFirstGenuineTest - 1);
        if (!v)
            return UsageError("eval", "--enroll " + *n + ": expected 1 to 10 (S11 on are tests)");
        report.options.enrollCount = static_cast<int>(*v);
    }
    report.options.adapt = parsed.has("adapt");
    report.perWriter = parsed.has("per-writer");
    bool designed = true, trajectory = true;
    if (auto v = parsed.last("verifier")) {
        if (*v == "designed")
            trajectory = false;
        else if (*v == "trajectory")
            designed = false;
        else
            return UsageError("eval", "--verifier " + *v + ": expected designed or trajectory");
    }
    report.designed = designed;
    if (settings.sec < 1 || settings.sec > 10)
        return UsageError("eval", "--sec " + std::to_string(settings.sec) + ": expected 1 to 10");
    report.chosenSec = settings.sec;
    double theta = TR_THRESHOLD;
    if (auto t = parsed.last("theta")) {
        char* end = nullptr;
        theta = std::strtod(t->c_str(), &end);
        if (t->empty() || *end != '\0' || !(theta > 0) || !std::isfinite(theta))
            return UsageError("eval", "--theta " + *t + ": expected a positive number");
    }
    report.settings = settings;
    for (auto [id, value] : settings.params)
        if (id == 4)
            std::fprintf(stderr,
                         "stylomatch eval: note: --param 4=%u replaces the SEC scaling, so every "
                         "row of the sweep uses the same threshold\n",
                         value);

    DatasetIndex index;
    std::string error;
    if (!IndexSvcDirectory(report.dataset, index, error)) {
        std::fprintf(stderr, "stylomatch eval: %s\n", error.c_str());
        return kExitUsage;
    }
    report.writers = static_cast<int>(index.files.size());
    SampleSet samples;
    for (const auto& [writer, files] : index.files) {
        for (const auto& [number, path] : files) {
            if (!LoadSamples(path, settings, samples[{writer, number}], error)) {
                std::fprintf(stderr, "stylomatch eval: %s\n", error.c_str());
                return kExitUsage;
            }
        }
    }
    // Refuse bad --param values once, before thousands of runs.
    if (!StartEngine(settings, error)) return UsageError("eval", error);
    int32_t base4 = 28, unused = 0;
    eVFInit();
    eReadParamAll(VF_PARAM_THRESHOLD_FACTOR, &base4, &unused, &unused, &unused);

    const bool showProgress = !parsed.has("no-progress") && isatty(STDERR_FILENO);
    EvalProgress progress;
    if (showProgress) {
        progress = [](int done, int all) {
            std::fprintf(stderr, "\reval: %d/%d writer runs", done, all);
            if (done == all) std::fprintf(stderr, "\r%*s\r", 40, "");
            std::fflush(stderr);
        };
    }
    if (designed) {
        EngineJudge judge(settings, samples);
        report.sweep = RunEvaluation(index, report.options, judge, base4, progress);
        ComputeEqualErrorRates(report);
    }
    // The data sets are tablet recordings at about 100 Hz: a stylus.
    if (trajectory)
        report.trajectory =
            RunTrajectoryEvaluation(index, samples, report.options, theta, TR_SOURCE_STYLUS);

    if (auto plot = parsed.last("plot")) {
        if (!WriteDetPlot(report, *plot, error)) {
            std::fprintf(stderr, "stylomatch eval: %s\n", error.c_str());
            return kExitUsage;
        }
    }
    std::fputs(
        parsed.has("json") ? FormatEvalJson(report).c_str() : FormatEvalTable(report).c_str(),
        stdout);
    return kExitOk;
}

}  // namespace smcli
