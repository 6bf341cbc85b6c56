// The wait of code that switched the device off: only the shell's power-on notice ends it; the
// device's input and a host's controls' input reach their windows as usual and end nothing.
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

#include "fixture.h"
#include "framework/host_control.h"
#include "framework/power_wait.h"
#include "framework/wnd.h"
#include "platform/power.h"

namespace {

class CTapWnd : public framework::CWnd {
  public:
    std::vector<framework::CPoint> downs;

  protected:
    void OnLButtonDown(unsigned, framework::CPoint p) { downs.push_back(p); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTapWnd, framework::CWnd)
ON_LBUTTONDOWN()
END_MESSAGE_MAP()

void PostPress(QWidget* target, int x) {
    QCoreApplication::postEvent(
        target,
        new QMouseEvent(QEvent::MouseButtonPress, QPointF(x, 5), target->mapToGlobal(QPointF(x, 5)),
                        Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
}

class PowerWaitTest : public FrameworkTest {
  protected:
    void TearDown() override {
        platform::NotifyPoweredOn();  // nothing pending for the next test
        FrameworkTest::TearDown();
    }
};

TEST_F(PowerWaitTest, OnlyThePowerOnNoticeEndsTheWaitAndInputIsNeverTaken) {
    CTapWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(framework::CWnd::RegisterWindowClass(u"Tap"), u"tap",
                             {0, 24, 240, 320}, true));
    // Nothing asked for: nothing to wait for.
    ASSERT_FALSE(platform::PowerOffPending());
    EXPECT_TRUE(framework::WaitUntilPoweredOn(0));

    platform::RequestPowerOff();
    EXPECT_TRUE(platform::PowerOffPending());
    PostPress(wnd.Widget(), 2);
    QCoreApplication::postEvent(wnd.Widget(),
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier));
    EXPECT_FALSE(framework::WaitUntilPoweredOn(50));  // input is not the device coming back
    EXPECT_EQ(wnd.downs, (std::vector<framework::CPoint>{{2, 5}}));
    EXPECT_TRUE(platform::PowerOffPending());

    QTimer::singleShot(10, [] { platform::NotifyPoweredOn(); });
    EXPECT_TRUE(framework::WaitUntilPoweredOn(5000));
    EXPECT_FALSE(platform::PowerOffPending());
}

// A shell that switches on again inside the request (or before the wait runs) is not missed.
TEST_F(PowerWaitTest, ANoticeBeforeTheWaitEndsItAtOnce) {
    const int id = platform::AddPowerListener([](platform::PowerEvent e) {
        if (e == platform::PowerEvent::PowerKeyUp) platform::NotifyPoweredOn();
    });
    platform::RequestPowerOff();
    platform::RemovePowerListener(id);
    EXPECT_FALSE(platform::PowerOffPending());
    EXPECT_TRUE(framework::WaitUntilPoweredOn(0));
}

// An emulator's power button (and any popup it opens) is not the device: a press on it reaches
// it and leaves the wait going, as the device's own input does.
TEST_F(PowerWaitTest, InputToAHostControlReachesItAndDoesNotEndTheWait) {
    CTapWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(framework::CWnd::RegisterWindowClass(u"Tap"), u"tap",
                             {0, 24, 240, 320}, true));
    class Counting : public QWidget {
      public:
        int presses = 0;

      protected:
        void mousePressEvent(QMouseEvent*) override { ++presses; }
    } host, inside;
    framework::MarkHostControl(&host);
    inside.setParent(&host);
    EXPECT_TRUE(framework::IsHostControl(&inside));
    EXPECT_FALSE(framework::IsHostControl(wnd.Widget()));
    platform::RequestPowerOff();
    PostPress(&host, 1);
    PostPress(&inside, 1);
    EXPECT_FALSE(framework::WaitUntilPoweredOn(50));
    EXPECT_EQ(host.presses, 1);
    EXPECT_EQ(inside.presses, 1);
    PostPress(&host, 1);
    PostPress(wnd.Widget(), 3);
    QTimer::singleShot(30, [] { platform::NotifyPoweredOn(); });
    EXPECT_TRUE(framework::WaitUntilPoweredOn(5000));
    EXPECT_EQ(host.presses, 2);
    EXPECT_EQ(wnd.downs, (std::vector<framework::CPoint>{{3, 5}}));
}

}  // namespace
