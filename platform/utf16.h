// Conversions between the system's UTF-16 texts and the host's UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Unpaired surrogates become U+FFFD.
std::string ToUtf8(std::u16string_view text);
// Invalid sequences become U+FFFD.
std::u16string FromUtf8(std::string_view text);

// Plain ASCII case folding: the registry's names are compared this way.
std::u16string AsciiLower(std::u16string_view text);

}  // namespace platform
