// PromptForPasswd as the shell calls it: from the built library loaded with dlopen, and
// linked in with the gate's sources.
#include <dlfcn.h>

#include "gate_fixture.h"
#include "platform/local_heap.h"
#include "platform/power.h"
#include "scrivlock.h"

namespace {

constexpr char16_t kPassword[] = u"Handheld7";

}  // namespace

class PromptForPasswdTest : public GateTest {
  protected:
    void SetUp() override {
        GateTest::SetUp();
        ASSERT_TRUE(m_shell.CreateEx(u"ShellWindow", u"Shell", framework::kWorkArea, true));
    }
    void TearDown() override {
        m_shell.DestroyWindow();
        GateTest::TearDown();
    }
    framework::CWnd m_shell;
};

TEST_F(PromptForPasswdTest, LoadedLibraryReturnsTheStoredPasswordOnTheLocalHeap) {
    StorePassword(kPassword);
    void* library = dlopen(SCRIVLOCK_SO, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    auto prompt = reinterpret_cast<PromptForPasswdFunction>(dlsym(library, "PromptForPasswd"));
    ASSERT_NE(prompt, nullptr);

    driver.OnDialog(scrivlock::IDD_SIGN,
                    [](Probe& p) { EXPECT_TRUE(p.Click(scrivlock::IDC_SIGN_PASSWORD)); });
    driver.OnDialog(scrivlock::IDD_PASSWORD_PROMPT, [](Probe& p) {
        p.Type(scrivlock::IDC_PROMPT_PASSWORD, kPassword);
        p.Click(framework::IDOK);
    });
    char16_t* answer = prompt(m_shell.GetSafeHwnd());
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(std::u16string(answer), kPassword);
    EXPECT_EQ(platform::LocalFree(answer), nullptr);
    // The shell's window is released, not destroyed.
    EXPECT_NE(m_shell.GetSafeHwnd(), nullptr);
    EXPECT_TRUE(m_shell.IsWindowEnabled());
    uint32_t count = 99;
    EXPECT_TRUE(scrivlock::ReadFailCount(count));
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(driver.UnexpectedCount(), 0);
    dlclose(library);
}

TEST_F(PromptForPasswdTest, WithoutAStoredPasswordTheAnswerIsEmpty) {
    WriteTemplateFrom({"U3S2.TXT", "U3S3.TXT", "U3S4.TXT"});
    driver.OnDialog(scrivlock::IDD_SIGN, [this](Probe& p) {
        Draw(p, "U3S5.TXT");
        p.Click(scrivlock::IDC_SIGN_ACCEPT);
    });
    char16_t* answer = PromptForPasswd(nullptr);
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer[0], u'\0');
    platform::LocalFree(answer);
    EXPECT_EQ(driver.UnexpectedCount(), 0);
}

// Three failures stored: the gate acts, switches the device off and waits. Once the shell says
// the device runs again, the gate starts over, and only the owner ends the call.
TEST_F(PromptForPasswdTest, AfterThePowerDownTheGateStartsOverOnceTheDeviceRuns) {
    WriteTemplateFrom({"U3S2.TXT", "U3S3.TXT", "U3S4.TXT"});
    StorePassword(kPassword);
    ASSERT_TRUE(scrivlock::WriteFailCount(3));
    ASSERT_TRUE(scrivlock::WriteFailAction(scrivlock::FailActionReset));
    std::vector<std::string> seen;
    const int listener = platform::AddPowerListener([&seen](platform::PowerEvent e) {
        if (e != platform::PowerEvent::PowerKeyUp) return;
        seen.push_back("off");
        platform::NotifyPoweredOn();
    });
    driver.OnDialog(scrivlock::IDD_SIGN, [this, &seen](Probe& p) {
        seen.push_back("pad");
        Draw(p, "U3S5.TXT");
        p.Click(scrivlock::IDC_SIGN_ACCEPT);
    });
    char16_t* answer = PromptForPasswd(m_shell.GetSafeHwnd());
    platform::RemovePowerListener(listener);
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(std::u16string(answer), kPassword);
    platform::LocalFree(answer);
    EXPECT_EQ(seen, (std::vector<std::string>{"off", "pad"}));
    uint32_t count = 99;
    EXPECT_TRUE(scrivlock::ReadFailCount(count));
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(driver.UnexpectedCount(), 0);
}
