// The input panel: an on-screen keyboard, a top-level window of class "SipWndClass" at the
// bottom of the screen, that types into the focused edit. Hidden until someone shows it.
#pragma once

#include "framework/wnd.h"

class QString;

namespace framework {

class InputPanel : public CWnd {
  public:
    static constexpr int kHeight = 100;
    InputPanel();
    // Presses a key by its name: the letter or digit it has on the plain layout ("a", "1"), or
    // "Shift", "Sym", "Bksp", "Space", "Enter". On the symbol layout the letter keys type the
    // symbols they show.
    bool PressKey(std::u16string_view name);
    bool IsShifted() const { return m_shift; }
    bool ShowsSymbols() const { return m_symbols; }

  private:
    void Type(const QString& name);
    void SetLayout(bool shift, bool symbols);
    bool m_shift = false;
    bool m_symbols = false;
};

}  // namespace framework
