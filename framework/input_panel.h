// The input panel: an on-screen keyboard, a top-level window of class "SipWndClass" at the
// bottom of the screen, that types into the focused edit. Hidden until someone shows it.
#pragma once

#include "framework/wnd.h"

namespace framework {

class InputPanel : public CWnd {
  public:
    static constexpr int kHeight = 80;
    InputPanel();
    // Presses the key with this label ("a", "1", "Shift", "Bksp", "Space", "Enter").
    bool PressKey(std::u16string_view label);
    bool IsShifted() const { return m_shift; }

  private:
    void Type(const QString& label);
    void SetShift(bool shift);
    bool m_shift = false;
};

}  // namespace framework
