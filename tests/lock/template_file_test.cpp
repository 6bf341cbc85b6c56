#include "lock/template_file.h"

#include <dirent.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/clock_source.h"
#include "tests/lock/template_record_fixture.h"
#include "tests/platform/temp_device.h"

namespace {

using namespace scrivlock;
using scrivlock::test::MakeRecord;
using scrivlock::test::SameRecord;

const std::string kHeader =
    "1\r\n"
    "ABCDEF0123456789\r\n"
    "20261224013000\r\n";

std::string featureLine(const OwnerTemplateRecord& r) {
    std::string hex;
    char b[3];
    for (size_t i = 0; i < kFeaturePairsLength; ++i) {
        snprintf(b, sizeof b, "%02X", r.image[kFeaturePairsOffset + i]);
        hex += b;
    }
    return hex;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t end = text.find("\r\n", pos);
        if (end == std::string::npos) {
            out.push_back(text.substr(pos));
            break;
        }
        out.push_back(text.substr(pos, end - pos));
        pos = end + 2;
    }
    return out;
}

class TemplateFileTest : public TempDevice {
  protected:
    void TearDown() override {
        platform::SetLocalTimeSource({});
        TempDevice::TearDown();
    }
    std::string path(const char* name = "ABCDEF0123456789.tpl") {
        return file(std::string("Windows/") + name);
    }
};

TEST_F(TemplateFileTest, WritesTheExampleByteForByte) {
    OwnerTemplateRecord r = MakeRecord(0, 0);
    r.shapePoints[0] = {0x12, 0x3A4};
    r.shapePoints[1] = {0, 0};
    r.shapeLength = 11;
    r.shapeScale = 100;
    ASSERT_TRUE(WriteTemplateFile(r, u"\\Windows\\ABCDEF0123456789.tpl"));
    EXPECT_EQ(readFile(path()), kHeader + featureLine(r) +
                                    "\r\n3\r\n0A B0 FF\r\n11\r\n0 100\r\n"
                                    "  12  3A4    0    0 \r\n");
    EXPECT_EQ(modeOf(path()), 0600u);
}

TEST_F(TemplateFileTest, FormOneWritesTwoCharacterFields) {
    OwnerTemplateRecord r = MakeRecord(1, 2);
    r.shapePoints[0] = {0x5, 0xAB};
    r.shapePoints[1] = {0x1FF, 0};  // only the low 8 bits are stored in form 1
    std::string text;
    ASSERT_TRUE(FormatTemplateFile(r, text));
    const auto l = lines(text);
    ASSERT_EQ(l.size(), 9u);
    EXPECT_EQ(l[6], "7");
    EXPECT_EQ(l[7], "1 100");
    EXPECT_EQ(l[8], " 5 AB FF  0 ");
}

TEST_F(TemplateFileTest, SeventeenPairsMakeThreeLines) {
    std::string text;
    ASSERT_TRUE(FormatTemplateFile(MakeRecord(0, 17), text));
    ASSERT_EQ(text.substr(text.size() - 2), "\r\n");
    const auto l = lines(text);
    ASSERT_EQ(l.size(), 11u);
    EXPECT_EQ(l[8].size(), 8u * 10);
    EXPECT_EQ(l[9].size(), 8u * 10);
    EXPECT_EQ(l[10].size(), 10u);
}

TEST_F(TemplateFileTest, WriterAndReaderAgree) {
    const struct {
        uint8_t form;
        uint32_t pairs;
    } cases[] = {{0, 0}, {0, 1}, {0, 8}, {0, 17}, {0, 799}, {1, 0}, {1, 9}, {1, 799}};
    for (const auto& c : cases) {
        const OwnerTemplateRecord written = MakeRecord(c.form, c.pairs, 3);
        ASSERT_TRUE(WriteTemplateFile(written, u"\\Windows\\t.tpl"));
        OwnerTemplateRecord read{};
        ASSERT_TRUE(ReadTemplateFile(read, u"\\Windows\\t.tpl")) << int(c.form) << " " << c.pairs;
        EXPECT_TRUE(SameRecord(written, read)) << int(c.form) << " " << c.pairs;
    }
}

