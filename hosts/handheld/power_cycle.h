// The device's power as the shell runs it: on or off, since when it is off, the power requests
// of the applet and of the shell's own code not yet acted on, and a restart under way. It only
// decides; the shell acts on its answers (blanks the screen, asks for the power-on password,
// restarts the program). Times are milliseconds of one monotonic clock the caller reads.
//
// Requests are acted on once the caller's turn of the event loop is over, never inside the
// caller: the gate that switched the device off goes on to wait for it to run again. A reboot
// outranks a power-off asked for with it (the gate's hard reset asks for both); a key press
// alone does nothing, its release switches off.
//
// Switching on asks for the power-on password when the device is locked, or when the
// system's power-on password keeps it locked and the device was off for strictly more than the
// idle period ("ActivePeriod" minutes). A prompt already on the stack is never asked again: it
// goes on by itself once the device runs.
#pragma once

#include <QEvent>
#include <cstdint>
#include <optional>

#include "hosts/core/system_password.h"
#include "platform/power.h"

namespace handheld {

class PowerCycle {
  public:
    // What a taken request asks of the shell.
    enum class Step { None, SwitchOff, Restart };

    bool IsOn() const { return m_on; }
    bool Restarting() const { return m_restarting; }

    // False when the device was off already.
    bool SwitchOff(uint64_t nowMs);
    // How long the device counts as having been off: the time that passed, or `pretendMinutes`
    // when longer. nullopt when it was on already.
    std::optional<uint64_t> SwitchOn(uint64_t nowMs, std::optional<uint32_t> pretendMinutes);

    // A request of the power layer. True when it is the first one queued: the caller then
    // schedules TakeRequest for after its turn of the event loop.
    bool Request(platform::PowerEvent event);
    // The queued request, cleared.
    Step TakeRequest();

    // False when a restart is under way already.
    bool BeginRestart();
    // The shell started over in place: on again, no restart under way.
    void RestartedInPlace();

  private:
    bool m_on = true;
    bool m_restarting = false;
    uint64_t m_offSinceMs = 0;
    std::optional<platform::PowerEvent> m_request;
};

// Whether switching on (with no prompt on the stack) asks for the power-on password.
bool PromptDueAtPowerOn(bool locked, PasswordState password, uint64_t offMs,
                        uint32_t periodMinutes);

// The keys that work as the device's power button (F12 on a desktop keyboard).
bool IsPowerKey(int key);
// The events a switched-off device refuses, except for the shell's controls around the screen.
bool IsUserInput(QEvent::Type type);

}  // namespace handheld
