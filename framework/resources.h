// The resources of one module (dialog templates, strings, images) and the switch that makes a
// module's resources the current ones while its entry points run.
#pragma once

#include <span>
#include <string_view>

#include "framework/dialog_template.h"
#include "framework/types.h"

namespace framework {

struct StringResource {
    int id;
    std::u16string_view text;
};

enum class ImageKind { Bitmap, Icon };

struct ImageResource {
    int id;
    ImageKind kind;
    int width, height;      // icons: one entry per size
    std::string_view path;  // a Qt resource path, ":/..."
};

struct ResourceModule {
    std::u16string_view appName;  // caption of application message boxes
    std::span<const DialogTemplate* const> dialogs;
    std::span<const StringResource> strings;
    std::span<const ImageResource> images;
};

// The module whose resources lookups use; null when none.
const ResourceModule* CurrentResourceModule();
void SetResourceModule(const ResourceModule* module);

// Makes a module current for the lifetime of the object and restores the previous one.
class ResourceScope {
  public:
    explicit ResourceScope(const ResourceModule* module);
    ~ResourceScope();
    ResourceScope(const ResourceScope&) = delete;
    ResourceScope& operator=(const ResourceScope&) = delete;

  private:
    const ResourceModule* m_previous;
};

const DialogTemplate* FindDialogTemplate(int id);
// Empty when the string does not exist.
CString LoadString(int id);
// The application's name: the current module's, or the program's file name.
CString AppName();
// The image resource of that id and kind closest in size to the one asked for; null if none.
const ImageResource* FindImage(int id, ImageKind kind, int width = 0, int height = 0);

// An icon as a handle hosts can keep: it stays valid while the module is loaded.
using IconHandle = const ImageResource*;
IconHandle LoadIcon(int id, int size);

}  // namespace framework
