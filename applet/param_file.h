// The engine parameter file "\Windows\param.txt": a per-device factor ("SEC") for the
// engine's verification threshold, parameter 4. One setting a line, e.g. "SEC 7".
#pragma once

#include <cstdint>

namespace scrivlock {

// The capture dialog owns these and rebuilds them on every LoadEngineParams.
struct EngineSettings {
    int32_t secFactor = 5;
    uint8_t comValue = 0;  // read from the file; nothing uses it
    int32_t param4Base = 0;
    int32_t passLimit = 9;
};

// Applies the applet's engine settings; call right after every eVFInit.
void LoadEngineParams(EngineSettings& settings);
// Parameter 4 := SEC factor x its base / 5, in unsigned 32-bit arithmetic.
void ApplySecFactor(const EngineSettings& settings);

inline constexpr char16_t kParamFilePath[] = u"\\Windows\\param.txt";

}  // namespace scrivlock
