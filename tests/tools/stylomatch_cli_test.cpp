// The built stylomatch program, run as a user runs it: exit status, the file and line
// in error messages, and what the engine decides for a few real signatures.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

extern char** environ;

namespace {

struct CliRun {
    int status = -1;
    std::string out, err;
};

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class StylomatchCli : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("stylomatch_cli_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    CliRun run(std::vector<std::string> args) {
        const fs::path out = dir_ / "stdout", err = dir_ / "stderr";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        std::vector<char*> argv;
        std::string program = STYLOMATCH_CLI;
        argv.push_back(program.data());
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        CliRun r;
        if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
            int st = 0;
            waitpid(pid, &st, 0);
            r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
        }
        posix_spawn_file_actions_destroy(&actions);
        r.out = slurp(out);
        r.err = slurp(err);
        return r;
    }

    std::string write(const std::string& name, const std::string& text) {
        const fs::path p = dir_ / name;
        std::ofstream(p, std::ios::binary) << text;
        return p.string();
    }

    static std::string data(const std::string& name) {
        return (fs::path(SCRIV_DATA_DIR) / "svc2004-task1" / name).string();
    }
    static bool haveData() { return fs::exists(data("U1S1.TXT")); }

    fs::path dir_;
};

TEST_F(StylomatchCli, UsageErrorsExitTwo) {
    const std::string good = write("good.txt", "1 10 10 0\n1 20 15 10\n1 30 12 20\n2 0 0 30\n");
    const struct {
        std::vector<std::string> args;
        const char* inStderr;
    } cases[] = {
        {{}, "Usage"},
        {{"frobnicate"}, "unknown command 'frobnicate'"},
        {{"features"}, "no signature file"},
        {{"features", "--bogus", good}, "unknown option --bogus"},
        {{"features", "--param", "47=1", good}, "47=1"},
        {{"features", "--param", "4=65536", good}, "4=65536"},
        {{"features", "--param", "4"}, "ID=VALUE"},
        {{"features", "--frame", "screen", good}, "pad or raw"},
        {{"features", "--sec", "0", good}, "from 1 to 10"},
        {{"verify", "--sec", "11", good, good}, "from 1 to 10"},
        {{"features", "--names", good}, "--names takes no signature file"},
        {{"enroll", good, good}, "-o"},
        {{"verify", good}, "template"},
        {{"compress", good, good}, "exactly one"},
        {{"compress", "--thin", "x", good}, "--thin"},
        {{"eval"}, "directory"},
        {{"eval", "--enroll", "0", "."}, "--enroll"},
        {{"eval", "--enroll", "11", "."}, "S11 on are tests"},
        {{"eval", "--verifier", "both", "."}, "designed or trajectory"},
        {{"eval", "--theta", "nan", "."}, "--theta nan"},
        {{"eval", "--sec", "11", "."}, "1 to 10"},
        {{"enroll", "--verifier", "dtw", "-o", "x", good}, "designed or trajectory"},
        {{"enroll", "--source", "mouse", "-o", "x", good}, "--verifier trajectory only"},
    };
    for (const auto& c : cases) {
        CliRun r = run(c.args);
        const std::string shown = c.args.empty() ? "(none)" : c.args[0];
        EXPECT_EQ(r.status, 2) << shown << "\n" << r.err;
        EXPECT_NE(r.err.find(c.inStderr), std::string::npos) << shown << ": " << r.err;
    }
}

