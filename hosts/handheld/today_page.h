// The Today screen: date and time, whether the device asks for its owner at power-on, and the
// ways on (Control Panel, switch off).
#pragma once

#include <functional>

#include "hosts/handheld/shell_page.h"

class QLabel;

namespace handheld {

class TodayPage : public ShellPage {
  public:
    TodayPage(std::function<void()> openControlPanel, std::function<void()> switchOff);
    // Reads the clock and the power-on policy again.
    void Refresh();

  private:
    QLabel* m_date;
    QLabel* m_lock;
};

}  // namespace handheld
