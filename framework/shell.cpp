#include "framework/shell.h"

#include <QApplication>
#include <QWidget>

#include "framework/detail/modal_hook.h"
#include "framework/device_screen.h"
#include "framework/wnd.h"

namespace framework {
namespace {
bool g_extraControls = false;
detail::ModalObserver* g_observer = nullptr;
}  // namespace

namespace detail {
// A test's observer must also see the modal loops of libraries loaded with their own copy of
// the framework, so it is announced through the application object too.
constexpr char kObserverProperty[] = "fw.modalObserver";

ModalObserver* GetModalObserver() {
    if (g_observer || !qApp) return g_observer;
    return reinterpret_cast<ModalObserver*>(qApp->property(kObserverProperty).value<quintptr>());
}
void SetModalObserver(ModalObserver* observer) {
    g_observer = observer;
    if (qApp)
        qApp->setProperty(kObserverProperty,
                          QVariant::fromValue(reinterpret_cast<quintptr>(observer)));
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
    g_extraControls = true;
    return true;
}
void UnregisterShellDialogControls() {
    g_extraControls = false;
}

bool IsDialogControlClassRegistered(std::u16string_view className) {
    return className == std::u16string_view(kInputPanelPreferenceClass) && g_extraControls;
}

bool ShowInputPanel(bool show) {
    CWnd* panel = CWnd::FindWindow(kInputPanelClass, nullptr);
    if (!panel) return false;
    panel->ShowWindow(show ? ShowCommand::Show : ShowCommand::Hide);
    return true;
}

}  // namespace framework
