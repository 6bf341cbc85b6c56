// Template files of the tool: the raw 74-byte engine image, or the owner's template file
// of the applet when that library is built in. Writes go aside, are flushed to disk and
// renamed into place, so an interrupted run never leaves half a template.
#pragma once

#include <string>

#include "enrollment.h"
#include "eval_protocol.h"

namespace smcli {

enum class TemplateFormat { RawImage, OwnerFile };

struct StoredTemplate {
    TemplateFormat format = TemplateFormat::RawImage;
    TemplateImage image{};
    CompressedShape shape;  // kept only by the owner file
};

// True when the owner template file format is available in this build.
bool OwnerFileSupported();

bool ReadTemplate(const std::string& path, StoredTemplate& out, std::string& error);
bool WriteTemplate(const std::string& path, const StoredTemplate& tpl, std::string& error);

// Writes `bytes` to `path` atomically: a temporary file beside it (owner-only), fsync,
// rename over the target, fsync of the directory.
bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string& error);

}  // namespace smcli
