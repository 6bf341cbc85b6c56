// The owner gate as the owner feels it, on the offscreen platform:
// - PromptForPasswd called until the signature pad's first paint, against a plain framework
//   dialog (the password template) opened until its first paint;
// - Accept on a genuine signature until the verdict, template file rewritten, against the
//   engine's own share of it (capture, eVerify, eReturnTemplate without dialog or file).
// Times are wall-clock per operation (manual timing); the ratio counters compare with the
// baseline measured in the same run.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <QEvent>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "applet/password_prompt_dlg.h"
#include "applet/resources/scrivlock_resources.h"
#include "applet/sign_dlg.h"
#include "first_paint.h"
#include "framework/detail/window_widget.h"
#include "framework/device_screen.h"
#include "framework/resources.h"
#include "framework/testing.h"
#include "lock/engine_session.h"
#include "lock/enrollment.h"
#include "lock/param_file.h"
#include "lock/password.h"
#include "lock/settings_store.h"
#include "lock/template_file.h"
#include "platform/device_root.h"
#include "platform/local_heap.h"
#include "run_collector.h"
#include "scrivlock.h"
#include "signature_file/pad_frame.h"
#include "signature_file/pen_stream.h"
#include "signature_file/signature_reader.h"
#include "tests/support/pad_strokes.h"

namespace {

using Clock = std::chrono::steady_clock;
using framework::testing::Probe;

constexpr char16_t kPassword[] = u"Handheld7";
constexpr int kWindowTop = framework::kWorkArea.top;

struct Device {
    std::string root;
    std::u16string identity, owner;
    std::unique_ptr<framework::testing::ScopedScreen> screen;
    std::unique_ptr<framework::ResourceScope> resources;

    Device() {
        char pattern[] = "/tmp/scrivlock-bench-XXXXXX";
        root = mkdtemp(pattern);
        platform::SetDeviceRoot(root + "/device");
        platform::EnsureDeviceRoot();
        framework::testing::EnsureApplication();
        screen = std::make_unique<framework::testing::ScopedScreen>();
        resources = std::make_unique<framework::ResourceScope>(&scrivlock::Resources());
        identity = scrivlock::GetDeviceIdentity();
        owner = scrivlock::GetOwnerName(identity);
    }
    ~Device() {
        resources.reset();
        screen.reset();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

Device& device() {
    static Device d;
    return d;
}

void Capture(const std::vector<PenSample>& samples, scrivlock::EngineSettings& settings) {
    scrivlock::StartEngine(settings);
    scrivlock::CaptureSignature(samples.data(), static_cast<uint32_t>(samples.size()),
                                VF_LIVE_FEATURES);
}

// Writer 3's template from three passes, as the registration leaves it (without the shape).
scrivlock::OwnerTemplateRecord Enrolled() {
    scrivlock::OwnerTemplateRecord record{};
    scrivlock::AgreeingHost host;
    scrivlock::Enrollment enrollment(host, record, device().owner);
    enrollment.StartWithoutShape();
    for (const char* name : {"U3S2.TXT", "U3S3.TXT", "U3S4.TXT"}) {
        const std::vector<PenSample> samples = scriv::siginput::ToPenSamples(
            scriv::testpen::ReadPadSignature(name).signature, kWindowTop);
        enrollment.Accept(samples.data(), static_cast<uint32_t>(samples.size()));
    }
    return record;
}

void BM_PromptToFirstPaint(benchmark::State& state) {
    Device& d = device();
    scrivlock::WritePasswordValue(scrivlock::EncodePassword(kPassword, d.identity));
    for (auto _ : state) {
        framework::testing::Driver driver;
        driver.OnDialog(scrivlock::IDD_SIGN,
                        [](Probe& p) { p.Click(scrivlock::IDC_SIGN_PASSWORD); });
        driver.OnDialog(scrivlock::IDD_PASSWORD_PROMPT, [](Probe& p) {
            p.Type(scrivlock::IDC_PROMPT_PASSWORD, kPassword);
            p.Click(framework::IDOK);
        });
        FirstPaint paint(IsWindowOf<scrivlock::CSignDlg>);
        const Clock::time_point start = Clock::now();
        char16_t* answer = PromptForPasswd(nullptr);
        platform::LocalFree(answer);
        if (!paint.Seen()) {
            state.SkipWithError("the pad was never painted");
            return;
        }
        state.SetIterationTime(paint.SecondsSince(start));
    }
}

void BM_PlainDialogToFirstPaint(benchmark::State& state) {
    Device& d = device();
    (void)d;
    for (auto _ : state) {
        framework::testing::Driver driver;
        driver.OnDialog(scrivlock::IDD_PASSWORD_PROMPT, [](Probe& p) { p.End(1); });
        FirstPaint paint(IsWindowOf<framework::CDialog>);
        const Clock::time_point start = Clock::now();
        framework::CDialog dialog(scrivlock::IDD_PASSWORD_PROMPT);
        dialog.DoModal();
        if (!paint.Seen()) {
            state.SkipWithError("the dialog was never painted");
            return;
        }
        state.SetIterationTime(paint.SecondsSince(start));
    }
}

void BM_AcceptToVerdict(benchmark::State& state) {
    Device& d = device();
    const scrivlock::OwnerTemplateRecord enrolled = Enrolled();
    const auto genuine = scriv::testpen::ReadPadSignature("U3S5.TXT").signature;
    const std::u16string path = scrivlock::TemplateFilePath(d.owner);
    int failures = 0;
    for (auto _ : state) {
        scrivlock::WriteTemplateFile(enrolled, path);
        framework::testing::Driver driver;
        double seconds = 0;
        driver.OnDialog(scrivlock::IDD_SIGN, [&](Probe& p) {
            scriv::testpen::DrawStrokes(p, driver, genuine);
            const Clock::time_point start = Clock::now();
            p.Click(scrivlock::IDC_SIGN_ACCEPT);
            seconds = std::chrono::duration<double>(Clock::now() - start).count();
        });
        scrivlock::CSignDlg dialog = scrivlock::CSignDlg::ForGate(d.owner);
        if (dialog.DoModal() != 1) ++failures;
        state.SetIterationTime(seconds);
    }
    if (failures) state.SkipWithError("the genuine signature was refused");
}

void BM_EngineShareOfVerdict(benchmark::State& state) {
    const scrivlock::OwnerTemplateRecord enrolled = Enrolled();
    const std::vector<PenSample> samples = scriv::siginput::ToPenSamples(
        scriv::testpen::ReadPadSignature("U3S5.TXT").signature, kWindowTop);
    scrivlock::EngineSettings settings;
    for (auto _ : state) {
        scrivlock::OwnerTemplateRecord record = enrolled;
        const Clock::time_point start = Clock::now();
        Capture(samples, settings);
        benchmark::DoNotOptimize(scrivlock::VerifyAgainstTemplate(record.image));
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
}

}  // namespace

BENCHMARK(BM_PlainDialogToFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PromptToFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineShareOfVerdict)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AcceptToVerdict)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RunCollector runs;
    benchmark::RunSpecifiedBenchmarks(&runs);
    PrintRatio(runs, "BM_PromptToFirstPaint/manual_time", "BM_PlainDialogToFirstPaint/manual_time");
    PrintRatio(runs, "BM_AcceptToVerdict/manual_time", "BM_EngineShareOfVerdict/manual_time");
    benchmark::Shutdown();
    return 0;
}
