// The handheld as its owner meets it: the shell on the offscreen platform, the real applet
// installed on a temporary device (loaded by path, as the shell loads it), writer 1 enrolled
// through the Control Panel, the lock on with a password and asking after 1 minute off.
// - the power key, after longer off than that, until the signature pad's first paint;
// - Accept on a genuine signature until the Today screen's first paint: the verdict, the
//   template file written back, the password handed to the shell and checked, the release;
// against a plain framework dialog opened over the Today screen until its first paint; and the
// shell's check of the system password alone, the largest share of the second.
// The system password is hashed at its default cost, as on a device. Times are wall-clock per
// operation (manual timing); the ratios compare with the baseline measured in the same run.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <QKeyEvent>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>

#include "applet/resources/scrivlock_ids.h"
#include "first_paint.h"
#include "framework/dialog.h"
#include "framework/dialog_template.h"
#include "framework/testing.h"
#include "hosts/core/shell_policy.h"
#include "hosts/core/system_password.h"
#include "hosts/handheld/control_panel.h"
#include "hosts/handheld/handheld_shell.h"
#include "platform/device_root.h"
#include "run_collector.h"
#include "tests/support/pad_strokes.h"

namespace {

using Clock = std::chrono::steady_clock;
using framework::testing::Driver;
using framework::testing::Probe;

constexpr char16_t kPassword[] = u"Quill2026x";
constexpr int kWaitMs = 5000;

// A dialog of the password prompt's size and kind, as any program of the device opens one.
namespace st = framework::style;
constexpr int kPlainDialog = 900;
constexpr int kPlainEdit = 1011;
const framework::ControlTemplate kPlainControls[] = {
    {framework::IDOK, framework::ControlKind::PushButton, u"OK", 39, 49, 37, 14,
     st::kVisible | st::kDefPushButton | st::kTabStop},
    {framework::IDCANCEL, framework::ControlKind::PushButton, u"Cancel", 87, 49, 36, 14,
     st::kVisible | st::kTabStop},
    {framework::IDC_STATIC, framework::ControlKind::Static, u"Please enter your name", 36, 19, 99,
     8, st::kVisible | st::kStaticLeft},
    {kPlainEdit, framework::ControlKind::Edit, u"", 36, 31, 92, 14,
     st::kVisible | st::kBorder | st::kTabStop},
};
const framework::DialogTemplate kPlain{kPlainDialog, u"", 160,          183,
                                       u"Arial",     8,   st::kVisible, kPlainControls};

bool IsSignPad(QWidget* w) {
    auto* dialog = dynamic_cast<framework::CDialog*>(framework::detail::PermanentWnd(w));
    return dialog && dialog->TemplateId() == scrivlock::IDD_SIGN;
}

std::map<std::filesystem::path, std::string> ReadTemplates(const std::filesystem::path& dir) {
    std::map<std::filesystem::path, std::string> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        if (entry.path().extension() == ".tpl") {
            std::ifstream in(entry.path(), std::ios::binary);
            files[entry.path()] = std::string(std::istreambuf_iterator<char>(in), {});
        }
    return files;
}

class Handheld {
  public:
    Handheld() {
        char pattern[] = "/tmp/scrivlock-bench-shell-XXXXXX";
        m_base = mkdtemp(pattern);
        platform::SetDeviceRoot(m_base + "/device");
        unsetenv("SCRIVLOCK_APPLET");
        unsetenv("SCRIVLOCK_PWHASH_LIMITS");
        framework::testing::EnsureApplication();
        handheld::HandheldShell::Options options;
        options.bezel = false;
        m_shell = std::make_unique<handheld::HandheldShell>(options);
        m_shell->Show();
        m_shell->Boot();
        QApplication::processEvents();
        m_ready = SetUpTheLock();
        m_templates = ReadTemplates(m_base + "/device/Windows");
        m_ready = m_ready && !m_templates.empty();
        m_shell->SetPretendOffMinutes(2);
    }
    ~Handheld() {
        m_shell.reset();
        QApplication::processEvents();
        std::error_code ec;
        std::filesystem::remove_all(m_base, ec);
    }

