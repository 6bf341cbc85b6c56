// Readers: good files give the strokes and times the engine needs; bad ones name the
// line that is wrong.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "signature_file/signature_reader.h"

using namespace scriv::siginput;

namespace {

struct BadCase {
    const char* name;
    const char* text;
    int line;
    const char* messagePart;
};

const BadCase kBadCases[] = {
    {"empty", "", 0, "empty"},
    {"blank only", "\n\n  \n", 0, "empty"},
    {"count not a number", "x3\n1 2 3 1\n", 1, "point count"},
    {"negative count", "-2\n", 1, "point count"},
    {"too few points", "3\n1 2 10 1\n1 3 20 1\n", 3, "ends after 2 of the 3"},
    {"too many points", "1\n1 2 10 1\n1 3 20 1\n", 3, "more points"},
    {"short point line", "2\n1 2 10 1\n1 3 20\n", 3, "found 3 fields"},
    {"bad x", "1\n1a 2 10 1\n", 2, "bad X"},
    {"bad y", "1\n1 - 10 1\n", 2, "bad Y"},
    {"x beyond 32 bits", "1\n4294967296 2 10 1\n", 2, "bad X"},
    {"bad time", "1\n1 2 1.5 1\n", 2, "time stamp"},
    {"bad button", "1\n1 2 10 -1\n", 2, "ButtonStatus"},
    {"no pen-down point", "2\n1 2 10 0\n1 3 20 0\n", 0, "no pen-down"},
    {"two fields first", "1 2\n", 1, "found 2 fields"},
    {"pen line too long", "1 2 3 4\n1 2 3 4 5\n", 2, "state x y time"},
    {"pen state out of range", "1 2 3 4\n# c\n256 2 3 4\n", 3, "pen state"},
    {"pen lines all up", "2 0 0 0\n0 5 5 10\n", 0, "no pen-down"},
};

TEST(SignatureReader, BadInputsNameTheLine) {
    for (const BadCase& c : kBadCases) {
        ReadResult r = ParseSignatureText(c.text, "sig.txt");
        EXPECT_FALSE(r.ok) << c.name;
        EXPECT_EQ(r.error.line, c.line) << c.name << ": " << r.error.describe();
        EXPECT_NE(r.error.message.find(c.messagePart), std::string::npos)
            << c.name << ": " << r.error.describe();
        EXPECT_EQ(r.error.file, "sig.txt");
        if (c.line > 0) {
            const std::string prefix = "sig.txt:" + std::to_string(c.line) + ": ";
            EXPECT_EQ(r.error.describe().rfind(prefix, 0), 0u) << c.name;
        }
    }
}

TEST(SignatureReader, SvcStrokesTimesAndLifts) {
    // A hover point first, two strokes split by a hover point, button values above 1,
    // extra columns and CR LF line ends.
    const char* text =
        "7\r\n"
        "100 200 5000 0\r\n"
        "110 210 5010 1 7 8\r\n"
        "120 220 5020 3\r\n"
        "130 230 5100 0\r\n"
        "140 240 5110 1\r\n"
        "150 250 5105 1\r\n"  // time goes backwards: kept, not reordered
        "160 260 5105 5\r\n";
    ReadResult r = ParseSignatureText(text, "u.txt");
    ASSERT_TRUE(r.ok) << r.error.describe();
    const Signature& s = r.signature;
    EXPECT_EQ(s.format, SignatureFormat::Svc2004);
    ASSERT_EQ(s.strokes.size(), 2u);
    ASSERT_EQ(s.strokes[0].points.size(), 2u);
    EXPECT_EQ(s.strokes[0].points[0].x, 110);
    EXPECT_EQ(s.strokes[0].points[0].time, 0);
    EXPECT_EQ(s.strokes[0].points[1].time, 10);
    EXPECT_EQ(s.strokes[0].liftTime, 10);  // lift at the last touching point
    ASSERT_EQ(s.strokes[1].points.size(), 3u);
    EXPECT_EQ(s.strokes[1].points[0].time, 100);
    EXPECT_EQ(s.strokes[1].points[1].time, 95);
    EXPECT_EQ(s.strokes[1].points[1].x, 150);
    EXPECT_EQ(s.strokes[1].points[2].time, 95);
    EXPECT_EQ(s.strokes[1].liftTime, 95);
    EXPECT_EQ(s.pointCount(), 5u);
}

TEST(SignatureReader, TimesBeforeTheFirstTouchGoNegative) {
    ReadResult r = ParseSignatureText("3\n1 1 100 1\n2 2 90 1\n3 3 80 1\n", "t");
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.signature.strokes[0].points[2].time, -20);
}

