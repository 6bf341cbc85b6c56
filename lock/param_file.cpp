#include "lock/param_file.h"

#include <string>
#include <string_view>

#include "platform/atomic_file.h"
#include "platform/device_path.h"
#include "stylomatch.h"

namespace scrivlock {
namespace {

constexpr size_t kWordLimit = 31;
constexpr size_t kFileLimit = 1024 * 1024;

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// A decimal number with optional sign after optional white space; its low 32 bits.
bool readNumber(std::string_view line, size_t& pos, int32_t& value) {
    while (pos < line.size() && isSpace(line[pos]))
        ++pos;
    size_t p = pos;
    bool negative = false;
    if (p < line.size() && (line[p] == '-' || line[p] == '+')) negative = line[p++] == '-';
    const size_t digits = p;
    // Leading zeros add nothing to the value, so they do not count towards its length.
    while (p < line.size() && line[p] == '0')
        ++p;
    const size_t significant = p;
    uint64_t v = 0;
    while (p < line.size() && line[p] >= '0' && line[p] <= '9') {
        if (p - significant >= 18) return false;
        v = v * 10 + static_cast<uint64_t>(line[p++] - '0');
    }
    if (p == digits) return false;
    pos = p;
    value = static_cast<int32_t>(static_cast<uint32_t>(negative ? 0 - v : v));
    return true;
}

void applyLine(std::string_view line, EngineSettings& settings) {
    // Lines beginning with a digit would name a parameter and its value; they are not
    // applied.
    if (line.empty() || (line[0] >= '0' && line[0] <= '9')) return;
    size_t pos = 0;
    while (pos < line.size() && isSpace(line[pos]))
        ++pos;
    const size_t start = pos;
    while (pos < line.size() && !isSpace(line[pos]) && pos - start < kWordLimit)
        ++pos;
    if (pos == start) return;
    const std::string_view word = line.substr(start, pos - start);
    int32_t number = 0;
    if (!readNumber(line, pos, number)) return;
    if (word.find("COM") != std::string_view::npos)
        settings.comValue = static_cast<uint8_t>(number);
    else if (word.find("SEC") != std::string_view::npos)
        settings.secFactor = number;
}

void readParamFile(EngineSettings& settings) {
    std::string host, text;
    if (!platform::ResolveDevicePath(kParamFilePath, host)) return;
    if (!platform::ReadWholeFile(host, kFileLimit, text)) return;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string_view line(text.data() + pos, end - pos);
        if (line.size() > kParamLineLimit) line = line.substr(0, kParamLineLimit);
        applyLine(line, settings);
        pos = end + 1;
    }
}

}  // namespace

int32_t ReadSecFactor() {
    EngineSettings settings;
    readParamFile(settings);
    return settings.secFactor;
}

bool SetsSecFactor(std::string_view line) {
    if (line.size() > kParamLineLimit) line = line.substr(0, kParamLineLimit);
    // Two different starting values: the line sets the factor when both end equal.
    EngineSettings a, b;
    a.secFactor = 0;
    b.secFactor = 1;
    applyLine(line, a);
    applyLine(line, b);
    return a.secFactor == b.secFactor;
}

VfStatus ApplySecFactor(const EngineSettings& settings) {
    return eSetParam(VF_PARAM_THRESHOLD_FACTOR,
                     ScaledThreshold(settings.secFactor, settings.param4Base));
}

void LoadEngineParams(EngineSettings& settings) {
    settings.secFactor = 5;
    readParamFile(settings);
    ApplyEngineParams(settings);
}

VfStatus ApplyEngineParams(EngineSettings& settings) {
    for (int32_t id = 1; id <= VF_PARAM_COUNT; ++id) {
        int32_t value = 0, defaultValue = 0, minValue = 0, maxValue = 0;
        eReadParamAll(id, &value, &defaultValue, &minValue, &maxValue);
        switch (id) {
            case VF_PARAM_UNUSED_1:
                settings.passLimit = 9;
                break;
            case VF_PARAM_THRESHOLD_FACTOR:
                settings.param4Base = value;
                ApplySecFactor(settings);
                break;
            case VF_PARAM_UNUSED_9:
                break;
            case VF_PARAM_TRACE:
                eSetParam(VF_PARAM_TRACE, VF_TRACE_TEMPLATE_HEADER | VF_TRACE_DECISION);
                break;
            default:
                eSetParam(id, static_cast<uint32_t>(value));
                break;
        }
    }
    return ApplySecFactor(settings);
}

}  // namespace scrivlock
