#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "applet/password.h"
#include "applet/settings_store.h"
#include "applet/template_file.h"
#include "tests/platform/temp_device.h"

namespace {

struct Outcome {
    int status;
    std::string out;  // stdout and stderr
};

class ScrivctlTest : public TempDevice {
  protected:
    // Arguments are our own literals, quoted for the shell.
    Outcome run(const std::string& args) {
        const std::string command =
            std::string(SCRIVCTL) + " --device '" + root_ + "' " + args + " 2>&1";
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

TEST_F(ScrivctlTest, StoredPasswordIsNeverPrinted) {
    const std::u16string identity = u"1415161718191A1B1C1D202122232425";
    ASSERT_TRUE(scrivlock::WritePasswordValue(scrivlock::EncodePassword(u"Secret99", identity)));
    std::u16string encoded;
    ASSERT_TRUE(scrivlock::ReadPasswordValue(encoded));
    const std::string encodedText(encoded.begin(), encoded.end());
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

TEST_F(ScrivctlTest, IdentityMatchesTheApplets) {
    const Outcome r = run("identity");
    EXPECT_EQ(r.status, 0);
    const std::u16string identity = scrivlock::GetDeviceIdentity();
    EXPECT_NE(r.out.find(std::string(identity.begin(), identity.end())), std::string::npos);
}

}  // namespace
