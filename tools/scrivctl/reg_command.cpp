#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "lock/settings_schema.h"
#include "lock/settings_store.h"
#include "platform/registry.h"
#include "platform/utf16.h"
#include "tools/scrivctl/commands.h"

namespace scrivctl {
namespace {

using platform::RegRoot;
using platform::RegStatus;

int usage(const char* what) {
    std::fprintf(stderr, "scrivctl: %s\n", what);
    return kExitUsage;
}

int storeFailure(RegStatus s, const std::string& what) {
    if (s == RegStatus::NotFound) {
        std::fprintf(stderr, "scrivctl: %s: not found\n", what.c_str());
        return kExitNotFound;
    }
    std::fprintf(stderr, "scrivctl: %s: %s\n", what.c_str(), platform::RegLastError().c_str());
    return s == RegStatus::BadArgument ? kExitUsage : kExitStore;
}

// The encoded fallback password is a secret: its bytes are never shown.
bool isSecret(const std::u16string& name) {
    return scrivlock::schema::IsSecretName(name.c_str());
}

const char* typeName(uint32_t type) {
    switch (type) {
        case platform::kRegString:
            return "string";
        case platform::kRegBinary:
            return "binary";
        case platform::kRegDword:
            return "dword";
        default:
            return "unknown";
    }
}

std::string hexBytes(const std::vector<uint8_t>& data) {
    std::string out;
    char b[4];
    for (size_t i = 0; i < data.size(); ++i) {
        std::snprintf(b, sizeof b, i ? " %02X" : "%02X", data[i]);
        out += b;
    }
    return out;
}

std::string showValue(const std::u16string& name, uint32_t type, const std::vector<uint8_t>& data) {
    if (isSecret(name))
        return std::string(typeName(type)) + " (secret, " + std::to_string(data.size()) + " bytes)";
    if (type == platform::kRegDword && data.size() == 4) {
        return "dword " + std::to_string(scrivlock::DwordOf(data.data()));
    }
    if (type == platform::kRegString && data.size() % 2 == 0) {
        std::u16string text;
        for (size_t i = 0; i < data.size(); i += 2)
            text += static_cast<char16_t>(data[i] | data[i + 1] << 8);
        const bool terminated = !text.empty() && text.back() == u'\0';
        if (terminated) text.pop_back();
        if (text.find(u'\0') == std::u16string::npos)
            return "string \"" + platform::ToUtf8(text) + "\"" +
                   (terminated ? "" : " (no terminating zero)");
    }
    return std::string(typeName(type)) + " [" + std::to_string(data.size()) + "] " + hexBytes(data);
}

// "HKCU\ControlPanel\Scrivlock" -> root and key path.
bool parseKey(const std::string& text, RegRoot& root, std::u16string& path) {
    const std::u16string wide = platform::FromUtf8(text);
    const size_t slash = wide.find(u'\\');
    if (!platform::RegParseRoot(wide.substr(0, slash), root)) return false;
    path = slash == std::u16string::npos ? u"" : wide.substr(slash + 1);
    return true;
}

bool parseHex(const std::string& text, std::vector<uint8_t>& bytes) {
    std::string digits;
    for (char c : text) {
        if (c == ' ' || c == ',' || c == ':') continue;
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
        digits += c;
    }
    if (digits.size() % 2) return false;
    for (size_t i = 0; i < digits.size(); i += 2)
        bytes.push_back(
            static_cast<uint8_t>(std::strtoul(digits.substr(i, 2).c_str(), nullptr, 16)));
    return true;
}

bool parseDword(const std::string& text, uint32_t& value) {
    if (text.empty() || text[0] == '-') return false;
    errno = 0;
    char* end = nullptr;
    const unsigned long long v = std::strtoull(text.c_str(), &end, 0);
    if (errno || *end || v > 0xFFFFFFFFull) return false;
    value = static_cast<uint32_t>(v);
    return true;
}

class OpenKey {
  public:
    OpenKey(RegRoot root, const std::u16string& path, bool create) {
        status_ = create ? platform::RegCreateKey(root, path, &key_)
                         : platform::RegOpenKey(root, path, &key_);
    }
    ~OpenKey() { platform::RegCloseKey(key_); }
    RegStatus status() const { return status_; }
    platform::RegKey* get() const { return key_; }

