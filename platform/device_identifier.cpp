#include "platform/device_identifier.h"

#include <sodium.h>
#include <sys/stat.h>

#include <cctype>
#include <cstring>
#include <string>

#include "platform/atomic_file.h"
#include "platform/device_files.h"
#include "platform/device_root.h"
#include "platform/last_error.h"

namespace platform {
namespace {

// Application key of the derivation; changing it changes every device's identity.
constexpr uint8_t kAppKey[16] = {0x5c, 0x13, 0x9e, 0x42, 0xa7, 0x0b, 0x6d, 0xf1,
                                 0x28, 0xc4, 0x83, 0x7e, 0x19, 0xd2, 0x60, 0xbb};
constexpr size_t kOverrideLimit = 64 * 1024;

void putWord(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Hex bytes separated by white space ("28 00 00 00"), appended to `bytes`; false for anything
// else, half a byte included.
bool appendHexBytes(std::string_view text, std::vector<uint8_t>& bytes) {
    int high = -1;
    for (const char c : text) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            if (high >= 0) return false;
            continue;
        }
        const int v = hexValue(c);
        if (v < 0) return false;
        if (high < 0) {
            high = v;
        } else {
            bytes.push_back(static_cast<uint8_t>(high * 16 + v));
            high = -1;
        }
    }
    return high < 0;
}

enum class Override { None, Bytes, Error, Malformed };

Override readOverride(std::vector<uint8_t>& bytes, uint32_t& error) {
    const std::string root = DeviceRoot();
    std::string text;
    if (root.empty() ||
        !ReadWholeFile(DeviceFile(root, kIdentifierOverrideName), kOverrideLimit, text))
        return Override::None;
    bool haveBytes = false;
    bool haveError = false;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        size_t i = 0;
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i])))
            ++i;
        if (i == line.size() || line[i] == '#') continue;
        if (line.compare(i, 5, "bytes") == 0) {
            haveBytes = true;
            if (!appendHexBytes(std::string_view(line).substr(i + 5), bytes))
                return Override::Malformed;
        } else if (line.compare(i, 5, "error") == 0) {
            const std::string number = line.substr(i + 5);
            char* endp = nullptr;
            const unsigned long v = std::strtoul(number.c_str(), &endp, 0);
            while (endp && *endp && std::isspace(static_cast<unsigned char>(*endp)))
                ++endp;
            if (!endp || endp == number.c_str() || *endp || v == 0 || v > 0xFFFFFFFFul)
                return Override::Malformed;
            error = static_cast<uint32_t>(v);
            haveError = true;
        } else {
            return Override::Malformed;
        }
    }
    if (haveError) return Override::Error;
    return haveBytes ? Override::Bytes : Override::Malformed;
}

std::function<std::string()>& machineIdSource() {
    static std::function<std::string()> source;
    return source;
}

// "device-id": the identifier's bytes in hex, separated by blanks and line ends.
enum class Fixed { None, Bytes, Malformed };

Fixed readFixed(const std::string& root, std::vector<uint8_t>& bytes) {
    std::string text;
    if (root.empty() ||
        !ReadWholeFile(DeviceFile(root, kDeviceIdentifierName), kOverrideLimit, text))
        return Fixed::None;
    return appendHexBytes(text, bytes) && !bytes.empty() ? Fixed::Bytes : Fixed::Malformed;
}

bool machineIdentifier(std::vector<uint8_t>& bytes) {
    const std::string text = MachineIdText();
    if (text.empty()) return false;
    bytes = DeriveDeviceIdentifier(text);
    return true;
}

}  // namespace

std::string MachineIdText() {
    if (machineIdSource()) return machineIdSource()();
    for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        std::string text;
        if (!ReadWholeFile(path, 4096, text)) continue;
        while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
            text.pop_back();
        if (!text.empty()) return text;
    }
    return {};
}

void SetMachineIdSource(std::function<std::string()> source) {
    machineIdSource() = std::move(source);
}

bool FixDeviceIdentifier(const std::string& root) {
    const std::string file = DeviceFile(root, kDeviceIdentifierName);
    struct stat st {};
    if (lstat(file.c_str(), &st) == 0) return true;
    std::vector<uint8_t> id;
    if (sodium_init() < 0 || !machineIdentifier(id)) return true;  // the fallback identity
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text;
    for (size_t i = 0; i < id.size(); ++i) {
        text += kHex[id[i] >> 4];
        text += kHex[id[i] & 0xF];
        text += (i % 16 == 15 || i + 1 == id.size()) ? '\n' : ' ';
    }
    return WriteFileAtomically(file, text, 0600);
}

std::vector<uint8_t> DeriveDeviceIdentifier(std::string_view machineId) {
    std::vector<uint8_t> id(kDeviceIdentifierSize, 0);
    putWord(id, 0, kDeviceIdentifierSize);
    putWord(id, 4, 20);  // first part: bytes 20 to 29
    putWord(id, 8, 10);
    putWord(id, 12, 30);  // second part: bytes 30 to 39
    putWord(id, 16, 10);
    // Keyed by the application, as machine-id(5) advises: the machine id itself stays private.
    crypto_generichash(id.data() + 20, 20, reinterpret_cast<const unsigned char*>(machineId.data()),
                       machineId.size(), kAppKey, sizeof kAppKey);
    return id;
}

bool QueryDeviceIdentifier(void* out, uint32_t outSize, uint32_t* returned) {
    if (returned) *returned = 0;
    if (sodium_init() < 0) {
        SetLastError(kErrorNotSupported);
        return false;
    }
    std::vector<uint8_t> id;
    uint32_t error = 0;
    switch (readOverride(id, error)) {
        case Override::Error:
            SetLastError(error);
            return false;
        case Override::Malformed:
            SetLastError(kErrorInvalidData);
            return false;
        case Override::Bytes:
            break;
        case Override::None:
            switch (readFixed(DeviceRoot(), id)) {
                case Fixed::Bytes:
                    break;
                case Fixed::Malformed:
                    SetLastError(kErrorInvalidData);
                    return false;
                case Fixed::None:
                    if (!machineIdentifier(id)) {
                        SetLastError(kErrorFileNotFound);
                        return false;
                    }
                    break;
            }
            break;
    }
    if (!out && outSize) {
        SetLastError(kErrorInvalidParameter);
        return false;
    }
    if (outSize < id.size()) {
        // The caller learns the size needed from the structure's first word (whatever an
        // override's raw bytes claim there).
        if (out && outSize >= 4 && id.size() >= 4) std::memcpy(out, id.data(), 4);
        SetLastError(kErrorInsufficientBuffer);
        return false;
    }
    if (!id.empty()) std::memcpy(out, id.data(), id.size());
    if (returned) *returned = static_cast<uint32_t>(id.size());
    return true;
}

}  // namespace platform
