// The reports eVerify writes into the trace: header, T1/T2, feature table, summary.
#include <gtest/gtest.h>

#include <string>

#include "decision_helpers.h"
#include "engine/state.h"
#include "engine/trace.h"
#include "engine_helpers.h"

using namespace stylomatch;
using namespace decisiontest;

namespace {

constexpr uint32_t kHeader = 1, kSummary = 2, kTable = 4, kSimplicity = 16;

// Lines of the table after the two headings, without their CR LF.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = text.find("\r\n", at);
        if (end == std::string::npos) break;
        out.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return out;
}

class TraceDecision : public ::testing::Test {
  protected:
    // The buffer is made by eVFInit while parameter 41 is nonzero (its default);
    // the bits of each report are chosen afterwards.
    void SetUp() override {
        eVFInit();
        acceptableStats();
    }
    void TearDown() override { eVFInit(); }
    static void traceBits(uint32_t bits) { eSetParam(41, bits); }
};

}  // namespace

TEST_F(TraceDecision, VerificationWritesHeaderValuesTableAndSummaryByteForByte) {
    traceBits(kHeader | kSummary | kTable | kSimplicity);
    engine.t1 = 32;
    engine.t2 = 2000;
    holdFeatures(uniform(600));
    ASSERT_EQ(verify(imageOf(uniform(500), uniform(100), 3)), VF_RES_PASS_UPDATE);

    std::string expected =
        std::string("Ada Lovelace    ") + kVerifyTime + "\r\n" +
        "T1           32\r\n"
        "T2         2000\r\n"
        "CARD TIME :" +
        kSentTime +
        "\r\n"
        " FEATURE   TEMP   TEMP   WEIGHT   C-SIGN   MMSCORE  NEW TEMP  NEW TEMP\r\n"
        "  NUM      MEAN    SD    (x100)   VALUE    (x1000)    MEAN       SD\r\n";
    const char* weights[] = {"79", "84",  "89",  "90",  "90",  "79", "92",
                             "97", "126", "130", "115", "112", "117"};
    for (int k = 1; k <= 13; ++k) {
        const std::string w = weights[k - 1];
        expected += std::string(k < 10 ? "   " : "  ") + std::to_string(k) + "        500   100" +
                    std::string(8 - w.size(), ' ') + w +
                    "      600       1000      510      100\r\n";
    }
    expected +=
        "\r\n"
        "NUMBER OF SIGNATURES        4\r\n"
        "WEIGHTED M/M SCORE SUM  13000\r\n"
        "THRESHOLD LIMIT         23240\r\n"
        "WEIGHTED M/M SCORE 2 SUM   7000\r\n"
        "THRESHOLD LIMIT 2         15924\r\n"
        "THIRD TEST VALUE           1000\r\n"
        "THRESHOLD LIMIT 3          2900\r\n";
    const std::string text = enginetest::drainTrace();
    EXPECT_EQ(text, expected);
    // The worked row: 67 characters before its CR LF.
    EXPECT_EQ(lines(text).at(6).size(), 67u);
}

TEST_F(TraceDecision, OnlyTheChosenReportsAreWritten) {
    struct Case {
        uint32_t bits;
        const char* first;  // how the text begins, empty when there is none
    };
    const Case cases[] = {
        {0, ""},
        {kSummary, "NUMBER OF SIGNATURES"},
        {kTable, "CARD TIME :"},
        {kSimplicity, "T1"},
        {kHeader, "Ada Lovelace    "},
    };
    for (const Case& c : cases) {
        traceBits(kSummary);  // so that eVFInit makes a buffer
        eVFInit();
        traceBits(c.bits);
        holdFeatures(uniform(600));
        verify(imageOf(uniform(500), uniform(100), 3));
        const std::string text = enginetest::drainTrace();
        EXPECT_EQ(text.substr(0, std::string(c.first).size()), c.first) << c.bits;
        EXPECT_EQ(text.empty(), c.bits == 0) << c.bits;
        if (c.bits != kSummary) {
            EXPECT_EQ(text.find("NUMBER OF"), std::string::npos) << c.bits;
        }
        if (c.bits != kTable) {
            EXPECT_EQ(text.find("CARD TIME"), std::string::npos) << c.bits;
        }
    }
}

