// Message maps: commands reach the handler bound to the control's identifier, a derived map
// extends and overrides its base's, pen input of every kind (mouse, stylus, touch) arrives as
// left-button messages in client coordinates, and scroll-bar actions as vertical scroll codes.
#include <QApplication>
#include <QPointingDevice>
#include <QScrollBar>
#include <QTabletEvent>
#include <QTouchEvent>

#include "fixture.h"
#include "test_dialogs.h"

using framework::CPoint;
using framework::testing::Probe;

namespace {

struct PenRecord {
    char kind;  // 'd' down, 'm' move, 'u' up
    unsigned flags;
    CPoint point;
    uint32_t tick;
    bool operator==(const PenRecord&) const = default;
};

class CBaseDlg : public framework::CDialog {
  public:
    CBaseDlg() : CDialog(&testdlg::kTemplate) {}
    std::vector<std::string> calls;
    std::vector<PenRecord> pen;
    std::vector<std::pair<unsigned, unsigned>> scrolls;

  protected:
    void OnTen() { calls.push_back("base ten"); }
    void OnLButtonDown(unsigned flags, CPoint point) {
        pen.push_back({'d', flags, point, framework::GetMessageTime()});
        CDialog::OnLButtonDown(flags, point);
    }
    void OnMouseMove(unsigned flags, CPoint point) {
        pen.push_back({'m', flags, point, framework::GetMessageTime()});
    }
    void OnLButtonUp(unsigned flags, CPoint point) {
        pen.push_back({'u', flags, point, framework::GetMessageTime()});
    }
    void OnVScroll(unsigned code, unsigned pos, framework::CWnd*) {
        scrolls.push_back({code, pos});
    }
    void OnPaint() { calls.push_back("paint"); }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBaseDlg, framework::CDialog)
ON_COMMAND(testdlg::IDC_TEN, OnTen)
ON_LBUTTONDOWN()
ON_MOUSEMOVE()
ON_LBUTTONUP()
ON_VSCROLL()
ON_PAINT()
END_MESSAGE_MAP()

class CDerivedDlg : public CBaseDlg {
  protected:
    void OnEleven() { calls.push_back("derived eleven"); }
    void OnTenAgain() { calls.push_back("derived ten"); }
    void OnCancel() override {
        calls.push_back("derived cancel");
        CBaseDlg::OnCancel();
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDerivedDlg, CBaseDlg)
ON_COMMAND(testdlg::IDC_ELEVEN, OnEleven)
ON_COMMAND(testdlg::IDC_TEN, OnTenAgain)
END_MESSAGE_MAP()

class MessageMapTest : public FrameworkTest {};

TEST_F(MessageMapTest, CommandsFollowTheMostDerivedMap) {
    CBaseDlg base;
    driver.OnDialog(testdlg::IDD_TEST, [](Probe& p) {
        p.Click(testdlg::IDC_TEN);
        p.Click(testdlg::IDC_ELEVEN);  // not in the base's map: nothing happens
        p.Click(framework::IDCANCEL);
    });
    EXPECT_EQ(base.DoModal(), 2);
    std::erase(base.calls, "paint");
    EXPECT_EQ(base.calls, (std::vector<std::string>{"base ten"}));

    CDerivedDlg derived;
    driver.OnDialog(testdlg::IDD_TEST, [](Probe& p) {
        p.Click(testdlg::IDC_TEN);
        p.Click(testdlg::IDC_ELEVEN);
        p.Click(framework::IDCANCEL);
    });
    EXPECT_EQ(derived.DoModal(), 2);
    std::erase(derived.calls, "paint");
    EXPECT_EQ(derived.calls,
              (std::vector<std::string>{"derived ten", "derived eleven", "derived cancel"}));
}

TEST_F(MessageMapTest, PaintReachesTheHandler) {
    CBaseDlg dlg;
    driver.OnDialog(testdlg::IDD_TEST, [&](Probe& p) {
        dlg.calls.clear();
        p.Grab();
        p.End(1);
    });
    dlg.DoModal();
    EXPECT_NE(std::find(dlg.calls.begin(), dlg.calls.end(), "paint"), dlg.calls.end());
}

TEST_F(MessageMapTest, MouseStrokeBecomesPenMessagesInClientCoordinates) {
    CBaseDlg dlg;
    driver.OnDialog(testdlg::IDD_TEST, [&](Probe& p) {
        p.Stroke({{30, 200}, {31, 202}, {40, 210}}, 7);
        p.End(1);
    });
    const uint32_t t0 = driver.Now();
    dlg.DoModal();
    // At most one move each 10 ms: the one 7 ms after the press gives way to the next.
    const std::vector<PenRecord> expected = {
        {'d', 1, {30, 200}, t0}, {'m', 1, {40, 210}, t0 + 14}, {'u', 0, {40, 210}, t0 + 21}};
    EXPECT_EQ(dlg.pen, expected);
}

TEST_F(MessageMapTest, StylusWithoutMouseWrites) {
    CBaseDlg dlg;
    QPointingDevice stylus(
        "test stylus", 42, QInputDevice::DeviceType::Stylus, QPointingDevice::PointerType::Pen,
        QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 3);
    driver.OnDialog(testdlg::IDD_TEST, [&](Probe& p) {
        QWidget* w = p.Dialog().Widget();
        auto send = [&](QEvent::Type type, QPointF pos, qreal pressure, Qt::MouseButtons buttons) {
            QTabletEvent e(type, &stylus, pos, w->mapToGlobal(pos), pressure, 0, 0, 0, 0, 0,
                           Qt::NoModifier, Qt::LeftButton, buttons);
            QApplication::sendEvent(w, &e);
        };
        send(QEvent::TabletMove, {5, 5}, 0.0, Qt::NoButton);  // hovering: not writing
        send(QEvent::TabletPress, {50.6, 60.2}, 0.5, Qt::LeftButton);
        send(QEvent::TabletMove, {52, 61}, 0.5, Qt::LeftButton);
        send(QEvent::TabletRelease, {52, 61}, 0.0, Qt::NoButton);
        p.End(1);
    });
    dlg.DoModal();
    ASSERT_EQ(dlg.pen.size(), 3u);
    EXPECT_EQ(dlg.pen[0].kind, 'd');
    // The pixel nearest the point, as for a mouse.
    EXPECT_EQ(dlg.pen[0].point, (CPoint{51, 60}));
    EXPECT_EQ(dlg.pen[1].kind, 'm');
    EXPECT_EQ(dlg.pen[1].point, (CPoint{52, 61}));
    EXPECT_EQ(dlg.pen[2].kind, 'u');
    EXPECT_EQ(dlg.pen[2].flags, 0u);
}

TEST_F(MessageMapTest, TouchWrites) {
    CBaseDlg dlg;
    QPointingDevice touch("test touch", 43, QInputDevice::DeviceType::TouchScreen,
                          QPointingDevice::PointerType::Finger, QInputDevice::Capability::Position,
                          1, 0);
    driver.OnDialog(testdlg::IDD_TEST, [&](Probe& p) {
        QWidget* w = p.Dialog().Widget();
        auto send = [&](QEvent::Type type, QEventPoint::State state, QPointF client) {
            const QPointF scene = w->mapTo(w->window(), client);
            QEventPoint point(1, state, scene, w->mapToGlobal(client));
            QTouchEvent e(type, &touch, Qt::NoModifier, {point});
            QApplication::sendEvent(w, &e);
        };
        send(QEvent::TouchBegin, QEventPoint::State::Pressed, {70, 80});
        send(QEvent::TouchUpdate, QEventPoint::State::Updated, {75, 90});
        send(QEvent::TouchEnd, QEventPoint::State::Released, {75, 90});
        p.End(1);
    });
    dlg.DoModal();
    ASSERT_EQ(dlg.pen.size(), 3u);
    EXPECT_EQ(dlg.pen[0].kind, 'd');
    EXPECT_EQ(dlg.pen[0].point, (CPoint{70, 80}));
    EXPECT_EQ(dlg.pen[1].point, (CPoint{75, 90}));
    EXPECT_EQ(dlg.pen[2].kind, 'u');
}

TEST_F(MessageMapTest, ScrollBarActionsArriveAsScrollCodes) {
    CBaseDlg dlg;
    driver.OnDialog(testdlg::IDD_TEST, [&](Probe& p) {
        p.Dialog().SetScrollRange(0, 0, 30, false);
        p.Dialog().SetScrollPos(0, 5, true);
        auto* bar = p.Dialog().Widget()->findChild<QScrollBar*>();
        ASSERT_NE(bar, nullptr);
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        bar->triggerAction(QAbstractSlider::SliderPageStepSub);
        bar->triggerAction(QAbstractSlider::SliderToMaximum);
        bar->setSliderPosition(12);  // dragging the thumb
        // The bar never moves by itself: only SetScrollPos does.
        EXPECT_EQ(p.Dialog().GetScrollPos(0), 5);
        p.End(1);
    });
    dlg.DoModal();
    using framework::kScrollBottom;
    using framework::kScrollLineDown;
    using framework::kScrollPageUp;
    using framework::kScrollThumbTrack;
    ASSERT_EQ(dlg.scrolls.size(), 4u);
    EXPECT_EQ(dlg.scrolls[0].first, kScrollLineDown);
    EXPECT_EQ(dlg.scrolls[1].first, kScrollPageUp);
    EXPECT_EQ(dlg.scrolls[2].first, kScrollBottom);
    EXPECT_EQ(dlg.scrolls[3], (std::pair<unsigned, unsigned>{kScrollThumbTrack, 12}));
}

// A dialog that scrolls its contents in units of 4 pixels, clamped to its range.
class CScrollingDlg : public framework::CDialog {
  public:
    CScrollingDlg() : CDialog(&testdlg::kTemplate) {}
    int m_nPos = 0;
    int m_nRange = 30;
    int m_nPage = 30;

