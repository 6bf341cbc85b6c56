// A page of the shell (Today, Control Panel, the lock screen): a top-level window of the device
// screen covering the work area, with Qt widgets as its content. Being a framework window, it
// titles the taskbar and becomes the owner of the dialogs opened over it.
#pragma once

#include <QWidget>

#include "framework/wnd.h"

namespace handheld {

class ShellPage : public framework::CWnd {
  public:
    ShellPage(std::u16string_view className, std::u16string_view title);
    QWidget* Content() const { return Widget(); }
    // Shows the page above the other pages.
    void Bring();
};

}  // namespace handheld
