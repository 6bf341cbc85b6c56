// What the device shows while it is switched off: nothing but a dim hint, the way back on, and
// (for trying the lock out) how long the device shall count as having been off.
#pragma once

#include <QWidget>
#include <functional>
#include <optional>

class QComboBox;
class QLabel;

namespace handheld {

class OffScreen : public QWidget {
  public:
    OffScreen(QWidget* screen, std::function<void()> switchOn);
    // Covers the whole screen, taskbar included, above every window; `why` says why the device
    // went off when it was not the owner's doing.
    void Blank(uint32_t activePeriodMinutes, const QString& why = {});
    QString Hint() const;
    // Switched on: the next power-off preselects "longer than the idle period" again.
    void Unblank();
    // Minutes the device counts as off; nullopt: the time that really passed.
    std::optional<uint32_t> PretendMinutes() const;
    void SetPretendMinutes(std::optional<uint32_t> minutes);

  private:
    QComboBox* m_pretend;
    QLabel* m_hint;
    uint32_t m_period = 60;
};

}  // namespace handheld
