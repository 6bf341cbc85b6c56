// Programs the tests end or race against, run as real child processes: started with their own
// arguments and environment, their standard error kept in a file, waited for with a time limit
// so that a program that spins or hangs fails its test instead of stalling the suite.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace testchild {

struct Child {
    pid_t pid = -1;
    std::string errorFile;  // its standard error
};

struct Outcome {
    bool exited = false;  // ended by itself with `status`
    int status = -1;
    bool timedOut = false;  // still running at the limit: killed
    int signal = 0;

    std::string Describe() const {
        if (timedOut) return "still running at the time limit (killed)";
        if (!exited) return "killed by signal " + std::to_string(signal);
        return "exit status " + std::to_string(status);
    }
};

inline Child Spawn(const std::vector<std::string>& args, const std::string& errorFile) {
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    Child child;
    child.errorFile = errorFile;
    if (posix_spawn(&child.pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        child.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return child;
}

// Polls, so that the caller's limit holds whatever the child does.
inline Outcome Wait(Child& child, std::chrono::milliseconds limit) {
    Outcome outcome;
    if (child.pid < 0) return outcome;
    const auto end = std::chrono::steady_clock::now() + limit;
    int status = 0;
    for (;;) {
        const pid_t done = waitpid(child.pid, &status, WNOHANG);
        if (done == child.pid) break;
        if (std::chrono::steady_clock::now() > end) {
            kill(child.pid, SIGKILL);
            waitpid(child.pid, &status, 0);
            outcome.timedOut = true;
            child.pid = -1;
            return outcome;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    child.pid = -1;
    outcome.exited = WIFEXITED(status);
    outcome.status = outcome.exited ? WEXITSTATUS(status) : -1;
    outcome.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return outcome;
}

inline void Stop(Child& child) {
    if (child.pid < 0) return;
    kill(child.pid, SIGKILL);
    int status = 0;
    waitpid(child.pid, &status, 0);
    child.pid = -1;
}

inline std::string ErrorText(const Child& child) {
    std::ifstream in(child.errorFile, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace testchild
