#include "framework/shell.h"

#include <QWidget>

#include "framework/detail/modal_hook.h"
#include "framework/detail/shared_state.h"
#include "framework/device_screen.h"
#include "framework/wnd.h"

namespace framework {
namespace {
// Shared with the other framework copies of the process: a test's observer must see the modal
// loops of a loaded applet library, and the library's dialogs the controls the host registered.
constexpr char kObserver[] = "scriv.framework.modalObserver";
constexpr char kExtraControls[] = "scriv.framework.extraControls";
// Any non-null pointer marks the registration.
int g_registered = 1;
}  // namespace

namespace detail {
ModalObserver* GetModalObserver() {
    return static_cast<ModalObserver*>(SharedPointer(kObserver));
}
void SetModalObserver(ModalObserver* observer) {
    SetSharedPointer(kObserver, observer);
}
}  // namespace detail

void ShellHideDoneButton(CWnd& window) {
    if (QWidget* w = window.Widget()) w->setProperty("fw.donehidden", true);
    if (DeviceScreen* s = DeviceScreen::Existing()) s->TaskbarChanged();
}

bool ShellFullScreen(CWnd& window, unsigned flags) {
    QWidget* w = window.Widget();
    if (!w) return false;
    if (flags & kShellHideStartIcon) w->setProperty("fw.starthidden", true);
    if (flags & kShellShowStartIcon) w->setProperty("fw.starthidden", false);
    if (DeviceScreen* s = DeviceScreen::Existing()) s->TaskbarChanged();
    return true;
}

bool RegisterShellDialogControls() {
    detail::SetSharedPointer(kExtraControls, &g_registered);
    return true;
}
void UnregisterShellDialogControls() {
    detail::SetSharedPointer(kExtraControls, nullptr);
}

bool IsDialogControlClassRegistered(std::u16string_view className) {
    return className == std::u16string_view(kInputPanelPreferenceClass) &&
           detail::SharedPointer(kExtraControls) != nullptr;
}

bool ShowInputPanel(bool show) {
    CWnd* panel = CWnd::FindWindow(kInputPanelClass, nullptr);
    if (!panel) return false;
    panel->ShowWindow(show ? ShowCommand::Show : ShowCommand::Hide);
    return true;
}

}  // namespace framework
