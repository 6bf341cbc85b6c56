// A host's own wording for texts of a module that name the platform they were written for
// (its desktop-sync tool, the device's kind): the host supplies a table once, and dialogs
// built from templates show the host's text in place of the module's. Without a table every
// text stands as the module wrote it.
#pragma once

#include <span>
#include <string_view>

namespace framework {

struct HostText {
    std::u16string_view original;  // the module's text, exactly
    std::u16string_view wording;   // what this host shows instead
};

// The table must outlive its use; an empty span removes it.
void SetHostWording(std::span<const HostText> texts);
// The host's wording for `text`, or `text` itself.
std::u16string_view HostWording(std::u16string_view text);

}  // namespace framework
