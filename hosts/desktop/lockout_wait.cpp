#include "hosts/desktop/lockout_wait.h"

#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <sstream>

#include "platform/atomic_file.h"

namespace desktop {
namespace {

constexpr char kMagic[] = "scrivlock-lockout-wait 1";
constexpr size_t kRecordLimit = 4096;
// 1, 5, 15 minutes, then an hour for every further lockout.
constexpr uint64_t kScheduleMinutes[] = {1, 5, 15, 60};
constexpr uint32_t kLongest = sizeof kScheduleMinutes / sizeof kScheduleMinutes[0];

bool ValidBootId(const std::string& id) {
    if (id.empty() || id.size() > 64) return false;
    for (char c : id)
        if (!(std::isxdigit(static_cast<unsigned char>(c)) || c == '-')) return false;
    return true;
}

}  // namespace

BootTime SystemBootTime() {
    BootTime now;
    std::string id;
    if (platform::ReadWholeFile("/proc/sys/kernel/random/boot_id", 128, id)) {
        while (!id.empty() && (id.back() == '\n' || id.back() == ' '))
            id.pop_back();
        now.bootId = id;
    }
    timespec ts{};
    clock_gettime(CLOCK_BOOTTIME, &ts);
    now.ms =
        static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
    return now;
}

LockoutWait::LockoutWait(std::string path, Clock clock, uint64_t minuteMs)
    : m_path(std::move(path)), m_clock(std::move(clock)), m_minuteMs(minuteMs) {}

uint64_t LockoutWait::WaitAfter(uint32_t lockouts, uint64_t minuteMs) {
    if (lockouts == 0) return 0;
    const uint32_t step = lockouts < kLongest ? lockouts : kLongest;
    return kScheduleMinutes[step - 1] * minuteMs;
}

// False when the record exists but cannot be taken as it stands.
bool LockoutWait::Load() {
    m_lockouts = 0;
    m_bootId.clear();
    m_since = 0;
    m_armed = false;
    std::string text;
    if (!platform::ReadWholeFile(m_path, kRecordLimit, text))
        return access(m_path.c_str(), F_OK) != 0 && errno == ENOENT;
    std::istringstream in(text);
    std::string magic;
    std::string key;
    std::string boot;
    unsigned long long lockouts = 0;
    unsigned long long since = 0;
    if (!std::getline(in, magic) || magic != kMagic) return false;
    if (!(in >> key >> lockouts) || key != "lockouts" || lockouts > 1000000) return false;
    if (!(in >> key >> boot) || key != "boot" || !ValidBootId(boot)) return false;
    if (!(in >> key >> since) || key != "since") return false;
    unsigned armed = 0;
    if (in >> key && (key != "armed" || !(in >> armed) || armed != 1)) return false;
    m_lockouts = static_cast<uint32_t>(lockouts);
    m_bootId = boot;
    m_since = since;
    m_armed = armed == 1;
    return true;
}

bool LockoutWait::Save(std::string* error) {
    std::ostringstream out;
    out << kMagic << "\nlockouts " << m_lockouts << "\nboot "
        << (m_bootId.empty() ? std::string("0") : m_bootId) << "\nsince " << m_since << "\n";
    if (m_armed) out << "armed 1\n";
    return platform::WriteFileAtomically(m_path, out.str(), 0600, error);
}

uint64_t LockoutWait::RemainingMs() {
    m_problem.clear();
    const BootTime now = m_clock();
    if (!Load()) {
        // Fail closed, but not for ever: the longest wait, from now, kept as a record of its own.
        m_problem = "The record of the last lockouts is damaged; the longest wait applies.";
        m_lockouts = kLongest;
        m_bootId = now.bootId;
        m_since = now.ms;
        Save(nullptr);
        return WaitAfter(m_lockouts, m_minuteMs);
    }
    if (m_armed) {
        // The module that armed it ended without settling it: the lockout may have come, and
        // its wait starts now. While that cannot be written, every look starts it again.
        m_lockouts = m_lockouts < 1000000 ? m_lockouts + 1 : m_lockouts;
        m_bootId = now.bootId;
        m_since = now.ms;
        m_armed = false;
        std::string error;
        if (!Save(&error))
            m_problem = "The wait after the last lockout cannot be recorded (" + error +
                        "); it starts again until it can.";
        return WaitAfter(m_lockouts, m_minuteMs);
    }
    const uint64_t wait = WaitAfter(m_lockouts, m_minuteMs);
    if (wait == 0) return 0;
    // Another boot, an unknown one, or a clock that went back: this boot's clock cannot say
    // how much of the wait has passed, so all of it is still to come.
    if (now.bootId.empty() || m_bootId != now.bootId || now.ms < m_since) {
        m_bootId = now.bootId.empty() ? m_bootId : now.bootId;
        m_since = now.ms;
        Save(nullptr);
        return wait;
    }
    const uint64_t passed = now.ms - m_since;
    return passed >= wait ? 0 : wait - passed;
}

bool LockoutWait::Arm(std::string* error) {
    if (!Load()) {
        if (error) *error = m_path + ": the record of the last lockouts is damaged";
        return false;
    }
    if (m_armed) return true;
    m_armed = true;
    if (m_bootId.empty()) m_bootId = m_clock().bootId;
    if (Save(error)) return true;
    m_armed = false;
    return false;
}

bool LockoutWait::Disarm(std::string* error) {
    if (!Load()) return true;  // a damaged record is the longest wait anyway
    if (!m_armed) return true;
    m_armed = false;
    // Armed where there was no record: none again.
    if (m_lockouts == 0) return Clear(error);
    return Save(error);
}

bool LockoutWait::RecordLockout(std::string* error) {
    const BootTime now = m_clock();
    const bool intact = Load();
    const uint32_t before = intact ? m_lockouts : kLongest;
    m_lockouts = before < 1000000 ? before + 1 : before;
    m_bootId = now.bootId;
    m_since = now.ms;
    m_armed = false;
    return Save(error);
}

bool LockoutWait::Clear(std::string* error) {
    m_lockouts = 0;
    m_armed = false;
    if (unlink(m_path.c_str()) == 0 || errno == ENOENT) return true;
    if (error) *error = m_path + ": " + std::strerror(errno);
    return false;
}

}  // namespace desktop
