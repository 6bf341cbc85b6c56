#include "lock/settings_store.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/device_identifier.h"
#include "platform/platform_version.h"
#include "tests/platform/temp_device.h"

namespace {

using platform::RegRoot;
using platform::RegStatus;
using namespace scrivlock;

class SettingsStoreTest : public TempDevice {
  protected:
    static void put(RegRoot root, const char16_t* path, const char16_t* name, uint32_t type,
                    const std::vector<uint8_t>& data) {
        platform::RegKey* key = nullptr;
        ASSERT_EQ(platform::RegCreateKey(root, path, &key), RegStatus::Ok);
        ASSERT_EQ(platform::RegWriteValue(key, name, type, data.data(),
                                          static_cast<uint32_t>(data.size())),
                  RegStatus::Ok);
        platform::RegCloseKey(key);
    }
    static bool get(RegRoot root, const char16_t* path, const char16_t* name, uint32_t& type,
                    std::vector<uint8_t>& data) {
        platform::RegKey* key = nullptr;
        if (platform::RegOpenKey(root, path, &key) != RegStatus::Ok) return false;
        uint8_t buffer[2048];
        uint32_t size = sizeof buffer;
        const bool ok = platform::RegReadValue(key, name, &type, buffer, &size) == RegStatus::Ok;
        platform::RegCloseKey(key);
        if (ok) data.assign(buffer, buffer + size);
        return ok;
    }
    static size_t valueCount() {
        std::vector<platform::RegEntry> all;
        EXPECT_EQ(platform::RegListValues(all), RegStatus::Ok);
        return all.size();
    }
    static bool keyExists(RegRoot root, const char16_t* path) {
        platform::RegKey* key = nullptr;
        if (platform::RegOpenKey(root, path, &key) != RegStatus::Ok) return false;
        platform::RegCloseKey(key);
        return true;
    }
    void identifier(const std::vector<uint8_t>& bytes) {
        std::string text = "bytes";
        char hex[4];
        for (uint8_t b : bytes) {
            snprintf(hex, sizeof hex, " %02X", b);
            text += hex;
        }
        platform::EnsureDeviceRoot();
        writeFile(file("device-id.override"), text + "\n");
    }
};

std::vector<uint8_t> bytesOf(size_t n, uint8_t first) {
    std::vector<uint8_t> v(n, 0);
    if (n) v[0] = first;
    return v;
}

TEST_F(SettingsStoreTest, EmptyRegistryReadsDefaultsAndCreatesNothing) {
    uint32_t count = 77, action = 77, minutes = 77;
    platform::Secret password = u"keep";
    EXPECT_FALSE(ReadFailCount(count));
    EXPECT_FALSE(ReadFailAction(action));
    EXPECT_TRUE(ReadAllowPassword());
    EXPECT_EQ(ReadPowerOnFlag(), 0);
    EXPECT_FALSE(ReadIdlePeriod(minutes));
    EXPECT_FALSE(ReadPasswordValue(password));
    EXPECT_FALSE(DeletePasswordValue());
    EXPECT_EQ(count, 77u);
    EXPECT_EQ(action, 77u);
    EXPECT_EQ(minutes, 77u);
    EXPECT_EQ(password, u"keep");
    EXPECT_FALSE(keyExists(RegRoot::CurrentUser, kScrivlockKey));
    EXPECT_FALSE(keyExists(RegRoot::CurrentUser, u"ControlPanel"));
    EXPECT_FALSE(keyExists(RegRoot::CurrentUser, kOwnerKey));
}

TEST_F(SettingsStoreTest, FixedSizeValuesReadOnlyAtTheirExactSize) {
    struct Case {
        const char16_t* name;
        uint32_t type;
        std::vector<uint8_t> stored;
        bool reads;
        uint32_t value;
    };
    const Case cases[] = {
        {schema::FailCount.name, platform::kRegBinary, {3}, true, 3},
        {schema::FailCount.name, platform::kRegBinary, {255}, true, 255},
        {schema::FailCount.name, platform::kRegBinary, {1, 0}, false, 0},
        {schema::FailCount.name, platform::kRegBinary, {}, false, 0},
        {schema::FailCount.name, platform::kRegDword, {2}, true, 2},  // the type is not checked
        {scrivlock::schema::FailActionValue.name, platform::kRegDword, {2, 0, 0, 0}, false, 0},
        {scrivlock::schema::FailActionValue.name, platform::kRegBinary, {2}, true, 2},
        {scrivlock::schema::FailActionValue.name,
         platform::kRegBinary,
         {7},
         true,
         7},  // no range check here
    };
    for (const auto& c : cases) {
        put(RegRoot::CurrentUser, kScrivlockKey, c.name, c.type, c.stored);
        uint32_t out = 99;
        const bool ok = c.name == schema::FailCount.name ? ReadFailCount(out) : ReadFailAction(out);
        EXPECT_EQ(ok, c.reads) << "case " << &c - cases;
        EXPECT_EQ(out, c.reads ? c.value : 99u) << "case " << &c - cases;
    }
}

TEST_F(SettingsStoreTest, AllowPasswordIsFalseOnlyForAStoredZeroWord) {
    struct Case {
        std::vector<uint8_t> stored;
        bool allowed;
    };
    const Case cases[] = {
        {{0, 0, 0, 0}, false},   {{1, 0, 0, 0}, true}, {{5, 0, 0, 0}, true},
        {{0, 0, 0, 0, 0}, true}, {{0, 0}, true},       {{0, 0, 0, 1}, true},
    };
    for (const auto& c : cases) {
        put(RegRoot::CurrentUser, kScrivlockKey, scrivlock::schema::AllowPassword.name,
            platform::kRegDword, c.stored);
        EXPECT_EQ(ReadAllowPassword(), c.allowed) << "case " << &c - cases;
    }
}

TEST_F(SettingsStoreTest, PowerOnFlagTakesTheFirstOfUpToAThousandBytes) {
    struct Case {
        std::vector<uint8_t> stored;
        uint8_t flag;
    };
    const Case cases[] = {
        {{1}, 1}, {{0}, 0}, {{7, 1, 1}, 7}, {bytesOf(1000, 1), 1}, {bytesOf(1001, 1), 0}, {{}, 0},
    };
    for (const auto& c : cases) {
        put(RegRoot::CurrentUser, kOwnerKey, scrivlock::schema::PowerOnFlag.name,
            platform::kRegBinary, c.stored);
        EXPECT_EQ(ReadPowerOnFlag(), c.flag) << "case " << &c - cases;
    }
}

TEST_F(SettingsStoreTest, PasswordValueBetweenSixteenAndAThousandBytes) {
    struct Case {
        size_t bytes;
        bool reads;
    };
    const Case cases[] = {{14, false},  {15, false},   {16, true},   {17, true},
                          {1000, true}, {1001, false}, {1002, false}};
    for (const auto& c : cases) {
        std::vector<uint8_t> stored;
        for (size_t i = 0; i < c.bytes; ++i)
            stored.push_back(i % 2 ? 0 : 'a' + (i / 2) % 26);
        put(RegRoot::CurrentUser, kScrivlockKey, schema::PasswordValue.name, platform::kRegString,
            stored);
        platform::Secret text = u"untouched";
        EXPECT_EQ(ReadPasswordValue(text), c.reads) << c.bytes;
        if (c.reads) {
            EXPECT_EQ(text.size(), c.bytes / 2);
            EXPECT_EQ(text.view().substr(0, 3), u"abc");
        } else {
            EXPECT_EQ(text, u"untouched");
        }
    }
}

TEST_F(SettingsStoreTest, IdlePeriodReadsOnlyFourBytes) {
    const struct {
        std::vector<uint8_t> stored;
        bool reads;
    } cases[] = {{{45, 0, 0, 0}, true}, {{45, 0}, false}, {{45, 0, 0, 0, 0}, false}};
    for (const auto& c : cases) {
        put(RegRoot::LocalMachine, kIdleKeyFromVersion4, scrivlock::schema::IdlePeriod.name,
            platform::kRegDword, c.stored);
        uint32_t minutes = 99;
        EXPECT_EQ(ReadIdlePeriod(minutes), c.reads);
        EXPECT_EQ(minutes, c.reads ? 45u : 99u);
    }
}

TEST_F(SettingsStoreTest, WritersStoreExactBytesAndCreateTheirKeys) {
    uint32_t type = 0;
    std::vector<uint8_t> data;
    ASSERT_TRUE(WriteFailCount(256));
    ASSERT_TRUE(get(RegRoot::CurrentUser, kScrivlockKey, schema::FailCount.name, type, data));
    EXPECT_EQ(type, platform::kRegBinary);
    EXPECT_EQ(data, std::vector<uint8_t>{0});
    ASSERT_TRUE(WriteFailCount(3));
    ASSERT_TRUE(get(RegRoot::CurrentUser, kScrivlockKey, schema::FailCount.name, type, data));
    EXPECT_EQ(data, std::vector<uint8_t>{3});

    ASSERT_TRUE(WriteFailAction(2));
    ASSERT_TRUE(get(RegRoot::CurrentUser, kScrivlockKey, scrivlock::schema::FailActionValue.name,
                    type, data));
    EXPECT_EQ(data, std::vector<uint8_t>{2});

    const struct {
        uint32_t given;
        uint8_t stored;
    } allow[] = {{1, 1}, {2, 0}, {0, 0}, {257, 0}};
    for (const auto& a : allow) {
        ASSERT_TRUE(WriteAllowPassword(a.given));
        ASSERT_TRUE(get(RegRoot::CurrentUser, kScrivlockKey, scrivlock::schema::AllowPassword.name,
                        type, data));
        EXPECT_EQ(type, platform::kRegDword);
        EXPECT_EQ(data, (std::vector<uint8_t>{a.stored, 0, 0, 0})) << a.given;
    }

    ASSERT_TRUE(WritePowerOnFlag(1));
    ASSERT_TRUE(
        get(RegRoot::CurrentUser, kOwnerKey, scrivlock::schema::PowerOnFlag.name, type, data));
    EXPECT_EQ(data, std::vector<uint8_t>{1});

    ASSERT_TRUE(WritePasswordValue(u"abcdefgh"));
    ASSERT_TRUE(get(RegRoot::CurrentUser, kScrivlockKey, schema::PasswordValue.name, type, data));
    EXPECT_EQ(type, platform::kRegString);
    ASSERT_EQ(data.size(), 16u);
    EXPECT_EQ(data[14], 'h');
    EXPECT_EQ(data[15], 0);
    EXPECT_TRUE(DeletePasswordValue());
    EXPECT_FALSE(get(RegRoot::CurrentUser, kScrivlockKey, schema::PasswordValue.name, type, data));

    ASSERT_TRUE(InstallPasswordRedirect());
    ASSERT_TRUE(get(RegRoot::LocalMachine, kPasswordRedirectKey, scrivlock::schema::Redirect.name,
                    type, data));
    EXPECT_EQ(type, platform::kRegString);
    ASSERT_EQ(data.size(), 46u);
    std::u16string path;
    for (size_t i = 0; i + 1 < data.size(); i += 2)
        path += static_cast<char16_t>(data[i]);
    EXPECT_EQ(path, std::u16string(u"\\Windows\\Scrivlock.cpl") + u'\0');
}

TEST_F(SettingsStoreTest, IdlePeriodKeyFollowsThePlatformVersion) {
    const struct {
        uint32_t major;
        RegRoot root;
        const char16_t* path;
    } cases[] = {
        {3, RegRoot::CurrentUser, kIdleKeyBeforeVersion4},
        {4, RegRoot::LocalMachine, kIdleKeyFromVersion4},
        {5, RegRoot::LocalMachine, kIdleKeyFromVersion4},
    };
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        ASSERT_TRUE(platform::SetPlatformVersion({c.major, 0, 0}));
        ASSERT_TRUE(WriteIdlePeriod(720));
        uint32_t type = 0;
        std::vector<uint8_t> data;
        ASSERT_TRUE(get(c.root, c.path, scrivlock::schema::IdlePeriod.name, type, data)) << c.major;
        EXPECT_EQ(data, (std::vector<uint8_t>{0xD0, 2, 0, 0}));
        EXPECT_EQ(valueCount(), 1u);
        uint32_t minutes = 0;
        EXPECT_TRUE(ReadIdlePeriod(minutes));
        EXPECT_EQ(minutes, 720u);
    }
}

