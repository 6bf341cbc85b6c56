#include <cstdio>

#include "commands.h"
#include "engine_run.h"

namespace smcli {

namespace {

const char* const kHelp =
    "Usage: stylomatch compress [options] FILE\n"
    "Prints the compressed signature the engine keeps of a capture (eRetreiveCompressed\n"
    "after a capture without features): one \"x y\" pair a line, \"0 0\" between strokes.\n"
    "  --size-limit N     parameter 11: size limit in bytes of the stored form\n"
    "                     (0 = a single thinning pass)\n"
    "  --thin N           parameter 13: thinning threshold (0 = no thinning)\n"
    "  --byte-form        parameter 42 = 1: scale the points into 0..255\n"
    "Explicit --param settings are applied after these.\n";

}  // namespace

int RunCompress(const Args& args) {
    ParsedArgs parsed;
    EngineSettings settings;
    int exitCode = 0;
    if (!ParseCommand("compress", args,
                      {{"size-limit", 0, true}, {"thin", 0, true}, {"byte-form", 0, false}}, kHelp,
                      parsed, settings, exitCode))
        return exitCode;
    if (parsed.positional.size() != 1)
        return UsageError("compress", "wants exactly one signature file");
    std::vector<std::pair<int32_t, uint32_t>> named;
    for (auto [option, id] : {std::pair{"size-limit", 11}, std::pair{"thin", 13}}) {
        if (auto v = parsed.last(option)) {
            auto n = ParseInteger(*v, 0, 65535);
            if (!n) {
                std::string message = "--";
                message.append(option).append(" ").append(*v).append(": expected 0 to 65535");
                return UsageError("compress", message);
            }
            named.push_back({id, static_cast<uint32_t>(*n)});
        }
    }
    if (parsed.has("byte-form")) named.push_back({VF_PARAM_COMPRESS_BYTE_FORM, 1});
    settings.params.insert(settings.params.begin(), named.begin(), named.end());

    const std::string& file = parsed.positional[0];
    std::vector<PenSample> samples;
    std::string error;
    if (!LoadSamples(file, settings, samples, error)) {
        std::fprintf(stderr, "stylomatch compress: %s\n", error.c_str());
        return kExitUsage;
    }
    if (!StartEngine(settings, error)) return UsageError("compress", error);
    Capture(samples, VF_LIVE_CAPTURE);
    std::vector<VfPoint> points(VF_MAX_SAMPLES);
    uint32_t count = VF_MAX_SAMPLES, scale = 100;
    eRetreiveCompressed(points.data(), &count, &scale);
    if (count > points.size()) count = static_cast<uint32_t>(points.size());
    std::printf("# %s: %u points, scale %u\n", file.c_str(), count, scale);
    for (uint32_t i = 0; i < count; ++i)
        std::printf("%u %u\n", points[i].x, points[i].y);
    return kExitOk;
}

}  // namespace smcli
