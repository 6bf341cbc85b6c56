// The keyboard of a locked desktop: xsecurelock keeps the keyboard grabbed and writes what is
// typed to the module's standard input, as text ("\n" for Return, "\b" for Backspace, ESC,
// TAB). This turns it back into key events for whatever has the focus.
#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <functional>
#include <string>

class QWidget;

namespace desktop {

class Keystrokes : public QObject {
  public:
    // `target` names the widget that takes the next key (null: nobody); `closed` runs when
    // xsecurelock closes the pipe (it is gone, or the module is no longer wanted).
    Keystrokes(int fd, std::function<QWidget*()> target, std::function<void()> closed);

    // Feeds bytes as if they had been read (tests).
    void Feed(const char* data, size_t size);

  private:
    void ReadAvailable();
    void Send(int key, const QString& text);

    int m_fd;
    QSocketNotifier m_notifier;
    std::function<QWidget*()> m_target;
    std::function<void()> m_closed;
    std::string m_pending;  // an incomplete UTF-8 sequence
};

}  // namespace desktop