  private:
    platform::RegKey* key_ = nullptr;
    RegStatus status_;
};

int dump() {
    std::vector<platform::RegEntry> entries;
    const RegStatus s = platform::RegListValues(entries);
    if (s != RegStatus::Ok) return storeFailure(s, "registry");
    std::string lastKey;
    for (const auto& e : entries) {
        std::string key(platform::RegRootName(e.root));
        if (!e.path.empty()) key.append("\\").append(platform::ToUtf8(e.path));
        if (key != lastKey) std::printf("%s\n", key.c_str());
        lastKey = key;
        std::printf("    %s = %s\n", platform::ToUtf8(e.name).c_str(),
                    showValue(e.name, e.type, e.data).c_str());
    }
    return kExitOk;
}

int get(const std::string& keyText, const std::string& nameText) {
    RegRoot root;
    std::u16string path;
    if (!parseKey(keyText, root, path)) return usage("key must start with HKCU or HKLM");
    const std::u16string name = platform::FromUtf8(nameText);
    OpenKey key(root, path, false);
    if (key.status() != RegStatus::Ok) return storeFailure(key.status(), keyText);
    uint32_t type = 0, size = 0;
    RegStatus s = platform::RegQueryValueInfo(key.get(), name, &type, &size);
    std::vector<uint8_t> data(size);
    if (s == RegStatus::Ok) s = platform::RegReadValue(key.get(), name, &type, data.data(), &size);
    if (s != RegStatus::Ok) return storeFailure(s, keyText + " " + nameText);
    data.resize(size);
    std::printf("%s\n", showValue(name, type, data).c_str());
    return kExitOk;
}

int set(const std::string& keyText, const std::string& nameText, const std::string& typeText,
        const std::string& valueText) {
    RegRoot root;
    std::u16string path;
    if (!parseKey(keyText, root, path)) return usage("key must start with HKCU or HKLM");
    std::vector<uint8_t> data;
    uint32_t type = 0;
    if (typeText == "binary" || typeText == "3") {
        type = platform::kRegBinary;
        if (!parseHex(valueText, data))
            return usage("binary value must be hex bytes, e.g. 01 or 0A0B");
    } else if (typeText == "dword" || typeText == "4") {
        type = platform::kRegDword;
        uint32_t v = 0;
        if (!parseDword(valueText, v)) return usage("dword value must be a number 0..4294967295");
        data = scrivlock::DwordBytes(v);
    } else if (typeText == "string" || typeText == "1") {
        type = platform::kRegString;
        // Stored with its terminating zero, as the platform's own strings are.
        for (char16_t c : platform::FromUtf8(valueText) + u'\0') {
            data.push_back(static_cast<uint8_t>(c));
            data.push_back(static_cast<uint8_t>(c >> 8));
        }
    } else {
        return usage("TYPE must be binary, dword or string");
    }
    OpenKey key(root, path, true);
    if (key.status() != RegStatus::Ok) return storeFailure(key.status(), keyText);
    const RegStatus s = platform::RegWriteValue(key.get(), platform::FromUtf8(nameText), type,
                                                data.data(), static_cast<uint32_t>(data.size()));
    if (s != RegStatus::Ok) return storeFailure(s, keyText + " " + nameText);
    return kExitOk;
}

int remove(const std::string& keyText, const std::string& nameText) {
    RegRoot root;
    std::u16string path;
    if (!parseKey(keyText, root, path)) return usage("key must start with HKCU or HKLM");
    OpenKey key(root, path, false);
    if (key.status() != RegStatus::Ok) return storeFailure(key.status(), keyText);
    const RegStatus s = platform::RegDeleteValue(key.get(), platform::FromUtf8(nameText));
    if (s != RegStatus::Ok) return storeFailure(s, keyText + " " + nameText);
    return kExitOk;
}

std::string sizeRule(const scrivlock::schema::Value& entry) {
    if (entry.minSize == entry.maxSize)
        return std::to_string(entry.minSize) + (entry.minSize == 1 ? " byte" : " bytes");
    return std::to_string(entry.minSize) + " to " + std::to_string(entry.maxSize) + " bytes";
}

// The values the system keeps, as the lock reads them.
int schemaTable() {
    for (const scrivlock::schema::Value* entry : scrivlock::schema::kAllValues) {
        std::string key(platform::RegRootName(entry->root));
        key.append("\\").append(platform::ToUtf8(entry->key));
        std::printf("%s: %s %s\n", entry->title, key.c_str(),
                    platform::ToUtf8(entry->name).c_str());
        if (entry->keyBeforeVersion4)
            std::printf("    before version 4: HKCU\\%s\n",
                        platform::ToUtf8(entry->keyBeforeVersion4).c_str());
        std::printf("    %s, %s", typeName(entry->type), sizeRule(*entry).c_str());
        // Numbers are dwords or one byte (its first); the others are texts and records.
        if (entry->type == platform::kRegDword || entry->minSize == 1)
            std::printf("; absent reads as %u", entry->absentValue);
        std::printf("\n    unreadable: %s\n", entry->unreadableMeans);
    }
    return kExitOk;
}

}  // namespace

int RunReg(const std::vector<std::string>& args) {
    const std::string sub = args.empty() ? "" : args[0];
    if (sub == "dump" && args.size() == 1) return dump();
    if (sub == "schema" && args.size() == 1) return schemaTable();
    if (sub == "get" && args.size() == 3) return get(args[1], args[2]);
    if (sub == "set" && args.size() == 5) return set(args[1], args[2], args[3], args[4]);
    if (sub == "delete" && args.size() == 3) return remove(args[1], args[2]);
    return usage(
        "usage: reg dump | reg schema | reg get ROOT\\PATH NAME | reg set ROOT\\PATH NAME TYPE "
        "VALUE | "
        "reg delete ROOT\\PATH NAME");
}

}  // namespace scrivctl
