#include "platform/syscore/syscore.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/atomic_file.h"
#include "platform/device_files.h"
#include "platform/device_root.h"
#include "platform/secret.h"

namespace {

// The whole state: "scrivlock-syspassword 2\nactive <0|1>\nhash <pwhash string or ->\n"
// "check <hex>\n". The check (BLAKE2b of the lines before it) finds a file that was changed
// and still parses (one character of the salt, say): without it such a file would refuse the
// right password for good instead of reading as damaged. Version 1 had no check line.
struct State {
    bool active = false;
    std::string hash;  // empty: no password set
};

constexpr const char* kHeader = "scrivlock-syspassword 2\n";
constexpr const char* kHeaderWithoutCheck = "scrivlock-syspassword 1\n";

std::string checkOf(std::string_view text) {
    unsigned char digest[crypto_generichash_BYTES];
    crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(text.data()),
                       text.size(), nullptr, 0);
    char hex[2 * sizeof digest + 1];
    sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
    return hex;
}

std::string rootFile(const char* name) {
    const std::string root = platform::EnsureDeviceRoot();
    return root.empty() ? std::string() : platform::DeviceFile(root, name);
}

// Serialises read-modify-write between processes sharing the device.
class StateLock {
  public:
    StateLock() {
        const std::string file = rootFile(platform::kSystemPasswordLockName);
        if (!file.empty())
            fd_ = open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        locked_ = fd_ >= 0 && flock(fd_, LOCK_EX) == 0;
    }
    ~StateLock() {
        if (fd_ >= 0) close(fd_);
    }
    bool locked() const { return locked_; }

  private:
    int fd_ = -1;
    bool locked_ = false;
};

// False for a damaged file: then nothing is changed, nothing is accepted.
bool loadState(State& state) {
    const std::string file = rootFile(platform::kSystemPasswordName);
    if (file.empty()) return false;
    std::string text;
    if (access(file.c_str(), F_OK) != 0) {
        state = State{};
        return true;
    }
    if (!platform::ReadWholeFile(file, 4096, text)) return false;
    const bool checked = text.starts_with(kHeader);
    if (!checked && !text.starts_with(kHeaderWithoutCheck)) return false;
    size_t pos = std::string_view(kHeader).size();
    auto line = [&](const char* key, std::string& value) {
        const std::string prefix = std::string(key) + " ";
        const size_t end = text.find('\n', pos);
        if (end == std::string::npos || text.compare(pos, prefix.size(), prefix) != 0) return false;
        value = text.substr(pos + prefix.size(), end - pos - prefix.size());
        pos = end + 1;
        return true;
    };
    std::string active, hash;
    if (!line("active", active) || !line("hash", hash)) return false;
    if (checked) {
        const size_t checkedPart = pos;
        std::string check;
        if (!line("check", check) ||
            check != checkOf(std::string_view(text).substr(0, checkedPart)))
            return false;
    }
    if (pos != text.size()) return false;
    if (active != "0" && active != "1") return false;
    state.active = active == "1";
    state.hash = hash == "-" ? std::string() : hash;
    return true;
}

bool saveState(const State& state) {
    const std::string file = rootFile(platform::kSystemPasswordName);
    if (file.empty()) return false;
    const std::string text = std::string(kHeader) + "active " + (state.active ? "1" : "0") +
                             "\nhash " + (state.hash.empty() ? "-" : state.hash) + "\n";
    return platform::WriteFileAtomically(file, text + "check " + checkOf(text) + "\n", 0600);
}

// A text too long to take fails: it is never taken for the empty text.
platform::Secret textOf(const char16_t* p) {
    return platform::Secret(p);
}

bool taken(const platform::Secret& text) {
    return text.Error() == platform::SecretError::None;
}

