#include "lock/sec_setting.h"

#include <unistd.h>

#include <vector>

#include "lock/param_file.h"
#include "platform/atomic_file.h"
#include "platform/device_path.h"

namespace scrivlock {
namespace {

constexpr size_t kFileLimit = 1024 * 1024;
constexpr mode_t kFileMode = 0600;

// Lines with their own line ends, so that what is kept stays byte for byte.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        end = end == std::string::npos ? text.size() : end + 1;
        lines.push_back(text.substr(pos, end - pos));
        pos = end;
    }
    return lines;
}

}  // namespace

std::string WithSecFactor(const std::string& text, int32_t factor) {
    const std::string line = "SEC " + std::to_string(factor) + "\r\n";
    std::vector<std::string> lines = splitLines(text);
    size_t last = lines.size();
    for (size_t i = 0; i < lines.size(); ++i)
        if (SetsSecFactor(lines[i])) last = i;
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i == last) {
            out += line;
        } else if (!SetsSecFactor(lines[i])) {
            out += lines[i];
        }
    }
    if (last == lines.size()) {
        if (!out.empty() && out.back() != '\n') out += "\r\n";
        out += line;
    }
    return out;
}

bool WriteSecFactor(int32_t factor, std::string* error) {
    if (factor < kSecFactorMin || factor > kSecFactorMax) {
        if (error) *error = "the SEC factor must lie in 1 to 10";
        return false;
    }
    std::string host;
    if (!platform::ResolveDevicePath(kParamFilePath, host, error)) return false;
    std::string text;
    if (!platform::ReadWholeFile(host, kFileLimit, text)) {
        // Only a missing file starts empty: one that cannot be read is left alone.
        if (access(host.c_str(), F_OK) == 0) {
            if (error) *error = "cannot read " + host;
            return false;
        }
        text.clear();
    }
    return platform::WriteFileAtomically(host, WithSecFactor(text, factor), kFileMode, error);
}

}  // namespace scrivlock
