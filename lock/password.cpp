#include "lock/password.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "lock/settings_store.h"
#include "platform/library_dir.h"

namespace scrivlock {
namespace {

constexpr size_t kMaxDecodedCharacters = 20;

// Calls `put` with each digit of ExpandToDigits (text), until it returns false.
template <typename Put>
void eachDigit(std::u16string_view text, Put put) {
    for (char16_t c : text) {
        if (c >= u'0' && c <= u'9') {
            if (!put(c)) return;
            continue;
        }
        char code[8];
        const int n = std::snprintf(code, sizeof code, "%u", static_cast<unsigned>(c));
        for (int i = 0; i < n; ++i)
            if (!put(static_cast<char16_t>(code[i]))) return;
        platform::WipeBytes(code, sizeof code);
    }
}

void* loadSyscore() {
    // Never the loader's search path, nor the folder this code runs from (the device's copy
    // of the applet lives in its \Windows): only the library installed with the platform.
    const std::string path = platform::SystemPasswordLibrary();
    return path.empty() ? nullptr : dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
}

}  // namespace

std::u16string ExpandToDigits(const std::u16string& text) {
    std::u16string digits;
    eachDigit(text, [&](char16_t d) {
        digits += d;
        return true;
    });
    return digits;
}

platform::Secret EncodePassword(const platform::Secret& password, const std::u16string& identity) {
    if (identity.empty()) return {};
    const std::u16string key = ExpandToDigits(identity);
    const long length = static_cast<long>(key.size());
    const std::u16string_view plain = password.view();
    platform::Secret encoded;
    for (size_t i = 0; i < plain.size(); ++i) {
        // Key digits run backwards from the second-to-last one.
        const long at = length - 2 - static_cast<long>(i);
        if (at < 0) return {};
        const int digit = key[static_cast<size_t>(at)] - u'0';
        const long v = 128 - static_cast<long>(plain[i]) + digit;
        bool ok = true;
        if ((v >= 65 && v <= 90) || (v >= 97 && v <= 122)) {
            ok = encoded.Append(static_cast<char16_t>(v));
        } else {
            char piece[24];
            std::snprintf(piece, sizeof piece, "%02ld", v);
            for (const char* p = piece; *p && ok; ++p)
                ok = encoded.Append(static_cast<char16_t>(*p));
            platform::WipeBytes(piece, sizeof piece);
        }
        if (!ok) return {};
    }
    return encoded;
}

platform::Secret DecodePassword(const platform::Secret& encoded, const std::u16string& identity) {
    if (identity.empty()) return {};
    // Only the digits of the pieces the decoder keeps are needed.
    platform::Secret pieces;
    eachDigit(encoded.view(), [&](char16_t d) {
        return pieces.size() < 2 * kMaxDecodedCharacters && pieces.Append(d);
    });
    const std::u16string_view digits = pieces.view();
    const std::u16string key = ExpandToDigits(identity);
    const long length = static_cast<long>(key.size());
    platform::Secret password;
    for (size_t k = 0; k * 2 < digits.size() && k < kMaxDecodedCharacters; ++k) {
        const long at = length - 2 - static_cast<long>(k);
        if (at < 0) return {};  // no key digit left: not a password of this device
        int value = digits[2 * k] - u'0';
        if (2 * k + 1 < digits.size()) value = value * 10 + (digits[2 * k + 1] - u'0');
        if (!password.Append(static_cast<char16_t>(key[static_cast<size_t>(at)] + 80 - value)))
            return {};
    }
    return password;
}

bool IsStorablePassword(const platform::Secret& password, const std::u16string& identity) {
    return !password.empty() &&
           DecodePassword(EncodePassword(password, identity), identity) == password;
}

bool LoadStoredPassword(const std::u16string& identity, platform::Secret& password) {
    platform::Secret stored;
    if (!ReadPasswordValue(stored)) return false;
    platform::Secret decoded = DecodePassword(stored, identity);
    if (decoded.empty()) return false;
    password = std::move(decoded);
    return true;
}

bool ActivatePowerOnPassword(const platform::Secret& password, uint32_t active) {
    if (!WritePowerOnFlag(static_cast<uint8_t>(active))) return false;
    SystemPasswordApi api;
    return api.SetPasswordActive(active, password);
}

bool StorePassword(const platform::Secret& oldPassword, const platform::Secret& newPassword,
                   const std::u16string& identity) {
    // A password that would not decode to itself would hand the shell a wrong password.
    if (!IsStorablePassword(newPassword, identity)) return false;
    if (!OpenOrCreateSettingsKey(platform::RegRoot::CurrentUser, kScrivlockKey)) return false;
    {
        SystemPasswordApi api;
        api.SetPassword(oldPassword, newPassword);
    }
    if (!ActivatePowerOnPassword(newPassword, 1)) return false;
    return WritePasswordValue(EncodePassword(newPassword, identity));
}

bool ClearStoredPassword(const std::u16string& identity) {
    platform::Secret stored;
    if (LoadStoredPassword(identity, stored)) {
        SystemPasswordApi api;
        api.SetPassword(stored, {});
    }
    DeletePasswordValue();
    ActivatePowerOnPassword({}, 0);
    return true;
}

SystemPasswordApi::SystemPasswordApi() {
    m_hLibrary = loadSyscore();
    if (!m_hLibrary) return;
    m_pfnSetPassword = reinterpret_cast<SetPasswordFunction>(dlsym(m_hLibrary, "SetPassword"));
    m_pfnSetPasswordActive =
        reinterpret_cast<SetPasswordActiveFunction>(dlsym(m_hLibrary, "SetPasswordActive"));
}

SystemPasswordApi::~SystemPasswordApi() {
    if (m_hLibrary) dlclose(m_hLibrary);
}

bool SystemPasswordApi::SetPassword(const platform::Secret& oldPassword,
                                    const platform::Secret& newPassword) const {
    return m_pfnSetPassword && m_pfnSetPassword(oldPassword.OrNull(), newPassword.OrNull()) != 0;
}

bool SystemPasswordApi::SetPasswordActive(uint32_t active, const platform::Secret& password) const {
    return m_pfnSetPasswordActive &&
           m_pfnSetPasswordActive(static_cast<int>(active), password.OrNull()) != 0;
}

}  // namespace scrivlock
