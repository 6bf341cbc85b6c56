// The device registry: keys under two roots, each holding named, typed values. Kept in one
// SQLite database in the device root (readable by its owner only: it holds the encoded
// password), shared safely by several processes. Every operation is one transaction; a
// store that cannot be opened or is damaged makes the operation fail with
// RegStatus::StoreError and a readable RegLastError(), and is never replaced or cleared.
// Key paths ("ControlPanel\Scrivlock") and value names compare without regard to ASCII case.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class RegRoot : uint32_t { CurrentUser = 1, LocalMachine = 2 };

inline constexpr uint32_t kRegString = 1;  // UTF-16LE text
inline constexpr uint32_t kRegBinary = 3;
inline constexpr uint32_t kRegDword = 4;  // 32-bit number, little-endian

inline constexpr uint32_t kRegMaxValueSize = 65536;

// How long an operation waits for a store that another process is writing before it fails
// with StoreError, unless a RegBusyLimit of this thread says less.
inline constexpr uint32_t kRegBusyTimeoutMs = 10000;

enum class RegStatus {
    Ok,
    NotFound,     // no such key or value
    MoreData,     // the caller's buffer is too small; the size needed is reported
    StoreError,   // the store cannot be opened, is damaged or stayed busy
    BadArgument,  // malformed path or name, unknown type, value too large
};

struct RegKey;  // an open key; close it with RegCloseKey

// Opens an existing key. The empty path is the root itself.
RegStatus RegOpenKey(RegRoot root, std::u16string_view path, RegKey** key);
// Opens a key, creating it and any missing parent keys.
RegStatus RegCreateKey(RegRoot root, std::u16string_view path, RegKey** key);
void RegCloseKey(RegKey* key);

// Type and size in bytes of a value, without its data. Either output may be null.
RegStatus RegQueryValueInfo(RegKey* key, std::u16string_view name, uint32_t* type, uint32_t* size);
// Copies a value into `data` (capacity `*size`) and sets `*size` to its size. When the
// buffer is too small: MoreData, `*size` set to the size needed, `data` untouched. A null
// `data` only asks for the size.
RegStatus RegReadValue(RegKey* key, std::u16string_view name, uint32_t* type, void* data,
                       uint32_t* size);
// Creates or replaces a value of type kRegString, kRegBinary or kRegDword.
RegStatus RegWriteValue(RegKey* key, std::u16string_view name, uint32_t type, const void* data,
                        uint32_t size);
RegStatus RegDeleteValue(RegKey* key, std::u16string_view name);
// Adds one to a 1-byte binary value in one transaction, so that two processes counting at once
// both count. A missing value, or one of another size, counts as 0; 255 stays 255.
RegStatus RegIncrementByte(RegKey* key, std::u16string_view name);

struct RegEntry {
    RegRoot root;
    std::u16string path;
    std::u16string name;
    uint32_t type;
    std::vector<uint8_t> data;
};
// Every value of the store, ordered by root, key path and name.
RegStatus RegListValues(std::vector<RegEntry>& entries);

// While it lives, the registry operations of this thread wait at most `ms` for a store that
// another process is writing; an enclosing limit or kRegBusyTimeoutMs, if shorter, still holds.
class RegBusyLimit {
  public:
    explicit RegBusyLimit(uint32_t ms);
    ~RegBusyLimit();
    RegBusyLimit(const RegBusyLimit&) = delete;
    RegBusyLimit& operator=(const RegBusyLimit&) = delete;

  private:
    uint32_t previous_;
};

// What went wrong in this thread's last StoreError or BadArgument.
std::string RegLastError();

// "HKCU" / "HKLM"; parsing also accepts HKEY_CURRENT_USER / HKEY_LOCAL_MACHINE.
const char* RegRootName(RegRoot root);
bool RegParseRoot(std::u16string_view text, RegRoot& root);

}  // namespace platform
