// The trace buffer, its writers, eGetData, and the reports eLiveEnd writes.
#include <gtest/gtest.h>

#include <string>

#include "engine/state.h"
#include "engine/trace.h"
#include "engine_helpers.h"

using namespace enginetest;
using stylomatch::appendTraceChar;
using stylomatch::appendTraceText;
using stylomatch::engine;

namespace {

// The trace of a two-sample capture in mode 0 with the given report bits.
std::string traceOfTwoSamples(uint32_t bits) {
    initWith({{41, bits}});
    EXPECT_EQ(capture({down(3, 4, 0), down(5, 8, 10)}), VF_OK);
    return drainTrace();
}

}  // namespace

TEST(TraceBufferTest, DrainsInPiecesAndFreesAtTheEnd) {
    initWith();
    stylomatch::resetTraceBuffer();
    appendTraceText(std::string(5000, 'a').c_str());
    EXPECT_EQ(engine.trace.writeIndex, 4096u);
    const uint32_t pieces[] = {1000, 1000, 1000, 1000, 96, 0};
    uint8_t dest[1000];
    for (int i = 0; i < 6; ++i) {
        uint32_t length = sizeof dest;
        ASSERT_EQ(eGetData('d', dest, &length), VF_OK);
        EXPECT_EQ(length, pieces[i]) << "piece " << i;
        // The piece that reaches the end releases the buffer.
        EXPECT_EQ(engine.trace.data == nullptr, i >= 4) << "piece " << i;
    }
    EXPECT_EQ(engine.trace.capacity, 0u);
    appendTraceChar('x');  // no buffer: dropped until the next reset
    EXPECT_EQ(engine.trace.writeIndex, 0u);
}

TEST(TraceBufferTest, ChannelsOtherThanDLeaveTheLengthAlone) {
    initWith();
    stylomatch::resetTraceBuffer();
    appendTraceText("abc");
    uint8_t dest[8];
    for (int32_t channel : {int32_t{'x'}, int32_t{'D'}, 0, 0x65}) {
        uint32_t length = 8;
        EXPECT_EQ(eGetData(channel, dest, &length), VF_OK);
        EXPECT_EQ(length, 8u) << channel;
    }
    EXPECT_EQ(eGetData('x', nullptr, nullptr), VF_OK);
    uint32_t length = 8;
    EXPECT_EQ(eGetData(0x100 | 'd', dest, &length), VF_OK);  // the low 8 bits count
    EXPECT_EQ(length, 3u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(dest), 3), "abc");
}

TEST(TraceBufferTest, ZeroLengthReadCopiesNothingButFreesAnEmptyBuffer) {
    initWith();
    stylomatch::resetTraceBuffer();
    appendTraceText("abc");
    uint32_t length = 0;
    EXPECT_EQ(eGetData('d', nullptr, &length), VF_OK);
    EXPECT_EQ(length, 0u);
    EXPECT_NE(engine.trace.data, nullptr) << "text is still waiting";
    EXPECT_EQ(drainTrace(), "abc");
}

TEST(TraceBufferTest, NullPointersOnTheTraceChannel) {
    initWith();
    stylomatch::resetTraceBuffer();
    appendTraceText("abc");
    uint32_t length = 3;
    EXPECT_EQ(eGetData('d', nullptr, &length), VF_INPUT_ERROR);
    EXPECT_EQ(length, 3u);
    uint8_t dest[3];
    EXPECT_EQ(eGetData('d', dest, nullptr), VF_INPUT_ERROR);
    EXPECT_EQ(drainTrace(), "abc");
}

TEST(TraceBufferTest, TraceControlZeroMeansNoBuffer) {
    eVFInit();
    eSetParam(41, 0);
    eVFInit();
    appendTraceText("lost");
    uint8_t dest[16];
    uint32_t length = sizeof dest;
    EXPECT_EQ(eGetData('d', dest, &length), VF_OK);
    EXPECT_EQ(length, 0u);
}

TEST(TraceBufferTest, TraceBitLooksAtTheLowByteOnly) {
    struct Case {
        uint32_t control;
        uint32_t bit;
        bool set;
    };
    const Case cases[] = {{3, 1, true},        {3, 4, false},       {0x100, 0x100, false},
                          {0x1FF, 0x80, true}, {255, 0x300, false}, {16, 16, true}};
    for (const Case& c : cases) {
        eVFInit();
        eSetParam(41, c.control);
        EXPECT_EQ(stylomatch::traceBit(c.bit), c.set) << c.control << " " << c.bit;
    }
}

TEST(TraceBufferTest, NumberFields) {
    struct Case {
        uint32_t v;
        int w;
        const char* text;
    };
    const Case cases[] = {
        {1, 4, "   1"},
        {500, 11, "        500"},
        {100, 6, "   100"},
        {79, 8, "      79"},
        {7, 1, "7"},
        {123456, 3, "123456"},
        {123456, 7, "  123456"},  // six digits in the %5u part widen it
        {0xFFFFFFFFu, 9, "    4294967295"},
        {0, 5, "    0"},
    };
    for (const Case& c : cases) {
        initWith();
        stylomatch::resetTraceBuffer();
        stylomatch::appendTraceNumber(c.v, c.w);
        EXPECT_EQ(drainTrace(), c.text) << c.v << " in " << c.w;
    }
}