// The library that ships only ever hashes dearer than "interactive" on request. The cheap
// hash the tests ask for exists only in their own build of it (libsyscore-testing.so).
void hashLimits(unsigned long long& ops, size_t& mem) {
    ops = crypto_pwhash_OPSLIMIT_INTERACTIVE;
    mem = crypto_pwhash_MEMLIMIT_INTERACTIVE;
    const char* choice = std::getenv("SCRIVLOCK_PWHASH_LIMITS");
    const std::string limits = choice ? choice : "";
    if (limits == "moderate") {
        ops = crypto_pwhash_OPSLIMIT_MODERATE;
        mem = crypto_pwhash_MEMLIMIT_MODERATE;
    } else if (limits == "sensitive") {
        ops = crypto_pwhash_OPSLIMIT_SENSITIVE;
        mem = crypto_pwhash_MEMLIMIT_SENSITIVE;
    }
#ifdef SYSCORE_TEST_HASH_LIMITS
    if (limits == "min") {
        ops = crypto_pwhash_OPSLIMIT_MIN;
        mem = crypto_pwhash_MEMLIMIT_MIN;
    }
#endif
}

bool makeHash(const platform::Secret& password, std::string& hash) {
    unsigned long long ops = 0;
    size_t mem = 0;
    hashLimits(ops, mem);
    // The password's UTF-16LE bytes are what is hashed, so every text is representable.
    const platform::SecretBytes bytes = platform::SecretUtf16Le(password);
    if (!taken(password) || bytes.size() != 2 * password.size()) return false;
    char out[crypto_pwhash_STRBYTES];
    const bool ok = crypto_pwhash_str(out, bytes.c_str(), bytes.size(), ops, mem) == 0;
    if (ok) hash = out;
    sodium_memzero(out, sizeof out);
    return ok;
}

bool matches(const State& state, const platform::Secret& password) {
    if (!taken(password)) return false;
    if (state.hash.empty()) return password.empty();
    const platform::SecretBytes bytes = platform::SecretUtf16Le(password);
    if (bytes.size() != 2 * password.size()) return false;
    return crypto_pwhash_str_verify(state.hash.c_str(), bytes.c_str(), bytes.size()) == 0;
}

bool ready() {
    return sodium_init() >= 0;
}

}  // namespace

extern "C" {

SYSCORE_API int SetPassword(const char16_t* oldPassword, const char16_t* newPassword) {
    if (!ready()) return 0;
    StateLock lock;
    State state;
    if (!lock.locked() || !loadState(state) || !matches(state, textOf(oldPassword))) return 0;
    const platform::Secret next = textOf(newPassword);
    if (!taken(next)) return 0;
    if (next.empty()) {
        state.hash.clear();
        state.active = false;
    } else if (!makeHash(next, state.hash)) {
        return 0;
    }
    return saveState(state) ? 1 : 0;
}

SYSCORE_API int SetPasswordActive(int active, const char16_t* password) {
    if (!ready()) return 0;
    StateLock lock;
    State state;
    if (!lock.locked() || !loadState(state) || !matches(state, textOf(password))) return 0;
    if (active && state.hash.empty()) return 0;  // nothing to ask for at power-on
    state.active = active != 0;
    return saveState(state) ? 1 : 0;
}

SYSCORE_API int CheckPassword(const char16_t* password) {
    if (!ready()) return 0;
    State state;
    return loadState(state) && matches(state, textOf(password)) ? 1 : 0;
}

SYSCORE_API int GetPasswordState(void) {
    if (!ready()) return -1;
    State state;
    if (!loadState(state)) return -1;
    return state.active && !state.hash.empty() ? 1 : 0;
}

SYSCORE_API int GetPasswordActive(void) {
    return GetPasswordState() == 1 ? 1 : 0;
}

SYSCORE_API int RestorePassword(const char16_t* password, int active) {
    if (!ready()) return 0;
    StateLock lock;
    if (!lock.locked()) return 0;
    State state;
    // A password that can still be checked is only ever replaced by one who knows it.
    if (loadState(state) && !state.hash.empty()) return 0;
    const platform::Secret text = textOf(password);
    if (!taken(text) || (active && text.empty())) return 0;
    State restored;
    restored.active = active != 0;
    if (!text.empty() && !makeHash(text, restored.hash)) return 0;
    return saveState(restored) ? 1 : 0;
}

}  // extern "C"