  protected:
    bool OnInitDialog() override {
        CDialog::OnInitDialog();
        SetScrollRange(0, 0, m_nRange, false);
        SetScrollPos(0, 0, true);
        return true;
    }
    void OnVScroll(unsigned code, unsigned pos, framework::CWnd* bar) {
        int step = 0;
        switch (code) {
            case framework::kScrollLineUp:
                step = -1;
                break;
            case framework::kScrollLineDown:
                step = 1;
                break;
            case framework::kScrollPageUp:
                step = m_nPage ? -m_nPage : -1;
                break;
            case framework::kScrollPageDown:
                step = m_nPage ? m_nPage : 1;
                break;
            case framework::kScrollThumbTrack:
                step = static_cast<int>(pos) - m_nPos;
                break;
            default:
                break;
        }
        step = std::clamp(step, -m_nPos, m_nRange - m_nPos);
        if (step != 0) {
            m_nPos += step;
            ScrollWindow(0, -4 * step);
            SetScrollPos(0, m_nPos, true);
            Invalidate(true);
        }
        CDialog::OnVScroll(code, pos, bar);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CScrollingDlg, framework::CDialog)
ON_VSCROLL()
END_MESSAGE_MAP()

TEST_F(MessageMapTest, ScrollWindowMovesChildControls) {
    CScrollingDlg dlg;
    driver.OnDialog(testdlg::IDD_TEST, [&](Probe& p) {
        auto* bar = p.Dialog().Widget()->findChild<QScrollBar*>();
        ASSERT_NE(bar, nullptr);
        auto top = [&] {
            framework::CRect r;
            p.Dialog().GetDlgItem(testdlg::IDC_NAME)->GetWindowRect(&r);
            return r.top;
        };
        const int start = top();
        for (int i = 0; i < 5; ++i)
            bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        EXPECT_EQ(dlg.m_nPos, 5);
        EXPECT_EQ(top(), start - 20);
        bar->setSliderPosition(12);
        EXPECT_EQ(dlg.m_nPos, 12);
        EXPECT_EQ(top(), start - 48);  // 28 more pixels
        EXPECT_EQ(p.Dialog().GetScrollPos(0), 12);
        for (int i = 0; i < 40; ++i)
            bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        EXPECT_EQ(dlg.m_nPos, 30);
        // The scroll bar itself stays where it is.
        EXPECT_EQ(bar->y(), 0);
        p.End(1);
    });
    dlg.DoModal();
}

}  // namespace
