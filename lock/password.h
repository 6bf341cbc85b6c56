// The fallback password: its reversible encoding keyed by the device identity (the shell
// needs the plain password back at power-on; the registry store is owner-only), its
// storage in the settings, and its hand-over to the platform's own system password.
#pragma once

#include <cstdint>
#include <string>

#include "platform/secret.h"
#include "platform/syscore/syscore.h"

namespace scrivlock {

// Digits stay; every other character becomes its code in decimal ("A7z" -> "657122").
std::u16string ExpandToDigits(const std::u16string& text);
// Empty for an empty identity, and for a password longer than the identity's key digits.
// The stored form gives the password back, so it is as secret as the password.
platform::Secret EncodePassword(const platform::Secret& password, const std::u16string& identity);
platform::Secret DecodePassword(const platform::Secret& encoded, const std::u16string& identity);

// True when `password` survives EncodePassword and DecodePassword unchanged under
// `identity`: at most 20 characters, fewer than the identity's digits, each code within
// what one two-digit piece can carry.
bool IsStorablePassword(const platform::Secret& password, const std::u16string& identity);

bool LoadStoredPassword(const std::u16string& identity, platform::Secret& password);
bool StorePassword(const platform::Secret& oldPassword, const platform::Secret& newPassword,
                   const std::u16string& identity);
bool ClearStoredPassword(const std::u16string& identity);
bool ActivatePowerOnPassword(const platform::Secret& password, uint32_t active);

// The platform's "SetPassword" and "SetPasswordActive" in libsyscore.so, bound by name
// for the lifetime of the object. The library is the one beside the platform library
// (platform/library_dir.h; the tests' build may name another). When it or a function is
// missing, every call fails.
class SystemPasswordApi {
  public:
    SystemPasswordApi();
    virtual ~SystemPasswordApi();
    SystemPasswordApi(const SystemPasswordApi&) = delete;
    SystemPasswordApi& operator=(const SystemPasswordApi&) = delete;

    bool SetPassword(const platform::Secret& oldPassword,
                     const platform::Secret& newPassword) const;
    bool SetPasswordActive(uint32_t active, const platform::Secret& password) const;

  private:
    void* m_hLibrary = nullptr;
    SetPasswordFunction m_pfnSetPassword = nullptr;
    SetPasswordActiveFunction m_pfnSetPasswordActive = nullptr;
};

}  // namespace scrivlock
