// scrivctl [--device DIR] COMMAND ...
#include <cstdio>
#include <string>
#include <vector>

#include "platform/device_option.h"
#include "platform/device_root.h"
#include "tools/scrivctl/commands.h"

namespace {

constexpr const char* kUsage =
    "usage: scrivctl [--device DIR] COMMAND\n"
    "  reg dump                               every registry value\n"
    "  reg schema                             the values the lock keeps and how it reads them\n"
    "  reg get ROOT\\PATH NAME                 one value (ROOT is HKCU or HKLM)\n"
    "  reg set ROOT\\PATH NAME TYPE VALUE      TYPE: binary (hex bytes), dword, string\n"
    "  reg delete ROOT\\PATH NAME\n"
    "  template show [FILE]                   the owner's template file, decoded\n"
    "                                         (FILE: a host path or a \\Windows\\ path)\n"
    "      and in words: the signature count says how far the template has adapted (3 as\n"
    "      enrolled; each passing signature that moves it, at unlock or in the setup's\n"
    "      test, adds one, up to 99); per feature how much the owner's signatures vary:\n"
    "      the SD against the mean, as the engine ranks its features, below 5 % steady,\n"
    "      below 10 % varies, else varies a lot\n"
    "  identity                               device identity and owner name\n"
    "  verifier [show]                        which verifier judges at the gate (designed\n"
    "                                         or trajectory), which of them is enrolled\n"
    "  verifier set designed|trajectory       switch; only to an enrolled verifier, else\n"
    "                                         \"enroll again\"\n"
    "  verifier adapt on|off                  a pass well inside the trajectory threshold\n"
    "                                         refreshes the oldest adapted reference\n"
    "  sec [N]                                the SEC factor (higher accepts more, owners and\n"
    "                                         forgers alike); with N (1 to 10) it sets it:\n"
    "                                         the SEC line of \\Windows\\param.txt, the\n"
    "                                         file's other lines kept\n"
    "The device is DIR, else $SCRIVLOCK_DEVICE, else $XDG_DATA_HOME/scrivlock/device, else\n"
    "~/.local/share/scrivlock/device (the desktop lock's; the handheld emulator's is\n"
    "~/.local/share/scrivlock/handheld). It must exist: scrivctl never creates a device.\n"
    "Exit status: 0 done, 1 not found (the device included), 2 bad input, 3 the store\n"
    "failed.\n";

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args;
    std::string error;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return scrivctl::kExitOk;
        }
        const platform::DeviceOption device = platform::TakeDeviceOption(argc, argv, i, &error);
        if (device == platform::DeviceOption::Invalid) {
            std::fprintf(stderr, "scrivctl: %s\n", error.c_str());
            return scrivctl::kExitUsage;
        }
        if (device == platform::DeviceOption::Taken) continue;
        args.push_back(arg);
    }
    if (args.empty()) {
        std::fputs(kUsage, stderr);
        return scrivctl::kExitUsage;
    }
    // scrivctl only looks after devices: a mistyped --device must not become a new one.
    if (platform::ExistingDeviceRoot(&error).empty()) {
        std::fprintf(stderr, "scrivctl: %s; scrivlock-setup or the handheld sets a device up\n",
                     error.c_str());
        return scrivctl::kExitNotFound;
    }
    const std::string command = args.front();
    args.erase(args.begin());
    if (command == "reg") return scrivctl::RunReg(args);
    if (command == "template") return scrivctl::RunTemplate(args);
    if (command == "identity") return scrivctl::RunIdentity(args);
    if (command == "verifier") return scrivctl::RunVerifier(args);
    if (command == "sec") return scrivctl::RunSec(args);
    std::fprintf(stderr, "scrivctl: unknown command '%s'\n%s", command.c_str(), kUsage);
    return scrivctl::kExitUsage;
}
