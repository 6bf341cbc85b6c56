// The system password library, loaded the way the applet loads it.
#include "platform/syscore/syscore.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include "tests/platform/temp_device.h"

namespace {

class SyscoreTest : public TempDevice {
  protected:
    void SetUp() override {
        TempDevice::SetUp();
        handle_ = dlopen(SYSCORE_SO, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle_, nullptr) << dlerror();
        set_ = reinterpret_cast<SetPasswordFunction>(dlsym(handle_, "SetPassword"));
        active_ = reinterpret_cast<SetPasswordActiveFunction>(dlsym(handle_, "SetPasswordActive"));
        check_ = reinterpret_cast<CheckPasswordFunction>(dlsym(handle_, "CheckPassword"));
        isActive_ =
            reinterpret_cast<GetPasswordActiveFunction>(dlsym(handle_, "GetPasswordActive"));
        ASSERT_TRUE(set_ && active_ && check_ && isActive_);
    }
    void TearDown() override {
        if (handle_) dlclose(handle_);
        TempDevice::TearDown();
    }
    void* handle_ = nullptr;
    SetPasswordFunction set_ = nullptr;
    SetPasswordActiveFunction active_ = nullptr;
    CheckPasswordFunction check_ = nullptr;
    GetPasswordActiveFunction isActive_ = nullptr;
};

TEST_F(SyscoreTest, OldPasswordIsCheckedBeforeAChange) {
    EXPECT_EQ(set_(u"stale", u"Secret99"), 0);  // none set yet: old must be empty
    EXPECT_EQ(set_(nullptr, u"Secret99"), 1);
    EXPECT_EQ(check_(u"Secret99"), 1);
    EXPECT_EQ(check_(u"secret99"), 0);
    EXPECT_EQ(check_(nullptr), 0);
    EXPECT_EQ(set_(u"wrong", u"Other123"), 0);
    EXPECT_EQ(check_(u"Secret99"), 1);
    EXPECT_EQ(set_(u"Secret99", u"Other123"), 1);
    EXPECT_EQ(check_(u"Other123"), 1);
    EXPECT_EQ(set_(u"Other123", nullptr), 1);  // removed
    EXPECT_EQ(check_(nullptr), 1);
    EXPECT_EQ(check_(u"Other123"), 0);
}

TEST_F(SyscoreTest, ActivationNeedsTheCurrentPassword) {
    EXPECT_EQ(active_(1, nullptr), 0);  // nothing to ask for
    EXPECT_EQ(active_(0, nullptr), 1);
    ASSERT_EQ(set_(nullptr, u"Secret99"), 1);
    EXPECT_EQ(active_(1, u"nope"), 0);
    EXPECT_EQ(isActive_(), 0);
    EXPECT_EQ(active_(1, u"Secret99"), 1);
    EXPECT_EQ(isActive_(), 1);
    EXPECT_EQ(active_(0, nullptr), 0);
    EXPECT_EQ(isActive_(), 1);
    EXPECT_EQ(active_(0, u"Secret99"), 1);
    EXPECT_EQ(isActive_(), 0);
}

TEST_F(SyscoreTest, OnlyASaltedHashIsKeptOwnerOnly) {
    ASSERT_EQ(set_(nullptr, u"Secret99"), 1);
    const std::string first = readFile(file("syspassword"));
    EXPECT_EQ(modeOf(file("syspassword")), 0600u);
    EXPECT_EQ(first.find("Secret99"), std::string::npos);
    EXPECT_EQ(first.find(std::string("S\0e\0c\0r\0e\0t", 11)), std::string::npos);
    EXPECT_NE(first.find("$argon2"), std::string::npos);
    // Same password again: a new salt, a different record.
    ASSERT_EQ(set_(u"Secret99", u"Secret99"), 1);
    EXPECT_NE(readFile(file("syspassword")), first);
}

TEST_F(SyscoreTest, DamagedStateAcceptsNothingAndStaysAsItIs) {
    ASSERT_EQ(set_(nullptr, u"Secret99"), 1);
    const std::string damaged = "scrivlock-syspassword 1\nactive 1\n";
    writeFile(file("syspassword"), damaged);
    EXPECT_EQ(check_(u"Secret99"), 0);
    EXPECT_EQ(check_(nullptr), 0);
    EXPECT_EQ(set_(nullptr, u"Other123"), 0);
    EXPECT_EQ(active_(0, nullptr), 0);
    EXPECT_EQ(readFile(file("syspassword")), damaged);
}

}  // namespace
