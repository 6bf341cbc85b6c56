#include "hosts/core/attempts_notice.h"

#include <memory>

#include "lock/settings_store.h"

namespace handheld {
namespace {

// The gate's limit: the third failure in a row brings the action.
constexpr uint32_t kFailLimit = 3;
constexpr int kFollowMs = 200;

}  // namespace

QString AttemptsNoticeText(std::optional<uint32_t> failCount, LockAction action,
                           const LastAttemptWords& words) {
    if (!failCount || *failCount >= kFailLimit) return {};
    const uint32_t left = kFailLimit - *failCount;
    if (left > 1) return QString("%1 attempts left").arg(left);
    return QString::fromUtf8(action == LockAction::HardReset ? words.erases : words.switches);
}

QString GateOffReason(bool limitReached, LockAction action, bool passwordAllowed) {
    if (!limitReached)
        return "The device switched itself off: the last attempt could not be recorded.\n\n"
               "Switch it on to try again.";
    QString text = "Three wrong attempts in a row switched the device off.\n\n";
    text += action == LockAction::Reset
                ? "Switch it on for three new attempts."
                : "Switch it on to try again. Until one attempt succeeds, each wrong attempt "
                  "switches it off again.";
    if (passwordAllowed) text += " Your password opens it too: tap \"Password\" on the pad.";
    return text;
}

std::optional<uint32_t> ReadLockFailCount() {
    uint32_t count = 0;
    if (scrivlock::LookUpFailCount(count) == scrivlock::StoredValue::Unreadable)
        return std::nullopt;
    return count;
}

AttemptsNotice::AttemptsNotice(QWidget* parent, const LastAttemptWords& words)
    : QLabel(parent), m_words(words) {
    setObjectName("attemptsNotice");
    setWordWrap(true);
    m_follow.setInterval(kFollowMs);
    connect(&m_follow, &QTimer::timeout, this, [this] { Refresh(); });
    hide();
}

void AttemptsNotice::Start() {
    m_limitReached = false;
    m_follow.start();
    Refresh();
    show();
}

void AttemptsNotice::Stop() {
    m_follow.stop();
    hide();
}

void AttemptsNotice::Refresh() {
    const std::optional<uint32_t> count = ReadLockFailCount();
    if (count && *count >= kFailLimit) m_limitReached = true;
    const QString now = AttemptsNoticeText(count, LockFailAction(), m_words);
    if (now == text()) return;
    setText(now);
    if (m_changed) m_changed(now);
}

}  // namespace handheld
