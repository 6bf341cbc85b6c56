#include <cstdio>

#include "commands.h"
#include "enrollment.h"
#include "reference_set_file.h"
#include "status_names.h"
#include "template_store.h"

namespace smcli {

namespace {

const char* const kHelp =
    "Usage: stylomatch enroll -o TEMPLATE [options] FILE...\n"
    "Builds a template from signature files the way the applet's registration does: the\n"
    "first file gives the stored shape, each further file is one enrollment pass until\n"
    "the template holds 3 signatures (at most 9 passes). It stops at a weak sign or a\n"
    "failed enrollment unless --keep-going is given. Exit status 1 when no complete\n"
    "template resulted.\n"
    "  -o, --output FILE  the template to write (replaced atomically)\n"
    "  --owner NAME       holder identity stored in the template (up to 16 characters,\n"
    "                     default OWNER)\n"
    "  --keep-going       carry on after a weak sign (the pass count restarts and the\n"
    "                     next file gives the shape again) or a\n"
    "                     failed enrollment (the template starts over), as the device\n"
    "                     does when the owner presses OK\n"
    "  --raw              write the raw 74-byte engine image even when the owner\n"
    "                     template file format is available\n"
    "  --verifier designed|trajectory\n"
    "                     designed (default): the engine's template as above;\n"
    "                     trajectory: every file (2 to 16) becomes a reference of the\n"
    "                     trajectory verifier, written with their ap to the output as a\n"
    "                     references file; stops at the first unusable signature\n"
    "  --source stylus|mouse|touch|unknown\n"
    "                     the capture source stored with trajectory references\n"
    "                     (default stylus)\n";

bool validOwner(const std::string& owner) {
    if (owner.empty() || owner.size() > 16 || owner.front() == ' ') return false;
    for (char c : owner)
        if (c < 0x20 || c > 0x7E) return false;
    return true;
}

int enrollTrajectory(const std::string& output, const std::vector<std::string>& names,
                     const std::vector<std::vector<PenSample>>& signatures, int32_t source) {
    if (signatures.size() < 2 || signatures.size() > TR_MAX_REFERENCES)
        return UsageError("enroll", "the trajectory verifier takes 2 to " +
                                        std::to_string(TR_MAX_REFERENCES) + " signature files");
    ReferenceSet set;
    int failedAt = -1;
    const TrStatus status = EnrollReferences(signatures, source, set, failedAt);
    if (status != TR_OK) {
        const std::string where = failedAt >= 0 ? names[size_t(failedAt)] + ": " : "";
        std::fprintf(stderr, "stylomatch enroll: %s%s (%d); no references written\n", where.c_str(),
                     TrajectoryStatusName(status).c_str(), status);
        return kExitRejected;
    }
    for (size_t i = 0; i < set.images.size(); ++i) {
        uint32_t points = 0;
        trCheckReference(set.images[i].data(), uint32_t(set.images[i].size()), nullptr, &points);
        std::printf("%s: reference %zu, %u points, %zu bytes\n", names[i].c_str(), i + 1, points,
                    set.images[i].size());
    }
    std::string error;
    if (!WriteReferenceSet(output, set, error)) {
        std::fprintf(stderr, "stylomatch enroll: %s\n", error.c_str());
        return kExitUsage;
    }
    std::printf("%zu trajectory references, ap %.4f; written to %s\n", set.images.size(), set.ap,
                output.c_str());
    return kExitOk;
}

}  // namespace

int RunEnroll(const Args& args) {
    ParsedArgs parsed;
    EngineSettings settings;
    int exitCode = 0;
    if (!ParseCommand("enroll", args,
                      {{"output", 'o', true},
                       {"owner", 0, true},
                       {"keep-going", 0, false},
                       {"raw", 0, false},
                       kVerifierOption,
                       kSourceOption},
                      kHelp, parsed, settings, exitCode))
        return exitCode;
    auto output = parsed.last("output");
    if (!output || output->empty()) return UsageError("enroll", "no output template given (-o)");
    if (parsed.positional.empty()) return UsageError("enroll", "no signature file given");
    // Before any work: a refused output would lose the whole enrollment.
    if (std::string error; !CheckTemplatePath(*output, error)) {
        std::fprintf(stderr, "stylomatch enroll: %s; nothing enrolled\n", error.c_str());
        return kExitUsage;
    }
    EnrollOptions options;
    options.stopOnSetback = !parsed.has("keep-going");
    if (auto owner = parsed.last("owner")) {
        if (!validOwner(*owner))
            return UsageError("enroll",
                              "--owner wants 1 to 16 printable characters, not "
                              "starting with a blank");
        options.owner = *owner;
    }
    bool trajectory = false;
    int32_t source = TR_SOURCE_STYLUS;
    if (std::string error; !ReadTrajectoryChoice(parsed, trajectory, source, error))
        return UsageError("enroll", error);
    std::vector<std::vector<PenSample>> signatures;
    for (const std::string& file : parsed.positional) {
        std::string error;
        signatures.emplace_back();
        if (!LoadSamples(file, settings, signatures.back(), error)) {
            std::fprintf(stderr, "stylomatch enroll: %s\n", error.c_str());
            return kExitUsage;
        }
    }
    if (trajectory) return enrollTrajectory(*output, parsed.positional, signatures, source);
    EnrollResult result;
    std::string error;
    if (!Enroll(settings, signatures, options, result, error)) return UsageError("enroll", error);
    const auto& names = parsed.positional;
    std::printf("%s: shape of %zu points (scale %u)\n", names[result.shapeFile].c_str(),
                result.shape.points.size(), result.shape.scale);
    int shownPass = 1;
    for (const EnrollPass& p : result.passes) {
        std::printf("%s: pass %d: %s (%d), signature count %d\n", names[p.file].c_str(), shownPass,
                    StatusName(p.verdict).c_str(), p.verdict, p.countAfter);
        if (p.verdict == VF_RES_WEAK_SIGN)
            std::printf("%s: sign too simple, the template was emptied; pass count restarts\n",
                        names[p.file].c_str());
        else if (p.verdict == VF_RES_FAIL_ENROLL)
            std::printf("%s: enrollment failed, the template starts over\n", names[p.file].c_str());
        shownPass = p.verdict == VF_RES_WEAK_SIGN ? 1 : shownPass + 1;
    }
    const std::string summary = DescribeEnrollEnd(result, names);
    if (result.end != EnrollEnd::Complete) {
        std::fprintf(stderr, "stylomatch enroll: %s; no template written\n", summary.c_str());
        return kExitRejected;
    }
    StoredTemplate tpl;
    tpl.format = parsed.has("raw") ? TemplateFormat::RawImage : TemplateFormat::OwnerFile;
    tpl.image = result.image;
    tpl.shape = result.shape;
    if (!WriteTemplate(*output, tpl, error)) {
        std::fprintf(stderr, "stylomatch enroll: %s\n", error.c_str());
        return kExitUsage;
    }
    std::printf(
        "%s; written to %s (%s)\n", summary.c_str(), output->c_str(),
        tpl.format == TemplateFormat::OwnerFile ? "owner template file" : "raw 74-byte image");
    return kExitOk;
}

}  // namespace smcli
