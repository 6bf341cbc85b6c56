#include "hosts/desktop/keystrokes.h"

#include <unistd.h>

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <cerrno>

namespace desktop {
namespace {

// Length of the UTF-8 sequence that starts with `lead`; 0 for a byte that starts none.
size_t SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xe0) == 0xc0) return 2;
    if ((lead & 0xf0) == 0xe0) return 3;
    if ((lead & 0xf8) == 0xf0) return 4;
    return 0;
}

}  // namespace

Keystrokes::Keystrokes(int fd, std::function<QWidget*()> target, std::function<void()> closed)
    : m_fd(fd),
      m_notifier(fd, QSocketNotifier::Read),
      m_target(std::move(target)),
      m_closed(std::move(closed)) {
    connect(&m_notifier, &QSocketNotifier::activated, this, [this] { ReadAvailable(); });
}

void Keystrokes::ReadAvailable() {
    char buffer[256];
    const ssize_t n = read(m_fd, buffer, sizeof buffer);
    if (n > 0) {
        Feed(buffer, static_cast<size_t>(n));
        return;
    }
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
    m_notifier.setEnabled(false);
    if (m_closed) m_closed();
}

void Keystrokes::Feed(const char* data, size_t size) {
    m_pending.append(data, size);
    size_t i = 0;
    while (i < m_pending.size()) {
        const auto lead = static_cast<unsigned char>(m_pending[i]);
        const size_t length = SequenceLength(lead);
        if (length == 0) {
            ++i;  // not text: dropped
            continue;
        }
        if (i + length > m_pending.size()) break;  // the rest comes with the next read
        if (length == 1) {
            switch (lead) {
                case '\n':
                case '\r':
                    Send(Qt::Key_Return, QStringLiteral("\r"));
                    break;
                case '\b':
                case 0x7f:
                    Send(Qt::Key_Backspace, QString());
                    break;
                case 0x1b:
                    Send(Qt::Key_Escape, QString());
                    break;
                case '\t':
                    Send(Qt::Key_Tab, QString());
                    break;
                default:
                    if (lead >= 0x20) Send(0, QString(QChar(lead)));
                    break;
            }
        } else {
            Send(0, QString::fromUtf8(m_pending.data() + i, static_cast<qsizetype>(length)));
        }
        i += length;
    }
    m_pending.erase(0, i);
}

void Keystrokes::Send(int key, const QString& text) {
    QWidget* target = m_target ? m_target() : nullptr;
    if (!target) return;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

}  // namespace desktop