TEST_F(StylomatchCli, VersionNamesThePackageAndTheEngine) {
    const CliRun r = run({"--version"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "stylomatch " SCRIV_VERSION " (engine version 7.700)\n");
    const CliRun help = run({"--help"});
    EXPECT_NE((help.out + help.err).find("--version"), std::string::npos) << help.out;
}

// The output is checked before the signatures are read and enrolled: a template that could
// not be written costs nothing, and the reason is the output's, even with a bad file given.
TEST_F(StylomatchCli, EnrollChecksItsOutputBeforeItWorks) {
    const std::string good = write("good.txt", "1 10 10 0\n1 20 15 10\n1 30 12 20\n2 0 0 30\n");
    const std::string bad = write("bad.txt", "3\n1 2 10 1\n1 x 20 1\n1 3 30 1\n");
    fs::create_directories(dir_ / "locked");
    fs::permissions(dir_ / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    const bool root = ::geteuid() == 0;  // root writes everywhere
    const struct {
        std::string output;
        const char* inStderr;
    } cases[] = {
        {(dir_ / "missing" / "t.tpl").string(), "there is no folder"},
        {dir_.string(), "is a folder, not a template file"},
        {(dir_ / "locked" / "t.tpl").string(), root ? nullptr : "cannot write in the folder"},
    };
    for (const auto& c : cases) {
        if (!c.inStderr) continue;
        CliRun r = run({"enroll", "-o", c.output, good, bad, good});
        EXPECT_EQ(r.status, 2) << c.output;
        EXPECT_NE(r.err.find(c.output + ": " + c.inStderr), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("bad Y value"), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "") << c.output;
    }
    fs::permissions(dir_ / "locked", fs::perms::owner_all);
    EXPECT_FALSE(fs::exists(dir_ / "locked" / "t.tpl"));
}

TEST_F(StylomatchCli, UnreadableInputNamesFileAndLine) {
    const std::string bad = write("bad.txt", "3\n1 2 10 1\n1 x 20 1\n1 3 30 1\n");
    const std::string good = write("good.txt", "1 10 10 0\n1 20 15 10\n1 30 12 20\n2 0 0 30\n");
    for (auto args : {std::vector<std::string>{"features", good, bad},
                      {"compress", bad},
                      {"enroll", "-o", (dir_ / "t.tpl").string(), good, bad}}) {
        CliRun r = run(args);
        EXPECT_EQ(r.status, 2) << args[0];
        EXPECT_NE(r.err.find(bad + ":3: bad Y value \"x\""), std::string::npos) << r.err;
    }
    EXPECT_FALSE(fs::exists(dir_ / "t.tpl"));
    CliRun missing = run({"features", (dir_ / "nope.txt").string()});
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("nope.txt: cannot open"), std::string::npos);
    CliRun notTemplate = run({"verify", good, good});
    EXPECT_EQ(notTemplate.status, 2);
    EXPECT_NE(notTemplate.err.find("not a template"), std::string::npos) << notTemplate.err;
}

TEST_F(StylomatchCli, HelpOnEveryCommand) {
    for (const char* cmd : {"features", "enroll", "verify", "compress", "eval"}) {
        CliRun r = run({cmd, "--help"});
        EXPECT_EQ(r.status, 0) << cmd;
        EXPECT_NE(r.out.find(std::string("Usage: stylomatch ") + cmd), std::string::npos) << cmd;
        EXPECT_NE(r.out.find("--param ID=VALUE"), std::string::npos) << cmd;
    }
    EXPECT_EQ(run({"--help"}).status, 0);
}

TEST_F(StylomatchCli, FeaturesOfAPenSampleFile) {
    // One straight horizontal stroke in the file's own frame: features 1, 3 and 5 are 0
    // and one stroke without turns gives feature 6 = 816.
    std::string text;
    for (int i = 0; i < 20; ++i)
        text += "1 " + std::to_string(100 + 5 * i) + " 50 " + std::to_string(10 * i) + "\n";
    CliRun r = run({"features", "--frame", "raw", write("line.txt", text)});
    ASSERT_EQ(r.status, 0) << r.err;
    std::istringstream lines(r.out);
    std::string header, row, file;
    std::getline(lines, header);
    std::getline(lines, row);
    std::istringstream fields(row);
    fields >> file;
    int f[13];
    for (int& v : f)
        fields >> v;
    ASSERT_TRUE(fields) << r.out;
    EXPECT_EQ(f[0], 0);
    EXPECT_EQ(f[2], 0);
    EXPECT_EQ(f[4], 0);
    EXPECT_EQ(f[5], 816);
}

TEST_F(StylomatchCli, FeaturesNamesItsColumnsAndWarnsOnASignatureWithoutWriting) {
    const CliRun names = run({"features", "--names"});
    ASSERT_EQ(names.status, 0) << names.err;
    std::istringstream lines(names.out);
    std::vector<std::string> legend;
    for (std::string line; std::getline(lines, line);)
        legend.push_back(line);
    ASSERT_EQ(legend.size(), 13u) << names.out;
    EXPECT_EQ(legend[0], "F1   share of up-down movement made diagonally");
    EXPECT_EQ(legend[8], "F9   duration");
    EXPECT_EQ(legend[12].rfind("F13  ", 0), 0u);

    std::string line;
    for (int i = 0; i < 20; ++i)
        line += "1 " + std::to_string(100 + 5 * i) + " 50 " + std::to_string(10 * i) + "\n";
    const struct {
        std::string text;
        const char* warning;  // null: none
    } cases[] = {
        // Counted as the pad gets them, the pen at the touch screen's rate: repeats of a
        // position say nothing, a pen at rest is sampled every 10 ms.
        {"1 10 10 0\n1 10 10 0\n1 10 10 0\n", "1 point, in 0 ms"},
        {"1 10 10 0\n1 40 30 0\n", "2 points, in 0 ms"},
        {"1 10 10 0\n1 10 10 40\n1 10 10 80\n", "8 points, all at one place"},
        {line, nullptr},
    };
    for (const auto& c : cases) {
        const std::string file = write("sig.txt", c.text);
        const CliRun r = run({"features", "--frame", "raw", file});
        EXPECT_EQ(r.status, 0) << c.text << r.err;
        EXPECT_NE(r.out.find(file), std::string::npos) << r.out;
        if (c.warning) {
            EXPECT_NE(r.err.find(file + ": warning: " + c.warning + ";"), std::string::npos)
                << r.err;
        } else {
            EXPECT_EQ(r.err, "");
        }
    }
    // Nothing read, nothing printed: no header above an error.
    const CliRun missing = run({"features", (dir_ / "nope.txt").string(), write("ok.txt", line)});
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.out, "");
}

