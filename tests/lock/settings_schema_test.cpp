#include "lock/settings_schema.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "lock/settings_store.h"
#include "tests/platform/temp_device.h"

namespace {

using platform::RegRoot;
using platform::RegStatus;
using scrivlock::StoredValue;
namespace schema = scrivlock::schema;

class SettingsSchemaTest : public TempDevice {
  protected:
    void damageStore() {
        ASSERT_FALSE(platform::EnsureDeviceRoot().empty());
        const std::string store = file("registry.db");
        for (const char* side : {"-wal", "-shm"})
            unlink((store + side).c_str());
        writeFile(store, std::string(8192, 'x'));
    }
    void freshStore() {
        const std::string store = file("registry.db");
        for (const char* side : {"", "-wal", "-shm"})
            unlink((store + side).c_str());
    }
    static void put(const schema::Value& entry, uint32_t type, const std::vector<uint8_t>& data) {
        const scrivlock::ValueLocation where = scrivlock::LocationOf(entry);
        platform::RegKey* key = nullptr;
        ASSERT_EQ(platform::RegCreateKey(where.root, where.key, &key), RegStatus::Ok);
        ASSERT_EQ(platform::RegWriteValue(key, entry.name, type, data.data(),
                                          static_cast<uint32_t>(data.size())),
                  RegStatus::Ok);
        platform::RegCloseKey(key);
    }
};

std::u16string lowered(const char16_t* text) {
    std::u16string out;
    for (; *text; ++text)
        out += *text >= u'A' && *text <= u'Z' ? char16_t(*text + 32) : *text;
    return out;
}

TEST_F(SettingsSchemaTest, EveryValueHasOneEntryThatFindsItself) {
    std::set<std::tuple<RegRoot, std::u16string, std::u16string>> seen;
    for (const schema::Value* entry : schema::kAllValues) {
        SCOPED_TRACE(entry->title);
        EXPECT_TRUE(seen.emplace(entry->root, lowered(entry->key), lowered(entry->name)).second);
        EXPECT_LE(entry->minSize, entry->maxSize);
        EXPECT_LE(entry->maxSize, platform::kRegMaxValueSize);
        EXPECT_TRUE(entry->type == platform::kRegString || entry->type == platform::kRegBinary ||
                    entry->type == platform::kRegDword);
        EXPECT_EQ(schema::Find(entry->root, entry->key, entry->name), entry);
        if (entry->keyBeforeVersion4) {
            EXPECT_EQ(schema::Find(RegRoot::CurrentUser, entry->keyBeforeVersion4, entry->name),
                      entry);
        }
    }
    // The store does not tell upper from lower case; a value of another key is not ours.
    EXPECT_EQ(schema::Find(RegRoot::CurrentUser, u"controlpanel\\scrivlock", u"allowpassword"),
              &schema::AllowPassword);
    EXPECT_EQ(schema::Find(RegRoot::LocalMachine, schema::kScrivlockKey, u"C"), nullptr);
    EXPECT_EQ(schema::Find(RegRoot::CurrentUser, schema::kScrivlockKey, u"CC"), nullptr);
}

// Each number read three ways: missing, stored, malformed, and in a store that cannot be read,
// where the value the lock goes by is the one that keeps the device locked.
TEST_F(SettingsSchemaTest, EveryNumberReadsAbsentPresentMalformedAndUnreadable) {
    struct Case {
        const schema::Value* entry;
        uint32_t whenAbsent;
        StoredValue malformedReadsAs;
        uint32_t whenUnreadable;  // the stand-in, when the entry has one
    };
    const Case cases[] = {
        {&schema::FailCount, 0, StoredValue::Absent, 0},
        {&schema::FailActionValue, scrivlock::FailActionDecrement, StoredValue::Absent,
         scrivlock::FailActionDecrement},
        {&schema::AllowPassword, 1, StoredValue::Absent, 0},  // the password way shut
        {&schema::PowerOnFlag, 0, StoredValue::Absent, 1},    // the lock on
        {&schema::IdlePeriod, 60, StoredValue::Absent, 0},    // asked at every power-on
        {&schema::Verifier, 0, StoredValue::Unreadable, 0},
        {&schema::TrajectoryAdapt, 0, StoredValue::Absent, 0},
        {&schema::AppletInstalled, 0, StoredValue::Absent, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry->title);
        freshStore();
        scrivlock::StoredNumber read = scrivlock::LookUpNumber(*c.entry);
        EXPECT_EQ(read.found, StoredValue::Absent);
        EXPECT_EQ(read.value, c.whenAbsent);

        ASSERT_TRUE(scrivlock::WriteNumber(*c.entry, 1));
        read = scrivlock::LookUpNumber(*c.entry);
        EXPECT_EQ(read.found, StoredValue::Present);
        EXPECT_EQ(read.value, 1u);

        put(*c.entry, c.entry->type, std::vector<uint8_t>(c.entry->maxSize + 1, 1));
        read = scrivlock::LookUpNumber(*c.entry);
        EXPECT_EQ(read.found, c.malformedReadsAs);
        if (read.found == StoredValue::Absent) {
            EXPECT_EQ(read.value, c.whenAbsent);
        }

        damageStore();
        read = scrivlock::LookUpNumber(*c.entry);
        EXPECT_EQ(read.found, StoredValue::Unreadable);
        if (c.entry->unreadable == schema::WhenUnreadable::UseValue) {
            EXPECT_EQ(read.value, c.whenUnreadable);
        }
    }
}

// What no reader may go on without: it must stop on Unreadable, never take a default.
TEST_F(SettingsSchemaTest, ValuesThatDecideAnAttemptOrAVerdictRefuseWhenUnreadable) {
    for (const schema::Value* entry :
         {&schema::FailCount, &schema::Verifier, &schema::PasswordValue, &schema::Redirect,
          &schema::PasswordFailures})
        EXPECT_EQ(entry->unreadable, schema::WhenUnreadable::Refuse) << entry->title;

    damageStore();
    uint32_t count = 7;
    EXPECT_EQ(scrivlock::LookUpFailCount(count), StoredValue::Unreadable);
    EXPECT_EQ(count, 7u) << "left alone";
    EXPECT_FALSE(scrivlock::ReadAllowPassword());
    EXPECT_EQ(scrivlock::ReadPowerOnFlag(), 1);
}

TEST_F(SettingsSchemaTest, AVerifierOutsideItsRangeIsUnreadableNotTheDesignedEngine) {
    put(schema::Verifier, platform::kRegDword, {2, 0, 0, 0});
    EXPECT_EQ(scrivlock::LookUpNumber(schema::Verifier).found, StoredValue::Unreadable);
    put(schema::Verifier, platform::kRegDword, {1, 0, 0, 0});
    EXPECT_EQ(scrivlock::LookUpNumber(schema::Verifier).found, StoredValue::Present);
}

TEST_F(SettingsSchemaTest, ARedirectOfAnotherTypeIsAbsentAndDeletingNothingSucceeds) {
    EXPECT_TRUE(scrivlock::DeleteStoredValue(schema::Redirect));
    put(schema::Redirect, platform::kRegBinary, {'a', 0, 0, 0});
    std::vector<uint8_t> bytes;
    EXPECT_EQ(scrivlock::LookUpBytes(schema::Redirect, bytes), StoredValue::Absent);
    EXPECT_TRUE(bytes.empty());
    EXPECT_TRUE(scrivlock::DeleteStoredValue(schema::Redirect));
    put(schema::Redirect, platform::kRegString, {'a', 0, 0, 0});
    EXPECT_EQ(scrivlock::LookUpBytes(schema::Redirect, bytes), StoredValue::Present);
    EXPECT_EQ(bytes.size(), 4u);
}

TEST(FailActionLabelTest, AnyStoredNumberButDecrementAndHardResetIsLabelledAsReset) {
    EXPECT_EQ(std::u16string(schema::FailActionLabel(0)), u"Decrement Fail Count and power down");
    EXPECT_EQ(std::u16string(schema::FailActionLabel(1)), u"Reset Fail Count and power down");
    EXPECT_EQ(std::u16string(schema::FailActionLabel(2)), u"Hard-reset device (erases all files)");
    EXPECT_EQ(std::u16string(schema::FailActionLabel(7)), u"Reset Fail Count and power down");
}

}  // namespace
