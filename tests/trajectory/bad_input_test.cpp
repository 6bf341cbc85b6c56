// Impossible and hostile signatures get a clear status from trMakeReference, and nothing
// is written through the caller's pointers after a failed check.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "trajectory_fixtures.h"

using namespace trajtest;

namespace {

struct BadSignature {
    const char* name;
    std::vector<PenSample> samples;
    TrStatus expected;
};

std::vector<PenSample> repeated(PenSample s, uint32_t count, int32_t timeStep) {
    std::vector<PenSample> out;
    for (uint32_t i = 0; i < count; ++i) {
        s.time = uint32_t(int64_t(s.time) + timeStep);
        s.x += 1;
        out.push_back(s);
    }
    return out;
}

std::vector<BadSignature> badSignatures() {
    std::vector<BadSignature> cases;
    cases.push_back({"empty", {}, TR_BAD_SIGNATURE});
    cases.push_back({"one point", {Down(10, 10, 0), Lift(10)}, TR_BAD_SIGNATURE});
    std::vector<PenSample> flat;
    for (uint32_t i = 0; i < 100; ++i)
        flat.push_back(Down(50, 50, 10 * i));
    cases.push_back({"flat", flat, TR_BAD_SIGNATURE});
    cases.push_back({"zero duration", repeated(Down(0, 0, 500), 100, 0), TR_BAD_SIGNATURE});
    cases.push_back({"reversed time", repeated(Down(0, 0, 5000), 100, -10), TR_BAD_SIGNATURE});
    std::vector<PenSample> lifts(50, Lift(0));
    for (uint32_t i = 0; i < lifts.size(); ++i)
        lifts[i].time = 10 * i;
    cases.push_back({"pen never down", lifts, TR_BAD_SIGNATURE});
    std::vector<PenSample> huge;
    for (uint32_t i = 0; i < 65536; ++i)
        huge.push_back(Down(int32_t(i % 200), int32_t(i % 77), i));
    cases.push_back({"65536 samples", huge, TR_TOO_LONG});
    cases.push_back({"a minute and more", {Down(0, 0, 0), Down(90, 40, 60001)}, TR_TOO_LONG});
    // One sample per stroke, far more strokes than an image has points.
    std::vector<PenSample> dots;
    for (uint32_t i = 0; i < 400; ++i) {
        dots.push_back(Down(int32_t(i), int32_t(i * 7 % 50), 20 * i));
        dots.push_back(Lift(20 * i + 10));
    }
    cases.push_back({"more strokes than points", dots, TR_TOO_LONG});
    return cases;
}

TEST(TrajectoryBadInput, EachSignatureGetsItsStatusAndNothingIsWritten) {
    for (const BadSignature& c : badSignatures()) {
        SCOPED_TRACE(c.name);
        uint8_t image[TR_REFERENCE_MAX_SIZE];
        std::memset(image, 0xA5, sizeof image);
        uint32_t size = 777;
        EXPECT_EQ(trMakeReference(c.samples.empty() ? nullptr : c.samples.data(),
                                  uint32_t(c.samples.size()), TR_SOURCE_STYLUS, image, sizeof image,
                                  &size),
                  c.expected);
        EXPECT_EQ(size, 777u);
        for (uint8_t b : image)
            ASSERT_EQ(b, 0xA5);
    }
}

TEST(TrajectoryBadInput, NullPointersAndBadSourcesAreInputErrors) {
    const std::vector<PenSample> sig = Loops();
    uint8_t image[TR_REFERENCE_MAX_SIZE];
    uint32_t size = 5;
    const uint32_t n = uint32_t(sig.size());
    EXPECT_EQ(trMakeReference(nullptr, n, TR_SOURCE_STYLUS, image, sizeof image, &size),
              TR_INPUT_ERROR);
    EXPECT_EQ(trMakeReference(sig.data(), n, TR_SOURCE_STYLUS, nullptr, sizeof image, &size),
              TR_INPUT_ERROR);
    EXPECT_EQ(trMakeReference(sig.data(), n, TR_SOURCE_STYLUS, image, sizeof image, nullptr),
              TR_INPUT_ERROR);
    for (int32_t source : {-1, TR_SOURCE_LAST + 1, INT32_MAX})
        EXPECT_EQ(trMakeReference(sig.data(), n, source, image, sizeof image, &size),
                  TR_INPUT_ERROR)
            << source;
    EXPECT_EQ(size, 5u);
    int32_t verdict = 9;
    EXPECT_EQ(trJudge(1.0, nullptr), TR_INPUT_ERROR);
    EXPECT_EQ(trCheckReference(nullptr, 100, nullptr, nullptr), TR_INPUT_ERROR);
    EXPECT_EQ(verdict, 9);
}

TEST(TrajectoryBadInput, ExtremeCoordinatesAndStampsStayDefined) {
    // Whatever the numbers, the sanitizers see no overflow and the result is a status.
    std::vector<PenSample> wild = {Down(INT32_MIN, INT32_MAX, 0), Down(INT32_MAX, INT32_MIN, 10),
                                   Down(INT32_MIN, INT32_MIN, 10), Down(0, 0, 7),
                                   Down(INT32_MAX, INT32_MAX, 30)};
    uint8_t image[TR_REFERENCE_MAX_SIZE];
    uint32_t size = 0;
    const TrStatus s = trMakeReference(wild.data(), uint32_t(wild.size()), TR_SOURCE_MOUSE, image,
                                       sizeof image, &size);
    EXPECT_TRUE(s == TR_OK || s == TR_BAD_SIGNATURE) << s;
    if (s == TR_OK) {
        EXPECT_EQ(trCheckReference(image, size, nullptr, nullptr), TR_OK);
    }
}

TEST(TrajectoryBadInput, CoarseAndRepeatedStampsAreRepairedNotRefused) {
    // A mouse path whose stamps repeat in pairs: the stroke's time line is fitted instead.
    std::vector<PenSample> coarse = Loops();
    for (PenSample& s : coarse)
        s.time -= s.time % 20;
    EXPECT_FALSE(ImageOf(coarse).empty());
}

TEST(TrajectoryBadInput, TooSmallABufferSaysHowMuchIsNeeded) {
    const std::vector<PenSample> sig = Loops();
    const std::vector<uint8_t> full = ImageOf(sig);
    ASSERT_FALSE(full.empty());
    uint8_t small[32];
    std::memset(small, 0x5A, sizeof small);
    uint32_t size = 0;
    EXPECT_EQ(trMakeReference(sig.data(), uint32_t(sig.size()), TR_SOURCE_STYLUS, small,
                              sizeof small, &size),
              TR_BUFFER_TOO_SMALL);
    EXPECT_EQ(size, full.size());
    for (uint8_t b : small)
        EXPECT_EQ(b, 0x5A);
}

TEST(TrajectoryBadInput, NonNumbersNeverPass) {
    const std::vector<uint8_t> a = ImageOf(Loops(0)), b = ImageOf(Loops(3)), c = ImageOf(Loops(6));
    ASSERT_FALSE(a.empty());
    const uint8_t* refs[] = {b.data(), c.data()};
    const uint32_t sizes[] = {uint32_t(b.size()), uint32_t(c.size())};
    for (double ap : {std::nan(""), 0.0, -1.0, HUGE_VAL}) {
        double score = 42;
        EXPECT_EQ(trScore(a.data(), uint32_t(a.size()), refs, sizes, 2, ap, &score), TR_INPUT_ERROR)
            << ap;
        EXPECT_EQ(score, 42);
    }
    int32_t verdict = TR_ACCEPT;
    ASSERT_EQ(trJudge(std::nan(""), &verdict), TR_OK);
    EXPECT_EQ(verdict, TR_REJECT);
    ASSERT_EQ(trJudge(HUGE_VAL, &verdict), TR_OK);
    EXPECT_EQ(verdict, TR_REJECT);
}

}  // namespace