TEST_F(StylomatchCli, EnrollNeedsEnoughSignatures) {
    if (!haveData()) GTEST_SKIP();
    const std::string tpl = (dir_ / "u1.tpl").string();
    CliRun r = run({"enroll", "-o", tpl, data("U1S1.TXT"), data("U1S2.TXT"), data("U1S3.TXT")});
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_NE(r.err.find("files ran out"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(tpl));
}

TEST_F(StylomatchCli, EnrollAndVerifyRealSignatures) {
    if (!haveData()) GTEST_SKIP();
    const std::string tpl = (dir_ / "u1.tpl").string();
    CliRun e = run({"enroll", "-o", tpl, data("U1S1.TXT"), data("U1S2.TXT"), data("U1S3.TXT"),
                    data("U1S4.TXT"), data("U1S5.TXT")});
    ASSERT_EQ(e.status, 0) << e.out << e.err;
    // The applet's owner template file: marker, owner name, time stamp, CR LF lines.
    EXPECT_EQ(slurp(tpl).rfind("1\r\nOWNER           \r\n", 0), 0u) << slurp(tpl).substr(0, 40);
    EXPECT_EQ(fs::status(tpl).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_NE(e.out.find("template complete"), std::string::npos);

    // The owner's own enrollment signature passes; another writer's genuine signature is
    // a random forgery and fails.
    CliRun own = run({"verify", tpl, data("U1S2.TXT")});
    EXPECT_EQ(own.status, 0) << own.out << own.err;
    EXPECT_NE(own.out.find("accepted"), std::string::npos);
    CliRun other = run({"verify", tpl, data("U2S11.TXT")});
    EXPECT_EQ(other.status, 1) << other.out;
    EXPECT_NE(other.out.find("VF_RES_FAIL (1) rejected"), std::string::npos) << other.out;

    // Without --update the template file is left alone; with it the file is rewritten.
    const std::string before = slurp(tpl);
    run({"verify", tpl, data("U1S2.TXT"), data("U1S3.TXT")});
    EXPECT_EQ(slurp(tpl), before);
    CliRun upd = run({"verify", "--update", tpl, data("U1S3.TXT")});
    EXPECT_NE(upd.out.find("template written back"), std::string::npos) << upd.out << upd.err;
    EXPECT_EQ(slurp(tpl).rfind("1\r\nOWNER           \r\n", 0), 0u);
    EXPECT_NE(slurp(tpl), before);

    // The raw engine image works the same way.
    const std::string raw = (dir_ / "u1.raw").string();
    ASSERT_EQ(run({"enroll", "--raw", "-o", raw, data("U1S1.TXT"), data("U1S2.TXT"),
                   data("U1S3.TXT"), data("U1S4.TXT")})
                  .status,
              0);
    EXPECT_EQ(fs::file_size(raw), 74u);
    EXPECT_EQ(run({"verify", raw, data("U1S2.TXT")}).status, 0);
    EXPECT_EQ(run({"verify", raw, data("U2S11.TXT")}).status, 1);

    CliRun traced = run({"verify", "--trace", tpl, data("U2S11.TXT")});
    EXPECT_NE(traced.out.find("NUMBER OF SIGNATURES"), std::string::npos) << traced.out;
}

TEST_F(StylomatchCli, AlteredTemplateIsRefusedAndLeftAlone) {
    if (!haveData()) GTEST_SKIP();
    const std::string raw = (dir_ / "u1.raw").string();
    ASSERT_EQ(run({"enroll", "--raw", "-o", raw, data("U1S1.TXT"), data("U1S2.TXT"),
                   data("U1S3.TXT"), data("U1S4.TXT")})
                  .status,
              0);
    std::string image = slurp(raw);
    ASSERT_EQ(image.size(), 74u);
    image[31] = static_cast<char>(image[31] ^ 1);  // the mean of feature 1
    std::ofstream(raw, std::ios::binary | std::ios::trunc) << image;
    CliRun r = run({"verify", "--update", raw, data("U1S2.TXT")});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("VF_BAD_TEMPLATE_AUTH (14) rejected"), std::string::npos) << r.out;
    EXPECT_EQ(slurp(raw), image);  // nothing the engine refused is made valid
}

TEST_F(StylomatchCli, WeakSignRestartsEnrollmentOrStopsWhenStrict) {
    if (!haveData()) GTEST_SKIP();
    // Half a second of a straight line: far below the simplicity test's 1300 ms.
    std::string text;
    for (int i = 0; i < 50; ++i)
        text += "1 " + std::to_string(10 + 2 * i) + " 40 " + std::to_string(10 * i) + "\n";
    const std::string weak = write("weak.txt", text);
    const std::string tpl = (dir_ / "t.tpl").string();
    std::vector<std::string> args = {"enroll",
                                     "--keep-going",
                                     "-o",
                                     tpl,
                                     data("U1S1.TXT"),
                                     data("U1S2.TXT"),
                                     data("U1S3.TXT"),
                                     weak,
                                     data("U1S2.TXT"),
                                     data("U1S3.TXT"),
                                     data("U1S4.TXT")};
    CliRun r = run(args);
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find(weak + ": pass 3: VF_RES_WEAK_SIGN (10), signature count 0"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("pass count restarts"), std::string::npos);
    // The pass after the weak sign is number 1 again.
    EXPECT_NE(r.out.find(data("U1S2.TXT") + ": pass 1:"), std::string::npos);
    EXPECT_NE(r.out.find("U1S4.TXT: pass 3: VF_RES_PASS_UPDATE (0), signature count 3"),
              std::string::npos)
        << r.out;

    fs::remove(tpl);
    args.erase(args.begin() + 1);  // without --keep-going the weak sign ends it
    CliRun strict = run(args);
    EXPECT_EQ(strict.status, 1);
    EXPECT_NE(strict.err.find(weak + ": the engine found the sign too simple"), std::string::npos)
        << strict.err;
    EXPECT_FALSE(fs::exists(tpl));
}

TEST_F(StylomatchCli, EnrollmentGivesUpAfterNinePasses) {
    if (!haveData()) GTEST_SKIP();
    // A feature 9 limit of 0 makes every signature inconsistent: each third signature
    // fails the enrollment and the template never completes.
    const std::string tpl = (dir_ / "t.tpl").string();
    std::vector<std::string> args = {"enroll", "--keep-going",  "--param", "43=0", "-o",
                                     tpl,      data("U1S1.TXT")};
    for (int i = 0; i < 9; ++i)
        args.push_back(data("U1S" + std::to_string(2 + i % 3) + ".TXT"));
    CliRun nine = run(args);
    EXPECT_EQ(nine.status, 1);
    EXPECT_NE(nine.err.find("files ran out"), std::string::npos) << nine.err;
    EXPECT_NE(nine.out.find("VF_RES_FAIL_ENROLL"), std::string::npos) << nine.out;
    args.push_back(data("U1S5.TXT"));
    CliRun ten = run(args);
    EXPECT_EQ(ten.status, 1);
    EXPECT_NE(ten.err.find("U1S5.TXT: enrollment aborted, maximum attempts exceeded"),
              std::string::npos)
        << ten.err;
    EXPECT_FALSE(fs::exists(tpl));
}

TEST_F(StylomatchCli, CompressPrintsTheShape) {
    const std::string file =
        write("c.txt", "1 10 20 0\n1 30 20 10\n2 0 0 20\n2 0 0 200\n1 10 25 200\n2 0 0 210\n");
    CliRun r = run({"compress", "--frame", "raw", file});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "# " + file + ": 4 points, scale 100\n1 0\n20 0\n0 0\n0 5\n");
}

