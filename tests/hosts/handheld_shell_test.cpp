// The shell's side of the device: the Control Panel protocol, installation, the power-on
// policy and the checks on what "Redirect" names, against a stand-in applet library.
#include <unistd.h>

#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <fstream>
#include <sstream>
#include <vector>

#include "framework/dialog.h"
#include "framework/host_control.h"
#include "framework/host_options.h"
#include "hosts/core/installation.h"
#include "hosts/core/redirect_prompt.h"
#include "hosts/core/shell_policy.h"
#include "hosts/core/system_password.h"
#include "hosts/handheld/control_panel.h"
#include "hosts/handheld/power_cycle.h"
#include "hosts/handheld/shell_password_dialog.h"
#include "lock/settings_schema.h"
#include "platform/clock.h"
#include "platform/clock_source.h"
#include "platform/hard_reset.h"
#include "platform/platform_version.h"
#include "platform/power.h"
#include "platform/registry.h"
#include "platform/utf16.h"
#include "tests/hosts/child_process.h"
#include "tests/hosts/handheld_fixture.h"

namespace {

using framework::testing::Driver;
using framework::testing::Probe;

class HandheldShellTest : public HandheldFixture {
  protected:
    void SetUp() override {
        HandheldFixture::SetUp();
        log_ = base_ + "/applet.log";
        setenv("FAKE_APPLET_LOG", log_.c_str(), 1);
        setenv("SCRIVLOCK_APPLET", FAKE_APPLET_SO, 1);
        setenv("FAKE_APPLET_PASSWORD", "", 1);
        unsetenv("FAKE_APPLET_ON_OPEN");
    }
    void TearDown() override {
        HandheldFixture::TearDown();
        unsetenv("SCRIVLOCK_APPLET");
        unsetenv("FAKE_APPLET_LOG");
    }

