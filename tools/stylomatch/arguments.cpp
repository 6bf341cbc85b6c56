#include "arguments.h"

#include <charconv>

namespace smcli {

std::optional<std::string> ParsedArgs::last(const std::string& name) const {
    auto it = options.find(name);
    if (it == options.end() || it->second.empty()) return std::nullopt;
    return it->second.back();
}

ParsedArgs ParseArgs(std::span<const std::string> args, std::span<const OptionSpec> specs) {
    ParsedArgs out;
    auto find = [&](std::string_view name, char shortName) -> const OptionSpec* {
        for (const OptionSpec& s : specs)
            if ((shortName && s.shortName == shortName) || (!shortName && name == s.name))
                return &s;
        return nullptr;
    };
    bool optionsEnded = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (optionsEnded || a.size() < 2 || a[0] != '-') {
            out.positional.push_back(a);
            continue;
        }
        if (a == "--") {
            optionsEnded = true;
            continue;
        }
        const OptionSpec* wanted = nullptr;
        std::optional<std::string> inlineValue;
        std::string shown = a;
        if (a[1] == '-') {
            std::string name = a.substr(2);
            if (auto eq = name.find('='); eq != std::string::npos) {
                inlineValue = name.substr(eq + 1);
                name.resize(eq);
                shown = "--" + name;
            }
            wanted = find(name, 0);
        } else if (a.size() == 2) {
            wanted = find({}, a[1]);
        }
        if (!wanted) {
            out.error = "unknown option " + shown;
            return out;
        }
        std::string value;
        if (wanted->takesValue) {
            if (inlineValue) {
                value = *inlineValue;
            } else if (i + 1 < args.size()) {
                value = args[++i];
            } else {
                out.error = "option " + shown + " needs a value";
                return out;
            }
        } else if (inlineValue) {
            out.error = "option " + shown + " takes no value";
            return out;
        }
        out.options[wanted->name].push_back(value);
    }
    return out;
}

std::optional<int64_t> ParseInteger(const std::string& text, int64_t lo, int64_t hi) {
    int64_t v = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, v);
    if (text.empty() || ec != std::errc() || ptr != end || v < lo || v > hi) return std::nullopt;
    return v;
}

std::optional<std::pair<int32_t, uint32_t>> ParseParamAssignment(const std::string& text,
                                                                 std::string& error) {
    const size_t eq = text.find('=');
    if (eq == std::string::npos) {
        error = "--param wants ID=VALUE, got \"" + text + "\"";
        return std::nullopt;
    }
    auto id = ParseInteger(text.substr(0, eq), 1, 255);
    if (!id) {
        error = "--param " + text + ": the identifier must be a number from 1 to 255";
        return std::nullopt;
    }
    auto value = ParseInteger(text.substr(eq + 1), 0, UINT32_MAX);
    if (!value) {
        error = "--param " + text + ": the value must be a non-negative integer";
        return std::nullopt;
    }
    return std::pair{static_cast<int32_t>(*id), static_cast<uint32_t>(*value)};
}

bool ReadEngineSettings(const ParsedArgs& args, EngineSettings& settings, std::string& error) {
    if (auto sec = args.last("sec")) {
        auto v = ParseInteger(*sec, kSecLowest, kSecHighest);
        if (!v) {
            error = "--sec " + *sec + ": the SEC factor must be a number from 1 to 10";
            return false;
        }
        settings.sec = static_cast<int>(*v);
    }
    if (auto frame = args.last("frame")) {
        if (*frame == "pad") {
            settings.frame = scriv::siginput::FrameMode::Pad;
        } else if (*frame == "raw") {
            settings.frame = scriv::siginput::FrameMode::Raw;
        } else {
            error = "--frame " + *frame + ": expected pad or raw";
            return false;
        }
    }
    if (auto it = args.options.find("param"); it != args.options.end()) {
        for (const std::string& p : it->second) {
            auto assignment = ParseParamAssignment(p, error);
            if (!assignment) return false;
            settings.params.push_back(*assignment);
        }
    }
    return true;
}

}  // namespace smcli
