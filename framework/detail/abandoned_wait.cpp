#include "framework/detail/abandoned_wait.h"

#include <unistd.h>

#include <QCoreApplication>
#include <cstdio>

#include "framework/dialog.h"

namespace framework::detail {

void EndAbandonedProgram(const char* whatWasOpen) {
    const QByteArray name = QCoreApplication::applicationName().toUtf8();
    std::fprintf(stderr,
                 "%s: told to quit while %s was open: the program ends here, and nothing is "
                 "decided or counted\n",
                 name.isEmpty() ? "program" : name.constData(), whatWasOpen);
    std::fflush(nullptr);
    _exit(kAbandonedModalExitStatus);
}

}  // namespace framework::detail
