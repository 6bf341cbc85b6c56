// Choosing the SEC factor without editing "\Windows\param.txt" by hand: the file's SEC line is
// replaced (or added) and every other line kept, the whole file written aside and renamed.
#pragma once

#include <cstdint>
#include <string>

namespace scrivlock {

inline constexpr int32_t kSecFactorMin = 1;
inline constexpr int32_t kSecFactorMax = 10;
inline constexpr int32_t kSecFactorDefault = 5;

// `factor` must lie in 1 to 10. The last line that set the factor becomes "SEC <factor>",
// earlier ones go (they had no effect); without one the line is added at the end.
bool WriteSecFactor(int32_t factor, std::string* error = nullptr);

// The file's text with the SEC line set, for WriteSecFactor and its tests.
std::string WithSecFactor(const std::string& text, int32_t factor);

}  // namespace scrivlock
