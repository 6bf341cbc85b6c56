#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "lock/param_file.h"
#include "lock/password.h"
#include "lock/references_file.h"
#include "lock/settings_store.h"
#include "lock/template_file.h"
#include "lock/verifier_setting.h"
#include "platform/device_path.h"
#include "platform/utf16.h"
#include "tests/platform/temp_device.h"

namespace {

struct Outcome {
    int status;
    std::string out;  // stdout and stderr
};

class ScrivctlTest : public TempDevice {
  protected:
    // scrivctl works on devices that were set up; this one is, empty.
    void SetUp() override {
        TempDevice::SetUp();
        ASSERT_FALSE(platform::EnsureDeviceRoot().empty());
    }

    // Arguments are our own literals, quoted for the shell.
    Outcome run(const std::string& args) {
        return runCommand(std::string(SCRIVCTL) + " --device '" + root_ + "' " + args);
    }

    // This device's owner template file on the host.
    static std::string ownerTemplateHostPath() {
        std::string host;
        EXPECT_TRUE(platform::ResolveDevicePath(
            scrivlock::TemplateFilePath(scrivlock::GetOwnerName(scrivlock::GetDeviceIdentity())),
            host));
        return host;
    }

    // The stylomatch tool on sample signatures of writer 1, `numbers` as "S1 S2 ...".
    static Outcome stylomatch(const std::string& args, const std::string& numbers) {
        std::string files;
        size_t at = 0;
        while (at < numbers.size()) {
            const size_t end = std::min(numbers.find(' ', at), numbers.size());
            files += " '" + std::string(SCRIV_DATA_DIR) + "/svc2004-task1/U1" +
                     numbers.substr(at, end - at) + ".TXT'";
            at = end + 1;
        }
        return runCommand(std::string(STYLOMATCH_CLI) + " " + args + files);
    }

    static Outcome runCommand(const std::string& line) {
        const std::string command = line + " 2>&1";
        Outcome r{-1, {}};
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) return r;
        char buffer[4096];
        size_t n = 0;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            r.out.append(buffer, n);
        const int status = pclose(pipe);
        r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return r;
    }
};

TEST_F(ScrivctlTest, MistypedDevicePathIsRefusedAndNeverCreated) {
    const std::string typo = base_ + "/devcie";
    for (const char* command :
         {"reg dump", "reg get 'HKCU\\ControlPanel\\Scrivlock' C",
          "reg set 'HKCU\\ControlPanel\\Scrivlock' C binary 00", "template show", "identity"}) {
        SCOPED_TRACE(command);
        const Outcome r = runCommand(std::string(SCRIVCTL) + " --device '" + typo + "' " + command);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.out.find("no device at " + typo), std::string::npos) << r.out;
        EXPECT_FALSE(std::filesystem::exists(typo));
    }
}

TEST_F(ScrivctlTest, SecSetsTheFactorTheGateReadsAndKeepsTheOtherLines) {
    EXPECT_EQ(run("sec").out, "SEC 5\n");
    writeFile(file("Windows/param.txt"), "COM 2\r\nSEC 3\r\n");
    const Outcome set = run("sec 8");
    EXPECT_EQ(set.status, 0) << set.out;
    EXPECT_EQ(readFile(file("Windows/param.txt")), "COM 2\r\nSEC 8\r\n");
    EXPECT_EQ(scrivlock::ReadSecFactor(), 8);
    EXPECT_EQ(run("sec").out, "SEC 8\n");
    for (const char* bad : {"0", "11", "7x", "seven", "-1", "5 6"}) {
        SCOPED_TRACE(bad);
        const Outcome r = run(std::string("sec ") + bad);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.out.find("scrivctl:"), std::string::npos) << r.out;
    }
    EXPECT_EQ(readFile(file("Windows/param.txt")), "COM 2\r\nSEC 8\r\n");
}

