// Pictures of the gate's dialogs as the device shows them: the pad while registering (ink),
// after the registration (the stored shape), at the gate (no ink), the tips and the password
// prompt. Each picture is checked; with SCRIVLOCK_PICTURES=1 they are also saved to docs/.
#include <QImage>
#include <QPainter>
#include <cstdlib>

#include "applet/password_prompt_dlg.h"
#include "applet/sign_tips_dlg.h"
#include "gate_fixture.h"

using scrivlock::CSignDlg;

class SignPadPictures : public GateTest {
  protected:
    // The whole device screen, taskbar included.
    QImage Screen() {
        QWidget& screen = m_screen->Screen();
        QImage image(screen.size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        screen.render(&image);
        return image;
    }
    void Keep(const QImage& image, const char* name) {
        ASSERT_FALSE(image.isNull());
        if (const char* save = std::getenv("SCRIVLOCK_PICTURES"); save && *save == '1') {
            EXPECT_TRUE(image.save(QString(SCRIV_DOCS_DIR "/") + name));
        }
    }
    static constexpr int kTop = framework::kWorkArea.top;
};

TEST_F(SignPadPictures, RegistrationShowsInkThenTheEnrolledShape) {
    driver.AnswerMessageBox(u"", framework::IDOK, true);
    driver.OnDialog(scrivlock::IDD_SIGN_TIPS, [this](Probe& p) {
        Keep(Screen(), "sign_tips.png");
        p.Click(framework::IDOK);
    });
    driver.OnDialog(scrivlock::IDD_SIGN, [this](Probe& p) {
        const framework::CRect pad = SignDialog(p).PadRect();
        Draw(p, "U3S1.TXT");
        const QImage writing = Screen();
        EXPECT_GT(InkPixels(writing, pad, kTop), 300);
        Keep(writing, "sign_pad_registration.png");
        for (int n = 1; n <= 4; ++n) {
            if (n > 1) Draw(p, "U3S" + std::to_string(n) + ".TXT");
            p.Click(scrivlock::IDC_SIGN_ACCEPT);
        }
        const QImage enrolled = Screen();
        EXPECT_GT(InkPixels(enrolled, pad, kTop), 150);
        Keep(enrolled, "sign_pad_enrolled.png");
        p.Click(scrivlock::IDC_SIGN_ACCEPT);
    });
    CSignDlg dlg = CSignDlg::ForRegistration(m_owner);
    EXPECT_EQ(dlg.DoModal(), 1);
}

TEST_F(SignPadPictures, GateLeavesNoInk) {
    driver.OnDialog(scrivlock::IDD_SIGN, [this](Probe& p) {
        Draw(p, "U3S5.TXT");
        const QImage gate = Screen();
        EXPECT_EQ(InkPixels(gate, SignDialog(p).PadRect(), kTop), 0);
        EXPECT_TRUE(p.IsVisible(scrivlock::IDC_SIGN_PASSWORD));
        Keep(gate, "sign_pad_gate.png");
        p.End(2);
    });
    CSignDlg dlg = CSignDlg::ForGate(m_owner);
    dlg.DoModal();
}

// The version's box ends a pixel past the screen; its right-aligned text must still show whole
// (as much ink as with the box moved clear of the edge), at the zoom the handheld starts with.
TEST_F(SignPadPictures, VersionTextShowsWholeAtTheScreenEdge) {
    driver.OnDialog(scrivlock::IDD_SIGN, [this](Probe& p) {
        framework::CWnd* version = p.Dialog().GetDlgItem(scrivlock::IDC_SIGN_VERSION);
        ASSERT_NE(version, nullptr);
        framework::CRect box;
        version->GetWindowRect(&box);
        p.Dialog().ScreenToClient(&box);
        constexpr int kZoom = 2;
        const framework::CRect band{0, kZoom * (kTop + box.top), kZoom * framework::kScreenWidth,
                                    kZoom * (kTop + box.bottom)};
        const auto ink = [&] {
            QWidget& screen = m_screen->Screen();
            QImage image(screen.size() * kZoom, QImage::Format_RGB32);
            image.setDevicePixelRatio(kZoom);
            image.fill(Qt::white);
            screen.render(&image);
            return InkPixels(image, band);
        };
        const int atEdge = ink();
        version->MoveWindow(box.left - 20, box.top, box.Width(), box.Height());
        p.Dialog().Invalidate(true);
        const int clear = ink();
        EXPECT_GT(clear, 80);
        EXPECT_EQ(atEdge, clear);
        p.End(2);
    });
    CSignDlg dlg = CSignDlg::ForGate(m_owner);
    dlg.DoModal();
}

TEST_F(SignPadPictures, PasswordPrompt) {
    driver.OnDialog(scrivlock::IDD_PASSWORD_PROMPT, [this](Probe& p) {
        p.Type(scrivlock::IDC_PROMPT_PASSWORD, u"secret");
        Keep(Screen(), "password_prompt.png");
        p.Click(framework::IDCANCEL);
    });
    scrivlock::CPasswordPromptDlg dlg(m_identity);
    EXPECT_EQ(dlg.DoModal(), 4);
}
