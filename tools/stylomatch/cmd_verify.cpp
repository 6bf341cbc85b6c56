#include <cstdio>

#include "commands.h"
#include "engine_run.h"
#include "lock/engine_session.h"
#include "lock/references_file.h"
#include "reference_set_file.h"
#include "status_names.h"
#include "template_store.h"
#include "trajectory_result.h"

namespace smcli {

namespace {

// The help below names the gate's limit.
static_assert(scrivlock::kMaxAdaptedReferences == 3);

const char* const kHelp =
    "Usage: stylomatch verify [options] TEMPLATE FILE...\n"
    "Verifies each signature file against the template as the applet does and prints\n"
    "the engine's verdict (name and code) and whether the owner would be let in (a pass\n"
    "on a complete template; an exact copy of the template counts as a mismatch).\n"
    "Exit status 1 when any file is rejected.\n"
    "  --update           carry the template the engine returns from file to file and\n"
    "                     write it back (atomically), as the device does\n"
    "  --trace            print the engine's diagnostic text after each verdict\n"
    "  --verifier designed|trajectory\n"
    "                     designed (default): TEMPLATE is the engine's template;\n"
    "                     trajectory: TEMPLATE is a references file of 'enroll --verifier\n"
    "                     trajectory'; each file gets its score and the verdict at the\n"
    "                     shipped threshold; --update lets a score well inside it become\n"
    "                     an adapted reference as at the gate (at most 3, the oldest\n"
    "                     giving way)\n"
    "  --source stylus|mouse|touch|unknown\n"
    "                     the capture source of the files (default stylus)\n";

// The signature files after the template, each as the dialog would hand it over.
bool loadSignatures(const ParsedArgs& parsed, const EngineSettings& settings,
                    std::vector<std::vector<PenSample>>& signatures) {
    for (size_t i = 1; i < parsed.positional.size(); ++i) {
        std::string error;
        signatures.emplace_back();
        if (!LoadSamples(parsed.positional[i], settings, signatures.back(), error)) {
            std::fprintf(stderr, "stylomatch verify: %s\n", error.c_str());
            return false;
        }
    }
    return true;
}

int verifyTrajectory(const ParsedArgs& parsed, const EngineSettings& settings, int32_t source) {
    const std::string& path = parsed.positional[0];
    ReferenceSet set;
    std::string error;
    if (!ReadReferenceSet(path, set, error)) {
        std::fprintf(stderr, "stylomatch verify: %s\n", error.c_str());
        return kExitUsage;
    }
    std::vector<std::vector<PenSample>> signatures;
    if (!loadSignatures(parsed, settings, signatures)) return kExitUsage;
    const bool update = parsed.has("update");
    const ReferenceSet enrolled = set;
    bool allAccepted = true;
    int adapted = 0;
    for (size_t i = 0; i < signatures.size(); ++i) {
        const std::string& file = parsed.positional[i + 1];
        ReferenceImage probe;
        double score = 0;
        TrStatus status = MakeReferenceImage(signatures[i], source, probe);
        if (status == TR_OK) status = ScoreAgainst(update ? set : enrolled, probe, score);
        int32_t verdict = TR_REJECT;
        if (status == TR_OK) trJudge(score, &verdict);
        const bool accepted = status == TR_OK && verdict != TR_REJECT;
        allAccepted = allAccepted && accepted;
        if (status != TR_OK) {
            std::printf(
                "%s: %s (%d) rejected%s\n", file.c_str(), TrajectoryStatusName(status).c_str(),
                status,
                status == TR_SOURCE_MISMATCH ? ": another capture source, enroll again" : "");
            continue;
        }
        std::printf("%s: score %.4f (threshold %.2f) %s\n", file.c_str(), score, TR_THRESHOLD,
                    accepted ? "accepted" : "rejected");
        if (update && verdict == TR_ACCEPT_ADAPT) {
            AdaptReferences(set, probe);
            ++adapted;
        }
    }
    if (update) {
        if (!WriteReferenceSet(path, set, error)) {
            std::fprintf(stderr, "stylomatch verify: %s\n", error.c_str());
            return kExitUsage;
        }
        std::printf("references written back to %s (%d adapted this run, %zu references)\n",
                    path.c_str(), adapted, set.images.size());
    }
    return allAccepted ? kExitOk : kExitRejected;
}

}  // namespace

int RunVerify(const Args& args) {
    ParsedArgs parsed;
    EngineSettings settings;
    int exitCode = 0;
    if (!ParseCommand("verify", args,
                      {{"update", 0, false}, {"trace", 0, false}, kVerifierOption, kSourceOption},
                      kHelp, parsed, settings, exitCode))
        return exitCode;
    if (parsed.positional.size() < 2)
        return UsageError("verify", "wants a template and at least one signature file");
    bool trajectory = false;
    int32_t source = TR_SOURCE_STYLUS;
    if (std::string error; !ReadTrajectoryChoice(parsed, trajectory, source, error))
        return UsageError("verify", error);
    if (trajectory && parsed.has("trace"))
        return UsageError("verify", "--trace is the designed engine's");
    const std::string& templatePath = parsed.positional[0];
    if (trajectory) return verifyTrajectory(parsed, settings, source);
    StoredTemplate stored;
    std::string error;
    if (!ReadTemplate(templatePath, stored, error)) {
        std::fprintf(stderr, "stylomatch verify: %s\n", error.c_str());
        return kExitUsage;
    }
    std::vector<std::vector<PenSample>> signatures;
    if (!loadSignatures(parsed, settings, signatures)) return kExitUsage;
    if (stored.image[VF_TPL_COUNT] < VF_TPL_COMPLETE_COUNT)
        std::fprintf(stderr,
                     "stylomatch verify: %s: the template holds only %d signatures; the engine "
                     "takes each file as an enrollment step and nothing is accepted\n",
                     templatePath.c_str(), stored.image[VF_TPL_COUNT]);
    const bool update = parsed.has("update");
    TemplateImage current = stored.image;
    bool allAccepted = true;
    for (size_t i = 0; i < signatures.size(); ++i) {
        const std::string& file = parsed.positional[i + 1];
        if (!StartEngine(settings, error)) return UsageError("verify", error);
        Capture(signatures[i], VF_LIVE_FEATURES);
        TemplateImage judged = update ? current : stored.image;
        VerifyResult v = VerifyCaptured(judged);
        const bool accepted = scrivlock::IsRecognised(v.verdict, judged[VF_TPL_COUNT]);
        allAccepted = allAccepted && accepted;
        std::printf("%s: %s (%d) %s\n", file.c_str(), StatusName(v.verdict).c_str(), v.verdict,
                    accepted ? "accepted" : "rejected");
        if (parsed.has("trace")) std::fputs(DrainTrace().c_str(), stdout);
        if (update) current = judged;
    }
    if (update) {
        stored.image = current;
        if (!WriteTemplate(templatePath, stored, error)) {
            std::fprintf(stderr, "stylomatch verify: %s\n", error.c_str());
            return kExitUsage;
        }
        std::printf("template written back to %s (signature count %d)\n", templatePath.c_str(),
                    current[70]);
    }
    return allAccepted ? kExitOk : kExitRejected;
}

}  // namespace smcli
