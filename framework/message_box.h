// Message boxes: a text, a caption and OK, OK/Cancel or Yes/No buttons, with no icon, the
// question icon or the exclamation icon (flags in framework::mb). They run modally like any
// dialog and answer IDOK, IDCANCEL, IDYES or IDNO.
#pragma once

#include "framework/types.h"

namespace framework {

class CWnd;

// owner null: the active window. Empty caption: the application's name.
int ShowMessageBox(CWnd* owner, std::u16string_view text, std::u16string_view caption,
                   unsigned type);
// The application's message box: owned by the active window, captioned with the app's name.
int AppMessageBox(std::u16string_view text, unsigned type = mb::kOk);

}  // namespace framework
