// A short keyless digest of some bytes, to tell a damaged or cut file from a whole one.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace platform {

inline constexpr size_t kDigestSize = 16;
using Digest = std::array<uint8_t, kDigestSize>;

// BLAKE2b of `data`, 16 bytes.
Digest DigestOf(std::string_view data);

}  // namespace platform
