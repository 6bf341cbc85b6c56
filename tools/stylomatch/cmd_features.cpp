#include <algorithm>
#include <cstdio>

#include "commands.h"
#include "engine_run.h"
#include "status_names.h"

namespace smcli {

namespace {

const char* const kHelp =
    "Usage: stylomatch features [options] FILE...\n"
    "Prints the 13 features the engine computes for each signature file, one line a file.\n"
    "Values above 999 show as 999, as the engine hands them out; --trace --param 41=8\n"
    "lists the values as computed.\n"
    "  --trace            also print the engine's diagnostic text (set parameter 41 to\n"
    "                     choose its reports, e.g. --param 41=255)\n";

}  // namespace

int RunFeatures(const Args& args) {
    ParsedArgs parsed;
    EngineSettings settings;
    int exitCode = 0;
    if (!ParseCommand("features", args, {{"trace", 0, false}}, kHelp, parsed, settings, exitCode))
        return exitCode;
    if (parsed.positional.empty()) return UsageError("features", "no signature file given");
    int width = 4;
    for (const std::string& file : parsed.positional)
        width = std::max(width, static_cast<int>(std::min<size_t>(file.size(), 200)));
    std::printf("%-*s", width, "file");
    for (int k = 1; k <= VF_FEATURE_COUNT; ++k)
        std::printf(" %*s%d", k < 10 ? 5 : 4, "F", k);
    std::printf("\n");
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
        std::printf("%-*s", width, file.c_str());
        for (int32_t f : features)
            std::printf(" %6d", f);
        std::printf("\n");
        if (parsed.has("trace")) std::fputs(DrainTrace().c_str(), stdout);
    }
    return kExitOk;
}

}  // namespace smcli
