#include <algorithm>
#include <cstdio>

#include "commands.h"
#include "engine_run.h"
#include "signature_samples.h"
#include "status_names.h"
#include "tools/common/feature_names.h"

namespace smcli {

namespace {

const char* const kHelp =
    "Usage: stylomatch features [options] FILE...\n"
    "Prints the 13 features the engine computes for each signature file, one line a file,\n"
    "in columns F1 to F13 (--names says what each measures). Values above 999 show as\n"
    "999, as the engine hands them out; --trace --param 41=8 lists the values as computed.\n"
    "A signature without writing in it (all its points at one place, or 0 ms long) gets a\n"
    "warning on standard error: its features describe nothing.\n"
    "  --names            what the columns F1 to F13 measure, one a line\n"
    "  --trace            also print the engine's diagnostic text (set parameter 41 to\n"
    "                     choose its reports, e.g. --param 41=255)\n";

void PrintNames() {
    for (int k = 0; k < VF_FEATURE_COUNT; ++k)
        std::printf("F%-3d %s\n", k + 1, scrivtools::kFeatureNames[k]);
}

void PrintHeader(int width) {
    std::printf("%-*s", width, "file");
    for (int k = 1; k <= VF_FEATURE_COUNT; ++k)
        std::printf(" %*s%d", k < 10 ? 5 : 4, "F", k);
    std::printf("\n");
}

}  // namespace

int RunFeatures(const Args& args) {
    ParsedArgs parsed;
    EngineSettings settings;
    int exitCode = 0;
    if (!ParseCommand("features", args, {{"trace", 0, false}, {"names", 0, false}}, kHelp, parsed,
                      settings, exitCode))
        return exitCode;
    if (parsed.has("names")) {
        if (!parsed.positional.empty())
            return UsageError("features", "--names takes no signature file");
        PrintNames();
        return kExitOk;
    }
    if (parsed.positional.empty()) return UsageError("features", "no signature file given");
    int width = 4;
    for (const std::string& file : parsed.positional)
        width = std::max(width, static_cast<int>(std::min<size_t>(file.size(), 200)));
    bool headerShown = false;
    for (const std::string& file : parsed.positional) {
        std::vector<PenSample> samples;
        std::string error;
        if (!LoadSamples(file, settings, samples, error)) {
            std::fprintf(stderr, "stylomatch features: %s\n", error.c_str());
            return kExitUsage;
        }
        if (!StartEngine(settings, error)) return UsageError("features", error);
        VfStatus s = Capture(samples, VF_LIVE_FEATURES);
        int32_t features[VF_FEATURE_COUNT] = {};
        if (s == VF_OK) s = eReturnFeatures(features);
        if (s != VF_OK) {
            std::fprintf(stderr, "stylomatch features: %s: the engine computed no features (%s)\n",
                         file.c_str(), StatusName(s).c_str());
            return kExitUsage;
        }
        const std::string degenerate = DegenerateSignature(samples);
        if (!degenerate.empty())
            std::fprintf(stderr,
                         "stylomatch features: %s: warning: %s; its features describe no "
                         "writing\n",
                         file.c_str(), degenerate.c_str());
        // Only once a file was read, so that a run that reads nothing prints nothing.
        if (!headerShown) PrintHeader(width);
        headerShown = true;
        std::printf("%-*s", width, file.c_str());
        for (int32_t f : features)
            std::printf(" %6d", f);
        std::printf("\n");
        if (parsed.has("trace")) std::fputs(DrainTrace().c_str(), stdout);
    }
    return kExitOk;
}

}  // namespace smcli
