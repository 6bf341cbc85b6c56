// The trajectory references file: what is written reads back; a cut, damaged, foreign or
// edited file reads as nothing and leaves the caller's references alone; the file is
// owner-only.
#include "lock/references_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "lock/settings_store.h"
#include "platform/device_path.h"
#include "tests/platform/temp_device.h"
#include "tests/support/killed_writer.h"

namespace {

using namespace scrivlock;

constexpr char16_t kOwner[] = u"ABCDEF0123456789";

TrajectoryReferences Sample() {
    TrajectoryReferences r;
    r.source = CaptureSource::Stylus;
    r.ap = 0.8125;
    for (int n = 0; n < 5; ++n)
        r.enrolled.push_back(std::vector<uint8_t>(700 + n, uint8_t(n)));
    r.adapted.push_back(std::vector<uint8_t>(10, 0xAA));
    return r;
}

bool Same(const TrajectoryReferences& a, const TrajectoryReferences& b) {
    return a.source == b.source && a.ap == b.ap && a.enrolled == b.enrolled &&
           a.adapted == b.adapted;
}

class ReferencesFileTest : public TempDevice {
  protected:
    std::string HostPath(const std::u16string& owner) {
        std::string host;
        EXPECT_TRUE(platform::ResolveDevicePath(ReferencesFilePath(owner), host));
        return host;
    }
};

TEST_F(ReferencesFileTest, WrittenReferencesReadBackOwnerOnly) {
    ASSERT_FALSE(platform::EnsureDeviceRoot().empty());
    const TrajectoryReferences written = Sample();
    ASSERT_TRUE(WriteReferencesFile(written, kOwner));
    EXPECT_EQ(ReferencesFilePath(kOwner), u"\\Windows\\ABCDEF0123456789.ref");
    TrajectoryReferences read;
    ASSERT_TRUE(ReadReferencesFile(read, kOwner));
    EXPECT_TRUE(Same(read, written));
    struct stat st {};
    ASSERT_EQ(stat(HostPath(kOwner).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// Every way the bytes can be wrong, one table: none of them is believed, even in part.
TEST_F(ReferencesFileTest, CutDamagedForeignOrEditedFilesReadAsNothing) {
    std::string good;
    ASSERT_TRUE(FormatReferencesFile(Sample(), kOwner, good));
    std::string foreign;
    ASSERT_TRUE(FormatReferencesFile(Sample(), u"0123456789ABCDEF", foreign));
    auto flipped = [&](size_t at) {
        std::string s = good;
        s[at] = static_cast<char>(s[at] ^ 0x10);
        return s;
    };
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"cut to the header", good.substr(0, 40)},
        {"cut by one byte", good.substr(0, good.size() - 1)},
        {"one byte more", good + "x"},
        {"bit flipped in the magic", flipped(0)},
        {"bit flipped in the count", flipped(15)},
        {"bit flipped in the owner name", flipped(19)},
        {"bit flipped in ap", flipped(40)},
        {"bit flipped in a reference", flipped(good.size() / 2)},
        {"bit flipped in the digest", flipped(good.size() - 1)},
        {"another owner's file", foreign},
        {"text", std::string(good.size(), 'x')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TrajectoryReferences kept = Sample();
        kept.ap = 7.0;
        EXPECT_FALSE(ParseReferencesFile(c.bytes, kOwner, kept));
        EXPECT_EQ(kept.ap, 7.0);
        EXPECT_EQ(kept.enrolled.size(), 5u);
    }
    TrajectoryReferences read;
    EXPECT_TRUE(ParseReferencesFile(good, kOwner, read));
}

TEST_F(ReferencesFileTest, MissingFileReadsAsNothing) {
    ASSERT_FALSE(platform::EnsureDeviceRoot().empty());
    TrajectoryReferences read;
    EXPECT_FALSE(ReadReferencesFile(read, kOwner));
}

// What the writer refuses is never written: the old file stays.
TEST_F(ReferencesFileTest, RefusedReferencesLeaveTheOldFile) {
    ASSERT_FALSE(platform::EnsureDeviceRoot().empty());
    ASSERT_TRUE(WriteReferencesFile(Sample(), kOwner));
    const std::string before = readFile(HostPath(kOwner));
    TrajectoryReferences none;
    TrajectoryReferences tooMany = Sample();
    tooMany.adapted.assign(kMaxAdaptedReferences + 1, std::vector<uint8_t>(4, 1));
    TrajectoryReferences emptyOne = Sample();
    emptyOne.enrolled[2].clear();
    for (const TrajectoryReferences* r : {&none, &tooMany, &emptyOne})
        EXPECT_FALSE(WriteReferencesFile(*r, kOwner));
    EXPECT_EQ(readFile(HostPath(kOwner)), before);
}

// A writer killed at any moment of a replacement leaves the old references or the new ones,
// whole: never a file the gate would refuse.
TEST_F(ReferencesFileTest, KilledWriterLeavesOldOrNewReferences) {
    ASSERT_FALSE(platform::EnsureDeviceRoot().empty());
    const TrajectoryReferences a = Sample();
    TrajectoryReferences b = Sample();
    b.ap = 1.5;
    b.enrolled.assign(kMaxEnrolledReferences, std::vector<uint8_t>(900, 0x5A));
    ASSERT_TRUE(WriteReferencesFile(a, kOwner));
    const int killedMidway = scriv::testkill::KillWriterRepeatedly(
        [&](bool second) { return WriteReferencesFile(second ? b : a, kOwner); },
        [&](int round) {
            TrajectoryReferences read;
            ASSERT_TRUE(ReadReferencesFile(read, kOwner)) << "round " << round;
            EXPECT_TRUE(Same(read, a) || Same(read, b)) << "round " << round;
        },
        2027);
    EXPECT_GT(killedMidway, 0);
}

}  // namespace
