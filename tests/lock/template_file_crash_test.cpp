// A writer killed at any moment leaves every file and value as it was before or after.
#include <gtest/gtest.h>

#include <string>

#include "lock/settings_store.h"
#include "lock/template_file.h"
#include "tests/lock/template_record_fixture.h"
#include "tests/platform/temp_device.h"
#include "tests/support/killed_writer.h"

namespace {

using namespace scrivlock;

constexpr char16_t kPath[] = u"\\Windows\\ABCDEF0123456789.tpl";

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

    const int killedMidway = scriv::testkill::KillWriterRepeatedly(
        [&](bool second) { return writeState(second ? b : a); },
        [&](int round) {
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
        },
        1224);
    EXPECT_GT(killedMidway, 0);
}

}  // namespace
