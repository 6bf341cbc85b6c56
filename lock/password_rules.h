// Which passwords the stored form can give back. The decoder keeps at most 20 characters,
// reads its key digits backwards from the identity's second-to-last digit, and carries each
// character in one two-digit piece; a password outside those limits would come back as a
// different text and lock its owner out of the fallback.
#pragma once

#include <cstddef>
#include <string>

#include "platform/secret.h"

namespace scrivlock {

enum class PasswordRefusal {
    None,
    TooLong,       // more characters than MaxStorablePasswordLength
    BadCharacter,  // a character whose piece does not decode to itself
};

// 20, or fewer when the identity's digit string is shorter than 21 digits.
size_t MaxStorablePasswordLength(const std::u16string& identity);

PasswordRefusal CheckStorablePassword(const platform::Secret& password,
                                      const std::u16string& identity);

}  // namespace scrivlock
