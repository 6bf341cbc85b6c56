// The system's authentication log of the lock's attempts, as the unlock tools that run
// through PAM leave theirs: each attempt's outcome, the fail count after it and the action
// taken after three failures, through syslog's authpriv facility (the journal keeps it).
// An entry never holds a password, a signature or a score.
//
// Every entry goes to the system log. A sink added here hears a copy of each (the tests read
// the log back that way, a host may keep what the gate did); nothing, no setting, variable or
// sink, keeps an entry from the system log.
#pragma once

#include <optional>
#include <string>

namespace platform {

enum class GateOutcome {
    SignatureMatched,
    SignatureMismatched,
    PasswordAccepted,  // the fallback password, at the gate
    PasswordRefused,
    AccountPasswordAccepted,  // the desktop's account password (PAM)
    AccountPasswordRefused,
    NotRecorded,  // the attempt could not be counted and was not judged
};

struct AuthLogEntry {
    int priority = 0;  // syslog's, without the facility
    std::string text;
    std::optional<GateOutcome> outcome;  // none for an action
};

class AuthLogSink {
  public:
    virtual ~AuthLogSink() = default;
    virtual void Write(const AuthLogEntry& entry) = 0;
};

// One attempt; `failCountAfter` is the count the gate stored, or empty when it is left as it
// was (the account password resets nothing).
void LogGateAttempt(GateOutcome outcome, std::optional<unsigned> failCountAfter);
// The action after three failures, in the setup's words, and the count it left (none: the
// action erases it).
void LogGateAction(const std::string& action, std::optional<unsigned> failCountAfter);

// Hears every entry from now until it is removed (or the scope ends).
void AddAuthLogSink(AuthLogSink* sink);
void RemoveAuthLogSink(AuthLogSink* sink);

class ScopedAuthLogSink {
  public:
    explicit ScopedAuthLogSink(AuthLogSink* sink) : m_sink(sink) { AddAuthLogSink(sink); }
    ~ScopedAuthLogSink() { RemoveAuthLogSink(m_sink); }
    ScopedAuthLogSink(const ScopedAuthLogSink&) = delete;
    ScopedAuthLogSink& operator=(const ScopedAuthLogSink&) = delete;

  private:
    AuthLogSink* m_sink;
};

}  // namespace platform
