// The process's local heap, for memory one library hands to another that frees it (the
// password string the applet returns to the shell).
#pragma once

#include <cstddef>
#include <string_view>

namespace platform {

// Zero-filled; null when out of memory.
void* LocalAlloc(size_t bytes);
// Returns null, as the device's call does on success. Null is accepted.
void* LocalFree(void* block);

// A NUL-terminated copy of `text` on the local heap, or null.
char16_t* LocalAllocString(std::u16string_view text);

}  // namespace platform