TEST(SignatureReader, PenSampleLines) {
    const char* text =
        "# recorded on the pad\n"
        "1 30 40 0\n"
        "1 31 41 10\n"
        "2 0 0 25\n"
        "\n"
        "2 0 0 300\n"
        "5 50 60 300\n"  // low bits 01: down
        "6 0 0 330\n";   // low bits 10: up
    ReadResult r = ParseSignatureText(text, "p.txt");
    ASSERT_TRUE(r.ok) << r.error.describe();
    const Signature& s = r.signature;
    EXPECT_EQ(s.format, SignatureFormat::PenSampleLines);
    ASSERT_EQ(s.strokes.size(), 2u);
    EXPECT_EQ(s.strokes[0].liftTime, 25);  // the recorded lift, not the last point
    EXPECT_EQ(s.strokes[1].points[0].x, 50);
    EXPECT_EQ(s.strokes[1].points[0].time, 300);
    EXPECT_EQ(s.strokes[1].liftTime, 330);
}

TEST(SignatureReader, MorePointsThanAnySignatureHoldsAreRefusedWhereTheyShow) {
    constexpr int kLimit = 65536;
    std::string svc = std::to_string(kLimit) + "\n";
    std::string pen;
    for (int i = 0; i < kLimit; ++i) {
        svc += "1 2 " + std::to_string(i) + " 1\n";
        pen += "1 2 3 " + std::to_string(i) + "\n";
    }
    EXPECT_TRUE(ParseSignatureText(svc, "s").ok);
    EXPECT_TRUE(ParseSignatureText(pen, "p").ok);

    const ReadResult announced = ParseSignatureText("65537\n1 2 3 1\n", "s");
    EXPECT_FALSE(announced.ok);
    EXPECT_EQ(announced.error.line, 1);
    EXPECT_NE(announced.error.message.find("announces 65537 points"), std::string::npos)
        << announced.error.describe();

    const ReadResult held = ParseSignatureText("# pad\n" + pen + "1 2 3 4\nnot read\n", "p");
    EXPECT_FALSE(held.ok);
    EXPECT_EQ(held.error.line, kLimit + 2);
    EXPECT_NE(held.error.message.find("more than 65536 points"), std::string::npos)
        << held.error.describe();
}

TEST(SignatureReader, FileErrors) {
    ReadResult missing = ReadSignatureFile("/nonexistent/dir/U1S1.TXT");
    EXPECT_FALSE(missing.ok);
    EXPECT_NE(missing.error.describe().find("/nonexistent/dir/U1S1.TXT: cannot open"),
              std::string::npos);
    const auto big = std::filesystem::temp_directory_path() /
                     ("huge_signature_" + std::to_string(::getpid()) + ".txt");
    {
        std::ofstream out(big);
        out << "1\n1 1 1 1\n";
    }
    std::filesystem::resize_file(big, (64u << 20) + 1);  // sparse: no real disk use
    ReadResult huge = ReadSignatureFile(big.string());
    EXPECT_FALSE(huge.ok);
    EXPECT_NE(huge.error.message.find("too large"), std::string::npos) << huge.error.describe();
    std::filesystem::remove(big);
    ReadResult dir = ReadSignatureFile(std::filesystem::temp_directory_path().string());
    EXPECT_FALSE(dir.ok);
    EXPECT_NE(dir.error.message.find("directory"), std::string::npos);
}

TEST(SignatureReader, ReadsEveryFileOfTheDataSet) {
    const std::filesystem::path dir = std::filesystem::path(SCRIV_DATA_DIR) / "svc2004-task1";
    if (!std::filesystem::exists(dir)) GTEST_SKIP() << "no data set at " << dir;
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        if (e.path().extension() != ".TXT") continue;
        ReadResult r = ReadSignatureFile(e.path().string());
        ASSERT_TRUE(r.ok) << r.error.describe();
        EXPECT_EQ(r.signature.strokes.front().points.front().time, 0) << e.path();
        ++files;
    }
    EXPECT_EQ(files, 400);
}

}  // namespace
