#include "hosts/handheld/power_cycle.h"

#include <algorithm>
#include <utility>

#include "hosts/core/shell_policy.h"

namespace handheld {

bool PowerCycle::SwitchOff(uint64_t nowMs) {
    if (!m_on) return false;
    m_on = false;
    m_offSinceMs = nowMs;
    return true;
}

std::optional<uint64_t> PowerCycle::SwitchOn(uint64_t nowMs,
                                             std::optional<uint32_t> pretendMinutes) {
    if (m_on) return std::nullopt;
    m_on = true;
    uint64_t offMs = nowMs >= m_offSinceMs ? nowMs - m_offSinceMs : 0;
    if (pretendMinutes) offMs = std::max<uint64_t>(offMs, uint64_t{*pretendMinutes} * 60000u);
    return offMs;
}

bool PowerCycle::Request(platform::PowerEvent event) {
    if (event == platform::PowerEvent::PowerKeyDown) return false;
    const bool queued = m_request.has_value();
    if (!queued || event == platform::PowerEvent::Reboot) m_request = event;
    return !queued;
}

PowerCycle::Step PowerCycle::TakeRequest() {
    const std::optional<platform::PowerEvent> request = std::exchange(m_request, {});
    if (request == platform::PowerEvent::Reboot) return Step::Restart;
    if (request == platform::PowerEvent::PowerKeyUp) return Step::SwitchOff;
    return Step::None;
}

bool PowerCycle::BeginRestart() {
    if (m_restarting) return false;
    m_restarting = true;
    return true;
}

void PowerCycle::RestartedInPlace() {
    m_restarting = false;
    m_on = true;
}

bool PromptDueAtPowerOn(bool locked, PasswordState password, uint64_t offMs,
                        uint32_t periodMinutes) {
    return locked ||
           (password != PasswordState::Inactive && IdlePeriodExceeded(offMs, periodMinutes));
}

bool IsPowerKey(int key) {
    return key == Qt::Key_F12 || key == Qt::Key_PowerOff || key == Qt::Key_PowerDown ||
           key == Qt::Key_Sleep || key == Qt::Key_Suspend;
}

bool IsUserInput(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletMove:
        case QEvent::TabletRelease:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            return true;
        default:
            return false;
    }
}

}  // namespace handheld
