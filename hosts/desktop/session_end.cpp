#include "hosts/desktop/session_end.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/power.h"

extern char** environ;

namespace desktop {

void EraseDeviceAndEndSession(const std::string& command) {
    if (!platform::RestartDevice())
        std::fputs("scrivlock: the device root could not be erased completely\n", stderr);
    std::vector<std::string> args{command, "terminate-session"};
    // Without an id loginctl ends the session it is called from.
    if (const char* session = std::getenv("XDG_SESSION_ID"); session && *session)
        args.push_back(session);
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "scrivlock: cannot run %s\n", argv[0]);
        return;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::fprintf(stderr, "scrivlock: %s did not end the session\n", argv[0]);
}

}  // namespace desktop