TEST_F(SettingsStoreTest, IdentityIsThreeSlicesOfTheIdentifier) {
    std::vector<uint8_t> id(40);
    for (size_t i = 0; i < id.size(); ++i)
        id[i] = static_cast<uint8_t>(i);
    id[0] = 40;
    identifier(id);
    const std::u16string identity = GetDeviceIdentity();
    EXPECT_EQ(identity, u"1415161718191A1B1C1D202122232425");
    EXPECT_EQ(GetOwnerName(identity), u"1415161718191A1B");
}

TEST_F(SettingsStoreTest, ShortIdentifiersGiveShortIdentities) {
    const struct {
        size_t bytes;
        const char16_t* identity;
    } cases[] = {
        {30, u"1415161718191A1B1C1D"},
        {34, u"1415161718191A1B1C1D2021"},
        {24, u"14151617"},
        {20, u""},
        {8, u""},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> id(c.bytes);
        for (size_t i = 0; i < id.size(); ++i)
            id[i] = static_cast<uint8_t>(i);
        id[0] = static_cast<uint8_t>(c.bytes);
        identifier(id);
        EXPECT_EQ(GetDeviceIdentity(), c.identity) << c.bytes;
    }
}

TEST_F(SettingsStoreTest, TooSmallBufferIsRetriedWithTheReportedSize) {
    std::vector<uint8_t> id(300, 0xAB);
    id[0] = 0x2C;  // 300
    id[1] = 0x01;
    id[2] = id[3] = 0;
    for (size_t i = 20; i < 38; ++i)
        id[i] = static_cast<uint8_t>(i);
    identifier(id);
    EXPECT_EQ(GetDeviceIdentity(), u"1415161718191A1B1C1D202122232425");
}