    std::vector<std::string> LogLines() const {
        std::ifstream in(log_);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    int Count(const std::string& line) const {
        int n = 0;
        for (const std::string& l : LogLines())
            n += l == line ? 1 : 0;
        return n;
    }
    void InstallFakeAs(const std::string& deviceName) {
        writeFile(file("Windows/" + deviceName), readFile(FAKE_APPLET_SO));
    }

    // Switches off and on, counted as off for that many minutes.
    void PowerCycle(uint32_t minutes) {
        shell_->SetPretendOffMinutes(minutes);
        shell_->SwitchOff();
        ASSERT_FALSE(shell_->IsOn());
        shell_->SwitchOn();
        QApplication::processEvents();
    }

    static void WriteValue(platform::RegRoot root, std::u16string_view path,
                           std::u16string_view name, uint32_t type, std::vector<uint8_t> data) {
        platform::RegKey* key = nullptr;
        ASSERT_EQ(platform::RegCreateKey(root, path, &key), platform::RegStatus::Ok);
        EXPECT_EQ(platform::RegWriteValue(key, name, type, data.data(),
                                          static_cast<uint32_t>(data.size())),
                  platform::RegStatus::Ok);
        platform::RegCloseKey(key);
    }
    // The power-on password flag the applet keeps beside the system password.
    static void WritePowerOnFlag(uint8_t on) {
        WriteValue(platform::RegRoot::CurrentUser, scrivlock::schema::kOwnerKey,
                   scrivlock::schema::PowerOnFlag.name, platform::kRegBinary, {on});
    }
    static void ForbidPassword() {
        WriteValue(platform::RegRoot::CurrentUser, scrivlock::schema::kScrivlockKey,
                   scrivlock::schema::AllowPassword.name, platform::kRegDword, {0, 0, 0, 0});
    }

    int CheckSystemPasswordDirectly(const char16_t* password) {
        auto check = reinterpret_cast<CheckPasswordFunction>(dlsym(syscore_, "CheckPassword"));
        return check(password);
    }

    // A new device of that name with the lock on ("secret-one") and the power-on flag as given;
    // the stand-in applet's prompt answers `gateAnswer`, or none is installed (null).
    void LockedDevice(const std::string& name, uint8_t powerOnFlag, const char* gateAnswer) {
        root_ = base_ + "/" + name;
        ASSERT_TRUE(platform::SetDeviceRoot(root_));
        std::string error;
        ASSERT_TRUE(handheld::InstallApplet(&error)) << error;
        if (!gateAnswer) {
            ASSERT_TRUE(handheld::UninstallApplet(&error)) << error;
        }
        setenv("FAKE_APPLET_PASSWORD", gateAnswer ? gateAnswer : "", 1);
        SetSystemPassword(u"secret-one");
        WritePowerOnFlag(powerOnFlag);
    }

    // What the Today screen says about the lock.
    QString TodayLockText() const {
        for (QLabel* label : shell_->Screen().findChildren<QLabel*>())
            if (label->text().contains("password", Qt::CaseInsensitive)) return label->text();
        return {};
    }

    std::string log_;
};

// The device clock for the shell prompt's waits: seconds as a calendar time.
platform::LocalTime AtSeconds(int64_t seconds) {
    const time_t t = static_cast<time_t>(seconds);
    tm parts{};
    gmtime_r(&t, &parts);
    return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
            parts.tm_hour,        parts.tm_min,     parts.tm_sec};
}

TEST_F(HandheldShellTest, FirstStartInstallsTheAppletAndItsRedirect) {
    StartShell();
    EXPECT_EQ(readFile(file("Windows/Scrivlock.cpl")), readFile(FAKE_APPLET_SO));
    platform::RegKey* key = nullptr;
    ASSERT_EQ(platform::RegOpenKey(platform::RegRoot::LocalMachine,
                                   scrivlock::schema::kPasswordRedirectKey, &key),
              platform::RegStatus::Ok);
    uint32_t type = 0;
    uint32_t size = 0;
    EXPECT_EQ(platform::RegQueryValueInfo(key, scrivlock::schema::Redirect.name, &type, &size),
              platform::RegStatus::Ok);
    platform::RegCloseKey(key);
    EXPECT_EQ(type, platform::kRegString);
    EXPECT_EQ(size, 46u);
    EXPECT_EQ(handheld::ReadRedirect(), std::u16string(u"\\Windows\\Scrivlock.cpl"));
}

TEST_F(HandheldShellTest, UninstallStaysUninstalledUntilAHardReset) {
    std::string error;
    ASSERT_TRUE(handheld::InstallApplet(&error)) << error;
    ASSERT_TRUE(handheld::UninstallApplet(&error)) << error;
    EXPECT_NE(access(file("Windows/Scrivlock.cpl").c_str(), F_OK), 0);
    EXPECT_FALSE(handheld::ReadRedirect().has_value());
    // A later start leaves the device as the owner chose.
    StartShell();
    EXPECT_NE(access(file("Windows/Scrivlock.cpl").c_str(), F_OK), 0);
    EXPECT_TRUE(shell_->ControlPanel().Entries().empty());
    shell_.reset();
    // After a hard reset the device is new: the first start installs again.
    ASSERT_TRUE(platform::EraseDevice());
    StartShell();
    EXPECT_EQ(readFile(file("Windows/Scrivlock.cpl")), readFile(FAKE_APPLET_SO));
}

TEST_F(HandheldShellTest, InstallWithoutTheBuiltLibraryFailsAndChangesNothing) {
    setenv("SCRIVLOCK_APPLET", (base_ + "/missing.so").c_str(), 1);
    std::string error;
    EXPECT_FALSE(handheld::InstallApplet(&error));
    EXPECT_NE(error.find("missing.so"), std::string::npos);
    EXPECT_NE(access(file("Windows/Scrivlock.cpl").c_str(), F_OK), 0);
    EXPECT_FALSE(handheld::ReadRedirect().has_value());
}

TEST_F(HandheldShellTest, ControlPanelListsEveryLibraryOnceAndSkipsBrokenOnes) {
    StartShell();
    InstallFakeAs("Other.cpl");
    writeFile(file("Windows/Broken.cpl"), "not a library");
    writeFile(file("Windows/notes.txt"), "not a cpl");
    shell_->ShowControlPanel();
    shell_->ShowControlPanel();  // a second visit must not register the applets again
    std::vector<std::u16string> names;
    for (const handheld::PanelEntry& e : shell_->ControlPanel().Entries())
        names.push_back(e.applet.name);
    EXPECT_EQ(names, (std::vector<std::u16string>{u"Alpha", u"Beta", u"Alpha", u"Beta"}));
    EXPECT_EQ(shell_->ControlPanel().Entries()[1].applet.description, u"Second applet");
    // Two libraries, one CPL_INIT each, however often the panel is shown.
    EXPECT_EQ(Count("1 0"), 2);
    EXPECT_EQ(Count("8 0"), 2);
    EXPECT_EQ(Count("8 1"), 2);
}

TEST_F(HandheldShellTest, OpeningAnAppletSendsDoubleClickWithItsIndex) {
    StartShell();
    shell_->ShowControlPanel();
    ASSERT_TRUE(shell_->ControlPanel().Open(u"Beta"));
    EXPECT_EQ(Count("5 1"), 1);
    EXPECT_EQ(Count("5 0"), 0);
    EXPECT_FALSE(shell_->ControlPanel().Open(u"Gamma"));
}

TEST_F(HandheldShellTest, AShellStartedAgainInTheProcessKeepsItsLibrariesWorking) {
    StartShell();
    shell_->ShowControlPanel();
    shell_.reset();
    StartShell();
    shell_->ShowControlPanel();
    ASSERT_EQ(shell_->ControlPanel().Entries().size(), 2u);
    ASSERT_TRUE(shell_->ControlPanel().Open(u"Beta"));
    EXPECT_EQ(Count("5 1"), 1);
    EXPECT_EQ(Count("1 0"), 1);  // initialised once, never told to exit in between
    EXPECT_EQ(Count("7 0"), 0);
}

TEST_F(HandheldShellTest, PowerOnAsksOnlyWhenOffLongerThanTheIdlePeriodAndThePasswordIsOn) {
    struct Case {
        uint32_t period;
        uint32_t offMinutes;
        bool passwordOn;
        bool prompted;
    };
    const Case cases[] = {
        {60, 61, true, true},     {60, 60, true, false},  // "more than": not at exactly 60
        {60, 1441, false, false}, {0, 1, true, true},
        {1440, 1441, true, true}, {1440, 800, true, false},
    };
    setenv("FAKE_APPLET_PASSWORD", "secret-one", 1);
    StartShell();
    SetSystemPassword(u"secret-one");
    int expected = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.period << " min, off " << c.offMinutes);
        ASSERT_TRUE(handheld::WriteActivePeriod(c.period));
        SetPasswordActive(c.passwordOn, u"secret-one");
        PowerCycle(c.offMinutes);
        expected += c.prompted ? 1 : 0;
        EXPECT_EQ(Count("prompt"), expected);
        EXPECT_FALSE(shell_->IsLocked());
    }
}

