// The eval's adaptation is the gate's: the same number of adapted references, the oldest
// giving way, the enrollment references untouched.
#include <gtest/gtest.h>

#include <cmath>

#include "lock/references_file.h"
#include "stylotrace.h"
#include "trajectory_run.h"

namespace {

using smcli::ReferenceImage;
using smcli::ReferenceSet;

TEST(EvalAdaptation, KeepsAsManyAdaptedReferencesAsTheGate) {
    ReferenceSet set;
    for (uint8_t i = 0; i < 5; ++i)
        set.images.push_back(ReferenceImage{0xE0, i});
    set.enrolled = 5;
    set.ap = 1.5;
    scrivlock::TrajectoryReferences gate;
    constexpr int kProbes = 7;
    for (uint8_t i = 0; i < kProbes; ++i) {
        smcli::AdaptReferences(set, ReferenceImage{0xA0, i});
        scrivlock::AddAdaptedReference(gate, ReferenceImage{0xA0, i});
    }
    ASSERT_EQ(set.images.size(), 5 + scrivlock::kMaxAdaptedReferences);
    EXPECT_EQ(set.enrolled, 5u);
    EXPECT_EQ(set.ap, 1.5);
    for (uint8_t i = 0; i < 5; ++i)
        EXPECT_EQ(set.images[i], (ReferenceImage{0xE0, i}));
    const std::vector<ReferenceImage> adapted(set.images.begin() + 5, set.images.end());
    EXPECT_EQ(adapted, gate.adapted);
    // The newest last, the oldest ones gone.
    EXPECT_EQ(adapted.back(), (ReferenceImage{0xA0, kProbes - 1}));
    EXPECT_EQ(
        adapted.front(),
        (ReferenceImage{0xA0, static_cast<uint8_t>(kProbes - scrivlock::kMaxAdaptedReferences)}));
}

// At the shipped threshold the eval's verdicts are the library's, which the gate takes.
TEST(EvalAdaptation, JudgesAsTheGateAtTheShippedThreshold) {
    for (const double score : {0.0, TR_ADAPT_LIMIT - 1e-9, TR_ADAPT_LIMIT, TR_ADAPT_LIMIT + 1e-9,
                               TR_THRESHOLD, TR_THRESHOLD + 1e-9, 9.0, std::nan("")}) {
        int32_t verdict = -1;
        ASSERT_EQ(trJudge(score, &verdict), TR_OK) << score;
        EXPECT_EQ(smcli::AcceptedAt(score, TR_THRESHOLD), verdict != TR_REJECT) << score;
        EXPECT_EQ(smcli::AdaptsAt(score, TR_THRESHOLD), verdict == TR_ACCEPT_ADAPT) << score;
    }
}

}  // namespace
