// A writer killed at random moments: a child process writes without end, alternating between
// two states, and is killed with SIGKILL after a random wait, round after round; after each
// kill `check` looks at what it left. Returns how many rounds killed the child mid-work.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <random>

namespace scriv::testkill {

// `write(second)` writes one of the two states, false when the write failed.
inline int KillWriterRepeatedly(const std::function<bool(bool second)>& write,
                                const std::function<void(int round)>& check, unsigned seed) {
    constexpr int kMaxRounds = 30;
    constexpr auto kMaxDuration = std::chrono::seconds(20);
    std::mt19937 random(seed);
    const auto start = std::chrono::steady_clock::now();
    int killedMidway = 0;
    for (int round = 0;
         round < kMaxRounds && std::chrono::steady_clock::now() - start < kMaxDuration; ++round) {
        const pid_t pid = fork();
        if (pid < 0) {
            ADD_FAILURE() << "fork failed";
            return killedMidway;
        }
        if (pid == 0) {
            for (int i = 0; i < 100000; ++i)
                if (!write(i % 2 == 0)) _exit(2);
            _exit(0);
        }
        usleep(static_cast<useconds_t>(1000 + random() % 40000));
        kill(pid, SIGKILL);
        int status = 0;
        if (waitpid(pid, &status, 0) != pid) {
            ADD_FAILURE() << "waitpid failed";
            return killedMidway;
        }
        if (WIFSIGNALED(status)) ++killedMidway;
        if (WIFEXITED(status) && WEXITSTATUS(status) == 2) {
            ADD_FAILURE() << "a write failed";
            return killedMidway;
        }
        check(round);
    }
    return killedMidway;
}

}  // namespace scriv::testkill