// A store the shell cannot read must not let a short power-off skip the gate: the idle period
// it cannot read is none, not the default hour.
TEST_F(HandheldShellTest, UnreadableIdlePeriodAsksAtEveryPowerOn) {
    ASSERT_TRUE(handheld::WriteActivePeriod(0));
    ASSERT_EQ(handheld::ActivePeriodMinutes(), 0u);
    const std::string store = file("registry.db");
    for (const char* side : {"-wal", "-shm"})
        unlink((store + side).c_str());
    writeFile(store, std::string(8192, 'x'));
    EXPECT_EQ(handheld::ActivePeriodMinutes(), 0u);
    EXPECT_TRUE(handheld::PromptDueAtPowerOn(false, handheld::PasswordState::Active, 2 * 60000,
                                             handheld::ActivePeriodMinutes()));
}

TEST_F(HandheldShellTest, IdlePeriodKeyFollowsThePlatformVersion) {
    ASSERT_TRUE(platform::SetPlatformVersion({3, 0, 0}));
    ASSERT_TRUE(handheld::WriteActivePeriod(15));
    EXPECT_EQ(handheld::ActivePeriodMinutes(), 15u);
    ASSERT_TRUE(platform::SetPlatformVersion({4, 20, 0}));
    EXPECT_EQ(handheld::ActivePeriodMinutes(), handheld::kDefaultActivePeriodMinutes);
    platform::RegKey* key = nullptr;
    ASSERT_EQ(platform::RegOpenKey(platform::RegRoot::CurrentUser,
                                   scrivlock::schema::kIdleKeyBeforeVersion4, &key),
              platform::RegStatus::Ok);
    platform::RegCloseKey(key);
}

TEST_F(HandheldShellTest, StartWithThePasswordOnLocksAtOnce) {
    setenv("FAKE_APPLET_PASSWORD", "secret-one", 1);
    {
        std::string error;
        ASSERT_TRUE(handheld::InstallApplet(&error)) << error;
    }
    SetSystemPassword(u"secret-one");
    StartShell();
    ASSERT_TRUE(WaitFor([&] { return Count("prompt") == 1; }));
    EXPECT_FALSE(shell_->IsLocked());
}

TEST_F(HandheldShellTest, AReturnedTextThatDoesNotCheckLeavesTheDeviceToTheSystemPassword) {
    setenv("FAKE_APPLET_PASSWORD", "not-the-password", 1);
    StartShell();
    SetSystemPassword(u"secret-one");
    Driver driver;
    std::vector<bool> lockedWhileAsked;
    bool panelUsableWhileLocked = true;
    bool promptStaysInFront = false;
    driver.OnDialog(handheld::kShellPasswordDialogId, [&](Probe& p) {
        lockedWhileAsked.push_back(shell_->IsLocked());
        // Nothing behind the lock can be reached, not even by asking for it.
        shell_->ShowControlPanel();
        panelUsableWhileLocked = shell_->ControlPanel().Widget()->isEnabled();
        QWidget* seen = shell_->Screen().childAt(120, 150);
        while (seen && seen->parentWidget() != &shell_->Screen())
            seen = seen->parentWidget();
        promptStaysInFront = seen == p.Dialog().Widget();
        p.Type(handheld::kShellPasswordEdit, u"secret-on");
        p.Click(framework::IDOK);  // wrong: answered, and the prompt stays
        p.Type(handheld::kShellPasswordEdit, u"secret-one");
        p.Click(framework::IDOK);
    });
    driver.AnswerMessageBox(u"Invalid Password.", framework::IDOK);
    PowerCycle(61);
    EXPECT_EQ(Count("prompt"), 1);
    EXPECT_EQ(lockedWhileAsked, std::vector<bool>{true});
    EXPECT_FALSE(panelUsableWhileLocked);
    EXPECT_TRUE(promptStaysInFront);
    EXPECT_TRUE(shell_->ControlPanel().Widget()->isEnabled());
    EXPECT_EQ(driver.MessageTexts(), std::vector<framework::CString>{u"Invalid Password."});
    EXPECT_EQ(driver.UnexpectedCount(), 0);
    EXPECT_FALSE(shell_->IsLocked());
}