    bool Ready() const { return m_ready; }
    handheld::HandheldShell& Shell() { return *m_shell; }
    QWidget* Today() const {
        framework::CWnd* today = framework::CWnd::FindWindow(u"HandheldToday", nullptr);
        return today ? today->Widget() : nullptr;
    }
    // The enrolled template as enrollment left it, so that every unlock starts alike.
    void RestoreTemplates() const {
        for (const auto& [path, content] : m_templates)
            std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
    }

  private:
    // The owner opens Scrivlock from the Control Panel, enrolls writer 1, enables the lock with
    // a password and asks for it after 1 minute off.
    bool SetUpTheLock() {
        Driver driver;
        driver.OnDialog(scrivlock::IDD_SIGN_TIPS, [](Probe& p) { p.Click(framework::IDOK); });
        for (const char16_t* text :
             {u"You will now be asked to verify", u"Continue with Secret Sign enrollment pass"})
            driver.AnswerMessageBox(text, framework::IDOK, true);
        driver.OnDialog(scrivlock::IDD_SIGN, [&driver](Probe& p) {
            for (int n = 1; n <= 4; ++n) {
                scriv::testpen::DrawStrokes(
                    p, driver,
                    scriv::testpen::ReadPadSignature("U1S" + std::to_string(n) + ".TXT").signature);
                driver.Advance(1000);
                p.Click(scrivlock::IDC_SIGN_ACCEPT);
            }
            p.Click(scrivlock::IDC_SIGN_ACCEPT);
        });
        driver.OnDialog(scrivlock::IDD_SET_PASSWORD, [](Probe& p) {
            p.Type(scrivlock::IDC_SET_PASSWORD_NEW, kPassword);
            p.Type(scrivlock::IDC_SET_PASSWORD_CONFIRM, kPassword);
            p.Click(framework::IDOK);
        });
        driver.AnswerMessageBox(u"This will erase all data", framework::IDOK);
        driver.OnDialog(scrivlock::IDD_SETUP, [this](Probe& p) {
            p.Click(scrivlock::IDC_SETUP_ENABLE);
            p.Click(scrivlock::IDC_SETUP_CREATE_SIGN);
            p.SelectCombo(scrivlock::IDC_SETUP_IDLE_PERIOD, 1);  // "1 minutes"
            p.Click(scrivlock::IDC_SETUP_RESET_ACTION);
            m_shell->Screen().PressDone();
        });
        m_shell->ShowControlPanel();
        if (!m_shell->ControlPanel().Open(u"Scrivlock")) return false;
        m_shell->ShowToday();
        return driver.UnexpectedCount() == 0 &&
               handheld::PowerOnPasswordState() == handheld::PasswordState::Active &&
               handheld::ActivePeriodMinutes() == 1u;
    }

