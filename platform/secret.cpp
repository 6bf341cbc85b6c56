#include "platform/secret.h"

#include <sodium.h>

#include "platform/utf16.h"

namespace platform {

void WipeBytes(void* data, size_t bytes) {
    if (data && bytes) sodium_memzero(data, bytes);
}

namespace detail {

void* AllocateGuarded(size_t bytes) {
    // sodium_malloc needs the page size that sodium_init finds; it locks the pages itself
    // (a refused lock, over RLIMIT_MEMLOCK, leaves them swappable but still guarded).
    if (sodium_init() < 0) return nullptr;
    return sodium_malloc(bytes);
}

void FreeGuarded(void* block, size_t bytes) {
    if (!block) return;
    // sodium_free wipes too; the block is ours to leave clean whatever frees it.
    sodium_memzero(block, bytes);
    sodium_free(block);
}

bool EqualBytes(const void* a, const void* b, size_t bytes) {
    return sodium_memcmp(a, b, bytes) == 0;
}

}  // namespace detail

SecretBytes SecretUtf8(const Secret& text) {
    if (text.Error() != SecretError::None) return SecretBytes::Refused(text.Error());
    SecretBytes bytes;
    bool ok = true;
    EachUtf8Byte(text.view(), [&](char b) { ok = ok && bytes.Append(b); });
    return bytes;
}

SecretBytes SecretUtf16Le(const Secret& text) {
    if (text.Error() != SecretError::None) return SecretBytes::Refused(text.Error());
    SecretBytes bytes;
    for (char16_t c : text.view()) {
        char pair[2] = {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
        const bool ok = bytes.Append(SecretBytes::View(pair, 2));
        WipeBytes(pair, sizeof pair);
        if (!ok) break;
    }
    return bytes;
}

}  // namespace platform