TEST_F(HandheldShellTest, RedirectOutsideTheDeviceIsNeverLoaded) {
    // A working prompt library outside the device root and behind a link inside it.
    ASSERT_FALSE(platform::EnsureDeviceRoot().empty());
    const std::string outside = base_ + "/outside.cpl";
    writeFile(outside, readFile(FAKE_APPLET_SO));
    ASSERT_EQ(symlink(outside.c_str(), file("Windows/Link.cpl").c_str()), 0);
    mkdir(file("Windows/Folder.cpl").c_str(), 0700);
    const std::u16string refused[] = {
        u"\\..\\outside.cpl",      u"\\Windows\\..\\..\\outside.cpl",
        u"Windows\\Scrivlock.cpl", u"/tmp/outside.cpl",
        u"\\Windows\\Link.cpl",    u"\\Windows\\Folder.cpl",
        u"\\Windows\\Missing.cpl", u"",
    };
    for (const std::u16string& value : refused) {
        SCOPED_TRACE(platform::ToUtf8(value));
        std::string error;
        EXPECT_EQ(handheld::LoadRedirectPrompt(value, &error), nullptr);
        EXPECT_FALSE(error.empty());
    }
    EXPECT_EQ(Count("prompt"), 0);
    // The shell then asks for the system password itself.
    StartShell();
    ASSERT_TRUE(handheld::WriteRedirect(u"\\..\\outside.cpl"));
    SetSystemPassword(u"secret-one");
    Driver driver;
    driver.OnDialog(handheld::kShellPasswordDialogId, [&](Probe& p) {
        p.Type(handheld::kShellPasswordEdit, u"secret-one");
        p.Click(framework::IDOK);
    });
    PowerCycle(61);
    EXPECT_EQ(Count("prompt"), 0);
    EXPECT_EQ(driver.Events().size(), 1u);
    EXPECT_FALSE(shell_->IsLocked());
}

TEST_F(HandheldShellTest, ThePowerOffKeyOfALoadedLibrarySwitchesTheDeviceOff) {
    setenv("FAKE_APPLET_ON_OPEN", "power-off", 1);
    StartShell();
    shell_->ShowControlPanel();
    ASSERT_TRUE(shell_->ControlPanel().Open(u"Alpha"));
    EXPECT_TRUE(WaitFor([&] { return !shell_->IsOn(); }));
}

TEST_F(HandheldShellTest, AHardResetRestartsTheShellOnAnEmptyDevice) {
    setenv("FAKE_APPLET_ON_OPEN", "hard-reset", 1);
    int restarts = 0;
    bool erasedBeforeRestart = false;
    bool noted = false;
    StartShell([&] {
        ++restarts;
        erasedBeforeRestart = access(file("Windows/Scrivlock.cpl").c_str(), F_OK) != 0 &&
                              access(file("registry.db").c_str(), F_OK) != 0;
        // The shell that starts next tells the user what happened.
        const char* note = std::getenv("SCRIVLOCK_HANDHELD_RESTART");
        noted = note && std::string(note) == "hard-reset";
    });
    writeFile(file("Windows/owner.tpl"), "template");
    shell_->ShowControlPanel();
    ASSERT_TRUE(shell_->ControlPanel().Open(u"Alpha"));
    ASSERT_TRUE(WaitFor([&] { return restarts == 1; }));
    EXPECT_TRUE(erasedBeforeRestart);
    EXPECT_TRUE(noted);
    unsetenv("SCRIVLOCK_HANDHELD_RESTART");
    EXPECT_NE(access(file("Windows/owner.tpl").c_str(), F_OK), 0);
}

// The gate's hard reset asks for the reboot and then presses the power-off key: the device
// restarts, and the key does not switch off what the restart brings up.
TEST_F(HandheldShellTest, ARebootOutranksThePowerOffKeySentWithIt) {
    int restarts = 0;
    StartShell([&] { ++restarts; });
    platform::RequestReboot();
    platform::KeyEvent(platform::kPowerOffKey, false);
    platform::KeyEvent(platform::kPowerOffKey, true);
    ASSERT_TRUE(WaitFor([&] { return restarts == 1; }));
    QApplication::processEvents();
    EXPECT_EQ(restarts, 1);
    EXPECT_TRUE(shell_->IsOn());
}

// Stands for code that waits for the device to run again (the gate after its power-off): it
// hears the shell's power-on notices, and sees every press that reaches the device's widgets
// (not the host's controls around it), none of which may count as the device coming back.
class PowerOnWaiter : public QObject {
  public:
    PowerOnWaiter() : m_id(platform::AddPowerOnListener([this] { ++notices; })) {
        qApp->installEventFilter(this);
    }
    ~PowerOnWaiter() override {
        qApp->removeEventFilter(this);
        platform::RemovePowerOnListener(m_id);
    }
    int notices = 0;
    int presses = 0;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const auto type = event->type();
        if (watched->isWidgetType() && !framework::IsHostControl(watched) &&
            (type == QEvent::MouseButtonPress || type == QEvent::KeyPress))
            ++presses;
        return false;
    }

  private:
    int m_id;
};

