// The engine parameter file "\Windows\param.txt": a per-device factor ("SEC") for the
// engine's verification threshold, parameter 4. One setting a line, e.g. "SEC 7".
#pragma once

#include <cstdint>
#include <string_view>

#include "stylomatch.h"

namespace scrivlock {

// The capture dialog owns these and rebuilds them on every LoadEngineParams.
struct EngineSettings {
    int32_t secFactor = 5;
    uint8_t comValue = 0;  // read from the file; nothing uses it
    int32_t param4Base = 0;
    int32_t passLimit = 9;
};

// Applies the applet's engine settings, the parameter file's SEC factor among them; call
// right after every eVFInit.
void LoadEngineParams(EngineSettings& settings);
// The same with the SEC factor already in `settings` and no file read; the engine's answer
// to the final parameter 4.
VfStatus ApplyEngineParams(EngineSettings& settings);
// Parameter 4 := ScaledThreshold(SEC factor, its base); the engine's answer.
VfStatus ApplySecFactor(const EngineSettings& settings);
// SEC factor x base / 5, in unsigned 32-bit arithmetic.
inline uint32_t ScaledThreshold(int32_t secFactor, int32_t base) {
    return static_cast<uint32_t>(secFactor) * static_cast<uint32_t>(base) / 5u;
}

inline constexpr char16_t kParamFilePath[] = u"\\Windows\\param.txt";

// The SEC factor the file gives (5 without a file or a SEC line), as LoadEngineParams reads it.
int32_t ReadSecFactor();
// True when the line, read as LoadEngineParams reads it, sets the SEC factor.
bool SetsSecFactor(std::string_view line);
// A line of the file as LoadEngineParams sees it: at most this many characters count.
inline constexpr size_t kParamLineLimit = 79;

}  // namespace scrivlock
