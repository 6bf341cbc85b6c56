// Conversions between the system's UTF-16 texts and the host's UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Unpaired surrogates become U+FFFD.
std::string ToUtf8(std::u16string_view text);
// The same, one byte at a time to `put`, for an output that is not a std::string.
template <typename Put>
void EachUtf8Byte(std::u16string_view text, Put put) {
    auto out = [&](char32_t b) { put(static_cast<char>(b)); };
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c < 0xE000) {
            c = 0xFFFD;
        }
        if (c < 0x80) {
            out(c);
        } else if (c < 0x800) {
            out(0xC0 | (c >> 6));
            out(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out(0xE0 | (c >> 12));
            out(0x80 | ((c >> 6) & 0x3F));
            out(0x80 | (c & 0x3F));
        } else {
            out(0xF0 | (c >> 18));
            out(0x80 | ((c >> 12) & 0x3F));
            out(0x80 | ((c >> 6) & 0x3F));
            out(0x80 | (c & 0x3F));
        }
    }
}
// Invalid sequences become U+FFFD.
std::u16string FromUtf8(std::string_view text);

// Plain ASCII case folding: the registry's names are compared this way.
std::u16string AsciiLower(std::u16string_view text);

}  // namespace platform
