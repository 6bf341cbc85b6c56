// The signature pad's pen handling: where a signature may start, the pen-up markers, the
// 799-sample store, y relative to the window top, ink only while the verify flag is clear,
// and the "Password" button only at the gate with the fallback allowed.
#include <QApplication>
#include <QImage>
#include <QPointingDevice>
#include <QTabletEvent>
#include <QTouchEvent>
#include <functional>

#include "framework/device_screen.h"
#include "gate_fixture.h"
#include "signature_file/pen_stream.h"

using framework::CPoint;
using scrivlock::CSignDlg;

namespace {

struct Expected {
    uint8_t state;
    int32_t x, y;
    uint32_t time;
};

}  // namespace

class SignPadTest : public GateTest {
  protected:
    // Runs the dialog in gate mode; `pen` writes, then the dialog's state is checked by `check`.
    void RunGatePad(const std::function<void(Probe&)>& pen,
                    const std::function<void(CSignDlg&)>& check) {
        bool ran = false;
        driver.OnDialog(scrivlock::IDD_SIGN, [&](Probe& p) {
            pen(p);
            check(SignDialog(p));
            ran = true;
            p.End(2);
        });
        CSignDlg dlg = CSignDlg::ForGate(m_owner);
        EXPECT_EQ(dlg.DoModal(), 2);
        EXPECT_TRUE(ran);
    }
    // The stream the tools make of the same pen.
    static void ExpectSameSamples(const CSignDlg& dlg, const std::vector<PenSample>& want) {
        ASSERT_EQ(dlg.SampleCount(), static_cast<int32_t>(want.size()));
        for (size_t i = 0; i < want.size(); ++i) {
            const PenSample& s = dlg.Samples()[i];
            ASSERT_EQ(s.penState, want[i].penState) << i;
            ASSERT_EQ(s.x, want[i].x) << i;
            ASSERT_EQ(s.y, want[i].y) << i;
            ASSERT_EQ(s.time, want[i].time) << i;
        }
    }
    static void ExpectSamples(const CSignDlg& dlg, const std::vector<Expected>& want) {
        ASSERT_EQ(dlg.SampleCount(), static_cast<int32_t>(want.size()));
        for (size_t i = 0; i < want.size(); ++i) {
            const PenSample& s = dlg.Samples()[i];
            EXPECT_EQ(s.penState, want[i].state) << "sample " << i;
            EXPECT_EQ(s.x, want[i].x) << "sample " << i;
            EXPECT_EQ(s.y, want[i].y) << "sample " << i;
            EXPECT_EQ(s.time, want[i].time) << "sample " << i;
        }
    }
};

TEST_F(SignPadTest, PadComesFromControl1000WhichShrinksToNothing) {
    driver.OnDialog(scrivlock::IDD_SIGN, [](Probe& p) {
        CSignDlg& dlg = SignDialog(p);
        const auto frame = scriv::siginput::SignPadFrame();
        EXPECT_EQ(dlg.PadRect(),
                  (framework::CRect{frame.left, frame.top, frame.right(), frame.bottom()}));
        framework::CRect control;
        dlg.GetDlgItem(scrivlock::IDC_SIGN_PAD)->GetClientRect(&control);
        EXPECT_TRUE(control.IsRectEmpty());
        EXPECT_EQ(dlg.WindowTop(), framework::kWorkArea.top);
        EXPECT_EQ(p.Text(scrivlock::IDC_SIGN_VERSION), u"1.3.0.1012");
        EXPECT_EQ(p.Text(scrivlock::IDC_SIGN_TITLE), u"Submit Secret Sign");
        p.End(2);
    });
    CSignDlg dlg = CSignDlg::ForGate(m_owner);
    dlg.DoModal();
    EXPECT_EQ(driver.UnexpectedCount(), 0);
}