    std::string m_base;
    std::unique_ptr<handheld::HandheldShell> m_shell;
    std::map<std::filesystem::path, std::string> m_templates;
    bool m_ready = false;
};

Handheld& device() {
    static Handheld d;
    return d;
}

// One power cycle: off, the power key, the gate's pad, the genuine signature, Accept, Today.
struct Unlock {
    double keyToPad = 0;       // seconds, the power key to the pad's first paint
    double acceptToToday = 0;  // seconds, Accept to the Today screen's first paint
    const char* error = nullptr;
};

Unlock PowerCycle(Handheld& d, const scriv::siginput::Signature& genuine) {
    Unlock unlock;
    handheld::HandheldShell& shell = d.Shell();
    d.RestoreTemplates();
    shell.SwitchOff();
    Driver driver;
    driver.AnswerMessageBox(u"Sign did not match", framework::IDOK, true);
    FirstPaint pad(IsSignPad);
    std::unique_ptr<FirstPaint> today;
    Clock::time_point accepted{};
    int attempts = 0;
    driver.OnDialog(
        scrivlock::IDD_SIGN,
        [&](Probe& p) {
            ++attempts;
            pad.Wait(kWaitMs);
            scriv::testpen::DrawStrokes(p, driver, genuine);
            driver.Advance(1000);
            QWidget* page = d.Today();
            today = std::make_unique<FirstPaint>([page, &shell](QWidget* w) {
                return !shell.IsLocked() && (w == page || page->isAncestorOf(w));
            });
            accepted = Clock::now();
            p.Click(scrivlock::IDC_SIGN_ACCEPT);
        },
        true);
    const Clock::time_point start = Clock::now();
    QKeyEvent key(QEvent::KeyPress, Qt::Key_F12, Qt::NoModifier);
    QApplication::sendEvent(shell.Window(), &key);
    if (!pad.Seen()) {
        unlock.error = "the pad was never painted";
        return unlock;
    }
    unlock.keyToPad = pad.SecondsSince(start);
    if (attempts != 1 || shell.IsLocked()) {
        unlock.error = "the genuine signature did not unlock the device";
        return unlock;
    }
    if (!today || !today->Wait(kWaitMs)) {
        unlock.error = "the Today screen was never painted";
        return unlock;
    }
    unlock.acceptToToday = today->SecondsSince(accepted);
    return unlock;
}

void BM_PlainDialogToFirstPaint(benchmark::State& state) {
    if (!device().Ready()) {
        state.SkipWithError("the lock could not be set up");
        return;
    }
    for (auto _ : state) {
        Driver driver;
        FirstPaint paint(IsWindowOf<framework::CDialog>);
        driver.OnDialog(kPlain.id, [&](Probe& p) {
            paint.Wait(kWaitMs);
            p.End(1);
        });
        const Clock::time_point start = Clock::now();
        framework::CDialog dialog(&kPlain);
        dialog.DoModal();
        if (!paint.Seen()) {
            state.SkipWithError("the dialog was never painted");
            return;
        }
        state.SetIterationTime(paint.SecondsSince(start));
    }
}

// Power cycles, each reporting one span of it.
void RunPowerCycles(benchmark::State& state, double Unlock::*span) {
    Handheld& d = device();
    if (!d.Ready()) {
        state.SkipWithError("the lock could not be set up");
        return;
    }
    const auto genuine = scriv::testpen::ReadPadSignature("U1S6.TXT").signature;
    for (auto _ : state) {
        const Unlock unlock = PowerCycle(d, genuine);
        if (unlock.error) {
            state.SkipWithError(unlock.error);
            return;
        }
        state.SetIterationTime(unlock.*span);
    }
}

void BM_PowerKeyToPadFirstPaint(benchmark::State& state) {
    RunPowerCycles(state, &Unlock::keyToPad);
}

void BM_AcceptToTodayFirstPaint(benchmark::State& state) {
    RunPowerCycles(state, &Unlock::acceptToToday);
}

// The shell's share of Accept: checking the password the gate hands over against the system
// password's slow hash.
void BM_SystemPasswordCheck(benchmark::State& state) {
    if (!device().Ready()) {
        state.SkipWithError("the lock could not be set up");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(handheld::CheckSystemPassword(kPassword));
}

}  // namespace

BENCHMARK(BM_PlainDialogToFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond);
// A power cycle takes far longer than either span of it: a fixed count keeps the run short.
BENCHMARK(BM_PowerKeyToPadFirstPaint)
    ->UseManualTime()
    ->Iterations(30)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AcceptToTodayFirstPaint)
    ->UseManualTime()
    ->Iterations(30)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SystemPasswordCheck)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RunCollector runs;
    benchmark::RunSpecifiedBenchmarks(&runs);
    PrintRatio(runs, "BM_PowerKeyToPadFirstPaint/iterations:30/manual_time",
               "BM_PlainDialogToFirstPaint/manual_time");
    PrintRatio(runs, "BM_AcceptToTodayFirstPaint/iterations:30/manual_time",
               "BM_PlainDialogToFirstPaint/manual_time");
    PrintRatio(runs, "BM_SystemPasswordCheck", "BM_PlainDialogToFirstPaint/manual_time");
    benchmark::Shutdown();
    return 0;
}
