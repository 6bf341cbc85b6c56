// The handheld shell's services that dialogs call: the Done button, full-screen requests,
// extra dialog controls, the input panel.
#pragma once

#include <string_view>

#include "framework/types.h"

namespace framework {

class CWnd;

// Flags of ShellFullScreen.
inline constexpr unsigned kShellShowTaskbar = 0x01;
inline constexpr unsigned kShellHideTaskbar = 0x02;
inline constexpr unsigned kShellShowStartIcon = 0x10;
inline constexpr unsigned kShellHideStartIcon = 0x20;

// The window class of the input panel (the on-screen keyboard) and of the dialog control that
// asks for it while an edit of the dialog has the focus.
inline constexpr char16_t kInputPanelClass[] = u"SipWndClass";
inline constexpr char16_t kInputPanelPreferenceClass[] = u"SIPPREF";

// The taskbar shows no Done button while this window is active.
void ShellHideDoneButton(CWnd& window);
bool ShellFullScreen(CWnd& window, unsigned flags);

// Registers the shell's extra dialog controls (the input-panel preference). A template naming
// a control class that is not registered cannot be created.
bool RegisterShellDialogControls();
// For tests: back to the state of a fresh process.
void UnregisterShellDialogControls();
bool IsDialogControlClassRegistered(std::u16string_view className);

// Show or hide the input panel, when there is one.
bool ShowInputPanel(bool show);

}  // namespace framework
