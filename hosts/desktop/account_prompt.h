// The account password on the lock: a small panel over the device screen, opened by the
// "Account password" button that the lock always shows. It checks through PAM, unlocks the
// session and resets nothing of the device (the fail count stays as it is).
#pragma once

#include <QFrame>
#include <functional>

class QLabel;
class QLineEdit;

namespace desktop {

class AccountPrompt : public QFrame {
  public:
    // `unlocked` runs once PAM accepted the password.
    AccountPrompt(QWidget* parent, std::function<void()> unlocked);

    void Open();
    void Close();
    bool IsOpen() const { return isVisible(); }
    // Takes the keys while the panel is open.
    QWidget* KeyTarget() const;

  private:
    void Check();

    std::function<void()> m_unlocked;
    QLabel* m_message;
    QLineEdit* m_edit;
};

}  // namespace desktop
