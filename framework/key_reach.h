// How far the keyboard reaches a control. Some controls cost something when pressed (a button
// whose command is an attempt at a lock), and a key is easy to press by accident or to send
// from another program: those controls take the pen only.
#pragma once

#include "framework/wnd.h"

namespace framework {

enum class KeyReach {
    // The toolkit's own handling: focus by click and Tab, Space and Return press it.
    Normal,
    // Never takes the focus, and no key that reaches it anyway does anything to it.
    None,
    // Tab reaches it and Return (or Enter) on it presses it; Space does nothing, and the pen
    // still presses it without giving it the focus.
    TabThenReturn,
};

void SetKeyReach(CWnd& control, KeyReach reach);

}  // namespace framework
