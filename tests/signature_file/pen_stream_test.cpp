// The sample stream the dialog records: lifts as pairs of pen-up markers, 799 at most.
#include <gtest/gtest.h>

#include "signature_file/pen_stream.h"
#include "signature_file/signature_reader.h"

using namespace scriv::siginput;

namespace {

TEST(PenStream, LiftsBecomeTwoMarkersAndAFinalOne) {
    ReadResult r = ParseSignatureText(
        "1 10 20 0\n1 11 21 10\n2 0 0 20\n2 0 0 200\n1 30 40 200\n1 31 41 210\n2 0 0 230\n", "p");
    ASSERT_TRUE(r.ok);
    std::vector<PenSample> s = ToPenSamples(r.signature, 5);
    struct Want {
        uint8_t state;
        int32_t x, y;
        uint32_t time;
    };
    // The pen rests 20 ms before the last lift: the touch screen samples it once more.
    const Want want[] = {{1, 10, 15, 0},   {1, 11, 16, 10},  {2, 0, 0, 20},    {2, 0, 0, 200},
                         {1, 30, 35, 200}, {1, 31, 36, 210}, {1, 31, 36, 220}, {2, 0, 0, 230}};
    ASSERT_EQ(s.size(), std::size(want));
    for (size_t i = 0; i < s.size(); ++i) {
        EXPECT_EQ(s[i].penState, want[i].state) << i;
        EXPECT_EQ(s[i].x, want[i].x) << i;
        EXPECT_EQ(s[i].y, want[i].y) << i;
        EXPECT_EQ(s[i].time, want[i].time) << i;
    }
}

TEST(PenStream, SvcLiftAtLastTouchingPoint) {
    ReadResult r =
        ParseSignatureText("5\n0 0 1000 0\n1 1 1010 1\n2 2 1020 0\n3 3 1100 1\n4 4 1110 1\n", "s");
    ASSERT_TRUE(r.ok);
    std::vector<PenSample> s = ToPenSamples(r.signature);
    ASSERT_EQ(s.size(), 6u);
    EXPECT_EQ(s[0].time, 0u);
    EXPECT_EQ(s[1].penState, 2);
    EXPECT_EQ(s[1].time, 0u);
    EXPECT_EQ(s[2].time, 90u);
    EXPECT_EQ(s[3].x, 3);
    EXPECT_EQ(s[3].time, 90u);
    EXPECT_EQ(s[5].penState, 2);
    EXPECT_EQ(s[5].time, 100u);
}

TEST(PenStream, StopsAt799LikeTheDialog) {
    Signature sig;
    for (int k = 0; k < 3; ++k) {
        Stroke st;
        for (int i = 0; i < 400; ++i)
            st.points.push_back({i, k, int64_t(k) * 5000 + i * 10});
        st.liftTime = st.points.back().time;
        sig.strokes.push_back(st);
    }
    std::vector<PenSample> s = ToPenSamples(sig);
    ASSERT_EQ(s.size(), 799u);
    EXPECT_EQ(s[400].penState, 2);
    EXPECT_EQ(s[401].penState, 2);
    EXPECT_EQ(s[402].penState, 1);
    EXPECT_EQ(s[798].penState, 1);
    EXPECT_EQ(ToPenSamples(sig, 0, 1600).size(), 1205u);
}

TEST(PenStream, YIsRelativeToTheWindowButZeroStaysZero) {
    ReadResult r = ParseSignatureText("1 7 0 0\n1 8 30 10\n1 9 24 20\n", "w");
    ASSERT_TRUE(r.ok);
    std::vector<PenSample> s = ToPenSamples(r.signature, 24);
    ASSERT_EQ(s.size(), 4u);
    EXPECT_EQ(s[0].y, 0);
    EXPECT_EQ(s[1].y, 6);
    EXPECT_EQ(s[2].y, 0);
}

TEST(PenStream, BackwardTimesWrapAsUnsigned) {
    ReadResult r = ParseSignatureText("2\n1 1 100 1\n2 2 97 1\n", "b");
    ASSERT_TRUE(r.ok);
    std::vector<PenSample> s = ToPenSamples(r.signature);
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[1].time, 4294967293u);
}

}  // namespace
