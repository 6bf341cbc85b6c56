#include "trajectory_eval.h"

#include <algorithm>

#include "lock/references_file.h"

namespace smcli {

namespace {

struct Prepared {
    std::map<SignatureKey, ReferenceImage> images;  // signatures that gave an image
};

double scoreOf(const ReferenceSet& set, const Prepared& prepared, SignatureKey key) {
    auto it = prepared.images.find(key);
    if (it == prepared.images.end()) return kNoScore;
    double score = 0;
    return ScoreAgainst(set, it->second, score) == TR_OK ? score : kNoScore;
}

void count(TrialCount& c, bool accepted) {
    ++c.trials;
    if (accepted) ++c.accepted;
}

}  // namespace

TrajectoryResult RunTrajectoryEvaluation(const DatasetIndex& index, const SampleSet& samples,
                                         const EvalOptions& options, double theta, int32_t source) {
    TrajectoryResult r;
    r.theta = theta;
    r.adaptedLimit = static_cast<int>(scrivlock::kMaxAdaptedReferences);
    Prepared prepared;
    for (const auto& [key, pen] : samples) {
        ReferenceImage image;
        if (MakeReferenceImage(pen, source, image) == TR_OK) prepared.images[key] = image;
    }
    for (const auto& [writer, files] : index.files) {
        std::vector<std::vector<PenSample>> enrollSet;
        for (int n = 1; n <= options.enrollCount; ++n)
            if (files.count(n)) enrollSet.push_back(samples.at({writer, n}));
        ReferenceSet set;
        int failedAt = 0;
        if (EnrollReferences(enrollSet, source, set, failedAt) != TR_OK) {
            r.notEnrolled.push_back(writer);
            continue;
        }
        ++r.enrolled;
        ReferenceSet carried = set;
        for (int n = kFirstGenuineTest; n <= kLastGenuineTest; ++n) {
            if (!files.count(n)) continue;
            const double s = scoreOf(options.adapt ? carried : set, prepared, {writer, n});
            r.genuine.push_back(s);
            count(r.genuineAt, AcceptedAt(s, theta));
            count(r.genuineByWriter[writer], AcceptedAt(s, theta));
            if (options.adapt && AdaptsAt(s, theta)) {
                AdaptReferences(carried, prepared.images.at({writer, n}));
                ++r.adaptations;
            }
        }
        const ReferenceSet& base = options.adapt ? carried : set;
        ReferenceSet poisoned = base;  // the gate cannot tell an accepted forgery from the owner
        for (int n = kFirstSkilled; n <= kLastSkilled; ++n) {
            if (!files.count(n)) continue;
            const double s = scoreOf(base, prepared, {writer, n});
            r.skilled.push_back(s);
            count(r.skilledAt, AcceptedAt(s, theta));
            if (!options.adapt) continue;
            count(r.skilledAdapting, AdaptsAt(s, theta));
            const double inTurn = scoreOf(poisoned, prepared, {writer, n});
            count(r.skilledAdoptedInTurn, AcceptedAt(inTurn, theta));
            if (AdaptsAt(inTurn, theta)) AdaptReferences(poisoned, prepared.images.at({writer, n}));
        }
        for (const auto& [other, otherFiles] : index.files) {
            if (other == writer) continue;
            for (int n = kFirstGenuineTest; n <= kLastGenuineTest; ++n) {
                if (!otherFiles.count(n)) continue;
                const double s = scoreOf(base, prepared, {other, n});
                r.random.push_back(s);
                count(r.randomAt, AcceptedAt(s, theta));
            }
        }
    }
    ComputeTrajectoryRates(r);
    return r;
}

}  // namespace smcli
