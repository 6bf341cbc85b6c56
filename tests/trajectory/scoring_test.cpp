// Scores: reproducible to the bit, ordered as the owner needs them on the sample data, and
// judged with the shipped limits.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "trajectory_fixtures.h"

using namespace trajtest;

namespace {

// Score of U1S11 against U1S1..S5, from the optimised build.
constexpr double kGoldenU1S11 = 0x1.192ee2265b80cp+1;

bool haveData() {
    return !SampleSignature(1, 1).empty();
}

struct Enrolled {
    std::vector<std::vector<uint8_t>> images;
    std::vector<const uint8_t*> data;
    std::vector<uint32_t> sizes;
    double ap = 0;

    explicit Enrolled(std::vector<std::vector<uint8_t>> imgs) : images(std::move(imgs)) {
        for (const auto& i : images) {
            data.push_back(i.data());
            sizes.push_back(uint32_t(i.size()));
        }
        EXPECT_EQ(trAverageDistance(data.data(), sizes.data(), uint32_t(data.size()), &ap), TR_OK);
    }

    double score(const std::vector<uint8_t>& probe) const {
        double s = -1;
        EXPECT_EQ(trScore(probe.data(), uint32_t(probe.size()), data.data(), sizes.data(),
                          uint32_t(data.size()), ap, &s),
                  TR_OK);
        return s;
    }
};

Enrolled enrollWriter(int writer) {
    std::vector<std::vector<uint8_t>> refs;
    for (int n = 1; n <= 5; ++n)
        refs.push_back(ImageOf(SampleSignature(writer, n)));
    return Enrolled(refs);
}

uint64_t bitsOf(double d) {
    uint64_t b;
    std::memcpy(&b, &d, sizeof b);
    return b;
}

TEST(TrajectoryScoring, TheSameSignatureScoresTheSameBitsInEveryBuild) {
    if (!haveData()) GTEST_SKIP() << "no sample data";
    const Enrolled owner = enrollWriter(1);
    const std::vector<uint8_t> probe = ImageOf(SampleSignature(1, 11));
    const double first = owner.score(probe);
    EXPECT_EQ(bitsOf(first), bitsOf(owner.score(probe)));
    EXPECT_EQ(bitsOf(first), bitsOf(enrollWriter(1).score(ImageOf(SampleSignature(1, 11)))));
    // Taken from the optimised build; the sanitizer build must agree to the last bit.
    EXPECT_EQ(bitsOf(first), bitsOf(kGoldenU1S11)) << std::hexfloat << first;
}

TEST(TrajectoryScoring, OnTheSampleWritersTheShippedThresholdMeetsItsTargets) {
    if (!haveData()) GTEST_SKIP() << "no sample data";
    int genuine = 0, rejected = 0, skilled = 0, skilledAccepted = 0, random = 0, randomAccepted = 0;
    std::vector<std::vector<uint8_t>> tests(11);
    for (int w = 1; w <= 10; ++w) {
        const Enrolled owner = enrollWriter(w);
        for (int n = 11; n <= 40; ++n) {
            const double s = owner.score(ImageOf(SampleSignature(w, n)));
            if (n <= 20) {
                ++genuine;
                rejected += s > TR_THRESHOLD;
            } else {
                ++skilled;
                skilledAccepted += s <= TR_THRESHOLD;
            }
        }
        for (int other = 1; other <= 10; ++other) {
            if (other == w) continue;
            for (int n = 11; n <= 20; n += 3) {
                ++random;
                randomAccepted += owner.score(ImageOf(SampleSignature(other, n))) <= TR_THRESHOLD;
            }
        }
    }
    EXPECT_LE(100.0 * rejected / genuine, 12.0);
    EXPECT_LE(100.0 * skilledAccepted / skilled, 10.0);
    EXPECT_EQ(randomAccepted, 0) << "of " << random;
}

TEST(TrajectoryScoring, CloserSignaturesScoreLower) {
    const Enrolled owner({ImageOf(Loops(0)), ImageOf(Loops(2)), ImageOf(Loops(4))});
    const double near = owner.score(ImageOf(Loops(1)));
    const double far = owner.score(ImageOf(Loops(25)));
    EXPECT_LT(near, far);
    EXPECT_GT(near, 0.0);
}

TEST(TrajectoryScoring, IdenticalReferencesStillGiveAFiniteScore) {
    const std::vector<uint8_t> one = ImageOf(Loops(0));
    const Enrolled owner({one, one, one});
    EXPECT_GT(owner.ap, 0.0);
    EXPECT_TRUE(std::isfinite(owner.score(ImageOf(Loops(3)))));
    EXPECT_EQ(owner.score(one), 0.0);
}

TEST(TrajectoryScoring, TheVerdictFollowsTheShippedLimits) {
    struct Case {
        double score;
        int32_t verdict;
    } cases[] = {{0.0, TR_ACCEPT_ADAPT},
                 {TR_ADAPT_LIMIT, TR_ACCEPT_ADAPT},
                 {std::nextafter(TR_ADAPT_LIMIT, 10.0), TR_ACCEPT},
                 {TR_THRESHOLD, TR_ACCEPT},
                 {std::nextafter(TR_THRESHOLD, 10.0), TR_REJECT},
                 {-1.0, TR_ACCEPT_ADAPT}};
    static_assert(TR_ADAPT_LIMIT < TR_THRESHOLD);
    for (const Case& c : cases) {
        int32_t verdict = -1;
        ASSERT_EQ(trJudge(c.score, &verdict), TR_OK);
        EXPECT_EQ(verdict, c.verdict) << c.score;
    }
}

TEST(TrajectoryScoring, TheVersionNamesTheInterface) {
    EXPECT_STREQ(trGetVersion(), "Stylotrace 1.0");
    EXPECT_EQ(TR_VERSION_MAJOR, 1);
}

}  // namespace
