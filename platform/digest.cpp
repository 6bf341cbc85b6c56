#include "platform/digest.h"

#include <sodium.h>

namespace platform {

Digest DigestOf(std::string_view data) {
    Digest out{};
    // The hash itself needs no initialisation; it cannot fail for these sizes.
    crypto_generichash(out.data(), out.size(), reinterpret_cast<const unsigned char*>(data.data()),
                       data.size(), nullptr, 0);
    return out;
}

}  // namespace platform
