// The system password library, loaded the way the applet loads it.
#include "platform/syscore/syscore.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sodium.h>
#include <unistd.h>

#include <string>

#include "platform/secret.h"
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

// The hash cost as stored with a hash: Argon2's memory in KiB and its passes.
std::string HashCost(unsigned long long ops, size_t mem) {
    return "$m=" + std::to_string(mem / 1024) + ",t=" + std::to_string(ops) + ",";
}

// The tests ask for the cheapest hash (SCRIVLOCK_PWHASH_LIMITS=min). The library that ships
// must not listen: a device whose password is hashed at the minimum cost is guessed offline
// in no time.
TEST_F(SyscoreTest, ReleaseSyscoreIgnoresHashKnob) {
    ASSERT_STREQ(std::getenv("SCRIVLOCK_PWHASH_LIMITS"), "min");
    ASSERT_EQ(set_(nullptr, u"Secret99"), 1);
    const std::string state = readFile(file("syspassword"));
    EXPECT_NE(state.find(
                  HashCost(crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE)),
              std::string::npos)
        << state;
    EXPECT_EQ(check_(u"Secret99"), 1);
}

// The tests' own build of the library takes the cheap hash they ask for.
TEST_F(SyscoreTest, TestBuildHonoursTheCheapHash) {
    void* testing = dlopen(SYSCORE_TESTING_SO, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(testing, nullptr) << dlerror();
    auto set = reinterpret_cast<SetPasswordFunction>(dlsym(testing, "SetPassword"));
    ASSERT_EQ(set(nullptr, u"Secret99"), 1);
    EXPECT_NE(readFile(file("syspassword"))
                  .find(HashCost(crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN)),
              std::string::npos);
    EXPECT_EQ(check_(u"Secret99"), 1);
    dlclose(testing);
}

// "Off" and "cannot tell" are different answers: a damaged state never reads as off.
TEST_F(SyscoreTest, DamagedStateReadsAsUnknownNeverAsOff) {
    auto state = reinterpret_cast<GetPasswordStateFunction>(dlsym(handle_, "GetPasswordState"));
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state(), 0);  // a new device
    ASSERT_EQ(set_(nullptr, u"Secret99"), 1);
    EXPECT_EQ(state(), 0);  // set, not active
    ASSERT_EQ(active_(1, u"Secret99"), 1);
    EXPECT_EQ(state(), 1);
    const std::string good = readFile(file("syspassword"));
    // Still a well-formed hash: the salt's first character changed.
    std::string otherSalt = good;
    const size_t hashAt = otherSalt.rfind('$');
    ASSERT_NE(hashAt, std::string::npos);
    const size_t saltAt = otherSalt.rfind('$', hashAt - 1) + 1;
    otherSalt[saltAt] = otherSalt[saltAt] == 'A' ? 'B' : 'A';
    for (const std::string& damaged :
         {good.substr(0, good.size() - 1), std::string(), std::string("garbage\n"),
          good.substr(0, good.find("active")), good + "more\n", otherSalt}) {
        SCOPED_TRACE(damaged);
        writeFile(file("syspassword"), damaged);
        EXPECT_EQ(state(), -1);
        EXPECT_EQ(isActive_(), 0);
        EXPECT_EQ(check_(u"Secret99"), 0);
    }
    ASSERT_EQ(unlink(file("syspassword").c_str()), 0);
    EXPECT_EQ(state(), 0);
}

// Restoring is for a lost or unreadable state only: it never replaces a password that can
// still be checked, and never switches on a lock without a password.
TEST_F(SyscoreTest, RestoreCannotReplaceAWorkingPassword) {
    auto restore = reinterpret_cast<RestorePasswordFunction>(dlsym(handle_, "RestorePassword"));
    auto state = reinterpret_cast<GetPasswordStateFunction>(dlsym(handle_, "GetPasswordState"));
    ASSERT_TRUE(restore && state);
    ASSERT_EQ(set_(nullptr, u"Secret99"), 1);
    ASSERT_EQ(active_(1, u"Secret99"), 1);
    EXPECT_EQ(restore(u"Other123", 1), 0);
    EXPECT_EQ(restore(nullptr, 0), 0);
    EXPECT_EQ(check_(u"Secret99"), 1);

    const std::string good = readFile(file("syspassword"));
    writeFile(file("syspassword"), good.substr(0, good.size() - 1));
    EXPECT_EQ(restore(nullptr, 1), 0);
    EXPECT_EQ(state(), -1);
    EXPECT_EQ(restore(u"Other123", 1), 1);
    EXPECT_EQ(state(), 1);
    EXPECT_EQ(check_(u"Other123"), 1);
    EXPECT_EQ(modeOf(file("syspassword")), 0600u);

    ASSERT_EQ(unlink(file("syspassword").c_str()), 0);
    EXPECT_EQ(restore(nullptr, 0), 1);
    EXPECT_EQ(state(), 0);
    EXPECT_EQ(check_(nullptr), 1);
}

// A text longer than the library takes is refused everywhere, never read as the empty text
// (which matches, and removes, when no password is set).
TEST_F(SyscoreTest, ATextTooLongToTakeIsNeverTheEmptyOne) {
    const std::u16string huge(platform::Secret::kCapacity + 1, u'k');
    EXPECT_EQ(check_(huge.c_str()), 0);  // none set: only the empty text matches
    EXPECT_EQ(set_(huge.c_str(), u"Secret99"), 0);
    EXPECT_EQ(set_(nullptr, u"Secret99"), 1);
    EXPECT_EQ(set_(u"Secret99", huge.c_str()), 0);
    EXPECT_EQ(check_(u"Secret99"), 1);
}

}  // namespace