void Click(QWidget* target) {
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, at, target->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, target->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

void Key(QWidget* target, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

TEST_F(HandheldShellTest, TheDarkScreensListTakesARealClickAndStaysOnTheScreen) {
    StartShell({}, true);
    auto* power = shell_->Window()->findChild<QPushButton*>("power");
    ASSERT_NE(power, nullptr);
    // Something waits for the device to run again, as the gate does after its power-off.
    PowerOnWaiter waiter;
    shell_->SwitchOff();
    ASSERT_FALSE(shell_->IsOn());
    QComboBox* list = OffScreenList();
    ASSERT_NE(list, nullptr);
    for (int index : {4, 1, 8}) {
        SCOPED_TRACE(index);
        const QRect open = PickFromOffScreenList(index);
        ASSERT_FALSE(open.isEmpty());
        EXPECT_EQ(list->currentIndex(), index);
        EXPECT_FALSE(list->view()->window()->isVisible());
        // Below its box, on the dark screen, off the power button.
        EXPECT_EQ(open.top(), GlobalRect(list).bottom() + 1);
        EXPECT_TRUE(GlobalRect(&shell_->Screen()).contains(open));
        EXPECT_FALSE(open.intersects(GlobalRect(power)));
    }
    EXPECT_EQ(DarkScreen()->PretendMinutes(), std::optional<uint32_t>(1500));
    // Choosing is not switching on, and wakes nobody.
    EXPECT_FALSE(shell_->IsOn());
    EXPECT_EQ(waiter.notices, 0);
    EXPECT_EQ(waiter.presses, 0);
}

// Full screen on the offscreen display (800 x 600, zoom 1 as the test runs): the window takes
// the display, the device sits in its middle, and the power button beside it works by touch.
TEST_F(HandheldShellTest, TheDarkScreenPreselectsLongerThanTheIdlePeriodAtEveryPowerOff) {
    setenv("FAKE_APPLET_PASSWORD", "secret-one", 1);
    StartShell({}, true);
    SetSystemPassword(u"secret-one");
    ASSERT_TRUE(handheld::WriteActivePeriod(60));
    // Once off for a short time, picked by hand: back on without the lock.
    shell_->SwitchOff();
    QComboBox* list = OffScreenList();
    ASSERT_NE(list, nullptr);
    const int twoMinutes = list->findData(2);
    ASSERT_GE(twoMinutes, 0);
    ASSERT_FALSE(PickFromOffScreenList(twoMinutes).isEmpty());
    ASSERT_EQ(DarkScreen()->PretendMinutes(), std::optional<uint32_t>(2));
    shell_->SwitchOn();
    QApplication::processEvents();
    EXPECT_EQ(Count("prompt"), 0);
    // The next power-off forgets that choice: left as it is, the power-on asks.
    for (int cycle = 1; cycle <= 2; ++cycle) {
        SCOPED_TRACE(cycle);
        shell_->SwitchOff();
        EXPECT_EQ(list->currentIndex(), 0);
        EXPECT_TRUE(list->currentText().startsWith("longer than the idle period"));
        EXPECT_EQ(DarkScreen()->PretendMinutes(), std::optional<uint32_t>(61));
        shell_->SwitchOn();
        QApplication::processEvents();
        EXPECT_EQ(Count("prompt"), cycle);
        EXPECT_FALSE(shell_->IsLocked());
    }
}

TEST_F(HandheldShellTest, FullScreenCentresTheDeviceWithThePowerButtonBesideIt) {
    framework::HostOptions host;
    host.fullscreen = true;
    StartShell({}, true, host);
    QWidget* window = shell_->Window();
    ASSERT_NE(window, &shell_->Screen());
    ASSERT_TRUE(WaitFor([&] { return window->isFullScreen(); }));
    QApplication::processEvents();
    const QRect display = window->screen()->geometry();
    EXPECT_EQ(window->geometry(), display);
    const framework::FullScreenLayout want =
        framework::LayoutFullScreen(display.size(), framework::kFullScreenPowerSize);
    EXPECT_EQ(shell_->Screen().geometry(), want.screen);
    EXPECT_LE(std::abs(want.screen.center().x() - display.width() / 2), 1);
    EXPECT_LE(std::abs(want.screen.center().y() - display.height() / 2), 1);
    auto* power = window->findChild<QPushButton*>("power");
    ASSERT_NE(power, nullptr);
    EXPECT_EQ(power->geometry(), want.power);
    EXPECT_FALSE(power->geometry().intersects(want.screen));
    // The attempts left go with the power button, off the device's screen, on the display.
    auto* notice = window->findChild<QLabel*>("attemptsNotice");
    ASSERT_NE(notice, nullptr);
    EXPECT_GT(notice->width(), 100);
    EXPECT_FALSE(notice->geometry().intersects(want.screen));
    EXPECT_TRUE(display.contains(notice->geometry()));
    // Dark around the device; the device itself draws as before (the Today page).
    const QImage picture = window->grab().toImage();
    EXPECT_EQ(picture.pixel(5, 5) & 0xFFFFFF, 0u);
    EXPECT_NE(picture.pixel(want.screen.topLeft() + QPoint(120, 200)) & 0xFFFFFF, 0u);
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, power->geometry().center());
    EXPECT_FALSE(shell_->IsOn());
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, power->geometry().center());
    EXPECT_TRUE(shell_->IsOn());
}

