#include <cstdio>

#include "commands.h"
#include "stylotrace.h"

namespace smcli {

const char* const kCommonOptionsHelp =
    "Options of every subcommand:\n"
    "  --sec N            SEC factor of the applet, 1 to 10: parameter 4 = 28 x N / 5\n"
    "                     (default 5)\n"
    "  --param ID=VALUE   set engine parameter ID after eVFInit and the SEC scaling\n"
    "                     (repeatable; applied in the order given)\n"
    "  --frame pad|raw    pad (default): scale each signature into the capture pad of the\n"
    "                     device (194 x 119 pixels) as the applet would see it;\n"
    "                     raw: keep the file's coordinates\n"
    "  -h, --help         this text\n"
    "Signature files: SVC2004 text (point count, then X Y TimeStamp ButtonStatus ...)\n"
    "or one pen sample a line (state x y time-in-ms).\n";

int UsageError(const char* command, const std::string& message) {
    std::fprintf(stderr, "stylomatch %s: %s\nTry 'stylomatch %s --help'.\n", command,
                 message.c_str(), command);
    return kExitUsage;
}

bool ParseCommand(const char* command, const Args& args, std::vector<OptionSpec> extra,
                  const char* help, ParsedArgs& parsed, EngineSettings& settings, int& exitCode) {
    extra.insert(extra.end(), std::begin(kCommonOptions), std::end(kCommonOptions));
    parsed = ParseArgs(args, extra);
    if (!parsed.error.empty()) {
        exitCode = UsageError(command, parsed.error);
        return false;
    }
    if (parsed.has("help")) {
        std::fputs(help, stdout);
        std::fputs(kCommonOptionsHelp, stdout);
        exitCode = kExitOk;
        return false;
    }
    std::string error;
    if (!ReadEngineSettings(parsed, settings, error)) {
        exitCode = UsageError(command, error);
        return false;
    }
    return true;
}

bool ReadTrajectoryChoice(const ParsedArgs& parsed, bool& trajectory, int32_t& source,
                          std::string& error) {
    trajectory = false;
    if (auto v = parsed.last("verifier")) {
        if (*v == "trajectory")
            trajectory = true;
        else if (*v != "designed") {
            error = "--verifier " + *v + ": expected designed or trajectory";
            return false;
        }
    }
    source = TR_SOURCE_STYLUS;
    if (auto v = parsed.last("source")) {
        static const std::pair<const char*, int32_t> kSources[] = {{"stylus", TR_SOURCE_STYLUS},
                                                                   {"mouse", TR_SOURCE_MOUSE},
                                                                   {"touch", TR_SOURCE_TOUCH},
                                                                   {"unknown", TR_SOURCE_UNKNOWN}};
        bool known = false;
        for (auto [name, value] : kSources)
            if (*v == name) {
                source = value;
                known = true;
            }
        if (!known) {
            error = "--source " + *v + ": expected stylus, mouse, touch or unknown";
            return false;
        }
        if (!trajectory) {
            error = "--source applies to --verifier trajectory only";
            return false;
        }
    }
    return true;
}

}  // namespace smcli
