#include <cstdio>

#include "applet/engine_session.h"
#include "commands.h"
#include "engine_run.h"
#include "status_names.h"
#include "template_store.h"

namespace smcli {

namespace {

const char* const kHelp =
    "Usage: stylomatch verify [options] TEMPLATE FILE...\n"
    "Verifies each signature file against the template as the applet does and prints\n"
    "the engine's verdict (name and code) and whether the owner would be let in (a pass\n"
    "on a complete template; an exact copy of the template counts as a mismatch).\n"
    "Exit status 1 when any file is rejected.\n"
    "  --update           carry the template the engine returns from file to file and\n"
    "                     write it back (atomically), as the device does\n"
    "  --trace            print the engine's diagnostic text after each verdict\n";

}  // namespace

int RunVerify(const Args& args) {
    ParsedArgs parsed;
    EngineSettings settings;
    int exitCode = 0;
    if (!ParseCommand("verify", args, {{"update", 0, false}, {"trace", 0, false}}, kHelp, parsed,
                      settings, exitCode))
        return exitCode;
    if (parsed.positional.size() < 2)
        return UsageError("verify", "wants a template and at least one signature file");
    const std::string& templatePath = parsed.positional[0];
    StoredTemplate stored;
    std::string error;
    if (!ReadTemplate(templatePath, stored, error)) {
        std::fprintf(stderr, "stylomatch verify: %s\n", error.c_str());
        return kExitUsage;
    }
    std::vector<std::vector<PenSample>> signatures;
    for (size_t i = 1; i < parsed.positional.size(); ++i) {
        signatures.emplace_back();
        if (!LoadSamples(parsed.positional[i], settings, signatures.back(), error)) {
            std::fprintf(stderr, "stylomatch verify: %s\n", error.c_str());
            return kExitUsage;
        }
    }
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
