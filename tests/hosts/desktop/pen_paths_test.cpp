// One signature, one pen: the handheld and scrivlock-setup get the pen as Qt's mouse events of
// their window (moves only to a new position, positions rounded on the way to a child widget),
// the desktop lock through its XInput 2 grab (every
// report, in window pixels at its zoom, with the server's time), and a stylus or a touch
// screen as tablet and touch events. The framework's pen path makes the same pen messages of
// all of them: the same points, the same times, the same pace.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QTabletEvent>
#include <QTouchEvent>
#include <QWindow>
#include <functional>
#include <string>
#include <vector>

#include "framework/device_screen.h"
#include "framework/testing.h"
#include "framework/wnd.h"
#include "hosts/desktop/pen_delivery.h"
#include "platform/pen_rate.h"
#include "tests/support/signature_pen.h"

namespace {

using framework::CPoint;
using scriv::siginput::Signature;

struct PenMessage {
    char kind;
    CPoint point;
    uint32_t time;  // since the first press
    bool operator==(const PenMessage&) const = default;
};

std::string Describe(const std::vector<PenMessage>& messages) {
    std::string text;
    for (const PenMessage& m : messages)
        text += std::string(1, m.kind) + "(" + std::to_string(m.point.x) + "," +
                std::to_string(m.point.y) + ")@" + std::to_string(m.time) + " ";
    return text;
}

class CPenRecorder : public framework::CWnd {
  public:
    std::vector<PenMessage> pen;

  protected:
    void OnLButtonDown(unsigned, CPoint p) { Record('d', p); }
    void OnMouseMove(unsigned, CPoint p) { Record('m', p); }
    void OnLButtonUp(unsigned, CPoint p) { Record('u', p); }
    DECLARE_MESSAGE_MAP()

  private:
    void Record(char kind, CPoint p) {
        const uint32_t now = framework::GetMessageTime();
        if (pen.empty()) m_first = now;
        pen.push_back({kind, p, now - m_first});
    }
    uint32_t m_first = 0;
};

BEGIN_MESSAGE_MAP(CPenRecorder, framework::CWnd)
ON_LBUTTONDOWN()
ON_MOUSEMOVE()
ON_LBUTTONUP()
END_MESSAGE_MAP()

// Every report of the signature in order: kind, client point, time.
using Report = platform::PenReport;
std::vector<Report> Reports(const Signature& signature) {
    std::vector<Report> reports;
    for (const auto& stroke : signature.strokes) {
        for (size_t i = 0; i < stroke.points.size(); ++i) {
            const auto& p = stroke.points[i];
            reports.push_back({i == 0 ? Report::Kind::Down : Report::Kind::Move, p.x, p.y,
                               static_cast<uint32_t>(p.time)});
        }
        const auto& last = stroke.points.back();
        reports.push_back(
            {Report::Kind::Up, last.x, last.y, static_cast<uint32_t>(stroke.liftTime)});
    }
    return reports;
}

class PenPathsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        framework::testing::EnsureApplication();
        m_screen = std::make_unique<framework::testing::ScopedScreen>(false);
        ASSERT_TRUE(m_recorder.CreateEx(framework::CWnd::RegisterWindowClass(u"Pen"), u"pen",
                                        {0, 24, 240, 320}, true));
        QApplication::processEvents();
    }

    QWidget* Widget() const { return m_recorder.Widget(); }
    std::vector<PenMessage> Take() {
        std::vector<PenMessage> pen = std::move(m_recorder.pen);
        m_recorder.pen.clear();
        return pen;
    }

    // The handheld's and scrivlock-setup's way: mouse events of the window, from which Qt
    // finds the child and rounds the position on the way to it. Half a pixel off, as at zoom 2.
    std::vector<PenMessage> ThroughQtMouse(const std::vector<Report>& reports) {
        QWidget* top = Widget()->window();
        QWindow* window = top->windowHandle();
        for (const Report& r : reports) {
            const QPointF at = QPointF(Widget()->mapTo(top, QPoint(r.x, r.y))) - QPointF(0.5, 0.5);
            const QEvent::Type type = r.kind == Report::Kind::Down   ? QEvent::MouseButtonPress
                                      : r.kind == Report::Kind::Move ? QEvent::MouseMove
                                                                     : QEvent::MouseButtonRelease;
            const bool up = r.kind == Report::Kind::Up;
            QMouseEvent e(type, at, at, window->mapToGlobal(at),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          up ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton), Qt::NoModifier);
            e.setTimestamp(123456 + r.time);
            QApplication::sendEvent(window, &e);
        }
        return Take();
    }

    // The desktop lock's way: its grab's reports, in window pixels at zoom 2, each half a device
    // pixel before the point, with the server's time.
    std::vector<PenMessage> ThroughTheLocksGrab(const std::vector<Report>& reports) {
        QWidget* root = Widget()->window();
        desktop::PenDelivery delivery(root, 2);
        for (const Report& r : reports) {
            const QPoint at = Widget()->mapTo(root, QPoint(r.x, r.y));
            desktop::PenEvent e;
            e.kind = r.kind == Report::Kind::Down   ? desktop::PenEvent::Kind::Down
                     : r.kind == Report::Kind::Move ? desktop::PenEvent::Kind::Move
                                                    : desktop::PenEvent::Kind::Up;
            e.x = at.x() * 2 - 1;
            e.y = at.y() * 2 - 1;
            e.time = 500000 + r.time;
            delivery.Deliver(e);
        }
        return Take();
    }

    std::vector<PenMessage> ThroughATablet(const std::vector<Report>& reports) {
        static QPointingDevice stylus(
            "paths stylus", 4811, QInputDevice::DeviceType::Stylus,
            QPointingDevice::PointerType::Pen,
            QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 3);
        for (const Report& r : reports) {
            const QEvent::Type type = r.kind == Report::Kind::Down   ? QEvent::TabletPress
                                      : r.kind == Report::Kind::Move ? QEvent::TabletMove
                                                                     : QEvent::TabletRelease;
            const QPointF at(r.x + 0.25, r.y - 0.25);
            const bool up = r.kind == Report::Kind::Up;
            QTabletEvent e(type, &stylus, at, Widget()->mapToGlobal(at), up ? 0 : 0.5, 0, 0, 0, 0,
                           0, Qt::NoModifier,
                           type == QEvent::TabletMove ? Qt::NoButton : Qt::LeftButton,
                           up ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton));
            e.setTimestamp(7000 + r.time);
            QApplication::sendEvent(Widget(), &e);
        }
        return Take();
    }

    std::vector<PenMessage> ThroughATouchScreen(const std::vector<Report>& reports) {
        static QPointingDevice finger("paths touch", 4812, QInputDevice::DeviceType::TouchScreen,
                                      QPointingDevice::PointerType::Finger,
                                      QInputDevice::Capability::Position, 1, 0);
        for (const Report& r : reports) {
            const QEvent::Type type = r.kind == Report::Kind::Down   ? QEvent::TouchBegin
                                      : r.kind == Report::Kind::Move ? QEvent::TouchUpdate
                                                                     : QEvent::TouchEnd;
            const QEventPoint::State state =
                r.kind == Report::Kind::Down   ? QEventPoint::State::Pressed
                : r.kind == Report::Kind::Move ? QEventPoint::State::Updated
                                               : QEventPoint::State::Released;
            const QPointF at(r.x - 0.5, r.y + 0.375);
            QTouchEvent e(type, &finger, Qt::NoModifier,
                          {QEventPoint(1, state, at, Widget()->mapToGlobal(at))});
            e.setTimestamp(90000 + r.time);
            QApplication::sendEvent(Widget(), &e);
        }
        return Take();
    }

    std::unique_ptr<framework::testing::ScopedScreen> m_screen;
    CPenRecorder m_recorder;
};