TEST_F(TemplateFileTest, ShapeLengthZeroHasNoShapeLines) {
    OwnerTemplateRecord r = MakeRecord(0, 0);
    r.shapeLength = 0;
    r.shapeForm = 0;
    r.shapeScale = 55;
    std::string text;
    ASSERT_TRUE(FormatTemplateFile(r, text));
    EXPECT_EQ(text, kHeader + featureLine(r) + "\r\n3\r\n0A B0 FF\r\n0\r\n");
    OwnerTemplateRecord back{};
    ASSERT_TRUE(ParseTemplateFile(text, back));
    EXPECT_EQ(back.shapeLength, 0u);
    EXPECT_EQ(back.shapeForm, 1);
    EXPECT_EQ(back.shapeScale, 100u);
    std::string again;
    ASSERT_TRUE(FormatTemplateFile(back, again));
    EXPECT_EQ(again, text);
}

TEST_F(TemplateFileTest, HandEditedBlankLinesAndBlanksDoNotMatter) {
    const OwnerTemplateRecord r = MakeRecord(0, 2);
    std::string written;
    ASSERT_TRUE(FormatTemplateFile(r, written));
    std::string edited;
    for (const std::string& line : lines(written))
        edited += line + "\r\n\r\n  \r\n";
    edited = "\r\n\r\n" + edited;
    // Bytes of line 4 may be spread out, and line ends may be bare LF.
    const std::string hex = featureLine(r);
    std::string spread;
    for (size_t i = 0; i < hex.size(); i += 2)
        spread += hex.substr(i, 2) + (i % 10 ? " " : "\n");
    edited.replace(edited.find(hex), hex.size(), spread);
    OwnerTemplateRecord back{};
    ASSERT_TRUE(ParseTemplateFile(edited, back));
    EXPECT_TRUE(SameRecord(r, back));
}

TEST_F(TemplateFileTest, HandWrittenLayoutsOfTheTextFieldsStillRead) {
    const OwnerTemplateRecord r = MakeRecord(0, 2);
    std::string written;
    ASSERT_TRUE(FormatTemplateFile(r, written));
    const std::string rest = written.substr(kHeader.size());
    const std::string layouts[] = {
        "1 ABCDEF0123456789\r\n20261224013000\r\n",
        "1\r\n   ABCDEF0123456789\r\n  20261224013000\r\n",
        "1\r\nABCDEF0123456789   \r\n20261224013000  \r\n",
        "1\nABCDEF0123456789\n20261224013000\n",
        "1\r\n    \r\n\r\nABCDEF0123456789\r\n\t\r\n20261224013000\r\n",
        "1\r\nABCDEF0123456789 20261224013000\r\n",
    };
    for (const std::string& header : layouts) {
        OwnerTemplateRecord back{};
        ASSERT_TRUE(ParseTemplateFile(header + rest, back)) << header;
        EXPECT_TRUE(SameRecord(r, back)) << header;
    }
}

TEST_F(TemplateFileTest, ShortOwnerNameIsPaddedWithBlanks) {
    platform::SetLocalTimeSource([] { return platform::LocalTime{2026, 1, 2, 3, 4, 5}; });
    OwnerTemplateRecord r{};
    InitTemplateRecord(r, u"SHORT");
    EXPECT_EQ(std::string(reinterpret_cast<char*>(r.image + kHolderOffset), kHolderLength),
              "SHORT           ");
    std::string text;
    ASSERT_TRUE(FormatTemplateFile(r, text));
    EXPECT_EQ(lines(text)[1], "SHORT           ");
    EXPECT_EQ(lines(text)[2], "20260102030405");
    OwnerTemplateRecord back{};
    ASSERT_TRUE(ParseTemplateFile(text, back));
    EXPECT_TRUE(SameRecord(r, back));
}

