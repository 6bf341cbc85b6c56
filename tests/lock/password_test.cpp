#include "lock/password.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "lock/settings_store.h"
#include "tests/platform/temp_device.h"

namespace {

using namespace scrivlock;

const std::u16string kIdentity = u"1415161718191A1B1C1D202122232425";

TEST(PasswordEncoding, ExpandToDigits) {
    EXPECT_EQ(ExpandToDigits(u"A7z"), u"657122");
    EXPECT_EQ(ExpandToDigits(u"-09"), u"4509");
    EXPECT_EQ(ExpandToDigits(u""), u"");
}

TEST(PasswordEncoding, EmptyIdentityGivesEmptyTexts) {
    EXPECT_EQ(EncodePassword(u"Secret99", u""), u"");
    EXPECT_EQ(DecodePassword(u"AbCd1234", u""), u"");
    EXPECT_FALSE(IsStorablePassword(u"Secret99", u""));
}

TEST(PasswordEncoding, PiecesAreLettersOrTwoDigitNumbers) {
    // Identity "00": the key digit of position 0 is 0, so v = 128 - code.
    const struct {
        char16_t c;
        const char16_t* piece;
    } cases[] = {
        {u'?', u"A"},                                          // v 65
        {u'\x1F', u"a"},                                       // v 97
        {u'@', u"64"},     {u'y', u"07"},    {u'\x1C', u"d"},  // v 100 is a letter
        {u'\x05', u"123"}, {u'\x83', u"-3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EncodePassword(std::u16string(1, c.c), u"00"), c.piece) << int(c.c);
    // Key digits run backwards from the second-to-last digit: "1234" gives 3, 2, 1.
    EXPECT_EQ(EncodePassword(u"zzz", u"1234"), u"090807");
    EXPECT_EQ(DecodePassword(u"090807", u"1234"), u"zzz");
}

TEST(PasswordEncoding, LettersAndDigitsRoundTripUnderLongIdentities) {
    std::mt19937 random(20261224);
    const std::u16string alphabet =
        u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    const std::u16string hex = u"0123456789ABCDEF";
    for (int round = 0; round < 400; ++round) {
        std::u16string identity;
        const size_t idLength = 22 + random() % 20;
        for (size_t i = 0; i < idLength; ++i)
            identity += hex[random() % hex.size()];
        if (round % 10 == 0) identity = FallbackIdentity;
        std::u16string password;
        const size_t length = 8 + random() % 13;
        for (size_t i = 0; i < length; ++i)
            password += alphabet[random() % alphabet.size()];
        const platform::Secret encoded = EncodePassword(password, identity);
        for (char16_t c : encoded.view())
            EXPECT_TRUE((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') ||
                        (c >= u'0' && c <= u'9'));
        EXPECT_EQ(DecodePassword(encoded, identity), password);
        EXPECT_TRUE(IsStorablePassword(password, identity));
    }
}

TEST(PasswordEncoding, LimitsOfAStorablePassword) {
    EXPECT_TRUE(IsStorablePassword(std::u16string(20, u'k'), kIdentity));
    EXPECT_FALSE(IsStorablePassword(std::u16string(21, u'k'), kIdentity));  // decoder keeps 20
    // Fewer characters than the identity's digits: "1234" has key digits for 3.
    EXPECT_TRUE(IsStorablePassword(u"abc", u"1234"));
    EXPECT_FALSE(IsStorablePassword(u"abcd", u"1234"));
    EXPECT_EQ(EncodePassword(u"abcd", u"1234"), u"");
    // Codes whose transformed value leaves 0..99 do not survive.
    EXPECT_FALSE(IsStorablePassword(u"Secret9\u00E9", kIdentity));
    EXPECT_FALSE(IsStorablePassword(u"Secret9\x1A", kIdentity));
    EXPECT_FALSE(IsStorablePassword(u"", kIdentity));
    EXPECT_TRUE(IsStorablePassword(u"Pa$$ w0rd!~", kIdentity));
}

class PasswordStoreTest : public TempDevice {
  protected:
    void SetUp() override {
        TempDevice::SetUp();
        unsetenv("SCRIVLOCK_SYSCORE");
        handle_ = dlopen((std::string(SCRIV_BUILD_DIR) + "/lib/libsyscore.so").c_str(),
                         RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle_, nullptr);
        check_ = reinterpret_cast<CheckPasswordFunction>(dlsym(handle_, "CheckPassword"));
        active_ = reinterpret_cast<GetPasswordActiveFunction>(dlsym(handle_, "GetPasswordActive"));
        ASSERT_TRUE(check_ && active_);
    }
    void TearDown() override {
        unsetenv("SCRIVLOCK_SYSCORE");
        if (handle_) dlclose(handle_);
        TempDevice::TearDown();
    }
    static bool powerOnFlagStored(uint8_t& flag) {
        platform::RegKey* key = nullptr;
        if (platform::RegOpenKey(platform::RegRoot::CurrentUser, kOwnerKey, &key) !=
            platform::RegStatus::Ok)
            return false;
        uint32_t size = 1;
        const bool ok = platform::RegReadValue(key, scrivlock::schema::PowerOnFlag.name, nullptr,
                                               &flag, &size) == platform::RegStatus::Ok;
        platform::RegCloseKey(key);
        return ok;
    }
    void* handle_ = nullptr;
    CheckPasswordFunction check_ = nullptr;
    GetPasswordActiveFunction active_ = nullptr;
};

TEST_F(PasswordStoreTest, StoreTurnsTheLockOnAndClearTurnsItOff) {
    ASSERT_TRUE(StorePassword(u"", u"Secret99", kIdentity));
    platform::Secret stored;
    ASSERT_TRUE(ReadPasswordValue(stored));
    EXPECT_EQ(stored, EncodePassword(u"Secret99", kIdentity));
    EXPECT_EQ(stored.view().find(u"Secret"), std::u16string::npos);
    platform::Secret plain;
    ASSERT_TRUE(LoadStoredPassword(kIdentity, plain));
    EXPECT_EQ(plain, u"Secret99");
    EXPECT_EQ(ReadPowerOnFlag(), 1);
    EXPECT_EQ(check_(u"Secret99"), 1);
    EXPECT_EQ(active_(), 1);

    // A change needs the old password on the platform side.
    ASSERT_TRUE(StorePassword(u"Secret99", u"Another7", kIdentity));
    ASSERT_TRUE(LoadStoredPassword(kIdentity, plain));
    EXPECT_EQ(plain, u"Another7");
    EXPECT_EQ(check_(u"Another7"), 1);

    EXPECT_TRUE(ClearStoredPassword(kIdentity));
    EXPECT_FALSE(ReadPasswordValue(stored));
    EXPECT_FALSE(LoadStoredPassword(kIdentity, plain));
    EXPECT_EQ(ReadPowerOnFlag(), 0);
    EXPECT_EQ(check_(nullptr), 1);  // no system password left
    EXPECT_EQ(active_(), 0);
}

TEST_F(PasswordStoreTest, PlatformRefusalKeepsThePreviousPassword) {
    ASSERT_TRUE(StorePassword(u"", u"Secret99", kIdentity));
    // Wrong old password: the platform keeps its password, activation with the new one fails.
    EXPECT_FALSE(StorePassword(u"WrongOld", u"Another7", kIdentity));
    EXPECT_FALSE(StorePassword(u"", u"Another7", kIdentity));
    platform::Secret plain;
    ASSERT_TRUE(LoadStoredPassword(kIdentity, plain));
    EXPECT_EQ(plain, u"Secret99");
    EXPECT_EQ(check_(u"Secret99"), 1);
}

TEST_F(PasswordStoreTest, MissingLibraryOrFunctionFails) {
    for (const std::string& library :
         {std::string("/nonexistent/libsyscore.so"), std::string(STYLOMATCH_SO)}) {
        setenv("SCRIVLOCK_SYSCORE", library.c_str(), 1);
        SystemPasswordApi api;
        EXPECT_FALSE(api.SetPassword(u"", u"Secret99")) << library;
        EXPECT_FALSE(api.SetPasswordActive(0, u"")) << library;
        EXPECT_FALSE(ActivatePowerOnPassword(u"", 0)) << library;
        EXPECT_FALSE(StorePassword(u"", u"Secret99", kIdentity)) << library;
        platform::Secret stored;
        EXPECT_FALSE(ReadPasswordValue(stored)) << library;
    }
    // The flag is written before the platform is asked, and stays written.
    uint8_t flag = 9;
    ASSERT_TRUE(powerOnFlagStored(flag));
    EXPECT_EQ(flag, 1);
    unsetenv("SCRIVLOCK_SYSCORE");
    EXPECT_EQ(check_(nullptr), 1);
}

TEST_F(PasswordStoreTest, UnstorablePasswordTouchesNothing) {
    EXPECT_FALSE(StorePassword(u"", std::u16string(21, u'k'), kIdentity));
    EXPECT_FALSE(StorePassword(u"", u"Secret99", u""));
    uint8_t flag = 9;
    EXPECT_FALSE(powerOnFlagStored(flag));
    EXPECT_EQ(check_(nullptr), 1);
}

TEST_F(PasswordStoreTest, ClearWithNothingStoredStillSwitchesOff) {
    EXPECT_TRUE(ClearStoredPassword(kIdentity));
    uint8_t flag = 9;
    ASSERT_TRUE(powerOnFlagStored(flag));
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(active_(), 0);
}

TEST_F(PasswordStoreTest, StoredValueThatDecodesToNothingCountsAsNone) {
    ASSERT_TRUE(WritePasswordValue(u"0909090909090909"));
    platform::Secret plain = u"keep";
    EXPECT_FALSE(LoadStoredPassword(u"", plain));
    EXPECT_EQ(plain, u"keep");
    EXPECT_TRUE(LoadStoredPassword(kIdentity, plain));
    EXPECT_EQ(plain.size(), 8u);
}

}  // namespace