TEST_F(HandheldShellTest, OnlyThePowerControlsWorkWhileOffAndTheyWakeAWaiterOnce) {
    StartShell({}, true);
    auto* power = shell_->Window()->findChild<QPushButton*>("power");
    ASSERT_NE(power, nullptr);
    Key(&shell_->Screen(), Qt::Key_F12);
    ASSERT_FALSE(shell_->IsOn());
    Key(&shell_->Screen(), Qt::Key_F12);
    ASSERT_TRUE(shell_->IsOn());
    QApplication::processEvents();

    // Something starts waiting for the device to run again, as the gate does after it pressed
    // the power-off key; the shell then switches off.
    PowerOnWaiter waiter;
    shell_->SwitchOff();
    ASSERT_FALSE(shell_->IsOn());
    QPushButton* behind = nullptr;
    for (auto* b : shell_->Screen().findChildren<QPushButton*>())
        if (b->text() == "Control Panel") behind = b;
    ASSERT_NE(behind, nullptr);
    Click(behind);  // the screen is dark: nothing happens
    Key(&shell_->Screen(), Qt::Key_A);
    EXPECT_FALSE(shell_->ControlPanel().IsWindowVisible());
    EXPECT_EQ(waiter.notices, 0);
    Click(power);
    EXPECT_TRUE(shell_->IsOn());
    QApplication::processEvents();
    // The waiter heard switching on once, not the taps before; none of those reached the
    // device, and switching on made up no input for it.
    EXPECT_EQ(waiter.notices, 1);
    EXPECT_EQ(waiter.presses, 0);
}