TEST_F(SettingsStoreTest, FailedQueriesFallBackToTheBuildConstant) {
    const std::u16string fallback = FallbackIdentity;
    ASSERT_EQ(fallback.size(), 37u);
    for (char16_t c : fallback)
        EXPECT_TRUE((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9'));

    platform::EnsureDeviceRoot();
    writeFile(file("device-id.override"), "error 31\n");
    EXPECT_EQ(GetDeviceIdentity(), fallback);
    EXPECT_EQ(GetOwnerName(GetDeviceIdentity()), fallback.substr(0, 16));

    // The second query fails too: its size word lies about the structure.
    std::vector<uint8_t> id(300, 0);
    id[0] = 100;
    identifier(id);
    EXPECT_EQ(GetDeviceIdentity(), fallback);

    // Absurd size word.
    id.assign(300, 0xFF);
    identifier(id);
    EXPECT_EQ(GetDeviceIdentity(), fallback);
}

TEST_F(SettingsStoreTest, ThisMachineHasAStableHexIdentity) {
    const std::u16string identity = GetDeviceIdentity();
    if (platform::MachineIdText().empty()) {
        // A machine without a machine id: every such device shares the fallback.
        EXPECT_EQ(identity, std::u16string(FallbackIdentity));
        return;
    }
    ASSERT_EQ(identity.size(), 32u);
    for (char16_t c : identity)
        EXPECT_TRUE((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F'));
    EXPECT_EQ(GetDeviceIdentity(), identity);
    EXPECT_NE(identity, std::u16string(FallbackIdentity));
}

TEST(IdlePeriodTable, NinePeriodsInComboBoxOrder) {
    const uint32_t minutes[] = {0, 1, 5, 15, 30, 60, 120, 720, 1440};
    for (size_t i = 0; i < kIdlePeriodCount; ++i)
        EXPECT_EQ(IdlePeriodTable[i].minutes, minutes[i]);
    EXPECT_EQ(std::u16string(IdlePeriodTable[1].text), u"1 minutes");
    EXPECT_EQ(std::u16string(IdlePeriodTable[5].text), u"1 hour");
    EXPECT_EQ(std::u16string(IdlePeriodTable[8].text), u"24 hours");
}

}  // namespace
