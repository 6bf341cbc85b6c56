#include "platform/auth_log.h"

#include <syslog.h>

#include <algorithm>
#include <mutex>
#include <vector>

namespace platform {
namespace {

constexpr unsigned kFailLimit = 3;

struct Sinks {
    std::mutex mutex;
    std::vector<AuthLogSink*> list;
};

Sinks& sinks() {
    static Sinks instance;
    return instance;
}

const char* outcomeText(GateOutcome outcome) {
    switch (outcome) {
        case GateOutcome::SignatureMatched:
            return "signature matched";
        case GateOutcome::SignatureMismatched:
            return "signature did not match";
        case GateOutcome::PasswordAccepted:
            return "fallback password accepted";
        case GateOutcome::PasswordRefused:
            return "fallback password refused";
        case GateOutcome::AccountPasswordAccepted:
            return "account password accepted";
        case GateOutcome::AccountPasswordRefused:
            return "account password refused";
        case GateOutcome::NotRecorded:
            return "attempt not recorded (the store cannot be written); no verdict, the device "
                   "switches off";
    }
    return "unknown outcome";
}

int outcomePriority(GateOutcome outcome) {
    switch (outcome) {
        case GateOutcome::SignatureMatched:
        case GateOutcome::PasswordAccepted:
        case GateOutcome::AccountPasswordAccepted:
            return LOG_INFO;
        case GateOutcome::SignatureMismatched:
        case GateOutcome::PasswordRefused:
        case GateOutcome::AccountPasswordRefused:
            return LOG_NOTICE;
        case GateOutcome::NotRecorded:
            break;
    }
    return LOG_WARNING;
}

std::string countText(std::optional<unsigned> count) {
    if (!count) return "; fail count unchanged";
    std::string text = "; fail count " + std::to_string(*count);
    if (*count > 0) text += " of " + std::to_string(kFailLimit);
    return text;
}

void emit(const AuthLogEntry& entry) {
    // The program's own name is the entry's tag; the text says whose entry it is.
    syslog(LOG_AUTHPRIV | entry.priority, "scrivlock: %s", entry.text.c_str());
    std::vector<AuthLogSink*> targets;
    {
        std::lock_guard<std::mutex> lock(sinks().mutex);
        targets = sinks().list;
    }
    for (AuthLogSink* sink : targets)
        sink->Write(entry);
}

}  // namespace

void LogGateAttempt(GateOutcome outcome, std::optional<unsigned> failCountAfter) {
    AuthLogEntry entry;
    entry.priority = outcomePriority(outcome);
    entry.text = outcomeText(outcome);
    if (outcome != GateOutcome::NotRecorded) entry.text += countText(failCountAfter);
    entry.outcome = outcome;
    emit(entry);
}

void LogGateAction(const std::string& action, std::optional<unsigned> failCountAfter) {
    AuthLogEntry entry;
    entry.priority = LOG_WARNING;
    entry.text = "three failures in a row: " + action;
    // A hard reset erases the count with the rest of the device.
    if (failCountAfter) entry.text += countText(failCountAfter);
    emit(entry);
}

void AddAuthLogSink(AuthLogSink* sink) {
    std::lock_guard<std::mutex> lock(sinks().mutex);
    sinks().list.push_back(sink);
}

void RemoveAuthLogSink(AuthLogSink* sink) {
    std::lock_guard<std::mutex> lock(sinks().mutex);
    auto& list = sinks().list;
    list.erase(std::remove(list.begin(), list.end(), sink), list.end());
}

}  // namespace platform
