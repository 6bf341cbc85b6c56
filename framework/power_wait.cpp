#include "framework/power_wait.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include "framework/detail/abandoned_wait.h"
#include "platform/power.h"

namespace framework {

bool WaitUntilPoweredOn(int timeoutMs) {
    if (!platform::PowerOffPending()) return true;
    if (!QCoreApplication::instance() || QCoreApplication::closingDown())
        detail::EndAbandonedProgram("a wait for the device to run again");
    QEventLoop loop;
    const int listener = platform::AddPowerOnListener([&loop] { loop.quit(); });
    QTimer timer;
    bool timedOut = false;
    if (timeoutMs >= 0) {
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
            timedOut = true;
            loop.quit();
        });
        timer.start(timeoutMs);
    }
    // The notice may come before the loop runs: from a shell that switches on inside the
    // request, or from whatever the loop delivers first.
    if (platform::PowerOffPending()) loop.exec();
    platform::RemovePowerOnListener(listener);
    if (!platform::PowerOffPending()) return true;
    // Neither the notice nor the time limit: the application quit under the wait.
    if (!timedOut) detail::EndAbandonedProgram("a wait for the device to run again");
    return false;
}

}  // namespace framework
