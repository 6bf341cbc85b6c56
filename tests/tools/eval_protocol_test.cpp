// The evaluation protocol against a scripted judge: which signature meets which
// template, what is carried with --adapt, and how verdicts become rates.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "tools/stylomatch/eval_protocol.h"

using namespace smcli;

namespace {

DatasetIndex fullIndex(int writers) {
    DatasetIndex index;
    for (int w = 1; w <= writers; ++w)
        for (int n = 1; n <= 40; ++n)
            index.files[w][n] = std::string("U")
                                    .append(std::to_string(w))
                                    .append("S")
                                    .append(std::to_string(n))
                                    .append(".TXT");
    return index;
}

// Templates carry their writer in byte 1 and the number of verifications they went
// through in byte 2; byte 70 is the signature count as in the engine's image.
class ScriptedJudge : public EvalJudge {
  public:
    int sec = 0;
    std::set<int> cannotEnroll;
    std::vector<std::vector<SignatureKey>> enrollCalls;
    struct Seen {
        SignatureKey key;
        int templateWriter;
        int templateAge;
    };
    std::vector<Seen> seen;

    void useSec(int s) override { sec = s; }
    std::optional<TemplateImage> enroll(std::span<const SignatureKey> keys) override {
        enrollCalls.emplace_back(keys.begin(), keys.end());
        if (keys.empty() || cannotEnroll.count(keys.front().writer)) return std::nullopt;
        TemplateImage t{};
        t[1] = uint8_t(keys.front().writer);
        t[70] = 3;
        return t;
    }
    Judgement verify(TemplateImage& tpl, SignatureKey key) override {
        seen.push_back({key, tpl[1], tpl[2]});
        ++tpl[2];
        const bool own = key.writer == tpl[1];
        bool accept;
        if (own && key.number <= 20)
            accept = key.number <= 10 + sec;  // FRR falls as SEC grows
        else if (own)
            accept = key.number <= 20 + sec;  // skilled FAR grows with SEC
        else
            accept = sec >= 8 && key.number == 11;
        return {accept ? VF_RES_PASS_UPDATE : VF_RES_FAIL, accept};
    }
};

TEST(EvalProtocol, CountsTrialsAndRatesPerSec) {
    DatasetIndex index = fullIndex(4);
    ScriptedJudge judge;
    judge.cannotEnroll = {3};
    EvalOptions options;
    options.secFrom = 1;
    options.secTo = 10;
    std::vector<SecResult> r = RunEvaluation(index, options, judge, 28);
    ASSERT_EQ(r.size(), 10u);
    const uint32_t param4[] = {5, 11, 16, 22, 28, 33, 39, 44, 50, 56};
    for (int i = 0; i < 10; ++i) {
        const SecResult& s = r[i];
        const int sec = i + 1;
        EXPECT_EQ(s.sec, sec);
        EXPECT_EQ(s.param4, param4[i]);
        EXPECT_EQ(s.enrolled, 3);
        EXPECT_EQ(s.notEnrolled, std::vector<int>{3});
        EXPECT_EQ(s.genuine.trials, 3 * 10);
        EXPECT_EQ(s.skilled.trials, 3 * 20);
        // Every other writer's genuine tests, the writer who could not enroll included.
        EXPECT_EQ(s.random.trials, 3 * 3 * 10);
        EXPECT_EQ(s.genuine.accepted, 3 * sec);
        EXPECT_DOUBLE_EQ(s.frr(), 100.0 * (10 - sec) / 10);
        EXPECT_DOUBLE_EQ(s.skilledFar(), 100.0 * std::min(sec, 20) / 20);
        EXPECT_DOUBLE_EQ(s.randomFar(), sec >= 8 ? 100.0 * 9 / 90 : 0.0);
    }
}

TEST(EvalProtocol, EnrollsFromTheFirstSignaturesInOrder) {
    DatasetIndex index = fullIndex(2);
    index.files[2].erase(3);  // a missing file is skipped, not fatal
    ScriptedJudge judge;
    EvalOptions options;
    options.secFrom = options.secTo = 5;
    options.enrollCount = 6;
    RunEvaluation(index, options, judge, 28);
    ASSERT_EQ(judge.enrollCalls.size(), 2u);
    std::vector<SignatureKey> w1, w2;
    for (int n = 1; n <= 6; ++n)
        w1.push_back({1, n});
    for (int n : {1, 2, 4, 5, 6})
        w2.push_back({2, n});
    EXPECT_EQ(judge.enrollCalls[0], w1);
    EXPECT_EQ(judge.enrollCalls[1], w2);
    // No enrollment signature is ever judged.
    for (const auto& s : judge.seen)
        EXPECT_TRUE(s.key.number > 10) << s.key.number;
}

TEST(EvalProtocol, EachTestMeetsTheTemplateAsEnrolled) {
    ScriptedJudge judge;
    EvalOptions options;
    options.secFrom = options.secTo = 5;
    RunEvaluation(fullIndex(3), options, judge, 28);
    ASSERT_FALSE(judge.seen.empty());
    for (const auto& s : judge.seen)
        EXPECT_EQ(s.templateAge, 0);
}

TEST(EvalProtocol, AdaptCarriesTheTemplateThroughTheGenuineTests) {
    ScriptedJudge judge;
    EvalOptions options;
    options.secFrom = options.secTo = 5;
    options.adapt = true;
    RunEvaluation(fullIndex(3), options, judge, 28);
    for (const auto& s : judge.seen) {
        const bool genuine = s.key.writer == s.templateWriter && s.key.number <= 20;
        if (genuine)
            EXPECT_EQ(s.templateAge, s.key.number - 11);  // S11 first, then in order
        else
            EXPECT_EQ(s.templateAge, 10);  // forgeries meet the template after S20
    }
}

TEST(EvalProtocol, OtherVerdictsCountAsNotAccepted) {
    struct ErrorJudge : ScriptedJudge {
        Judgement verify(TemplateImage&, SignatureKey) override {
            return {VF_RES_EXACT_MATCH, false};
        }
    } judge;
    EvalOptions options;
    options.secFrom = options.secTo = 5;
    std::vector<SecResult> r = RunEvaluation(fullIndex(2), options, judge, 28);
    EXPECT_EQ(r[0].genuine.errors, 20);
    EXPECT_DOUBLE_EQ(r[0].frr(), 100.0);
    EXPECT_DOUBLE_EQ(r[0].skilledFar(), 0.0);
}

TEST(EvalProtocol, IndexesTheSvcLayout) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("eval_index_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    for (const char* name : {"U1S1.TXT", "U1S21.TXT", "u12s3.txt", "README.md", "U1S.TXT"})
        std::ofstream(dir / name) << "1\n1 1 1 1\n";
    DatasetIndex index;
    std::string error;
    ASSERT_TRUE(IndexSvcDirectory(dir.string(), index, error)) << error;
    EXPECT_EQ(index.files.size(), 2u);
    EXPECT_TRUE(index.has({1, 1}));
    EXPECT_TRUE(index.has({1, 21}));
    EXPECT_TRUE(index.has({12, 3}));
    EXPECT_FALSE(index.has({1, 2}));
    EXPECT_EQ(index.path({12, 3}), (dir / "u12s3.txt").string());

    fs::path empty = dir / "empty";
    fs::create_directories(empty);
    DatasetIndex none;
    EXPECT_FALSE(IndexSvcDirectory(empty.string(), none, error));
    EXPECT_NE(error.find("no signature files"), std::string::npos);
    EXPECT_FALSE(IndexSvcDirectory((dir / "missing").string(), none, error));
    EXPECT_NE(error.find("cannot list"), std::string::npos);
    fs::remove_all(dir);
}

}  // namespace
