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

// An empty text goes to the platform as a null pointer.
const char16_t* orNull(const std::u16string& text) {
    return text.empty() ? nullptr : text.c_str();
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
    for (char16_t c : text) {
        if (c >= u'0' && c <= u'9') {
            digits += c;
            continue;
        }
        for (char d : std::to_string(static_cast<uint32_t>(c)))
            digits += static_cast<char16_t>(d);
    }
    return digits;
}

std::u16string EncodePassword(const std::u16string& password, const std::u16string& identity) {
    if (identity.empty()) return {};
    const std::u16string key = ExpandToDigits(identity);
    const long length = static_cast<long>(key.size());
    std::u16string encoded;
    for (size_t i = 0; i < password.size(); ++i) {
        // Key digits run backwards from the second-to-last one.
        const long at = length - 2 - static_cast<long>(i);
        if (at < 0) return {};
        const int digit = key[static_cast<size_t>(at)] - u'0';
        const long v = 128 - static_cast<long>(password[i]) + digit;
        if ((v >= 65 && v <= 90) || (v >= 97 && v <= 122)) {
            encoded += static_cast<char16_t>(v);
        } else {
            char piece[24];
            std::snprintf(piece, sizeof piece, "%02ld", v);
            for (const char* p = piece; *p; ++p)
                encoded += static_cast<char16_t>(*p);
        }
    }
    return encoded;
}

std::u16string DecodePassword(const std::u16string& encoded, const std::u16string& identity) {
    if (identity.empty()) return {};
    const std::u16string pieces = ExpandToDigits(encoded);
    const std::u16string key = ExpandToDigits(identity);
    const long length = static_cast<long>(key.size());
    std::u16string password;
    for (size_t k = 0; k * 2 < pieces.size() && k < kMaxDecodedCharacters; ++k) {
        const long at = length - 2 - static_cast<long>(k);
        if (at < 0) return {};  // no key digit left: not a password of this device
        int value = pieces[2 * k] - u'0';
        if (2 * k + 1 < pieces.size()) value = value * 10 + (pieces[2 * k + 1] - u'0');
        password += static_cast<char16_t>(key[static_cast<size_t>(at)] + 80 - value);
    }
    return password;
}

bool IsStorablePassword(const std::u16string& password, const std::u16string& identity) {
    return !password.empty() &&
           DecodePassword(EncodePassword(password, identity), identity) == password;
}

bool LoadStoredPassword(const std::u16string& identity, std::u16string& password) {
    std::u16string stored;
    if (!ReadPasswordValue(stored)) return false;
    std::u16string decoded = DecodePassword(stored, identity);
    if (decoded.empty()) return false;
    password = std::move(decoded);
    return true;
}

bool ActivatePowerOnPassword(const std::u16string& password, uint32_t active) {
    if (!WritePowerOnFlag(static_cast<uint8_t>(active))) return false;
    SystemPasswordApi api;
    return api.SetPasswordActive(active, password);
}

bool StorePassword(const std::u16string& oldPassword, const std::u16string& newPassword,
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
    std::u16string stored;
    if (LoadStoredPassword(identity, stored)) {
        SystemPasswordApi api;
        api.SetPassword(stored, u"");
    }
    DeletePasswordValue();
    ActivatePowerOnPassword(u"", 0);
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

bool SystemPasswordApi::SetPassword(const std::u16string& oldPassword,
                                    const std::u16string& newPassword) const {
    return m_pfnSetPassword && m_pfnSetPassword(orNull(oldPassword), orNull(newPassword)) != 0;
}

bool SystemPasswordApi::SetPasswordActive(uint32_t active, const std::u16string& password) const {
    return m_pfnSetPasswordActive &&
           m_pfnSetPasswordActive(static_cast<int>(active), orNull(password)) != 0;
}

}  // namespace scrivlock
