// Hostile and real sample streams through the whole capture path, in every mode: no
// undefined behaviour (the suite runs under UBSan), only the documented results, and the
// same result however the host splits the stream into calls.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/state.h"
#include "engine_helpers.h"

using namespace enginetest;
using stylomatch::engine;

namespace {

int32_t hostileCoordinate(std::mt19937& rng) {
    switch (rng() % 6) {
        case 0:
            return INT32_MIN + static_cast<int32_t>(rng() % 3);
        case 1:
            return INT32_MAX - static_cast<int32_t>(rng() % 3);
        case 2:
            return -8193 + static_cast<int32_t>(rng() % 3);
        case 3:
            return 8190 + static_cast<int32_t>(rng() % 3);
        default:
            return static_cast<int32_t>(rng() % 400) - 200;
    }
}

std::vector<PenSample> hostileStream(std::mt19937& rng, bool& anyDown) {
    std::vector<PenSample> v(rng() % 1700);
    uint32_t t = rng();
    anyDown = false;
    for (PenSample& s : v) {
        s.penState = static_cast<uint8_t>(rng() % 3 == 0 ? rng() : 1);
        s.x = hostileCoordinate(rng);
        s.y = hostileCoordinate(rng);
        t += rng() % 5 == 0 ? rng() : rng() % 120;  // sometimes far, sometimes backwards
        s.time = t;
        anyDown = anyDown || (s.penState & 3) == 1;
    }
    return v;
}

// An SVC2004 file as the capture dialog would hand it over: times from the first point.
std::vector<PenSample> svcSignature(const std::string& name) {
    std::ifstream in(std::string(SCRIV_DATA_DIR) + "/svc2004-task1/" + name);
    std::vector<PenSample> v;
    long count = 0, x, y, t, button;
    in >> count;
    long first = -1;
    while (in >> x >> y >> t >> button) {
        if (first < 0) first = t;
        PenSample s = down(static_cast<int32_t>(x / 40), static_cast<int32_t>(y / 40),
                           static_cast<uint32_t>(t - first));
        if (button == 0) s.penState = 2;
        v.push_back(s);
    }
    return v;
}

}  // namespace

TEST(CaptureRobustnessTest, HostileStreamsGiveOnlyDocumentedResults) {
    std::mt19937 rng(20261224);
    const uint32_t modes[] = {0, 1, 2, 3, 4, 5, 7, 65535};
    for (int round = 0; round < 160; ++round) {
        bool anyDown = false;
        const std::vector<PenSample> v = hostileStream(rng, anyDown);
        const uint32_t mode = modes[round % 8];
        initWith({{10, mode}, {12, static_cast<uint32_t>(rng() % 6)}, {41, 255}});
        ASSERT_EQ(eLiveInit(VF_LIVE_FEATURES), VF_OK);
        const VfStatus fed = eLiveNextSamples(v.data(), static_cast<uint32_t>(v.size()));
        EXPECT_TRUE(fed == VF_OK || fed == VF_INPUT_FULL) << round;
        const VfStatus end = eLiveEnd();
        EXPECT_EQ(end, anyDown ? VF_OK : VF_BAD_FEATURE_DATA) << "round " << round;
        EXPECT_LT(stroke().lastPointIndex, stylomatch::kPointRoom);
        EXPECT_LE(engine.trace.writeIndex, stylomatch::kTraceCapacity);
        int32_t out[13];
        if (end == VF_OK) {
            ASSERT_EQ(eReturnFeatures(out), VF_OK);
            for (int32_t f : out) {
                EXPECT_GE(f, 0);
                EXPECT_LE(f, 999);
            }
        }
        drainTrace();
    }
}

TEST(CaptureRobustnessTest, RealSignaturesAreIndependentOfHowTheStreamIsSplit) {
    for (const char* file : {"U1S1.TXT", "U4S29.TXT", "U7S22.TXT"}) {
        const std::vector<PenSample> v = svcSignature(file);
        ASSERT_GT(v.size(), 100u) << file;
        for (uint32_t mode : {0u, 1u, 2u, 3u, 4u, 5u}) {
            int32_t whole[13];
            initWith({{10, mode}});
            ASSERT_EQ(capture(v), VF_OK) << file << " mode " << mode;
            std::copy(engine.features, engine.features + 13, whole);
            const stylomatch::SignatureStats stats1 = stats();

            initWith({{10, mode}});
            ASSERT_EQ(eLiveInit(VF_LIVE_FEATURES), VF_OK);
            for (size_t i = 0; i < v.size(); i += 7) {
                const size_t n = std::min<size_t>(7, v.size() - i);
                ASSERT_EQ(eLiveNextSamples(v.data() + i, static_cast<uint32_t>(n)), VF_OK);
            }
            ASSERT_EQ(eLiveEnd(), VF_OK);
            for (int i = 0; i < 13; ++i) {
                EXPECT_EQ(engine.features[i], whole[i]) << file << " mode " << mode << " f" << i;
            }
            EXPECT_EQ(stats().sumAbsDx, stats1.sumAbsDx);
            EXPECT_EQ(stats().xTurnCount, stats1.xTurnCount);
            // A real signature has strokes, turns and pauses: the statistics are populated.
            EXPECT_GT(stats().strokeCount, 1u) << file;
            EXPECT_GT(stats().xTurnCount, 3u) << file;
            EXPECT_GT(stats().pauseTime, 0u) << file;
        }
    }
}
