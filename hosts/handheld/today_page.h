// The Today screen: date and time, whether the device asks for its owner at power-on, and the
// ways on (Control Panel, switch off).
#pragma once

#include <QString>
#include <cstdint>
#include <functional>

#include "hosts/core/shell_policy.h"
#include "hosts/core/system_password.h"
#include "hosts/handheld/shell_page.h"

class QLabel;

namespace handheld {

// What decides how the device is locked.
struct LockFacts {
    PasswordState password = PasswordState::Inactive;
    bool bySignature = false;  // the power-on password is answered by the signature lock
    uint32_t idleMinutes = kDefaultActivePeriodMinutes;
    LockAction action = LockAction::Decrement;
    bool passwordAllowed = true;
};
// What Today says of it: the state, and a hint on the way to change it.
struct LockTexts {
    QString state;
    QString hint;
};
LockTexts DescribeLock(const LockFacts& facts);

class TodayPage : public ShellPage {
  public:
    TodayPage(std::function<void()> openControlPanel, std::function<void()> switchOff);
    // Reads the clock and the power-on policy again.
    void Refresh();

  private:
    QLabel* m_date;
    QLabel* m_lock;
    QLabel* m_hint;
};

}  // namespace handheld
