#include "platform/local_heap.h"

#include <cstdlib>
#include <cstring>

namespace platform {

void* LocalAlloc(size_t bytes) {
    return std::calloc(bytes ? bytes : 1, 1);
}

void* LocalFree(void* block) {
    std::free(block);
    return nullptr;
}

char16_t* LocalAllocString(std::u16string_view text) {
    auto* copy = static_cast<char16_t*>(LocalAlloc((text.size() + 1) * sizeof(char16_t)));
    if (copy && !text.empty()) std::memcpy(copy, text.data(), text.size() * sizeof(char16_t));
    return copy;
}

}  // namespace platform