TEST_F(ScrivctlTest, SetGetDeleteRoundTrip) {
    EXPECT_EQ(run("reg set 'HKCU\\ControlPanel\\Scrivlock' C binary 02").status, 0);
    uint32_t count = 0;
    ASSERT_TRUE(scrivlock::ReadFailCount(count));
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(run("reg set 'HKCU\\ControlPanel\\Scrivlock' AllowPassword dword 0").status, 0);
    EXPECT_FALSE(scrivlock::ReadAllowPassword());
    const Outcome got = run("reg get 'hkcu\\controlpanel\\scrivlock' allowpassword");
    EXPECT_EQ(got.status, 0);
    EXPECT_EQ(got.out, "dword 0\n");
    EXPECT_EQ(run("reg delete 'HKCU\\ControlPanel\\Scrivlock' C").status, 0);
    EXPECT_FALSE(scrivlock::ReadFailCount(count));
    EXPECT_EQ(run("reg delete 'HKCU\\ControlPanel\\Scrivlock' C").status, 1);
    EXPECT_EQ(run("reg get 'HKLM\\Nowhere' X").status, 1);
}

TEST_F(ScrivctlTest, RegSchemaNamesEveryValueTheLockKeepsAndWhatUnreadableMeans) {
    const Outcome r = run("reg schema");
    ASSERT_EQ(r.status, 0) << r.out;
    for (const scrivlock::schema::Value* entry : scrivlock::schema::kAllValues) {
        const std::string line = std::string(entry->title) + ": " +
                                 platform::RegRootName(entry->root) + "\\" +
                                 platform::ToUtf8(entry->key) + " " + platform::ToUtf8(entry->name);
        EXPECT_NE(r.out.find(line + "\n"), std::string::npos) << line;
        EXPECT_NE(r.out.find(std::string("unreadable: ") + entry->unreadableMeans),
                  std::string::npos)
            << entry->title;
    }
}

