// A writer killed at any moment leaves every file and value as it was before or after.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>

#include "applet/settings_store.h"
#include "applet/template_file.h"
#include "tests/applet/template_record_fixture.h"
#include "tests/platform/temp_device.h"

namespace {

using namespace scrivlock;

constexpr char16_t kPath[] = u"\\Windows\\ABCDEF0123456789.tpl";
constexpr int kMaxRounds = 30;
constexpr auto kMaxDuration = std::chrono::seconds(20);

struct State {
    OwnerTemplateRecord record;
    uint32_t failCount;
    std::u16string password;
};

bool writeState(const State& s) {
    return WriteTemplateFile(s.record, kPath) && WriteFailCount(s.failCount) &&
           WritePasswordValue(s.password);
}

class TemplateFileCrashTest : public TempDevice {};

TEST_F(TemplateFileCrashTest, KilledWriterLeavesOldOrNewContent) {
    const State a{test::MakeRecord(0, 40, 1), 1, std::u16string(8, u'a')};
    const State b{test::MakeRecord(0, 799, 2), 2, std::u16string(480, u'b')};
    ASSERT_TRUE(writeState(a));

    std::mt19937 random(1224);
    const auto start = std::chrono::steady_clock::now();
    int killedMidway = 0;
    for (int round = 0;
         round < kMaxRounds && std::chrono::steady_clock::now() - start < kMaxDuration; ++round) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            for (int i = 0; i < 100000; ++i)
                if (!writeState(i % 2 == 0 ? b : a)) _exit(2);
            _exit(0);
        }
        usleep(static_cast<useconds_t>(1000 + random() % 40000));
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        if (WIFSIGNALED(status)) ++killedMidway;
        ASSERT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << "a write failed";

        OwnerTemplateRecord read{};
        ASSERT_TRUE(ReadTemplateFile(read, kPath)) << "round " << round;
        EXPECT_TRUE(test::SameRecord(read, a.record) || test::SameRecord(read, b.record))
            << "round " << round;
        uint32_t count = 0;
        ASSERT_TRUE(ReadFailCount(count)) << "round " << round;
        EXPECT_TRUE(count == 1 || count == 2) << count;
        platform::Secret password;
        ASSERT_TRUE(ReadPasswordValue(password)) << "round " << round;
        EXPECT_TRUE(password == a.password || password == b.password) << "round " << round;
    }
    EXPECT_GT(killedMidway, 0);
}

}  // namespace
