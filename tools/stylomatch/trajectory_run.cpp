#include "trajectory_run.h"

#include "lock/references_file.h"

namespace smcli {

namespace {

struct ImageViews {
    std::vector<const uint8_t*> data;
    std::vector<uint32_t> sizes;
    explicit ImageViews(const std::vector<ReferenceImage>& images) {
        for (const ReferenceImage& i : images) {
            data.push_back(i.data());
            sizes.push_back(static_cast<uint32_t>(i.size()));
        }
    }
};

}  // namespace

TrStatus MakeReferenceImage(const std::vector<PenSample>& samples, int32_t source,
                            ReferenceImage& image) {
    image.assign(TR_REFERENCE_MAX_SIZE, 0);
    uint32_t size = 0;
    const TrStatus s = trMakeReference(samples.data(), static_cast<uint32_t>(samples.size()),
                                       source, image.data(), TR_REFERENCE_MAX_SIZE, &size);
    image.resize(s == TR_OK ? size : 0);
    return s;
}

TrStatus EnrollReferences(const std::vector<std::vector<PenSample>>& signatures, int32_t source,
                          ReferenceSet& set, int& failedAt) {
    ReferenceSet built;
    failedAt = -1;
    if (signatures.size() > TR_MAX_REFERENCES) return TR_INPUT_ERROR;
    for (size_t i = 0; i < signatures.size(); ++i) {
        ReferenceImage image;
        if (TrStatus s = MakeReferenceImage(signatures[i], source, image); s != TR_OK) {
            failedAt = static_cast<int>(i);
            return s;
        }
        built.images.push_back(std::move(image));
    }
    ImageViews views(built.images);
    const TrStatus s = trAverageDistance(views.data.data(), views.sizes.data(),
                                         static_cast<uint32_t>(built.images.size()), &built.ap);
    if (s != TR_OK) return s;
    built.enrolled = static_cast<uint32_t>(built.images.size());
    set = std::move(built);
    return TR_OK;
}

TrStatus ScoreAgainst(const ReferenceSet& set, const ReferenceImage& probe, double& score) {
    ImageViews views(set.images);
    return trScore(probe.data(), static_cast<uint32_t>(probe.size()), views.data.data(),
                   views.sizes.data(), static_cast<uint32_t>(set.images.size()), set.ap, &score);
}

void AdaptReferences(ReferenceSet& set, const ReferenceImage& probe) {
    const auto firstAdapted = set.images.begin() + set.enrolled;
    scrivlock::TrajectoryReferences refs;
    refs.adapted.assign(firstAdapted, set.images.end());
    scrivlock::AddAdaptedReference(refs, probe);
    set.images.erase(firstAdapted, set.images.end());
    set.images.insert(set.images.end(), refs.adapted.begin(), refs.adapted.end());
}

std::string TrajectoryStatusName(TrStatus status) {
    switch (status) {
        case TR_OK:
            return "TR_OK";
        case TR_INPUT_ERROR:
            return "TR_INPUT_ERROR";
        case TR_BAD_SIGNATURE:
            return "TR_BAD_SIGNATURE";
        case TR_TOO_LONG:
            return "TR_TOO_LONG";
        case TR_BAD_REFERENCE:
            return "TR_BAD_REFERENCE";
        case TR_BUFFER_TOO_SMALL:
            return "TR_BUFFER_TOO_SMALL";
        case TR_SOURCE_MISMATCH:
            return "TR_SOURCE_MISMATCH";
        case TR_TOO_FEW_REFERENCES:
            return "TR_TOO_FEW_REFERENCES";
        default:
            return "unknown status " + std::to_string(status);
    }
}

}  // namespace smcli
