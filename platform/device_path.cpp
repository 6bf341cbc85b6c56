#include "platform/device_path.h"

#include <sys/stat.h>

#include <cerrno>

#include "platform/device_root.h"
#include "platform/utf16.h"

namespace platform {
namespace {

constexpr size_t kMaxDevicePath = 260;

bool refuse(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

}  // namespace

bool ResolveDevicePath(std::u16string_view devicePath, std::string& hostPath, std::string* error) {
    const std::string shown = ToUtf8(devicePath);
    if (devicePath.empty() || devicePath[0] != u'\\')
        return refuse(error, "not a device path (must begin with \\): " + shown);
    if (devicePath.size() > kMaxDevicePath) return refuse(error, "device path too long");

    std::string relative;
    size_t start = 1;
    while (start <= devicePath.size()) {
        size_t end = devicePath.find(u'\\', start);
        if (end == std::u16string_view::npos) end = devicePath.size();
        const std::u16string_view part = devicePath.substr(start, end - start);
        if (part.empty()) return refuse(error, "empty component in device path: " + shown);
        if (part == u"." || part == u"..")
            return refuse(error, "device path leaves its folder: " + shown);
        for (char16_t c : part) {
            if (c == u'\0' || c == u'/')
                return refuse(error, "forbidden character in device path: " + shown);
        }
        relative += '/';
        relative += ToUtf8(part);
        start = end + 1;
    }

    const std::string root = EnsureDeviceRoot(error);
    if (root.empty()) return false;

    // A link inside the root could point anywhere on the host.
    for (size_t pos = 1; pos <= relative.size(); ++pos) {
        if (pos != relative.size() && relative[pos] != '/') continue;
        const std::string prefix = root + relative.substr(0, pos);
        struct stat st {};
        if (lstat(prefix.c_str(), &st) != 0) {
            if (errno == ENOENT) break;
            return refuse(error, "cannot examine " + prefix);
        }
        if (S_ISLNK(st.st_mode))
            return refuse(error, "device path runs through a symbolic link: " + shown);
    }
    hostPath = root + relative;
    return true;
}

}  // namespace platform
