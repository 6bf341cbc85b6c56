// A fresh device root per test, removed afterwards.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/device_root.h"

class TempDevice : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/scrivlock-device-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        base_ = pattern;
        root_ = base_ + "/device";
        ASSERT_TRUE(platform::SetDeviceRoot(root_));
        // New system passwords are hashed cheaply here, by the tests' own build of the system
        // password library (the shipped one ignores the request); verification reads the cost
        // from the stored hash either way.
        setenv("SCRIVLOCK_PWHASH_LIMITS", "min", 1);
        setenv("SCRIVLOCK_SYSCORE", SCRIV_BUILD_DIR "/tests/libsyscore-testing.so", 1);
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(base_, ec);
    }

    std::string file(const std::string& relative) const { return root_ + "/" + relative; }

    static std::string readFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void writeFile(const std::string& path, const std::string& content) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << content;
    }
    static unsigned modeOf(const std::string& path) {
        struct stat st {};
        if (stat(path.c_str(), &st) != 0) return 0xFFFF;
        return st.st_mode & 07777;
    }

    std::string base_;
    std::string root_;
};