// The rate the framework delivers, from the reports themselves.
std::vector<PenMessage> Expected(const std::vector<Report>& reports) {
    platform::PenRate rate;
    std::vector<PenMessage> out;
    for (const Report& r : reports) {
        rate.Take(r, [&](const Report& p) {
            const char kind = p.kind == Report::Kind::Down ? 'd'
                              : p.kind == Report::Kind::Up ? 'u'
                                                           : 'm';
            out.push_back({kind, {p.x, p.y}, p.time - reports.front().time});
        });
    }
    return out;
}

// What Qt leaves of them for a mouse or a touch screen: no move to where the pen already is.
std::vector<Report> WithoutRepeats(const std::vector<Report>& reports) {
    std::vector<Report> out;
    for (const Report& r : reports)
        if (r.kind != Report::Kind::Move || out.empty() || r.x != out.back().x ||
            r.y != out.back().y)
            out.push_back(r);
    return out;
}

TEST_F(PenPathsTest, EveryHostAndDeviceMakesTheSamePenOfOneSignature) {
    // A 500 Hz pen. The lock's grab and a tablet get every report, a resting pen's repeated
    // positions too; Qt hands the handheld and scrivlock-setup a mouse's moves only when the
    // pen moved, and a touch screen's likewise.
    const std::vector<Report> every =
        Reports(scriv::testpen::AtReportRate(scriv::testpen::LoadPadSignature("U1S1.TXT"), 500));
    const std::vector<Report> moves = WithoutRepeats(every);
    ASSERT_LT(moves.size(), every.size() * 3 / 4);  // the repeats matter
    const std::vector<PenMessage> want = Expected(every);
    ASSERT_EQ(Describe(Expected(moves)), Describe(want));
    ASSERT_LT(want.size(), moves.size() * 2 / 3);  // paced, not passed through

    const struct {
        const char* host;
        std::function<std::vector<PenMessage>()> replay;
    } paths[] = {
        {"handheld and scrivlock-setup: Qt's mouse events of the window",
         [&] { return ThroughQtMouse(moves); }},
        {"desktop lock: the XInput 2 grab at zoom 2", [&] { return ThroughTheLocksGrab(every); }},
        {"a tablet stylus", [&] { return ThroughATablet(every); }},
        {"a touch screen", [&] { return ThroughATouchScreen(moves); }},
    };
    for (const auto& path : paths)
        EXPECT_EQ(Describe(path.replay()), Describe(want)) << path.host;
}

}  // namespace