TEST_F(SignPadTest, FirstTouchMustLieInThePad) {
    const int top = framework::kWorkArea.top;
    struct Case {
        const char* name;
        std::function<void(Probe&, framework::testing::Driver&)> pen;
        std::vector<Expected> want;
    };
    const std::vector<Case> cases = {
        {"tap outside",
         [](Probe& p, auto&) {
             p.Stroke({{5, 30}}, 10);
         },
         {}},
        {"stroke from outside into the pad",
         [](Probe& p, auto&) {
             p.Stroke({{10, 100}, {20, 100}, {30, 101}, {40, 102}}, 10);
         },
         {{1, 30, 101 - top, 0}, {1, 40, 102 - top, 10}, {2, 0, 0, 20}}},
        {"later stroke may start outside",
         [](Probe& p, auto& d) {
             p.Stroke({{50, 100}, {60, 110}}, 10);
             d.Advance(100);
             p.Stroke({{5, 200}, {50, 150}}, 10);
         },
         {{1, 50, 100 - top, 0},
          {1, 60, 110 - top, 10},
          {2, 0, 0, 20},
          {2, 0, 0, 120},
          {1, 5, 200 - top, 120},
          {1, 50, 150 - top, 130},
          {2, 0, 0, 140}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunGatePad([&](Probe& p) { c.pen(p, driver); },
                   [&](CSignDlg& dlg) { ExpectSamples(dlg, c.want); });
    }
}

TEST_F(SignPadTest, StoreStopsAt799SamplesMarkersIncluded) {
    RunGatePad(
        [](Probe& p) {
            std::vector<CPoint> points;
            for (int i = 0; i < 900; ++i)
                points.push_back({30 + i % 150, 80 + (i / 150) * 10});
            p.Stroke(points, 10);
            p.Stroke({{40, 90}, {41, 91}}, 10);
        },
        [](CSignDlg& dlg) {
            ASSERT_EQ(dlg.SampleCount(), CSignDlg::kSampleLimit);
            // Only pen positions: the lift after the 799th never found room.
            EXPECT_EQ(dlg.Samples()[798].penState, 1);
            EXPECT_EQ(dlg.Samples()[798].x, 30 + 798 % 150);
        });
}

TEST_F(SignPadTest, RecordsARealSignatureAsTheEngineToolsExpectIt) {
    const auto signature = LoadSignature("U3S1.TXT");
    RunGatePad([&](Probe& p) { Draw(p, signature); },
               [&](CSignDlg& dlg) {
                   ExpectSameSamples(dlg,
                                     scriv::siginput::ToPenSamples(signature, dlg.WindowTop()));
               });
}

TEST_F(SignPadTest, ReSignForgetsTheSignature) {
    RunGatePad(
        [](Probe& p) {
            p.Stroke({{50, 100}, {60, 110}}, 10);
            p.Click(scrivlock::IDC_SIGN_RESIGN);
            p.Stroke({{70, 120}, {80, 130}}, 10);
        },
        [](CSignDlg& dlg) {
            ASSERT_EQ(dlg.SampleCount(), 3);
            EXPECT_EQ(dlg.Samples()[0].x, 70);
            EXPECT_EQ(dlg.Samples()[0].time, 0u);
        });
}

TEST_F(SignPadTest, InkOnlyWhileTheVerifyFlagIsClear) {
    const std::vector<CPoint> zigzag = {{40, 80}, {100, 150}, {160, 80}, {200, 150}};
    // Gate: no ink.
    RunGatePad([&](Probe& p) { p.Stroke(zigzag, 10); },
               [&](CSignDlg& dlg) {
                   Probe probe(dlg, &driver);
                   EXPECT_EQ(InkPixels(probe.Grab(), dlg.PadRect()), 0);
               });
    // Registration before its first pass: the stroke shows.
    driver.OnDialog(scrivlock::IDD_SIGN_TIPS, [](Probe& p) { p.Click(framework::IDOK); });
    driver.OnDialog(scrivlock::IDD_SIGN, [&](Probe& p) {
        p.Stroke(zigzag, 10);
        EXPECT_GT(InkPixels(p.Grab(), SignDialog(p).PadRect()), 150);
        p.End(2);
    });
    CSignDlg dlg = CSignDlg::ForRegistration(m_owner);
    EXPECT_EQ(dlg.DoModal(), 2);
    EXPECT_EQ(driver.UnexpectedCount(), 0);
}

TEST_F(SignPadTest, PasswordButtonOnlyAtTheGateWithTheFallbackAllowed) {
    struct Case {
        const char* name;
        SignDlgOpener open;
        bool allowed;
        bool shown;
    };
    const Case cases[] = {
        {"gate", &CSignDlg::ForGate, true, true},
        {"gate", &CSignDlg::ForGate, false, false},
        {"test verification", &CSignDlg::ForTestVerification, true, false},
        {"registration", &CSignDlg::ForRegistration, true, false},
    };
    driver.OnDialog(
        scrivlock::IDD_SIGN_TIPS, [](Probe& p) { p.Click(framework::IDOK); }, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " allowed " << c.allowed);
        ASSERT_TRUE(scrivlock::WriteAllowPassword(c.allowed ? 1 : 0));
        bool visible = false, enabled = false, clicked = false;
        driver.OnDialog(scrivlock::IDD_SIGN, [&](Probe& p) {
            visible = p.IsVisible(scrivlock::IDC_SIGN_PASSWORD);
            enabled = p.IsEnabled(scrivlock::IDC_SIGN_PASSWORD);
            clicked = p.Click(scrivlock::IDC_SIGN_PASSWORD);
            if (!p.Dialog().HasEnded()) p.End(2);
        });
        CSignDlg dlg = c.open(m_owner, nullptr);
        EXPECT_EQ(dlg.DoModal(), c.shown ? 4 : 2);
        EXPECT_EQ(visible, c.shown);
        EXPECT_EQ(enabled, c.shown);
        EXPECT_EQ(clicked, c.shown);
    }
}

TEST_F(SignPadTest, PasswordForbiddenAfterTheDialogOpenedKeepsItOpen) {
    driver.OnDialog(scrivlock::IDD_SIGN, [](Probe& p) {
        ASSERT_TRUE(scrivlock::WriteAllowPassword(0));
        EXPECT_TRUE(p.Click(scrivlock::IDC_SIGN_PASSWORD));
        EXPECT_FALSE(p.Dialog().HasEnded());
        p.End(2);
    });
    CSignDlg dlg = CSignDlg::ForGate(m_owner);
    EXPECT_EQ(dlg.DoModal(), 2);
}

TEST_F(SignPadTest, FullScreenWithoutDoneButtonOrStartIcon) {
    driver.OnDialog(scrivlock::IDD_SIGN, [&](Probe& p) {
        const framework::TaskbarState bar = m_screen->Screen().Taskbar();
        EXPECT_FALSE(bar.doneButtonVisible);
        EXPECT_FALSE(bar.startIconVisible);
        EXPECT_FALSE(m_screen->Screen().PressDone());
        EXPECT_FALSE(p.Dialog().HasEnded());
        p.End(2);
    });
    CSignDlg dlg = CSignDlg::ForGate(m_owner);
    EXPECT_EQ(dlg.DoModal(), 2);
}

// A stylus on a Linux tablet, and a finger on a touch screen, write without any mouse.
TEST_F(SignPadTest, StylusAndTouchWriteWithoutAMouse) {
    const int top = framework::kWorkArea.top;
    static QPointingDevice stylus(
        "test stylus", 4711, QInputDevice::DeviceType::Stylus, QPointingDevice::PointerType::Pen,
        QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 3);
    static QPointingDevice finger("test touch", 4712, QInputDevice::DeviceType::TouchScreen,
                                  QPointingDevice::PointerType::Finger,
                                  QInputDevice::Capability::Position, 1, 0);
    auto pen = [&](QWidget* w, QEvent::Type type, QPointF at, qreal pressure) {
        const Qt::MouseButton button = type == QEvent::TabletMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons buttons =
            type == QEvent::TabletRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
        QTabletEvent e(type, &stylus, at, w->mapToGlobal(at), pressure, 0, 0, 0, 0, 0,
                       Qt::NoModifier, button, buttons);
        QApplication::sendEvent(w, &e);
    };
    auto touch = [&](QWidget* w, QEvent::Type type, QEventPoint::State state, QPointF at) {
        QTouchEvent e(type, &finger, Qt::NoModifier,
                      {QEventPoint(1, state, at, w->mapToGlobal(at))});
        QApplication::sendEvent(w, &e);
    };
    RunGatePad(
        [&](Probe& p) {
            QWidget* w = p.Dialog().Widget();
            pen(w, QEvent::TabletPress, {50, 100}, 0.5);
            driver.Advance(10);
            pen(w, QEvent::TabletMove, {60, 105}, 0.5);
            driver.Advance(10);
            pen(w, QEvent::TabletRelease, {60, 105}, 0);
            driver.Advance(10);
            pen(w, QEvent::TabletMove, {90, 90}, 0);  // hovering: not ink
            driver.Advance(10);
            touch(w, QEvent::TouchBegin, QEventPoint::State::Pressed, {100, 120});
            driver.Advance(10);
            touch(w, QEvent::TouchUpdate, QEventPoint::State::Updated, {110, 125});
            driver.Advance(10);
            touch(w, QEvent::TouchEnd, QEventPoint::State::Released, {110, 125});
        },
        [&](CSignDlg& dlg) {
            ExpectSamples(dlg, {{1, 50, 100 - top, 0},
                                {1, 60, 105 - top, 10},
                                {2, 0, 0, 20},
                                {2, 0, 0, 40},
                                {1, 100, 120 - top, 40},
                                {1, 110, 125 - top, 50},
                                {2, 0, 0, 60}});
        });
}

// A 500 Hz stylus used to fill the 799 samples in 1.6 s and cut the rest of a signature off.
// The pen reaches the pad at the touch screen's rate, so 7 s of writing arrive whole, exactly
// as the tools turn the same pen into samples.
TEST_F(SignPadTest, SevenSecondsFromA500HzPenReachTheEngineWhole) {
    const auto recorded = LoadSignature("U4S5.TXT");
    const int64_t length = recorded.strokes.back().liftTime;
    const auto fast = scriv::testpen::AtReportRate(recorded, 500, 7000.0 / length);
    ASSERT_GT(fast.pointCount(), 2u * CSignDlg::kSampleLimit);
    const int64_t end = fast.strokes.back().liftTime;
    ASSERT_GE(end, 6990);
    RunGatePad(
        [&](Probe& p) { Draw(p, fast); },
        [&](CSignDlg& dlg) {
            ASSERT_LT(dlg.SampleCount(), CSignDlg::kSampleLimit);
            const PenSample& last = dlg.Samples()[dlg.SampleCount() - 1];
            EXPECT_EQ(last.penState, 2);
            EXPECT_EQ(last.time, static_cast<uint32_t>(end));
            ExpectSameSamples(dlg, scriv::siginput::ToPenSamples(fast, dlg.WindowTop()));
            int lifts = 0;
            for (int32_t i = 0; i < dlg.SampleCount(); ++i) {
                const PenSample& s = dlg.Samples()[i];
                lifts += s.penState == 2 ? 1 : 0;
                // Moves 10 ms apart at least, but for the last one before a lift.
                const bool beforeLift =
                    i + 1 == dlg.SampleCount() || dlg.Samples()[i + 1].penState == 2;
                if (i > 0 && s.penState == 1 && dlg.Samples()[i - 1].penState == 1 && !beforeLift) {
                    EXPECT_GE(s.time - dlg.Samples()[i - 1].time, 10u) << i;
                }
            }
            EXPECT_EQ(lifts, 2 * static_cast<int>(fast.strokes.size()) - 1);
        });
}
