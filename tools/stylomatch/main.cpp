// stylomatch: the signature verification engine from the command line, for people who
// integrate or tune it.
#include <cstdio>
#include <cstring>

#include "commands.h"
#include "scriv_version.h"

namespace {

const char* const kUsage =
    "Usage: stylomatch COMMAND [options] ARGS...\n"
    "Commands:\n"
    "  features FILE...               the 13 features of each signature\n"
    "  enroll -o TEMPLATE FILE...     build a template as the applet's enrollment does\n"
    "  verify TEMPLATE FILE...        verdict of each signature against the template\n"
    "  compress FILE                  the compressed signature (point list)\n"
    "  eval DIR                       FRR/FAR sweep over a data set in the SVC2004 layout\n"
    "  --version                      the package's and the engine's versions\n"
    "Run 'stylomatch COMMAND --help' for the options of a command.\n"
    "Exit status: 0 success, 1 a verification or enrollment failed, 2 bad usage or\n"
    "unreadable input.\n";

struct Command {
    const char* name;
    int (*run)(const smcli::Args&);
};

const Command kCommands[] = {
    {"features", smcli::RunFeatures}, {"enroll", smcli::RunEnroll}, {"verify", smcli::RunVerify},
    {"compress", smcli::RunCompress}, {"eval", smcli::RunEval},
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs(kUsage, stderr);
        return smcli::kExitUsage;
    }
    const std::string command = argv[1];
    if (command == "--help" || command == "-h" || command == "help") {
        std::fputs(kUsage, stdout);
        return smcli::kExitOk;
    }
    if (command == "--version") {
        // The engine's string comes with its own leading blank.
        std::printf("stylomatch %s (engine version%s)\n", scriv_version::kPackage, pcGetVersion());
        return smcli::kExitOk;
    }
    smcli::Args args(argv + 2, argv + argc);
    for (const Command& c : kCommands)
        if (command == c.name) return c.run(args);
    std::fprintf(stderr, "stylomatch: unknown command '%s'\n%s", command.c_str(), kUsage);
    return smcli::kExitUsage;
}