TEST_F(ScrivctlTest, BadInputIsRefusedWithAMessage) {
    const char* bad[] = {
        "",
        "frob",
        "reg",
        "reg get 'HKCU\\A'",
        "reg set 'HKXX\\A' v dword 1",
        "reg set 'HKCU\\A' v dword -1",
        "reg set 'HKCU\\A' v dword 4294967296",
        "reg set 'HKCU\\A' v binary 0G",
        "reg set 'HKCU\\A' v binary 012",
        "reg set 'HKCU\\A' v float 1",
        "reg set 'HKCU\\A\\\\B' v binary 01",
        "template show '\\Windows\\..\\x'",
        "identity extra",
    };
    for (const char* args : bad) {
        const Outcome r = run(args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_FALSE(r.out.empty()) << args;
    }
    std::vector<platform::RegEntry> all;
    ASSERT_EQ(platform::RegListValues(all), platform::RegStatus::Ok);
    EXPECT_TRUE(all.empty());
}

// Stores made by hand with the device registry's mark but rows of another shape: a key path
// that is NULL (it crashed the dump), a value's data as text, a table without the type
// column. Each is a damaged store: reported, exit 3, the file left as it is.
TEST_F(ScrivctlTest, CraftedStoreWithNullKeyPathIsReportedDamaged) {
    struct Case {
        const char* what;
        const char* values;  // the reg_values table
        const char* rows;
        std::vector<const char*> commands;
    } cases[] = {
        {"NULL key path",
         "key_id, name, folded, type, data",
         "INSERT INTO reg_keys VALUES (1, 1, NULL, 'k');"
         "INSERT INTO reg_values VALUES (1, 'C', 'c', 3, x'02');",
         {"reg dump"}},
        {"data as text",
         "key_id, name, folded, type, data",
         "INSERT INTO reg_keys VALUES (1, 1, 'K', 'k');"
         "INSERT INTO reg_values VALUES (1, 'C', 'c', 3, 'text');",
         {"reg dump", "reg get 'HKCU\\K' C"}},
        {"no type column",
         "key_id, name, folded, data",
         "INSERT INTO reg_keys VALUES (1, 1, 'K', 'k');"
         "INSERT INTO reg_values VALUES (1, 'C', 'c', x'02');",
         {"reg dump", "reg get 'HKCU\\K' C"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string device = base_ + "/crafted-" + std::to_string(++n);
        ASSERT_TRUE(std::filesystem::create_directories(device + "/Windows"));
        const std::string store = device + "/registry.db";
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(store.c_str(), &db), SQLITE_OK);
        const std::string sql = std::string(
                                    "PRAGMA journal_mode=WAL;"
                                    "CREATE TABLE reg_keys(id, root, path, folded);"
                                    "CREATE TABLE reg_values(") +
                                c.values + ");" + c.rows +
                                "PRAGMA user_version = 1; PRAGMA application_id = 1396920907;";
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        const std::string before = readFile(store);

        for (const char* args : c.commands) {
            const Outcome r =
                runCommand(std::string(SCRIVCTL) + " --device '" + device + "' " + args);
            EXPECT_EQ(r.status, 3) << args << ": " << r.out;
            EXPECT_NE(r.out.find("damaged"), std::string::npos) << args << ": " << r.out;
        }
        EXPECT_TRUE(readFile(store) == before);
    }
}

TEST_F(ScrivctlTest, StoredPasswordIsNeverPrinted) {
    const std::u16string identity = u"1415161718191A1B1C1D202122232425";
    ASSERT_TRUE(scrivlock::WritePasswordValue(scrivlock::EncodePassword(u"Secret99", identity)));
    platform::Secret encoded;
    ASSERT_TRUE(scrivlock::ReadPasswordValue(encoded));
    const std::string encodedText(encoded.view().begin(), encoded.view().end());
    for (const char* args : {"reg dump", "reg get 'HKCU\\ControlPanel\\Scrivlock' Password"}) {
        const Outcome r = run(args);
        EXPECT_EQ(r.status, 0) << args;
        EXPECT_NE(r.out.find("secret"), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find(encodedText), std::string::npos) << args;
        EXPECT_EQ(r.out.find("Secret99"), std::string::npos) << args;
    }
}

TEST_F(ScrivctlTest, TemplateShowDecodesTheOwnersFile) {
    EXPECT_EQ(run("template show").status, 1);
    writeFile(base_ + "/junk.tpl", "not a template");
    EXPECT_EQ(run("template show '" + base_ + "/junk.tpl'").status, 2);

    scrivlock::OwnerTemplateRecord r{};
    scrivlock::InitTemplateRecord(r, u"OWNER");
    r.image[scrivlock::kSignatureCountOffset] = 3;
    r.image[scrivlock::kFeaturePairsOffset] = 0x2C;      // feature 1: mean 300,
    r.image[scrivlock::kFeaturePairsOffset + 1] = 0x51;  // SD 5 + 16 * 2 = 37
    r.image[scrivlock::kFeaturePairsOffset + 2] = 0x02;
    r.shapeForm = 1;
    r.shapeLength = 3 + 2 * 3;
    r.shapePoints[0] = {10, 10};
    r.shapePoints[1] = {200, 100};
    r.shapePoints[2] = {0, 0};
    const std::u16string owner = scrivlock::GetOwnerName(scrivlock::GetDeviceIdentity());
    ASSERT_TRUE(scrivlock::WriteTemplateFile(r, scrivlock::TemplateFilePath(owner)));
    const Outcome shown = run("template show");
    EXPECT_EQ(shown.status, 0) << shown.out;
    EXPECT_NE(shown.out.find("owner:       OWNER"), std::string::npos) << shown.out;
    EXPECT_NE(shown.out.find("signatures:  3"), std::string::npos) << shown.out;
    EXPECT_NE(shown.out.find("   1         300    37"), std::string::npos) << shown.out;
    EXPECT_NE(shown.out.find('#'), std::string::npos) << shown.out;
}

// Writer 1 of the sample set enrolled as the applet enrolls, then adapted by five genuine
// unlocks: the figures below are that writer's own.
TEST_F(ScrivctlTest, TemplateShowTellsTheOwnerInWords) {
    const std::string tpl = ownerTemplateHostPath();
    std::filesystem::create_directories(std::filesystem::path(tpl).parent_path());
    const Outcome enrolled = stylomatch("enroll -o '" + tpl + "'", "S1 S2 S3 S4 S5");
    ASSERT_EQ(enrolled.status, 0) << enrolled.out;

    Outcome shown = run("template show");
    ASSERT_EQ(shown.status, 0) << shown.out;
    for (const char* line : {
             "signatures:  3 (as enrolled, not adapted yet)\n",
             "How much your signatures vary, as enrolled:\n",
             "    1  share of up-down movement made diagonally      59.3 %         3.7 %     6.2 %"
             "  varies\n",
             "    3  height against the up-down path                   492            15     3.0 %"
             "  steady\n",
             "    9  duration                                       1.88 s        0.30 s    16.0 %"
             "  varies a lot\n",
             "Below 5 % steady, below 10 % varies, else",
         })
        EXPECT_NE(shown.out.find(line), std::string::npos) << line << "\n" << shown.out;

    const Outcome unlocks = stylomatch("verify --update '" + tpl + "'", "S6 S7 S8 S9 S10");
    ASSERT_EQ(unlocks.status, 0) << unlocks.out;
    shown = run("template show");
    ASSERT_EQ(shown.status, 0) << shown.out;
    EXPECT_NE(shown.out.find("signatures:  8 (adapted by 5 passing signatures since enrollment)"),
              std::string::npos)
        << shown.out;
    EXPECT_NE(shown.out.find("How much your signatures vary, as enrolled and adapted since:"),
              std::string::npos)
        << shown.out;
    EXPECT_NE(shown.out.find("    9  duration                                       1.86 s        "
                             "0.22 s    11.8 %  varies a lot\n"),
              std::string::npos)
        << shown.out;
}

TEST_F(ScrivctlTest, TemplateShowWordsFollowTheCountAndTheSpread) {
    scrivlock::OwnerTemplateRecord r{};
    scrivlock::InitTemplateRecord(r, u"OWNER");
    // Features 3 to 6: SD at 4.8, 5.0, 9.8 and 10.0 % of the mean; feature 7 spreads
    // around a mean of 0, which the engine measures by the SD alone; the rest are 0.
    auto set = [&](size_t k, unsigned mean, unsigned sd) {
        uint8_t* g = r.image + scrivlock::kFeaturePairsOffset + 3 * k;
        g[0] = mean & 0xFF;
        g[1] = static_cast<uint8_t>(((mean >> 8) & 0x0F) | ((sd & 0x0F) << 4));
        g[2] = static_cast<uint8_t>(sd >> 4);
    };
    set(2, 500, 24);
    set(3, 500, 25);
    set(4, 500, 49);
    set(5, 500, 50);
    set(6, 0, 20);
    const std::string path = base_ + "/owner.tpl";
    struct Case {
        uint8_t count;
        std::vector<std::string> wanted;
    };
    const Case cases[] = {
        {0, {"signatures:  0 (empty: nothing enrolled)\n"}},
        {2,
         {"signatures:  2 (enrollment not complete)\n",
          "How much your signatures vary: known once the enrollment is complete"}},
        {4,
         {"signatures:  4 (adapted by 1 passing signature since enrollment)\n",
          "    3  height against the up-down path                   500            24     4.8 %"
          "  steady\n",
          "    4  width against the side-to-side path               500            25     5.0 %"
          "  varies\n",
          "    5  height against the overall size                   500            49     9.8 %"
          "  varies\n",
          "    6  few strokes and turns (higher is fewer)           500            50    10.0 %"
          "  varies a lot\n",
          "    7  size against the path length                        0            20         -"
          "  varies a lot\n",
          "    9  duration                                       0.00 s        0.00 s         -"
          "  steady\n"}},
        {99,
         {"signatures:  99 (adapted by 96 or more passing signatures; the engine counts no "
          "higher)\n"}},
    };
    for (const Case& c : cases) {
        r.image[scrivlock::kSignatureCountOffset] = c.count;
        std::string text;
        ASSERT_TRUE(scrivlock::FormatTemplateFile(r, text));
        writeFile(path, text);
        const Outcome shown = run("template show '" + path + "'");
        ASSERT_EQ(shown.status, 0) << shown.out;
        for (const std::string& line : c.wanted)
            EXPECT_NE(shown.out.find(line), std::string::npos)
                << int(c.count) << ": " << line << "\n"
                << shown.out;
        if (c.count < 3) {
            EXPECT_EQ(shown.out.find("steady"), std::string::npos) << shown.out;
        }
    }
}

TEST_F(ScrivctlTest, IdentityMatchesTheApplets) {
    const Outcome r = run("identity");
    EXPECT_EQ(r.status, 0);
    const std::u16string identity = scrivlock::GetDeviceIdentity();
    EXPECT_NE(r.out.find(std::string(identity.begin(), identity.end())), std::string::npos);
}

}  // namespace

namespace {

class ScrivctlVerifierTest : public ScrivctlTest {
  protected:
    void SetUp() override {
        ScrivctlTest::SetUp();
        ASSERT_FALSE(platform::EnsureDeviceRoot().empty());
        m_owner = scrivlock::GetOwnerName(scrivlock::GetDeviceIdentity());
    }
    // References whose bytes carry a marker that no output may show.
    void WriteReferences() {
        scrivlock::TrajectoryReferences refs;
        refs.source = scrivlock::CaptureSource::Stylus;
        refs.ap = 1.25;
        const std::string marker = "OWNERS-TIMED-PEN-PATH";
        for (int n = 0; n < 5; ++n)
            refs.enrolled.emplace_back(marker.begin(), marker.end());
        ASSERT_TRUE(scrivlock::WriteReferencesFile(refs, m_owner));
    }
    std::u16string m_owner;
};

// A switch needs a completed enrollment of the verifier it switches to; until then the setting
// stays as it was and the answer is "enroll again".
TEST_F(ScrivctlVerifierTest, SwitchingNeedsACompletedEnrollment) {
    Outcome r = run("verifier");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("verifier:    designed\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("trajectory:  enroll again\n"), std::string::npos) << r.out;

    r = run("verifier set trajectory");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("enroll again"), std::string::npos) << r.out;
    std::vector<platform::RegEntry> all;
    ASSERT_EQ(platform::RegListValues(all), platform::RegStatus::Ok);
    EXPECT_TRUE(all.empty());

    WriteReferences();
    r = run("verifier set trajectory");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(scrivlock::ReadVerifierChoice(), scrivlock::VerifierChoice::Trajectory);
    r = run("verifier set designed");  // no template on this device
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("enroll again"), std::string::npos) << r.out;
    EXPECT_EQ(scrivlock::ReadVerifierChoice(), scrivlock::VerifierChoice::Trajectory);

    EXPECT_EQ(run("verifier adapt on").status, 0);
    EXPECT_TRUE(scrivlock::ReadTrajectoryAdaptation());
    for (const char* bad : {"verifier set engine", "verifier adapt maybe", "verifier x y z"})
        EXPECT_EQ(run(bad).status, 2) << bad;
}

// The references are a replay kit of the owner's signature: shown as counts and a pen only.
TEST_F(ScrivctlVerifierTest, ReferencesAreNeverPrinted) {
    WriteReferences();
    ASSERT_TRUE(scrivlock::WriteVerifierChoice(scrivlock::VerifierChoice::Trajectory));
    const Outcome r = run("verifier show");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("verifier:    trajectory\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("5 references and 0 adapted, written with a stylus"), std::string::npos)
        << r.out;
    EXPECT_EQ(r.out.find("OWNERS-TIMED"), std::string::npos) << r.out;
}

TEST_F(ScrivctlVerifierTest, UnreadableSettingIsReported) {
    ASSERT_EQ(run("reg set 'HKCU\\ControlPanel\\Scrivlock' Verifier dword 7").status, 0);
    const Outcome r = run("verifier");
    EXPECT_EQ(r.status, 3);
    EXPECT_NE(r.out.find("verifier:    unreadable"), std::string::npos) << r.out;
}

}  // namespace