// The system password file is damaged while the registry and the applet say the lock is on.
// The device must start locked and say so; what the gate recognised restores the file (the
// shell's own prompt cannot: nothing checks its text).
TEST_F(HandheldShellTest, DamagedPasswordFileStartsLocked) {
    enum class Damage { CutOneByte, NotAPasswordFile, OneSaltCharacterChanged };
    struct Case {
        const char* what;
        Damage damage;
        uint8_t powerOnFlag;
        const char* gateAnswer;  // null: no library answers for the prompt
        bool released;
    } cases[] = {
        {"one byte cut off, restored from the owner's password", Damage::CutOneByte, 1,
         "secret-one", true},
        {"garbage, lock off in the registry: restored as off", Damage::NotAPasswordFile, 0, "",
         true},
        {"one byte cut off, the gate has no password to restore it", Damage::CutOneByte, 1, "",
         false},
        {"one byte cut off, no library answers", Damage::CutOneByte, 1, nullptr, false},
        // Still a well-formed hash, of no password anyone knows: it must read as damaged, not
        // refuse the owner's password for good.
        {"one character of the salt changed, restored from the owner's password",
         Damage::OneSaltCharacterChanged, 1, "secret-one", true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(
            LockedDevice("damaged-" + std::to_string(++n), c.powerOnFlag, c.gateAnswer));
        const std::string state = readFile(file("syspassword"));
        std::string damaged = state.substr(0, state.size() - 1);
        if (c.damage == Damage::NotAPasswordFile) damaged = "not a password file\n";
        if (c.damage == Damage::OneSaltCharacterChanged) {
            // "$argon2id$v=19$m=...,t=...,p=...$SALT$HASH": the salt's first character.
            damaged = state;
            size_t at = damaged.find("$argon2");
            for (int field = 0; field < 4 && at != std::string::npos; ++field)
                at = damaged.find('$', at + 1);
            ASSERT_NE(at, std::string::npos) << state;
            char& salt = damaged[at + 1];
            salt = salt == 'A' ? 'B' : 'A';
        }
        writeFile(file("syspassword"), damaged);
        const int promptsBefore = Count("prompt");

        Driver driver;
        QString todayWhileLocked;
        driver.OnMessageBox(
            u"damaged",
            [&](Probe& p) {
                if (todayWhileLocked.isEmpty()) todayWhileLocked = TodayLockText();
                p.Answer(framework::IDOK);
            },
            true);
        driver.AnswerMessageBox(u"restored", framework::IDOK, true);
        bool typedPasswordAccepted = false;
        driver.OnDialog(handheld::kShellPasswordDialogId, [&](Probe& p) {
            p.Type(handheld::kShellPasswordEdit, u"secret-one");
            p.Click(framework::IDOK);
            typedPasswordAccepted = p.Dialog().HasEnded();
            if (!typedPasswordAccepted) p.End(framework::IDCANCEL);
        });
        StartShell();
        EXPECT_EQ(Count("prompt") - promptsBefore, c.gateAnswer ? 1 : 0);
        EXPECT_EQ(shell_->IsLocked(), !c.released);
        EXPECT_FALSE(typedPasswordAccepted);
        const std::vector<framework::CString> messages = driver.MessageTexts();
        ASSERT_FALSE(messages.empty());
        EXPECT_NE(messages.front().find(u"damaged"), framework::CString::npos);
        EXPECT_FALSE(todayWhileLocked.contains("Anyone can use")) << todayWhileLocked.toStdString();
        if (c.released) {
            EXPECT_NE(messages.back().find(u"restored"), framework::CString::npos);
            EXPECT_EQ(handheld::PowerOnPasswordState(), c.powerOnFlag
                                                            ? handheld::PasswordState::Active
                                                            : handheld::PasswordState::Inactive);
            if (c.powerOnFlag) {
                EXPECT_EQ(CheckSystemPasswordDirectly(u"secret-one"), 1);
            }
        } else {
            // Still damaged, as found: nothing was rewritten on a text nobody checked.
            EXPECT_NE(readFile(file("syspassword")), state);
            EXPECT_EQ(handheld::PowerOnPasswordState(), handheld::PasswordState::Damaged);
        }
        shell_.reset();
    }
}

// The system password file is gone while the registry says the lock is on: locked, restored
// from what the gate recognised; with the registry saying off it is simply a device without a
// password.
TEST_F(HandheldShellTest, MissingPasswordFileStartsLocked) {
    struct Case {
        const char* what;
        uint8_t powerOnFlag;
        const char* gateAnswer;
        bool locked;
        bool released;
    } cases[] = {
        {"lock on: restored from the owner's password", 1, "secret-one", true, true},
        {"lock on, no library answers", 1, nullptr, true, false},
        {"lock off: a device without a password", 0, "", false, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(
            LockedDevice("missing-" + std::to_string(++n), c.powerOnFlag, c.gateAnswer));
        ASSERT_EQ(unlink(file("syspassword").c_str()), 0);
        const int promptsBefore = Count("prompt");

        Driver driver;
        driver.AnswerMessageBox(u"missing", framework::IDOK, true);
        driver.AnswerMessageBox(u"restored", framework::IDOK, true);
        driver.OnDialog(handheld::kShellPasswordDialogId, [&](Probe& p) {
            p.Type(handheld::kShellPasswordEdit, u"secret-one");
            p.Click(framework::IDOK);
            if (!p.Dialog().HasEnded()) p.End(framework::IDCANCEL);
        });
        StartShell();
        EXPECT_EQ(Count("prompt") - promptsBefore, c.locked && c.gateAnswer ? 1 : 0);
        EXPECT_EQ(shell_->IsLocked(), !c.released);
        const std::vector<framework::CString> messages = driver.MessageTexts();
        if (c.locked) {
            ASSERT_FALSE(messages.empty());
            EXPECT_NE(messages.front().find(u"missing"), framework::CString::npos);
        } else {
            EXPECT_TRUE(messages.empty());
            EXPECT_TRUE(TodayLockText().contains("off"));
        }
        if (c.locked && c.released) {
            EXPECT_NE(messages.back().find(u"restored"), framework::CString::npos);
            EXPECT_EQ(handheld::PowerOnPasswordState(), handheld::PasswordState::Active);
            EXPECT_EQ(CheckSystemPasswordDirectly(u"secret-one"), 1);
        }
        shell_.reset();
    }
}

// The shell's own prompt is the platform's last resort: a few wrong guesses are free, then each
// waits longer, on the monotonic tick, through power cycles and restarts, and a clock set back
// never shortens the wait. OK and the edit stay disabled meanwhile, and Enter does not get past.
TEST_F(HandheldShellTest, ShellPromptGuessesWaitLonger) {
    int64_t now = 1900000000;
    platform::SetLocalTimeSource([&] { return AtSeconds(now); });
    StartShell();
    ASSERT_TRUE(handheld::WriteRedirect(u"\\Windows\\Missing.cpl"));
    SetSystemPassword(u"secret-one");
    const auto guess = [](Probe& p, const char16_t* text) {
        return p.Type(handheld::kShellPasswordEdit, text) && p.Click(framework::IDOK);
    };
    const auto waitingWith = [](Probe& p, const char16_t* shown) {
        return !p.IsEnabled(framework::IDOK) && !p.IsEnabled(handheld::kShellPasswordEdit) &&
               p.Text(handheld::kShellPasswordMessage).find(shown) != framework::CString::npos;
    };
    Driver driver;
    driver.AnswerMessageBox(u"Invalid Password.", framework::IDOK, true);
    // Time passes on the device clock and on the tick that the driver keeps for the process.
    const auto pass = [&](uint32_t seconds) {
        now += seconds;
        driver.Advance(seconds * 1000);
    };
    struct Step {
        uint32_t waitSeconds;  // before the next guess
        const char16_t* shown;
    };
    const Step schedule[] = {{30, u"0:30"},   {60, u"1:00"},      {300, u"5:00"},
                             {900, u"15:00"}, {3600, u"1:00:00"}, {3600, u"1:00:00"}};
    driver.OnDialog(handheld::kShellPasswordDialogId, [&](Probe& p) {
        for (int i = 0; i < 5; ++i) {
            if (i > 0) pass(2);
            EXPECT_TRUE(guess(p, u"wrong-guess")) << "guess " << i + 1;
        }
        for (const Step& step : schedule) {
            SCOPED_TRACE(step.waitSeconds);
            EXPECT_TRUE(WaitFor([&] { return waitingWith(p, step.shown); }));
            p.Dialog().PressDefaultButton();
            EXPECT_FALSE(guess(p, u"secret-one"));
            // Switched off and on: the wait goes on.
            shell_->SwitchOff();
            shell_->SwitchOn();
            pass(step.waitSeconds - 1);
            EXPECT_TRUE(WaitFor([&] { return waitingWith(p, u"0:01"); }));
            pass(1);
            EXPECT_TRUE(WaitFor([&] { return p.IsEnabled(framework::IDOK); }));
            EXPECT_TRUE(guess(p, u"wrong-again"));
        }
        p.End(framework::IDCANCEL);
    });
    PowerCycle(61);
    EXPECT_EQ(driver.MessageTexts().size(), 5u + std::size(schedule));
    EXPECT_TRUE(shell_->IsLocked());

    // A restart with the clock set back a day: the whole hour still, not a day, not nothing.
    shell_.reset();
    now -= 86400;
    driver.OnDialog(handheld::kShellPasswordDialogId, [&](Probe& p) {
        EXPECT_TRUE(WaitFor([&] { return waitingWith(p, u"1:00:00"); }));
        pass(3599);
        EXPECT_TRUE(WaitFor([&] { return waitingWith(p, u"0:01"); }));
        pass(1);
        EXPECT_TRUE(WaitFor([&] { return p.IsEnabled(framework::IDOK); }));
        EXPECT_TRUE(guess(p, u"secret-one"));
    });
    StartShell();
    EXPECT_FALSE(shell_->IsLocked());
    EXPECT_EQ(driver.UnexpectedCount(), 0);

    // The right password starts the count over: five free guesses again.
    shell_.reset();
    driver.OnDialog(handheld::kShellPasswordDialogId, [&](Probe& p) {
        for (int i = 0; i < 5; ++i)
            EXPECT_TRUE(guess(p, u"wrong-guess")) << "guess " << i + 1;
        EXPECT_TRUE(WaitFor([&] { return waitingWith(p, u"0:30"); }));
        p.End(framework::IDCANCEL);
    });
    StartShell();
    platform::SetLocalTimeSource({});
}

// The clock set back, then forward past the wait: the record used to be stamped again with the
// earlier time and the later one then ended the wait. The wait runs on its own; the clock does
// not move it, in either direction.
TEST_F(HandheldShellTest, ShellPromptWaitSurvivesTheClockSetBackAndForth) {
    int64_t now = 1900000000;
    platform::SetLocalTimeSource([&] { return AtSeconds(now); });
    StartShell();
    ASSERT_TRUE(handheld::WriteRedirect(u"\\Windows\\Missing.cpl"));
    SetSystemPassword(u"secret-one");
    Driver driver;
    driver.AnswerMessageBox(u"Invalid Password.", framework::IDOK, true);
    driver.OnDialog(handheld::kShellPasswordDialogId, [&](Probe& p) {
        for (int i = 0; i < 5; ++i) {
            EXPECT_TRUE(p.Type(handheld::kShellPasswordEdit, u"wrong-guess") &&
                        p.Click(framework::IDOK));
        }
        const auto waiting = [&](const char16_t* shown) {
            return WaitFor([&] {
                return !p.IsEnabled(framework::IDOK) &&
                       p.Text(handheld::kShellPasswordMessage).find(shown) !=
                           framework::CString::npos;
            });
        };
        EXPECT_TRUE(waiting(u"0:30"));
        for (const int64_t jump : {-86400, 2 * 86400, -3600, 7200}) {
            SCOPED_TRACE(jump);
            now += jump;
            EXPECT_TRUE(waiting(u"0:30"));
        }
        driver.Advance(29000);
        EXPECT_TRUE(waiting(u"0:01"));
        driver.Advance(1000);
        EXPECT_TRUE(WaitFor([&] { return p.IsEnabled(framework::IDOK); }));
        p.End(framework::IDCANCEL);
    });
    PowerCycle(61);
    EXPECT_TRUE(shell_->IsLocked());
    EXPECT_EQ(driver.UnexpectedCount(), 0);
    platform::SetLocalTimeSource({});
}

// Where "AllowPassword" is 0 the owner allows only the signature: the shell's prompt takes no
// password at all, says why, and the device stays locked.
TEST_F(HandheldShellTest, ShellPromptRefusesThePasswordWhereItIsNotAllowed) {
    StartShell();
    ASSERT_TRUE(handheld::WriteRedirect(u"\\Windows\\Missing.cpl"));
    SetSystemPassword(u"secret-one");
    ForbidPassword();
    Driver driver;
    framework::CString said;
    bool typed = true;
    bool clicked = true;
    driver.OnDialog(handheld::kShellPasswordDialogId, [&](Probe& p) {
        said = p.Text(handheld::kShellPasswordMessage);
        typed = p.Type(handheld::kShellPasswordEdit, u"secret-one");
        clicked = p.Click(framework::IDOK);
        p.Dialog().PressDefaultButton();
        if (!p.Dialog().HasEnded()) p.End(framework::IDCANCEL);
    });
    PowerCycle(61);
    EXPECT_TRUE(shell_->IsLocked());
    EXPECT_FALSE(typed);
    EXPECT_FALSE(clicked);
    EXPECT_NE(said.find(u"signature"), framework::CString::npos) << framework::ToUtf8(said);
    EXPECT_TRUE(driver.MessageTexts().empty());
}

// A close request on an open device ends the program as any desktop program ends.
TEST_F(HandheldShellTest, ClosingTheOpenDeviceEndsTheProgram) {
    StartShell();
    shell_.reset();
    testchild::Child child = testchild::Spawn({HANDHELD_CHILD, "close-open"}, base_ + "/child.err");
    const testchild::Outcome outcome = testchild::Wait(child, std::chrono::seconds(40));
    EXPECT_TRUE(outcome.exited && outcome.status == 0) << outcome.Describe();
}

}  // namespace
