// What the lock's pad does not tell the owner: how many attempts are left before the action
// chosen in the setup, and before the last one what a failure does. The hosts show it around
// the device screen (the handheld's bezel, below the desktop lock's screen), outside the
// gate's dialogs. It is read from the stored fail count alone, which the gate raises before an
// attempt is judged: it never shows a verdict before that verdict is counted.
#pragma once

#include <QLabel>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <optional>

#include "hosts/core/shell_policy.h"

namespace handheld {

// How a host names the last attempt's consequence.
struct LastAttemptWords {
    const char* erases;    // the hard reset
    const char* switches;  // the power-down
};
inline constexpr LastAttemptWords kHandheldWords{"Last attempt: a failure erases this device",
                                                 "Last attempt: a failure switches the device off"};

// The notice for a stored count and action; empty when the count is unknown or used up.
QString AttemptsNoticeText(std::optional<uint32_t> failCount, LockAction action,
                           const LastAttemptWords& words);
// The gate's fail count (HKCU ControlPanel\Scrivlock "C", one byte, 0 when absent); nullopt
// when it cannot be read.
std::optional<uint32_t> ReadLockFailCount();

// What the dark screen says when the gate switched the device off: after the limit, why and
// what the next power-on allows; otherwise the attempt could not be recorded.
QString GateOffReason(bool limitReached, LockAction action, bool passwordAllowed);

// A label that follows the stored count while the gate runs.
class AttemptsNotice : public QLabel {
  public:
    AttemptsNotice(QWidget* parent, const LastAttemptWords& words);

    // Shows and follows the count; Stop hides it again.
    void Start();
    void Stop();
    // Reads the count now (the shell calls it as the gate's windows come and go).
    void Refresh();
    bool Running() const { return m_follow.isActive(); }
    // The count reached the limit since Start: the gate's action is due or done.
    bool LimitReached() const { return m_limitReached; }
    // Runs with each new text (a host's log).
    void SetChangeListener(std::function<void(const QString&)> listener) {
        m_changed = std::move(listener);
    }

  private:
    LastAttemptWords m_words;
    QTimer m_follow;
    bool m_limitReached = false;
    std::function<void(const QString&)> m_changed;
};

}  // namespace handheld
