// The wait after a lockout at the desktop lock. With "Reset" or "Decrement" the gate's
// action only powers down, and the next input starts fresh attempts; without a wait a forger
// gets attempts as fast as they can write. After each lockout the next attempt at the gate
// waits longer: 1 minute, 5 minutes, 15 minutes, then 1 hour after every further lockout,
// until the owner is recognised or the account password unlocks (either clears it).
//
// The wait is kept in the device root, so a restart of the module keeps it, and measured on
// the clock that counts from the machine's boot, suspend included, which no setting of the
// date or time moves. That clock starts again at a reboot (another boot id): the wait then
// starts again whole from the first look in the new boot, so a reboot never shortens it.
// A record that cannot be read as one is taken as the longest wait. The account password is
// never held back by it.
//
// A lockout whose record could not be written must not turn the wait off, so the wait is armed
// before the gate may take an attempt that can end in a lockout: the record then says that a
// lockout may be under way. The module that armed it settles it before it leaves (the lockout
// starts its wait, the owner's way in clears it, any other end disarms it); a module that
// finds it armed takes it as a lockout whose module died or could not write it, and its wait
// starts at that look. If the wait cannot be armed, the gate takes no attempt.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace desktop {

inline constexpr const char* kLockoutWaitName = "lockout-wait";

struct BootTime {
    std::string bootId;  // changes at every boot
    uint64_t ms = 0;     // since that boot, suspend included
};
BootTime SystemBootTime();

class LockoutWait {
  public:
    using Clock = std::function<BootTime()>;
    // `path` is the record; `minuteMs` the length of the schedule's minute (tests shorten it).
    LockoutWait(std::string path, Clock clock = SystemBootTime, uint64_t minuteMs = 60000);

    // The wait after the n-th lockout in a row (n from 1).
    static uint64_t WaitAfter(uint32_t lockouts, uint64_t minuteMs);

    // What is left of the wait, in ms (0: the gate may take an attempt). Reads the record.
    uint64_t RemainingMs();
    uint32_t Lockouts() const { return m_lockouts; }
    // Why the record was not taken as it stood (empty when it was).
    const std::string& Problem() const { return m_problem; }

    // The gate may take an attempt that ends in a lockout: kept before it is taken. False when
    // it cannot be kept; the gate must not take the attempt then.
    bool Arm(std::string* error = nullptr);
    // The module leaves without a lockout: an armed wait is taken back.
    bool Disarm(std::string* error = nullptr);
    bool Armed() const { return m_armed; }

    // One more lockout: its wait starts now.
    bool RecordLockout(std::string* error = nullptr);
    // The owner is in: no wait, and the next lockout waits the shortest again.
    bool Clear(std::string* error = nullptr);

  private:
    bool Load();
    bool Save(std::string* error);

    std::string m_path;
    Clock m_clock;
    uint64_t m_minuteMs;
    uint32_t m_lockouts = 0;
    std::string m_bootId;
    uint64_t m_since = 0;
    bool m_armed = false;
    std::string m_problem;
};

}  // namespace desktop