// The holder field is covered by the template's authentication code: a blank read back as
// anything else, or a NUL written as a blank, locks the owner out.
TEST_F(TemplateFileTest, EveryOwnerNameTheIdentityCanGiveReadsBackAsWritten) {
    using namespace std::string_literals;
    const struct {
        const char* name;
        std::u16string owner;
        std::string holder;
    } cases[] = {
        {"empty (an identity of zero length)", u"", std::string(16, ' ')},
        {"all blanks", std::u16string(16, u' '), std::string(16, ' ')},
        {"leading blanks", u"   ABC", "   ABC          "},
        {"one blank", u" ", std::string(16, ' ')},
        {"embedded NUL", u"AB\0CD"s, "AB\0CD           "s},
        {"NUL first", u"\0ABC"s, "\0ABC            "s},
        {"16 characters", u"ABCDEF0123456789", "ABCDEF0123456789"},
        {"trailing blanks kept", u"ABCDEF01234567  ", "ABCDEF01234567  "},
    };
    platform::SetLocalTimeSource([] { return platform::LocalTime{2026, 1, 2, 3, 4, 5}; });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OwnerTemplateRecord written = MakeRecord(0, 3, 5);
        InitTemplateRecord(written, c.owner);
        const OwnerTemplateRecord filled = MakeRecord(0, 3, 5);
        std::memcpy(written.image + kFeaturePairsOffset, filled.image + kFeaturePairsOffset,
                    VF_TEMPLATE_SIZE - kFeaturePairsOffset);
        EXPECT_EQ(
            std::string(reinterpret_cast<char*>(written.image + kHolderOffset), kHolderLength),
            c.holder);
        ASSERT_TRUE(WriteTemplateFile(written, u"\\Windows\\t.tpl"));
        EXPECT_EQ(lines(readFile(path("t.tpl")))[1], c.holder);
        OwnerTemplateRecord read{};
        ASSERT_TRUE(ReadTemplateFile(read, u"\\Windows\\t.tpl"));
        EXPECT_TRUE(SameRecord(written, read));
    }
}

TEST_F(TemplateFileTest, BlanksAndNulsOfTheTimeStampReadBackAsWritten) {
    using namespace std::string_literals;
    const std::string stamps[] = {"    1224013000", "20261224\0\0\0\0\0\0"s, std::string(14, ' '),
                                  "2026 12 24 0 0"};
    for (const std::string& stamp : stamps) {
        OwnerTemplateRecord written = MakeRecord(1, 2);
        std::memcpy(written.image + kStampOffset, stamp.data(), kStampLength);
        std::string text;
        ASSERT_TRUE(FormatTemplateFile(written, text));
        EXPECT_EQ(lines(text)[2], stamp);
        OwnerTemplateRecord read{};
        ASSERT_TRUE(ParseTemplateFile(text, read));
        EXPECT_TRUE(SameRecord(written, read)) << stamp;
    }
}

TEST_F(TemplateFileTest, InitStartsAnEmptyRecord) {
    platform::SetLocalTimeSource([] { return platform::LocalTime{2026, 12, 24, 23, 59, 58}; });
    OwnerTemplateRecord r = MakeRecord(1, 5);
    eVFInit();
    InitTemplateRecord(r, u"0123456789ABCDEFXYZ");  // at most 16 characters are kept
    EXPECT_EQ(r.image[0], 1);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(r.image + kHolderOffset), 16),
              "0123456789ABCDEF");
    EXPECT_EQ(std::string(reinterpret_cast<char*>(r.image + kStampOffset), 14), "20261224235958");
    for (size_t i = kFeaturePairsOffset; i < VF_TEMPLATE_SIZE; ++i)
        EXPECT_EQ(r.image[i], 0) << i;
    EXPECT_EQ(r.shapeLength, 3u);
    EXPECT_EQ(r.shapeScale, 100u);
    EXPECT_EQ(r.shapeForm, 0);  // the engine's default for parameter 42
    ASSERT_EQ(eSetParam(42, 1), VF_OK);
    InitTemplateRecord(r, u"X");
    EXPECT_EQ(r.shapeForm, 1);
    eVFInit();
    char stamp[15];
    MakeTimeStamp(stamp);
    EXPECT_STREQ(stamp, "20261224235958");
}