TEST_F(StylomatchCli, EvalOnTwoWriters) {
    if (!haveData()) GTEST_SKIP();
    const fs::path set = dir_ / "set";
    fs::create_directories(set);
    for (int w : {1, 2})
        for (int n = 1; n <= 40; ++n) {
            const std::string name = std::string("U")
                                         .append(std::to_string(w))
                                         .append("S")
                                         .append(std::to_string(n))
                                         .append(".TXT");
            fs::copy_file(data(name), set / name);
        }
    const std::string plot = (dir_ / "det.png").string();
    CliRun r = run({"eval", "--plot", plot, set.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    // Both writers enroll; each judges its 10 genuine tests, its 20 forgeries and the
    // other writer's 10 genuine tests.
    EXPECT_NE(r.out.find("Trials per SEC: 20 genuine, 40 skilled, 20 random"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("Writers not enrolled: none"), std::string::npos) << r.out;
    for (int sec = 1; sec <= 10; ++sec) {
        char row[32];
        std::snprintf(row, sizeof row, "\n%4d  %6d     2/2 ", sec, 28 * sec / 5);
        EXPECT_NE(r.out.find(row), std::string::npos) << row << r.out;
    }
    EXPECT_EQ(slurp(plot).substr(0, 8), "\x89PNG\r\n\x1a\n");

    CliRun json = run({"eval", "--json", "--adapt", set.string()});
    ASSERT_EQ(json.status, 0);
    EXPECT_NE(json.out.find("\"adapt\": true"), std::string::npos) << json.out.substr(0, 200);
    // The trajectory verifier adapts as the gate does, keeping as many adapted references.
    EXPECT_NE(json.out.find("\"adapted_limit\": 3"), std::string::npos) << json.out;
    EXPECT_NE(json.out.find("\"sweep\": ["), std::string::npos);
}

TEST_F(StylomatchCli, TrajectoryEnrollAndVerify) {
    if (!haveData()) GTEST_SKIP();
    const std::string refs = (dir_ / "owner.refs").string();
    std::vector<std::string> enroll = {"enroll", "--verifier", "trajectory", "-o", refs};
    for (int n = 1; n <= 5; ++n)
        enroll.push_back(data("U1S" + std::to_string(n) + ".TXT"));
    CliRun e = run(enroll);
    ASSERT_EQ(e.status, 0) << e.err;
    EXPECT_NE(e.out.find("5 trajectory references, ap "), std::string::npos) << e.out;
    EXPECT_EQ(fs::status(refs).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);

    CliRun genuine = run({"verify", "--verifier", "trajectory", refs, data("U1S12.TXT")});
    EXPECT_EQ(genuine.status, 0) << genuine.out << genuine.err;
    EXPECT_NE(genuine.out.find("accepted"), std::string::npos) << genuine.out;
    CliRun other = run({"verify", "--verifier", "trajectory", refs, data("U2S12.TXT")});
    EXPECT_EQ(other.status, 1) << other.out;
    EXPECT_NE(other.out.find("rejected"), std::string::npos) << other.out;
    // References recorded from a stylus never judge a mouse signature: enroll again.
    CliRun mouse =
        run({"verify", "--verifier", "trajectory", "--source", "mouse", refs, data("U1S12.TXT")});
    EXPECT_EQ(mouse.status, 1);
    EXPECT_NE(mouse.out.find("TR_SOURCE_MISMATCH"), std::string::npos) << mouse.out;
    EXPECT_NE(mouse.out.find("enroll again"), std::string::npos) << mouse.out;

    // A damaged references file is refused, never judged.
    std::string text = slurp(refs);
    const size_t at = text.find("image ") + 40;
    text[at] = text[at] == '0' ? '1' : '0';
    const std::string damaged = write("damaged.refs", text);
    CliRun bad = run({"verify", "--verifier", "trajectory", damaged, data("U1S12.TXT")});
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("reference 1 is damaged"), std::string::npos) << bad.err;

    // An unusable signature writes no references file.
    const std::string dot = write("dot.txt", "1 10 10 0\n1 10 10 10\n2 0 0 20\n");
    const std::string none = (dir_ / "none.refs").string();
    CliRun refused = run({"enroll", "--verifier", "trajectory", "-o", none, data("U1S1.TXT"), dot});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("TR_BAD_SIGNATURE"), std::string::npos) << refused.err;
    EXPECT_FALSE(fs::exists(none));
    // A file laden with NaNs never reaches the verifier.
    const std::string nan = write("nan.txt", "3\n10 10 0 1\nnan 20 10 1\n30 nan 20 1\n");
    CliRun nanRun = run({"enroll", "--verifier", "trajectory", "-o", none, data("U1S1.TXT"), nan});
    EXPECT_EQ(nanRun.status, 2);
    EXPECT_NE(nanRun.err.find("nan.txt:3"), std::string::npos) << nanRun.err;
    EXPECT_FALSE(fs::exists(none));
}

TEST_F(StylomatchCli, EvalSetsBothVerifiersSideBySide) {
    if (!haveData()) GTEST_SKIP();
    const fs::path set = dir_ / "set";
    fs::create_directories(set);
    for (int w : {1, 2, 3})
        for (int n = 1; n <= 40; ++n) {
            std::string name = "U";
            name.append(std::to_string(w)).append("S").append(std::to_string(n)).append(".TXT");
            fs::copy_file(data(name), set / name);
        }
    CliRun r = run({"eval", "--per-writer", set.string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Both verifiers on the same trials:"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("designed, SEC 5"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("trajectory, theta 2.38"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("  < default, compared\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("FRR per writer"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\n      3 "), std::string::npos) << r.out;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);)
        EXPECT_LE(line.size(), 100u) << line;

    CliRun other = run({"eval", "--sec", "7", "--no-progress", set.string()});
    ASSERT_EQ(other.status, 0) << other.err;
    EXPECT_NE(other.out.find("designed, SEC 7"), std::string::npos) << other.out;
    EXPECT_NE(other.out.find("  < default\n"), std::string::npos) << other.out;
    EXPECT_NE(other.out.find("  < compared\n"), std::string::npos) << other.out;

    CliRun json = run({"eval", "--json", "--verifier", "trajectory", set.string()});
    ASSERT_EQ(json.status, 0) << json.err;
    EXPECT_NE(json.out.find("\"trajectory\": {"), std::string::npos) << json.out;
    EXPECT_NE(json.out.find("\"designed\": false"), std::string::npos) << json.out;
}

}  // namespace
