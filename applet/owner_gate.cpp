#include "applet/owner_gate.h"

#include <cstdint>
#include <memory>
#include <string>

#include "applet/password_prompt_dlg.h"
#include "applet/settings_store.h"
#include "applet/sign_dlg.h"
#include "framework/message_queue.h"
#include "framework/wnd.h"
#include "platform/hal.h"
#include "platform/power.h"

namespace scrivlock {

namespace {

enum class DialogKind { Signature, Password };

int RunDialog(DialogKind kind, const std::u16string& identity, const std::u16string& owner,
              framework::CWnd* gateWindow) {
    if (kind == DialogKind::Signature) {
        auto dialog = std::make_unique<CSignDlg>(CSignDlg::kModeGate, 1, 0, owner, gateWindow);
        return dialog->DoModal();
    }
    auto dialog = std::make_unique<CPasswordPromptDlg>(identity, gateWindow);
    return dialog->DoModal();
}

// The next restart erases the device; the reboot itself does not come back on the device.
void HardResetDevice() {
    platform::MarkCleanStart();
    platform::KernelIoControl(platform::kIoctlReboot, nullptr, 0, nullptr, 0, nullptr);
}

void ActOnFailures(uint32_t failCount, uint32_t action) {
    switch (action) {
        case FailActionDecrement:
            WriteFailCount(failCount - 1);
            break;
        case FailActionReset:
            WriteFailCount(0);
            break;
        case FailActionHardReset:
            HardResetDevice();
            break;
        default:
            WriteFailCount(0);
            break;
    }
}

}  // namespace

bool OwnerGate(framework::CWnd* gateWindow) {
    const std::u16string identity = GetDeviceIdentity();
    const std::u16string owner = GetOwnerName(identity);
    DialogKind kind = DialogKind::Signature;

    uint32_t failCount = 0;
    uint32_t action = FailActionDecrement;
    for (;;) {
        // Read again after every failure: the setup dialog may run in another process.
        failCount = 0;
        ReadFailCount(failCount);
        action = FailActionDecrement;
        ReadFailAction(action);
        if (failCount >= kFailLimit) break;

        int result = RunDialog(kind, identity, owner, gateWindow);
        while (result == kResultSwitchDialog) {
            kind = kind == DialogKind::Signature ? DialogKind::Password : DialogKind::Signature;
            result = RunDialog(kind, identity, owner, gateWindow);
        }
        if (result == kResultRecognised) {
            WriteFailCount(0);
            return true;
        }
        WriteFailCount(failCount + 1);
    }

    ActOnFailures(failCount, action);

    platform::KeyEvent(platform::kPowerOffKey, false);
    platform::KeyEvent(platform::kPowerOffKey, true);
    // The device runs again once something is queued for this thread: the touch or key that
    // woke it, which is not meant for any window.
    framework::WaitForInputAndDiscard();
    if (gateWindow) {
        gateWindow->SendLButtonDown({0, 0});
        gateWindow->SendLButtonUp({0, 0});
    }
    return false;
}

}  // namespace scrivlock
