#include "applet/owner_gate.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "applet/password_prompt_dlg.h"
#include "applet/sign_dlg.h"
#include "framework/message_box.h"
#include "framework/power_wait.h"
#include "framework/wnd.h"
#include "lock/attempt_recorder.h"
#include "lock/gate_log.h"
#include "lock/identity_check.h"
#include "lock/settings_store.h"
#include "platform/hal.h"
#include "platform/power.h"
#include "platform/registry.h"

namespace scrivlock {

namespace {

enum class DialogKind { Signature, Password };

// A store kept busy by another process delays an attempt by at most this, per write.
constexpr uint32_t kBusyLimitMs = 1500;

constexpr char16_t kNotRecorded[] =
    u"The attempt could not be recorded. The device switches off; switch it on to try again.";

constexpr char16_t kForeignState[] =
    u"The owner's sign was enrolled under another identity of this device, so it cannot be "
    u"checked: no attempt is taken or counted. The device switches off.";

// One attempt of the gate: one more failure is counted when the dialog starts it, before its
// verdict; a pass clears the count afterwards. The store adds the one itself, so a second gate
// on the same device (another shell) cannot write back an older count over it.
class FailCountRecorder : public AttemptRecorder {
  public:
    bool RecordAttempt() override {
        m_state = IncrementFailCount() ? State::Recorded : State::Unrecorded;
        return m_state == State::Recorded;
    }
    bool Recorded() const { return m_state == State::Recorded; }
    bool Unrecorded() const { return m_state == State::Unrecorded; }

  private:
    enum class State { None, Recorded, Unrecorded };
    State m_state = State::None;
};

int RunDialog(DialogKind kind, const std::u16string& identity, const std::u16string& owner,
              framework::CWnd* gateWindow, AttemptRecorder& recorder) {
    if (kind == DialogKind::Signature) {
        CSignDlg dialog = CSignDlg::ForGate(owner, gateWindow);
        dialog.SetAttemptRecorder(&recorder);
        return dialog.DoModal();
    }
    auto dialog = std::make_unique<CPasswordPromptDlg>(identity, gateWindow);
    dialog->SetAttemptRecorder(&recorder);
    return dialog->DoModal();
}

// The next restart erases the device; the reboot itself does not come back on the device.
void RequestHardReset() {
    platform::MarkCleanStart();
    platform::KernelIoControl(platform::kIoctlReboot, nullptr, 0, nullptr, 0, nullptr);
}

void ActOnFailures(uint32_t failCount, uint32_t action) {
    switch (action) {
        case FailActionDecrement:
            LogFailAction(action, WriteFailCount(failCount - 1) ? failCount - 1 : failCount);
            break;
        case FailActionReset:
            LogFailAction(action, WriteFailCount(0) ? 0 : failCount);
            break;
        case FailActionHardReset:
            LogFailAction(action, std::nullopt);
            RequestHardReset();
            break;
        default:
            LogFailAction(action, WriteFailCount(0) ? 0 : failCount);
            break;
    }
}

// The device goes off and the gate waits until the shell says it runs again. A program told
// to quit meanwhile ends in the wait: nothing after it runs.
GateResult PowerDown(GateResult why) {
    platform::RequestPowerOff();
    framework::WaitUntilPoweredOn();
    return why;
}

// An attempt that cannot be counted is not judged, and no other is taken before the next
// power-on. The store may be full or broken, so no action is taken on its account.
GateResult RefuseUncountedAttempts() {
    LogUncountedAttempt();
    framework::AppMessageBox(kNotRecorded, framework::mb::kOk);
    return PowerDown(GateResult::NotRecorded);
}

// The owner's sign belongs to another identity of this device: nothing here can be judged,
// so nothing is counted and no action is taken, least of all the hard reset.
GateResult RefuseForeignState() {
    framework::AppMessageBox(kForeignState, framework::mb::kOk);
    return PowerDown(GateResult::ForeignIdentity);
}

}  // namespace

GateResult OwnerGate(framework::CWnd* gateWindow) {
    const platform::RegBusyLimit busyLimit(kBusyLimitMs);
    const std::u16string identity = GetDeviceIdentity();
    const std::u16string owner = GetOwnerName(identity);
    DialogKind kind = DialogKind::Signature;
    if (EnrolledUnderAnotherIdentity(owner)) return RefuseForeignState();

    uint32_t failCount = 0;
    uint32_t action = FailActionDecrement;
    for (;;) {
        // Read again after every failure: the setup dialog may run in another process.
        failCount = 0;
        // A count that cannot be read may be the last one before the action: no attempt then.
        if (LookUpFailCount(failCount) == StoredValue::Unreadable) return RefuseUncountedAttempts();
        action = StoredFailAction();
        if (failCount >= kFailLimit) break;

        FailCountRecorder attempt;
        int result = RunDialog(kind, identity, owner, gateWindow, attempt);
        while (result == kResultSwitchDialog) {
            kind = kind == DialogKind::Signature ? DialogKind::Password : DialogKind::Signature;
            result = RunDialog(kind, identity, owner, gateWindow, attempt);
        }
        if (attempt.Unrecorded()) return RefuseUncountedAttempts();
        const bool signature = kind == DialogKind::Signature;
        if (result == kResultRecognised) {
            const bool cleared = WriteFailCount(0);
            LogGateVerdict(signature, true, cleared ? 0 : failCount + (attempt.Recorded() ? 1 : 0));
            return GateResult::Recognised;
        }
        // Any other end of a dialog is a failure too, counted now if it was not yet.
        if (!attempt.Recorded() && !attempt.RecordAttempt()) return RefuseUncountedAttempts();
        LogGateVerdict(signature, false, failCount + 1);
    }

    ActOnFailures(failCount, action);
    // A hard reset that returned switches the device off as the other actions do.
    return PowerDown(GateResult::LockedOut);
}

}  // namespace scrivlock
