#include "eval_protocol.h"

#include <filesystem>
#include <regex>

#include "arguments.h"
#include "lock/param_file.h"

namespace smcli {

bool DatasetIndex::has(SignatureKey k) const {
    auto w = files.find(k.writer);
    return w != files.end() && w->second.count(k.number);
}

const std::string& DatasetIndex::path(SignatureKey k) const {
    return files.at(k.writer).at(k.number);
}

bool IndexSvcDirectory(const std::string& dir, DatasetIndex& index, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::directory_iterator it(dir, ec);
    if (ec) {
        error = dir + ": cannot list the directory (" + ec.message() + ")";
        return false;
    }
    static const std::regex kName(R"(U([0-9]+)S([0-9]+)\.txt)", std::regex::icase);
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) {
            error = dir + ": " + ec.message();
            return false;
        }
        std::smatch m;
        const std::string name = it->path().filename().string();
        if (!std::regex_match(name, m, kName)) continue;
        auto writer = ParseInteger(m[1], 1, 1000000);
        auto number = ParseInteger(m[2], 1, 1000000);
        if (!writer || !number) continue;
        index.files[static_cast<int>(*writer)][static_cast<int>(*number)] = it->path().string();
    }
    if (index.files.empty()) {
        error = dir + ": no signature files named U<writer>S<number>.TXT";
        return false;
    }
    return true;
}

namespace {

// Judges one signature on `tpl`, which then holds the template the engine returned.
void judgeInto(EvalJudge& judge, TemplateImage& tpl, SignatureKey key, TrialCount& count) {
    Judgement j = judge.verify(tpl, key);
    ++count.trials;
    if (j.accepted) ++count.accepted;
    if (j.verdict != VF_RES_FAIL && !j.accepted) ++count.errors;
}

// The tests of one enrolled writer.
void testWriter(const DatasetIndex& index, int writer, const TemplateImage& enrolled, bool adapt,
                EvalJudge& judge, SecResult& r) {
    const auto& files = index.files.at(writer);
    TemplateImage carried = enrolled;
    for (int n = kFirstGenuineTest; n <= kLastGenuineTest; ++n) {
        if (!files.count(n)) continue;
        TemplateImage fresh = enrolled;
        const int before = r.genuine.accepted;
        judgeInto(judge, adapt ? carried : fresh, {writer, n}, r.genuine);
        TrialCount& own = r.genuineByWriter[writer];
        ++own.trials;
        own.accepted += r.genuine.accepted - before;
    }
    const TemplateImage& base = adapt ? carried : enrolled;
    auto judgeForgery = [&](SignatureKey key, TrialCount& count) {
        TemplateImage copy = base;  // a forgery's own adaptation is not carried
        judgeInto(judge, copy, key, count);
    };
    for (int n = kFirstSkilled; n <= kLastSkilled; ++n)
        if (files.count(n)) judgeForgery({writer, n}, r.skilled);
    for (const auto& [other, otherFiles] : index.files) {
        if (other == writer) continue;
        for (int n = kFirstGenuineTest; n <= kLastGenuineTest; ++n)
            if (otherFiles.count(n)) judgeForgery({other, n}, r.random);
    }
}

}  // namespace

std::vector<SecResult> RunEvaluation(const DatasetIndex& index, const EvalOptions& options,
                                     EvalJudge& judge, int32_t param4Base,
                                     const EvalProgress& progress) {
    std::vector<SecResult> results;
    const int steps = (options.secTo - options.secFrom + 1) * static_cast<int>(index.files.size());
    int step = 0;
    for (int sec = options.secFrom; sec <= options.secTo; ++sec) {
        judge.useSec(sec);
        SecResult r;
        r.sec = sec;
        r.param4 = scrivlock::ScaledThreshold(sec, param4Base);
        for (const auto& [writer, files] : index.files) {
            std::vector<SignatureKey> enrollSet;
            for (int n = 1; n <= options.enrollCount; ++n)
                if (files.count(n)) enrollSet.push_back({writer, n});
            if (std::optional<TemplateImage> enrolled = judge.enroll(enrollSet)) {
                ++r.enrolled;
                testWriter(index, writer, *enrolled, options.adapt, judge, r);
            } else {
                r.notEnrolled.push_back(writer);
            }
            if (progress) progress(++step, steps);
        }
        results.push_back(std::move(r));
    }
    return results;
}

}  // namespace smcli
