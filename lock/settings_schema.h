// Every registry value the system keeps, in one table: where it lives, how it is stored, what
// a missing value reads as and what a value that cannot be read counts as. The applet, the
// shell, the tools and the tests read keys, names, sizes and defaults from here and nowhere
// else, so a value cannot mean "off" to one reader and "on" to another.
#pragma once

#include <cstdint>

#include "platform/registry.h"

namespace scrivlock {

enum FailAction : uint8_t {
    FailActionDecrement = 0,  // store the count less one, then power down
    FailActionReset = 1,      // store a count of 0, then power down
    FailActionHardReset = 2,  // hard-reset the device
};

}  // namespace scrivlock

namespace scrivlock::schema {

// A value the store holds but that breaks its size, type or range rule.
enum class Malformed {
    Absent,      // read as if it were missing (its default)
    Unreadable,  // counts as a store that cannot be read
};

// What a read that fails means to the lock. Decided here, once per value, always the way
// that keeps the device locked.
enum class WhenUnreadable {
    Refuse,    // what needs the value does not happen: no attempt, no verdict, no release
    UseValue,  // `unreadableValue` stands in
};

struct Value {
    const char* title;  // what the tools and the documentation call it
    platform::RegRoot root;
    const char16_t* key;
    // Platform versions below 4 keep the value under HKCU at this path; null: `key` always.
    const char16_t* keyBeforeVersion4 = nullptr;
    const char16_t* name;
    uint32_t type;             // what writers store (platform::kRegString, kRegBinary, kRegDword)
    bool typeChecked = false;  // a value of another type is malformed
    uint32_t minSize;          // bytes; a value outside [minSize, maxSize] is malformed
    uint32_t maxSize;
    uint32_t maxNumber = UINT32_MAX;  // numbers only: a larger one is malformed
    Malformed malformed;
    uint32_t absentValue;  // numbers only: what a missing value reads as
    WhenUnreadable unreadable;
    uint32_t unreadableValue;
    bool secret = false;          // never shown by a tool
    const char* unreadableMeans;  // in words, for the tools and the documentation
};

inline constexpr char16_t kScrivlockKey[] = u"ControlPanel\\Scrivlock";
inline constexpr char16_t kOwnerKey[] = u"ControlPanel\\Owner";
inline constexpr char16_t kPasswordRedirectKey[] = u"ControlPanel\\Password";
inline constexpr char16_t kIdleKeyBeforeVersion4[] =
    u"Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Shell";
inline constexpr char16_t kIdleKeyFromVersion4[] = u"Security\\Policies\\Shell";
inline constexpr char16_t kHandheldKey[] = u"Software\\Handheld";

// The applet's place on the device, the text "Redirect" holds.
inline constexpr char16_t kAppletLibraryPath[] = u"\\Windows\\Scrivlock.cpl";

inline constexpr uint32_t kAnyNumber = UINT32_MAX;
inline constexpr uint32_t kMaxVariableSize = 1000;

using platform::kRegBinary;
using platform::kRegDword;
using platform::kRegString;
using platform::RegRoot;

// Consecutive failed attempts at the gate. Its type is not checked: the count is one byte
// whatever type a tool wrote it with.
inline constexpr Value FailCount{
    .title = "fail count",
    .root = RegRoot::CurrentUser,
    .key = kScrivlockKey,
    .name = u"C",
    .type = kRegBinary,
    .minSize = 1,
    .maxSize = 1,
    .malformed = Malformed::Absent,
    .absentValue = 0,
    .unreadable = WhenUnreadable::Refuse,
    .unreadableValue = 0,
    .unreadableMeans = "the gate takes no attempt and powers down; no attempts notice",
};

// The action at the third failure: 0 decrement, 1 reset, 2 hard reset (FailAction).
inline constexpr Value FailActionValue{
    .title = "fail action",
    .root = RegRoot::CurrentUser,
    .key = kScrivlockKey,
    .name = u"Reset",
    .type = kRegBinary,
    .minSize = 1,
    .maxSize = 1,
    .malformed = Malformed::Absent,
    .absentValue = 0,
    .unreadable = WhenUnreadable::UseValue,
    .unreadableValue = 0,
    .unreadableMeans = "decrement the count and power down, as when absent",
};

// Whether the fallback password may open the lock: anything but a 32-bit 0 allows it.
inline constexpr Value AllowPassword{
    .title = "password allowed",
    .root = RegRoot::CurrentUser,
    .key = kScrivlockKey,
    .name = u"AllowPassword",
    .type = kRegDword,
    .minSize = 4,
    .maxSize = 4,
    .malformed = Malformed::Absent,
    .absentValue = 1,
    .unreadable = WhenUnreadable::UseValue,
    .unreadableValue = 0,
    .unreadableMeans = "not allowed: only the signature is offered",
};

// The fallback password, encoded with the device identity.
inline constexpr Value PasswordValue{
    .title = "fallback password",
    .root = RegRoot::CurrentUser,
    .key = kScrivlockKey,
    .name = u"Password",
    .type = kRegString,
    .minSize = 16,
    .maxSize = kMaxVariableSize,
    .malformed = Malformed::Absent,
    .absentValue = 0,
    .unreadable = WhenUnreadable::Refuse,
    .unreadableValue = 0,
    .secret = true,
    .unreadableMeans = "no fallback password: the gate releases nothing for a typed text",
};

// The power-on password flag: its first byte, on when not 0.
inline constexpr Value PowerOnFlag{
    .title = "power-on password",
    .root = RegRoot::CurrentUser,
    .key = kOwnerKey,
    .name = u"PowrPass",
    .type = kRegBinary,
    .minSize = 1,
    .maxSize = kMaxVariableSize,
    .malformed = Malformed::Absent,
    .absentValue = 0,
    .unreadable = WhenUnreadable::UseValue,
    .unreadableValue = 1,
    .unreadableMeans =
        "on: the device stays locked and a new password still needs the owner's sign",
};

// Minutes the device may stay off before the power-on password is asked for.
inline constexpr Value IdlePeriod{
    .title = "idle period",
    .root = RegRoot::LocalMachine,
    .key = kIdleKeyFromVersion4,
    .keyBeforeVersion4 = kIdleKeyBeforeVersion4,
    .name = u"ActivePeriod",
    .type = kRegDword,
    .minSize = 4,
    .maxSize = 4,
    .malformed = Malformed::Absent,
    .absentValue = 60,
    .unreadable = WhenUnreadable::UseValue,
    .unreadableValue = 0,
    .unreadableMeans = "0 minutes: the password is asked at every power-on",
};

// The library whose PromptForPasswd answers the power-on prompt (with its terminator).
inline constexpr Value Redirect{
    .title = "password redirect",
    .root = RegRoot::LocalMachine,
    .key = kPasswordRedirectKey,
    .name = u"Redirect",
    .type = kRegString,
    .typeChecked = true,
    .minSize = 2,
    .maxSize = kMaxVariableSize,
    .malformed = Malformed::Absent,
    .absentValue = 0,
    .unreadable = WhenUnreadable::Refuse,
    .unreadableValue = 0,
    .unreadableMeans =
        "the applet is not loaded: the shell's own password prompt guards the device",
};

// Which verifier's verdict releases the device: 0 the designed engine, 1 the trajectory one.
inline constexpr Value Verifier{
    .title = "verifier",
    .root = RegRoot::CurrentUser,
    .key = kScrivlockKey,
    .name = u"Verifier",
    .type = kRegDword,
    .minSize = 4,
    .maxSize = 4,
    .maxNumber = 1,
    .malformed = Malformed::Unreadable,
    .absentValue = 0,
    .unreadable = WhenUnreadable::Refuse,
    .unreadableValue = 0,
    .unreadableMeans = "no verdict: the account is faulty, never the weaker verifier",
};

// 1: a passing unlock well inside the threshold refreshes the oldest adapted reference.
inline constexpr Value TrajectoryAdapt{
    .title = "trajectory adaptation",
    .root = RegRoot::CurrentUser,
    .key = kScrivlockKey,
    .name = u"TrajectoryAdapt",
    .type = kRegDword,
    .minSize = 4,
    .maxSize = 4,
    .malformed = Malformed::Absent,
    .absentValue = 0,
    .unreadable = WhenUnreadable::UseValue,
    .unreadableValue = 0,
    .unreadableMeans = "off",
};

// The handheld's installation of the applet: 1 installed, 2 removed by the owner.
inline constexpr Value AppletInstalled{
    .title = "applet installation",
    .root = RegRoot::LocalMachine,
    .key = kHandheldKey,
    .name = u"Applet",
    .type = kRegDword,
    .minSize = 4,
    .maxSize = 4,
    .malformed = Malformed::Absent,
    .absentValue = 0,
    .unreadable = WhenUnreadable::UseValue,
    .unreadableValue = 0,
    .unreadableMeans = "a new device: the applet is installed again",
};

// The shell's own password prompt: wrong guesses (4 bytes) and the wait left in ms (8 bytes).
inline constexpr Value PasswordFailures{
    .title = "shell password failures",
    .root = RegRoot::LocalMachine,
    .key = kHandheldKey,
    .name = u"PasswordFailures",
    .type = kRegBinary,
    .minSize = 12,
    .maxSize = 12,
    .malformed = Malformed::Unreadable,
    .absentValue = 0,
    .unreadable = WhenUnreadable::Refuse,
    .unreadableValue = 0,
    .unreadableMeans = "no guess is taken; a damaged record waits the longest wait",
};

inline constexpr const Value* kAllValues[] = {
    &FailCount, &FailActionValue, &AllowPassword,   &PasswordValue,   &PowerOnFlag,     &IdlePeriod,
    &Redirect,  &Verifier,        &TrajectoryAdapt, &AppletInstalled, &PasswordFailures};

// The fail action's radio labels in the setup dialog, by FailAction; every other text that
// names an action takes them from here.
inline constexpr const char16_t* kFailActionLabels[] = {
    u"Decrement Fail Count and power down",
    u"Reset Fail Count and power down",
    u"Hard-reset device (erases all files)",
};
// The label of the action the gate takes for a stored number: any but 0 and 2 resets.
constexpr const char16_t* FailActionLabel(uint32_t action) {
    return action == FailActionDecrement || action == FailActionHardReset
               ? kFailActionLabels[action]
               : kFailActionLabels[FailActionReset];
}

// Whether values of this name hold a secret, under whichever key they are stored.
bool IsSecretName(const char16_t* name);

// The table's entry for a key path and value name (case-insensitive, as the store); null
// when the system keeps no such value.
const Value* Find(platform::RegRoot root, const char16_t* key, const char16_t* name);

}  // namespace scrivlock::schema
