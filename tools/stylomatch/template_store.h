// Template files of the tool: the owner's template file of the applet (the engine image
// and the stored shape, as text), or the raw 74-byte engine image. Writes replace the
// file in one step, owner-readable only, so an interrupted run never leaves half a
// template.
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

// A file of exactly 74 bytes is a raw image; anything else must be an owner file.
bool ReadTemplate(const std::string& path, StoredTemplate& out, std::string& error);
bool WriteTemplate(const std::string& path, const StoredTemplate& tpl, std::string& error);
// Whether WriteTemplate could put a template at `path` (its folder there and writable, the
// path no folder itself), asked before any work that would be lost on a refusal.
bool CheckTemplatePath(const std::string& path, std::string& error);

}  // namespace smcli
