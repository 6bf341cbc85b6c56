// adaptation-eval: what the trajectory verifier's optional adaptation does, on the sample
// writers, with the gate's own code (the applet's trajectory session and its rule for
// adapted references). Per writer: S1 to S5 are the enrollment, S11 to S20 the owner's
// unlocks in order, S21 to S40 the skilled forgeries. Not installed.
//
//   adaptation-eval [DATA_DIR]    default: the build's sample data
#include <cstdio>
#include <string>
#include <vector>

#include "lock/references_file.h"
#include "lock/trajectory_session.h"
#include "signature_file/pad_frame.h"
#include "signature_file/pen_stream.h"
#include "signature_file/signature_reader.h"

namespace {

using scrivlock::TrajectoryReferences;

constexpr int kWriters = 10;

bool Samples(const std::string& dir, int writer, int number, std::vector<PenSample>& out) {
    const std::string path =
        dir + "/svc2004-task1/U" + std::to_string(writer) + "S" + std::to_string(number) + ".TXT";
    const scriv::siginput::ReadResult read = scriv::siginput::ReadSignatureFile(path);
    if (!read.ok) return false;
    out = scriv::siginput::ToPenSamples(
        scriv::siginput::MapToPad(read.signature, scriv::siginput::SignPadFrame()),
        scriv::siginput::kDeviceWindowTop);
    return true;
}

// An unlock as the gate judges it, adapting by the gate's rule.
bool Unlock(const std::vector<PenSample>& s, TrajectoryReferences& refs, bool adapt) {
    const scrivlock::TrajectoryScore score =
        scrivlock::ScoreTrajectory(s.data(), static_cast<uint32_t>(s.size()), refs);
    if (!score.scored || !score.accepted) return false;
    std::vector<uint8_t> image;
    if (adapt && score.wellInside &&
        scrivlock::MakeTrajectoryReference(s.data(), static_cast<uint32_t>(s.size()), image))
        scrivlock::AddAdaptedReference(refs, std::move(image));
    return true;
}

struct Counts {
    int genuine = 0, rejected = 0, forgeries = 0, accepted = 0, acceptedPoisoning = 0;
};

}  // namespace

int main(int argc, char** argv) {
    const std::string dir = argc > 1 ? argv[1] : SCRIV_DATA_DIR;
    Counts off, on;
    for (int w = 1; w <= kWriters; ++w) {
        TrajectoryReferences enrolled;
        for (int n = 1; n <= 5; ++n) {
            std::vector<PenSample> s;
            std::vector<uint8_t> image;
            if (!Samples(dir, w, n, s) || !scrivlock::MakeTrajectoryReference(
                                              s.data(), static_cast<uint32_t>(s.size()), image)) {
                std::fprintf(stderr, "adaptation-eval: U%dS%d cannot be enrolled\n", w, n);
                return 1;
            }
            enrolled.enrolled.push_back(image);
        }
        if (!scrivlock::ComputeTrajectorySpread(enrolled)) return 1;
        for (const bool adapt : {false, true}) {
            Counts& c = adapt ? on : off;
            TrajectoryReferences refs = enrolled;
            for (int n = 11; n <= 20; ++n) {
                std::vector<PenSample> s;
                if (!Samples(dir, w, n, s)) return 1;
                ++c.genuine;
                if (!Unlock(s, refs, adapt)) ++c.rejected;
            }
            // The forgeries against the references as the owner's unlocks left them; then
            // once more with every accepted forgery adapting in its turn (the poisoning).
            TrajectoryReferences poisoned = refs;
            for (int n = 21; n <= 40; ++n) {
                std::vector<PenSample> s;
                if (!Samples(dir, w, n, s)) return 1;
                ++c.forgeries;
                TrajectoryReferences fixed = refs;
                if (Unlock(s, fixed, false)) ++c.accepted;
                if (Unlock(s, poisoned, adapt)) ++c.acceptedPoisoning;
            }
        }
    }
    std::printf("U1-U10, enrolled S1-S5, unlocks S11-S20 in order, skilled S21-S40\n");
    std::printf("%-12s %8s %16s %30s\n", "adaptation", "FRR %", "skilled FAR %",
                "skilled FAR %, forgeries adapt");
    for (const bool adapt : {false, true}) {
        const Counts& c = adapt ? on : off;
        std::printf("%-12s %8.1f %16.1f %30.1f\n", adapt ? "on" : "off",
                    100.0 * c.rejected / c.genuine, 100.0 * c.accepted / c.forgeries,
                    100.0 * c.acceptedPoisoning / c.forgeries);
    }
    return 0;
}
