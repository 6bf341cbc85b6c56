// The gate's dialogs on the offscreen platform: a fresh device root and device screen per
// test, the applet's resources current, a driver for the modals, a fixed local time, and real
// signatures from the sample data written into the pad as pen strokes.
#pragma once

#include <gtest/gtest.h>

#include <QImage>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "applet/resources/scrivlock_resources.h"
#include "applet/sign_dlg.h"
#include "framework/device_screen.h"
#include "framework/resources.h"
#include "framework/shell.h"
#include "framework/testing.h"
#include "lock/engine_session.h"
#include "lock/enrollment.h"
#include "lock/param_file.h"
#include "lock/password.h"
#include "lock/settings_store.h"
#include "lock/template_file.h"
#include "platform/clock.h"
#include "platform/clock_source.h"
#include "platform/device_path.h"
#include "platform/power.h"
#include "signature_file/pad_frame.h"
#include "signature_file/pen_stream.h"
#include "signature_file/signature_reader.h"
#include "tests/platform/temp_device.h"
#include "tests/support/signature_pen.h"

class GateTest : public TempDevice {
  protected:
    using Probe = framework::testing::Probe;

    void SetUp() override {
        SetUpDevice();
        SetUpDialogs();
    }
    // The device root, the clock and the identity; no window yet (a test that forks brings
    // the dialogs up in its child).
    void SetUpDevice() {
        TempDevice::SetUp();
        ASSERT_FALSE(platform::EnsureDeviceRoot().empty());
        platform::SetLocalTimeSource([] { return platform::LocalTime{2026, 12, 24, 1, 2, 3}; });
        m_identity = scrivlock::GetDeviceIdentity();
        m_owner = scrivlock::GetOwnerName(m_identity);
    }
    void SetUpDialogs() {
        framework::testing::EnsureApplication();
        m_screen = std::make_unique<framework::testing::ScopedScreen>();
        m_resources = std::make_unique<framework::ResourceScope>(&scrivlock::Resources());
        framework::RegisterShellDialogControls();
    }
    void TearDown() override {
        platform::SetLocalTimeSource({});
        if (m_screen) {
            m_resources.reset();
            m_screen.reset();
            framework::UnregisterShellDialogControls();
        }
        TempDevice::TearDown();
    }

    static scriv::siginput::Signature LoadSignature(const std::string& name) {
        return scriv::testpen::LoadPadSignature(name);
    }

    // Writes the signature with the pen, its times driving the test clock.
    void Draw(Probe& probe, const scriv::siginput::Signature& signature) {
        scriv::testpen::DrawSignature(probe, driver, signature);
    }
    void Draw(Probe& probe, const std::string& name) { Draw(probe, LoadSignature(name)); }

    // A short straight scribble: too simple for the engine.
    void Scribble(Probe& probe) {
        probe.Stroke({{60, 100}, {70, 101}, {80, 102}, {90, 103}}, 10);
        driver.Advance(500);
    }

    // Dark pixels (ink) inside the pad of an image whose origin lies `dy` above the dialog's;
    // the background has none there.
    static int InkPixels(const QImage& image, const framework::CRect& pad, int dy = 0) {
        int n = 0;
        for (int y = pad.top; y < pad.bottom; ++y)
            for (int x = pad.left; x < pad.right; ++x) {
                const QRgb c = image.pixel(x, y + dy);
                if (qRed(c) < 64 && qGreen(c) < 64 && qBlue(c) < 64) ++n;
            }
        return n;
    }

    // Records the power events in `events`; a power key is answered by someone switching the
    // device on again at once. The listener's id, for RemovePowerListener.
    int ListenToThePowerKey(std::vector<platform::PowerEvent>& events) {
        return platform::AddPowerListener([&events](platform::PowerEvent e) {
            events.push_back(e);
            if (e == platform::PowerEvent::PowerKeyUp) platform::NotifyPoweredOn();
        });
    }

    // One of the pad's named constructors, for tables over the three ways it is opened.
    using SignDlgOpener = scrivlock::CSignDlg (*)(const std::u16string&, framework::CWnd*);

    static scrivlock::CSignDlg& SignDialog(Probe& probe) {
        return static_cast<scrivlock::CSignDlg&>(probe.Dialog());
    }

    std::string TemplateHostPath() const {
        std::string host;
        EXPECT_TRUE(platform::ResolveDevicePath(scrivlock::TemplateFilePath(m_owner), host));
        return host;
    }
    bool TemplateExists() const { return scrivlock::TemplateFileExists(m_owner); }

    void StorePassword(const std::u16string& password) {
        ASSERT_TRUE(scrivlock::WritePasswordValue(scrivlock::EncodePassword(password, m_identity)));
    }

    // Registers the owner with the dialog: S1 to S4 of a writer, OK on every prompt.
    int Register(const std::string& writer) {
        driver.OnDialog(scrivlock::IDD_SIGN_TIPS, [](Probe& p) { p.Click(framework::IDOK); });
        driver.OnDialog(scrivlock::IDD_SIGN, [this, writer](Probe& p) {
            for (int n = 1; n <= 4; ++n) {
                Draw(p, writer + "S" + std::to_string(n) + ".TXT");
                p.Click(scrivlock::IDC_SIGN_ACCEPT);
            }
            p.Click(scrivlock::IDC_SIGN_ACCEPT);
        });
        scrivlock::CSignDlg dlg = scrivlock::CSignDlg::ForRegistration(m_owner);
        return dlg.DoModal();
    }

    // Registration: every name is one signature ("scribble": a sign too simple) followed by
    // Accept; then `after` runs, unless the dialog has ended.
    int RegisterWith(const std::vector<std::string>& names,
                     const std::function<void(Probe&)>& after) {
        driver.OnDialog(scrivlock::IDD_SIGN, [&](Probe& p) {
            for (const std::string& name : names) {
                if (p.Dialog().HasEnded()) return;
                if (name == "scribble")
                    Scribble(p);
                else
                    Draw(p, name);
                p.Click(scrivlock::IDC_SIGN_ACCEPT);
            }
            if (!p.Dialog().HasEnded()) after(p);
        });
        scrivlock::CSignDlg dlg = scrivlock::CSignDlg::ForRegistration(m_owner);
        return dlg.DoModal();
    }

    // The owner's template as the engine would build it from these passes (no stored shape).
    void WriteTemplateFrom(const std::vector<std::string>& names) {
        scrivlock::OwnerTemplateRecord record{};
        EnrollPasses(record, m_owner, names);
        ASSERT_TRUE(scrivlock::WriteTemplateFile(record, scrivlock::TemplateFilePath(m_owner)));
    }

    // The enrollment's passes, one a signature, on a fresh record without a shape.
    static void EnrollPasses(scrivlock::OwnerTemplateRecord& record, const std::u16string& owner,
                             const std::vector<std::string>& names) {
        scrivlock::AgreeingHost host;
        scrivlock::Enrollment enrollment(host, record, owner);
        enrollment.StartWithoutShape();
        const int windowTop = framework::kWorkArea.top;
        for (const std::string& name : names) {
            const auto samples = scriv::siginput::ToPenSamples(LoadSignature(name), windowTop);
            enrollment.Accept(samples.data(), static_cast<uint32_t>(samples.size()));
        }
    }

    framework::testing::Driver driver;
    std::unique_ptr<framework::testing::ScopedScreen> m_screen;
    std::unique_ptr<framework::ResourceScope> m_resources;
    std::u16string m_identity;
    std::u16string m_owner;
};