TEST(TraceBufferTest, OverlongPieceIsCutAndKeepsItsLineEnd) {
    initWith();
    stylomatch::resetTraceBuffer();
    stylomatch::appendTraceFormat("M         %12f\r\n", 1e300);
    stylomatch::appendTraceFormat("R         %12f\r\n", 1.0);
    const std::string text = drainTrace();
    const size_t end = text.find("\r\n");
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ(end, 77u);  // 79 characters of the scratch line, the last two CR LF
    EXPECT_EQ(text.substr(0, 11), "M         1");
    EXPECT_EQ(text.substr(end + 2), "R             1.000000\r\n");
}

TEST(TraceBufferTest, StatisticsDump) {
    const std::string expected =
        "C01            3\r\nC02            4\r\nC03            2\r\nC04           10\r\n"
        "C05            0\r\nC06            8\r\nC07           12\r\n"
        "C08    34.000000\r\nC09    80.000000\r\nC10    52.000000\r\n"
        "C11            0\r\nC12            3\r\nC13            4\r\nC14            2\r\n"
        "C15            4\r\nC16            1\r\nC17           10\r\nC18            0\r\n"
        "C19            0\r\nC20            0\r\nC21            0\r\nC22            0\r\n"
        "C23            0\r\nC24            4\r\nC25            2\r\nC26            1\r\n"
        "C27            5\r\nC28            8\r\nC29     2.000000\r\nC30     8.000000\r\n"
        "C31           10\r\n\r\n";
    EXPECT_EQ(traceOfTwoSamples(16), expected);
}

TEST(TraceBufferTest, SignedAndUnsignedFieldsPrintAs32Bits) {
    initWith({{41, 16}});
    ASSERT_EQ(capture({down(-3, -4, 0), down(-5, -8, 10)}), VF_OK);
    const std::string text = drainTrace();
    EXPECT_NE(text.find("C01           -3\r\n"), std::string::npos);
    EXPECT_NE(text.find("C06           -8\r\n"), std::string::npos);
    EXPECT_NE(text.find("C10    52.000000\r\n"), std::string::npos);
}

TEST(TraceBufferTest, RotationValues) {
    EXPECT_EQ(traceOfTwoSamples(128),
              "V3            2.000000\r\nV(X)/V(Y)     0.250000\r\nRho           0.500000\r\n"
              "M             0.535184\r\nR             1.134205\r\n\r\n");
}

TEST(TraceBufferTest, FeatureValues) {
    initWith();
    stylomatch::resetTraceBuffer();
    for (int i = 0; i < 13; ++i)
        engine.features[i] = 0;
    engine.features[0] = 523;
    engine.features[12] = -1;
    stylomatch::traceFeatureValues();
    const std::string text = drainTrace();
    EXPECT_EQ(text.substr(0, 14), "F 1      523\r\n");
    EXPECT_EQ(text.substr(14, 14), "F 2        0\r\n");
    EXPECT_EQ(text.substr(text.size() - 19), "F13    4294967295\r\n");
    EXPECT_EQ(text.size(), 12u * 14u + 19u);
}

TEST(TraceBufferTest, LiveEndReportsInOrder) {
    initWith({{41, 255}, {10, 2}});
    ASSERT_EQ(capture({down(3, 4, 0), down(5, 8, 10), down(9, 9, 20)}), VF_OK);
    const std::string text = drainTrace();
    const size_t firstDump = text.find("C01");
    const size_t rotation = text.find("V3 ");
    const size_t heading = text.find("Transposed coordinates:\r\n");
    const size_t secondDump = text.find("C01", firstDump + 1);
    const size_t features = text.find("F 1");
    EXPECT_EQ(firstDump, 0u);
    EXPECT_LT(firstDump, rotation);
    EXPECT_LT(rotation, heading);
    EXPECT_LT(heading, secondDump);
    EXPECT_LT(secondDump, features);
    EXPECT_NE(features, std::string::npos);
    // Mode 0 writes no heading and no second dump.
    const std::string plain = traceOfTwoSamples(255);
    EXPECT_EQ(plain.find("Transposed"), std::string::npos);
    EXPECT_EQ(plain.find("C01", 1), std::string::npos);
}

TEST(TraceBufferTest, LiveEndStartsAFreshTrace) {
    initWith({{41, 8}});
    stylomatch::resetTraceBuffer();
    appendTraceText("old text");
    ASSERT_EQ(eLiveInit(1), VF_OK);  // discards it too
    appendTraceText("older");
    const PenSample s = down(1, 1, 0);
    eLiveNextSamples(&s, 1);
    ASSERT_EQ(eLiveEnd(), VF_OK);
    const std::string text = drainTrace();
    EXPECT_EQ(text.substr(0, 3), "F 1");
    // A refused eLiveEnd still discards the text gathered before it.
    stylomatch::resetTraceBuffer();
    appendTraceText("gone");
    EXPECT_EQ(eLiveEnd(), VF_INPUT_ERROR);
    EXPECT_EQ(drainTrace(), "");
}
