#include "lock/password_rules.h"

#include <algorithm>

#include "lock/password.h"

namespace scrivlock {
namespace {

constexpr size_t kDecoderCapacity = 20;

}  // namespace

size_t MaxStorablePasswordLength(const std::u16string& identity) {
    // The last digit is never a key digit.
    const size_t digits = ExpandToDigits(identity).size();
    return digits < 2 ? 0 : std::min(kDecoderCapacity, digits - 1);
}

PasswordRefusal CheckStorablePassword(const platform::Secret& password,
                                      const std::u16string& identity) {
    if (password.size() > MaxStorablePasswordLength(identity)) return PasswordRefusal::TooLong;
    if (!IsStorablePassword(password, identity)) return PasswordRefusal::BadCharacter;
    return PasswordRefusal::None;
}

}  // namespace scrivlock