TEST_F(TraceDecision, TheHeaderComesBeforeAuthentication) {
    traceBits(kHeader | kSummary);
    Image image = imageOf(uniform(500), uniform(100), 3);
    image[40] ^= 1;
    holdFeatures(uniform(600));
    ASSERT_EQ(verify(image), VF_BAD_TEMPLATE_AUTH);
    EXPECT_EQ(enginetest::drainTrace(), std::string("Ada Lovelace    ") + kVerifyTime + "\r\n");
}

TEST_F(TraceDecision, LargeProductsSwitchToTheExponentForm) {
    struct Case {
        double value;
        const char* distanceColumn;  // the MMSCORE column of row 1
        const char* scoreLine;       // WEIGHTED M/M SCORE SUM's number
        const char* thirdLine;       // THIRD TEST VALUE's number
    };
    const Case cases[] = {
        {2000.5, "2.000500E+06", "2.000500E+06", "2.000500E+06"},
        {1000.0, "    1000000", "1000000", "      1000000"},
        {-3000.0, "-3.000000E+06", "-3.000000E+06", "-3.000000E+06"},
    };
    for (const Case& c : cases) {
        eVFInit();
        traceBits(kTable | kSummary);
        engine.featureDistance[0] = c.value;
        engine.report.scoreSum = c.value;
        engine.report.thirdTestValue = c.value;
        traceDecisionReport();
        const std::vector<std::string> l = lines(enginetest::drainTrace());
        ASSERT_EQ(l.size(), 24u);
        // Row 1: number, mean, SD and weight take 4 + 11 + 6 + 8 + 9 characters.
        EXPECT_EQ(l[3].substr(38, std::string(c.distanceColumn).size()), c.distanceColumn)
            << c.value;
        EXPECT_EQ(l[18], std::string("WEIGHTED M/M SCORE SUM") + c.scoreLine) << c.value;
        EXPECT_EQ(l[22], std::string("THIRD TEST VALUE  ") + c.thirdLine) << c.value;
    }
}

TEST_F(TraceDecision, NegativeValuesPrintAsTheirUnsignedForm) {
    traceBits(kTable);
    engine.report.reportValues[0] = -1;
    engine.oldMean[0] = -2;
    traceDecisionReport();
    const std::vector<std::string> l = lines(enginetest::drainTrace());
    // A field too narrow for the number widens: 6 blanks, then all ten digits.
    EXPECT_EQ(l.at(3).substr(0, 20), "   1      4294967294");
    EXPECT_NE(l.at(3).find("4294967295"), std::string::npos);
}

TEST_F(TraceDecision, AWeakSignReportsZerosAndTheUncappedValues) {
    traceBits(kTable | kSummary);
    engine.signatureStats.downTime = 100;  // T2 far below 1300
    Values v = uniform(520);
    v[8] = 1200;
    holdFeatures(v);
    ASSERT_EQ(verify(imageOf(uniform(500), uniform(510), 2)), VF_RES_WEAK_SIGN);
    const std::vector<std::string> l = lines(enginetest::drainTrace());
    ASSERT_GE(l.size(), 24u);
    EXPECT_EQ(l[0], std::string("CARD TIME :") + kSentTime);  // the time as sent
    EXPECT_EQ(l[3], "   1        500   510       0      520          0        0        0");
    EXPECT_EQ(l[11], "   9        500   510       0     1200          0        0        0");
    EXPECT_EQ(l[17], "NUMBER OF SIGNATURES        0");
    EXPECT_EQ(l[18], "WEIGHTED M/M SCORE SUM      0");
    EXPECT_EQ(l[19], "THRESHOLD LIMIT" + std::string(13, ' ') + "0");
    EXPECT_EQ(l[22], "THIRD TEST VALUE  " + std::string(12, ' ') + "0");
    EXPECT_EQ(l[23], "THRESHOLD LIMIT 3" + std::string(13, ' ') + "0");
}

TEST_F(TraceDecision, EnrollmentStageThreeReportsItsLimits) {
    traceBits(kSummary);
    holdFeatures(uniform(520));
    ASSERT_EQ(verify(imageOf(uniform(500), uniform(510), 2)), VF_RES_PASS_UPDATE);
    EXPECT_EQ(enginetest::drainTrace(),
              "NUMBER OF SIGNATURES        3\r\n"
              "WEIGHTED M/M SCORE SUM  13000\r\n"
              "THRESHOLD LIMIT         24898\r\n"
              "WEIGHTED M/M SCORE 2 SUM      0\r\n"
              "THRESHOLD LIMIT 2             0\r\n"
              "THIRD TEST VALUE           1000\r\n"
              "THRESHOLD LIMIT 3          3300\r\n");
}
