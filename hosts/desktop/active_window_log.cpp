#include "hosts/desktop/active_window_log.h"

#include <QString>

#include "framework/device_screen.h"
#include "framework/wnd.h"
#include "hosts/desktop/verbose_log.h"

namespace desktop {

void LogActiveWindow(framework::DeviceScreen& screen, const char* program) {
    screen.SetTaskbarListener([program, last = QString()]() mutable {
        framework::CWnd* active = framework::CWnd::GetActiveWindow();
        const QString now =
            active ? QString("'%1' %2").arg(QString::fromStdU16String(active->GetWindowText()),
                                            QString::fromStdU16String(active->GetClassName()))
                   : QString("none");
        if (now == last) return;
        last = now;
        VerboseLine("%s: active %s", program, now.toUtf8().constData());
    });
}

}  // namespace desktop
