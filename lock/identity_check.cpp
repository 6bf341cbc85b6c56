#include "lock/identity_check.h"

#include <filesystem>
#include <memory>
#include <system_error>

#include "lock/template_file.h"
#include "platform/device_path.h"

namespace scrivlock {

namespace {

constexpr std::string_view kTemplateSuffix = ".tpl";

}  // namespace

bool EnrolledUnderAnotherIdentity(const std::u16string& owner) {
    if (TemplateFileExists(owner)) return false;
    std::string ownHost;
    if (!platform::ResolveDevicePath(TemplateFilePath(owner), ownHost)) return false;
    namespace fs = std::filesystem;
    const fs::path ownFile(ownHost);
    std::error_code ec;
    auto record = std::make_unique<OwnerTemplateRecord>();
    for (const fs::directory_entry& entry : fs::directory_iterator(ownFile.parent_path(), ec)) {
        const std::string name = entry.path().filename().string();
        if (name.size() <= kTemplateSuffix.size() || !name.ends_with(kTemplateSuffix) ||
            !entry.is_regular_file(ec) || entry.is_symlink(ec))
            continue;
        std::u16string devicePath = u"\\Windows\\";
        bool ascii = true;
        for (const char c : name) {
            ascii = ascii && static_cast<unsigned char>(c) < 0x80;
            devicePath += static_cast<char16_t>(c);
        }
        if (ascii && ReadTemplateFile(*record, devicePath)) return true;
    }
    return false;
}

}  // namespace scrivlock
