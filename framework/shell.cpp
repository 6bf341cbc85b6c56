#include "framework/shell.h"

#include <QWidget>

#include "framework/detail/modal_hook.h"
#include "framework/device_screen.h"
#include "framework/wnd.h"

namespace framework {
namespace {
detail::ModalObserver* g_observer = nullptr;
bool g_extraControlsRegistered = false;
}  // namespace

namespace detail {
ModalObserver* GetModalObserver() {
    return g_observer;
}
void SetModalObserver(ModalObserver* observer) {
    g_observer = observer;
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
    g_extraControlsRegistered = true;
    return true;
}
void UnregisterShellDialogControls() {
    g_extraControlsRegistered = false;
}

bool IsDialogControlClassRegistered(std::u16string_view className) {
    return className == std::u16string_view(kInputPanelPreferenceClass) &&
           g_extraControlsRegistered;
}

bool ShowInputPanel(bool show) {
    CWnd* panel = CWnd::FindWindow(kInputPanelClass, nullptr);
    if (!panel) return false;
    panel->ShowWindow(show ? ShowCommand::Show : ShowCommand::Hide);
    return true;
}

}  // namespace framework