TEST_F(TemplateFileTest, DamagedFilesAreUnreadableAndLeaveTheRecordAlone) {
    const OwnerTemplateRecord good = MakeRecord(0, 2);
    std::string text;
    ASSERT_TRUE(FormatTemplateFile(good, text));
    const std::string hex = featureLine(good);
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string t = text;
        t.replace(t.find(from), from.size(), to);
        return t;
    };
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"77 hex digits", replaced(hex + "\r\n", hex.substr(0, 77) + "\r\n")},
        {"non-hex digit", replaced(hex, hex.substr(0, 10) + "G" + hex.substr(11))},
        {"ends after the first pair", text.substr(0, text.size() - 12)},
        {"ends in the header", text.substr(0, 20)},
        {"empty", ""},
        {"no marker", "x" + text.substr(1)},
        {"count without number", replaced("\r\n3\r\n", "\r\nthree\r\n")},
        {"no authentication bytes", replaced("0A B0 FF", "zz")},
        {"shapeLength without number", replaced("\r\n11\r\n", "\r\neleven\r\n")},
        {"shapeLength 1", replaced("\r\n11\r\n0 100", "\r\n1\r\n0 100")},
        {"shapeLength 2", replaced("\r\n11\r\n0 100", "\r\n2\r\n0 100")},
        {"form without number", replaced("0 100\r\n", "x 100\r\n")},
        {"more than 799 pairs", replaced("\r\n11\r\n", "\r\n3203\r\n")},
        {"more than 799 pairs in form 1", replaced("\r\n11\r\n0 100", "\r\n1603\r\n1 100")},
        {"negative shapeLength", replaced("\r\n11\r\n", "\r\n-1\r\n")},
        {"pair value too long", replaced("  25", "123456789")},
    };
    for (const auto& c : cases) {
        OwnerTemplateRecord r = MakeRecord(1, 3, 9);
        const OwnerTemplateRecord before = r;
        EXPECT_FALSE(ParseTemplateFile(c.text, r)) << c.what;
        EXPECT_TRUE(SameRecord(r, before)) << c.what;
    }
    // Exactly 799 pairs is still fine.
    ASSERT_TRUE(FormatTemplateFile(MakeRecord(0, 799), text));
    OwnerTemplateRecord r{};
    EXPECT_TRUE(ParseTemplateFile(text, r));
}

TEST_F(TemplateFileTest, UnknownFormReadsNoPoints) {
    OwnerTemplateRecord r = MakeRecord(0, 0);
    r.shapeForm = 7;
    r.shapeLength = 3;
    std::string text;
    ASSERT_TRUE(FormatTemplateFile(r, text));
    EXPECT_EQ(lines(text).back(), "7 100");
    OwnerTemplateRecord back{};
    EXPECT_TRUE(ParseTemplateFile(text, back));
    EXPECT_EQ(back.shapeForm, 7);
    // With a length that needs points, an unknown form never reaches it.
    text.replace(text.find("\r\n3\r\n7"), 6, "\r\n11\r\n7");
    EXPECT_FALSE(ParseTemplateFile(text + "1 2 3 4\r\n", back));
}

TEST_F(TemplateFileTest, OversizedRecordIsNotWrittenAndTheOldFileStays) {
    ASSERT_TRUE(WriteTemplateFile(MakeRecord(0, 2), u"\\Windows\\t.tpl"));
    const std::string before = readFile(path("t.tpl"));
    OwnerTemplateRecord r = MakeRecord(0, 0);
    r.shapeLength = 3 + 4 * 800;
    EXPECT_FALSE(WriteTemplateFile(r, u"\\Windows\\t.tpl"));
    EXPECT_EQ(readFile(path("t.tpl")), before);
}

TEST_F(TemplateFileTest, ReplacementLeavesNoSideFilesAndMissingFolderWritesNothing) {
    for (uint8_t seed = 0; seed < 5; ++seed)
        ASSERT_TRUE(WriteTemplateFile(MakeRecord(0, 4, seed), u"\\Windows\\t.tpl"));
    std::vector<std::string> names;
    DIR* dir = opendir(file("Windows").c_str());
    ASSERT_NE(dir, nullptr);
    while (dirent* e = readdir(dir))
        if (e->d_name[0] != '.' || (e->d_name[1] && e->d_name[1] != '.'))
            names.push_back(e->d_name);
    closedir(dir);
    EXPECT_EQ(names, std::vector<std::string>{"t.tpl"});

    EXPECT_FALSE(WriteTemplateFile(MakeRecord(0, 1), u"\\NoSuchFolder\\t.tpl"));
    EXPECT_FALSE(WriteTemplateFile(MakeRecord(0, 1), u"\\Windows\\..\\t.tpl"));
    OwnerTemplateRecord r{};
    EXPECT_FALSE(ReadTemplateFile(r, u"\\Windows\\missing.tpl"));
}

TEST_F(TemplateFileTest, ExistenceFollowsTheOwnersFile) {
    EXPECT_EQ(TemplateFilePath(u"ABCDEF0123456789"), u"\\Windows\\ABCDEF0123456789.tpl");
    EXPECT_FALSE(TemplateFileExists(u"ABCDEF0123456789"));
    ASSERT_TRUE(WriteTemplateFile(MakeRecord(0, 1), TemplateFilePath(u"ABCDEF0123456789")));
    EXPECT_TRUE(TemplateFileExists(u"ABCDEF0123456789"));
    EXPECT_FALSE(TemplateFileExists(u"OTHER"));
}

}  // namespace
