// Command-line parsing shared by the subcommands: options declared per subcommand,
// "--name VALUE" or "--name=VALUE", "--" ends the options.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "signature_file/pad_frame.h"

namespace smcli {

struct OptionSpec {
    const char* name;  // without the leading "--"
    char shortName;    // 0 when there is none
    bool takesValue;
};

struct ParsedArgs {
    std::map<std::string, std::vector<std::string>> options;  // every occurrence, in order
    std::vector<std::string> positional;
    std::string error;  // empty when the command line is well-formed

    bool has(const std::string& name) const { return options.count(name) > 0; }
    // The last value given, or nullopt.
    std::optional<std::string> last(const std::string& name) const;
};

ParsedArgs ParseArgs(std::span<const std::string> args, std::span<const OptionSpec> specs);

// Options every subcommand accepts.
inline constexpr OptionSpec kCommonOptions[] = {
    {"help", 'h', false},
    {"param", 0, true},
    {"sec", 0, true},
    {"frame", 0, true},
};

// The SEC factors the applet's parameter file offers.
inline constexpr int kSecLowest = 1;
inline constexpr int kSecHighest = 10;

// How the engine is set up for each run, as the applet does after eVFInit: the SEC
// factor scales parameter 4, then the user's own settings in the order given.
struct EngineSettings {
    int sec = 5;
    std::vector<std::pair<int32_t, uint32_t>> params;  // (identifier, value)
    scriv::siginput::FrameMode frame = scriv::siginput::FrameMode::Pad;
};

// "ID=VALUE" with ID 1..255 and VALUE a non-negative integer below 2^32.
std::optional<std::pair<int32_t, uint32_t>> ParseParamAssignment(const std::string& text,
                                                                 std::string& error);

// A decimal integer in [lo, hi], the whole text.
std::optional<int64_t> ParseInteger(const std::string& text, int64_t lo, int64_t hi);

// Fills settings from --param, --sec and --frame; false with a message on bad values.
bool ReadEngineSettings(const ParsedArgs& args, EngineSettings& settings, std::string& error);

}  // namespace smcli
