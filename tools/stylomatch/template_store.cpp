#include "template_store.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>

#include "lock/template_file.h"
#include "platform/atomic_file.h"

namespace smcli {

namespace {

// Far above the largest owner file (799 pairs of two 4-digit fields a line).
constexpr size_t kTemplateFileLimit = 1 << 20;

bool parseOwnerFile(const std::string& text, StoredTemplate& out) {
    auto record = std::make_unique<scrivlock::OwnerTemplateRecord>();
    if (!scrivlock::ParseTemplateFile(text, *record)) return false;
    out.format = TemplateFormat::OwnerFile;
    std::memcpy(out.image.data(), record->image, VF_TEMPLATE_SIZE);
    out.shape.form = record->shapeForm;
    out.shape.scale = record->shapeScale;
    out.shape.points.clear();
    const uint32_t pairs =
        std::min<uint32_t>(scrivlock::ShapePairCount(*record), scrivlock::kShapeCapacity);
    for (uint32_t i = 0; i < pairs; ++i)
        out.shape.points.push_back({record->shapePoints[i].x, record->shapePoints[i].y});
    return true;
}

bool formatOwnerFile(const StoredTemplate& tpl, std::string& text) {
    auto record = std::make_unique<scrivlock::OwnerTemplateRecord>();
    std::memcpy(record->image, tpl.image.data(), VF_TEMPLATE_SIZE);
    const size_t pairs = std::min(tpl.shape.points.size(), scrivlock::kShapeCapacity);
    record->shapeForm = tpl.shape.form;
    record->shapeScale = tpl.shape.scale;
    record->shapeLength = 3 + static_cast<uint32_t>(pairs) * (tpl.shape.form == 1 ? 2 : 4);
    for (size_t i = 0; i < pairs; ++i)
        record->shapePoints[i] = {tpl.shape.points[i].x, tpl.shape.points[i].y};
    return scrivlock::FormatTemplateFile(*record, text);
}

}  // namespace

bool ReadTemplate(const std::string& path, StoredTemplate& out, std::string& error) {
    std::string bytes;
    if (!platform::ReadWholeFile(path, kTemplateFileLimit, bytes)) {
        error = path + ": cannot read the template (missing, not a regular file, or too large)";
        return false;
    }
    if (bytes.size() == VF_TEMPLATE_SIZE) {
        out.format = TemplateFormat::RawImage;
        std::memcpy(out.image.data(), bytes.data(), VF_TEMPLATE_SIZE);
        return true;
    }
    if (parseOwnerFile(bytes, out)) return true;
    error = path + ": not a template (neither an owner template file nor a raw " +
            std::to_string(VF_TEMPLATE_SIZE) + "-byte image)";
    return false;
}

bool WriteTemplate(const std::string& path, const StoredTemplate& tpl, std::string& error) {
    std::string bytes;
    if (tpl.format == TemplateFormat::RawImage) {
        bytes.assign(reinterpret_cast<const char*>(tpl.image.data()), tpl.image.size());
    } else {
        if (!formatOwnerFile(tpl, bytes)) {
            error = path + ": the stored shape does not fit the template file";
            return false;
        }
    }
    std::string why;
    if (!platform::WriteFileAtomically(path, bytes, 0600, &why)) {
        error = why + "; the previous file, if any, is unchanged";
        return false;
    }
    return true;
}

bool CheckTemplatePath(const std::string& path, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path target(path);
    if (fs::is_directory(target, ec)) {
        error = path + ": is a folder, not a template file";
        return false;
    }
    if (fs::exists(target, ec) && !fs::is_regular_file(target, ec)) {
        error = path + ": is not a regular file";
        return false;
    }
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    if (!fs::is_directory(folder, ec)) {
        error = path + ": there is no folder " + folder.string();
        return false;
    }
    // The template is written beside its place and renamed over it.
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        error = path + ": cannot write in the folder " + folder.string() + " (" +
                std::strerror(errno) + ")";
        return false;
    }
    return true;
}

}  // namespace smcli
