#include "platform/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/platform/temp_device.h"

namespace {

class AtomicFileTest : public TempDevice {
  protected:
    std::vector<std::string> names() {
        std::vector<std::string> out;
        DIR* d = opendir(base_.c_str());
        while (dirent* e = readdir(d)) {
            const std::string n = e->d_name;
            if (n != "." && n != "..") out.push_back(n);
        }
        closedir(d);
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(AtomicFileTest, FullDiskLeavesTheOldFileAndNoSideFile) {
    const std::string target = base_ + "/t.tpl";
    ASSERT_TRUE(platform::WriteFileAtomically(target, "old content", 0600));
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The file size limit stands in for a disk that fills up during the write.
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        _exit(platform::WriteFileAtomically(target, std::string(100000, 'n'), 0600) ? 0 : 7);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 7);
    EXPECT_EQ(readFile(target), "old content");
    EXPECT_EQ(names(), std::vector<std::string>{"t.tpl"});
}

TEST_F(AtomicFileTest, NewFilesGetTheirModeAndOldSideFilesAreSwept) {
    const std::string target = base_ + "/t.tpl";
    writeFile(base_ + "/.t.tpl.abc123", "left by a crash");
    writeFile(base_ + "/.t.tpl.xyz789", "a writer at work");
    writeFile(base_ + "/.other.abc123", "not ours");
    const timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, (base_ + "/.t.tpl.abc123").c_str(), old, 0), 0);
    ASSERT_EQ(utimensat(AT_FDCWD, (base_ + "/.other.abc123").c_str(), old, 0), 0);
    ASSERT_TRUE(platform::WriteFileAtomically(target, "new", 0600));
    EXPECT_EQ(modeOf(target), 0600u);
    EXPECT_EQ(names(), (std::vector<std::string>{".other.abc123", ".t.tpl.xyz789", "t.tpl"}));
}

TEST_F(AtomicFileTest, ReadRefusesLinksAndOversizedFiles) {
    writeFile(base_ + "/f", std::string(100, 'x'));
    ASSERT_EQ(symlink((base_ + "/f").c_str(), (base_ + "/l").c_str()), 0);
    std::string text = "keep";
    EXPECT_FALSE(platform::ReadWholeFile(base_ + "/l", 1000, text));
    EXPECT_FALSE(platform::ReadWholeFile(base_ + "/f", 99, text));
    EXPECT_FALSE(platform::ReadWholeFile(base_ + "/missing", 1000, text));
    EXPECT_EQ(text, "keep");
    EXPECT_TRUE(platform::ReadWholeFile(base_ + "/f", 100, text));
    EXPECT_EQ(text.size(), 100u);
}

}  // namespace
