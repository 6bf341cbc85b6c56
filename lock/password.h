// The fallback password: its reversible encoding keyed by the device identity (the shell
// needs the plain password back at power-on; the registry store is owner-only), its
// storage in the settings, and its hand-over to the platform's own system password.
#pragma once

#include <cstdint>
#include <string>

#include "platform/syscore/syscore.h"

namespace scrivlock {

// Digits stay; every other character becomes its code in decimal ("A7z" -> "657122").
std::u16string ExpandToDigits(const std::u16string& text);
// Empty for an empty identity, and for a password longer than the identity's key digits.
std::u16string EncodePassword(const std::u16string& password, const std::u16string& identity);
std::u16string DecodePassword(const std::u16string& encoded, const std::u16string& identity);

// True when `password` survives EncodePassword and DecodePassword unchanged under
// `identity`: at most 20 characters, fewer than the identity's digits, each code within
// what one two-digit piece can carry.
bool IsStorablePassword(const std::u16string& password, const std::u16string& identity);

bool LoadStoredPassword(const std::u16string& identity, std::u16string& password);
bool StorePassword(const std::u16string& oldPassword, const std::u16string& newPassword,
                   const std::u16string& identity);
bool ClearStoredPassword(const std::u16string& identity);
bool ActivatePowerOnPassword(const std::u16string& password, uint32_t active);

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

    bool SetPassword(const std::u16string& oldPassword, const std::u16string& newPassword) const;
    bool SetPasswordActive(uint32_t active, const std::u16string& password) const;

  private:
    void* m_hLibrary = nullptr;
    SetPasswordFunction m_pfnSetPassword = nullptr;
    SetPasswordActiveFunction m_pfnSetPasswordActive = nullptr;
};

}  // namespace scrivlock
