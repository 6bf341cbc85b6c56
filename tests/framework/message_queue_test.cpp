// Waiting for input removes exactly the first input event; pen messages sent to a window reach
// its handlers.
#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include "fixture.h"
#include "framework/message_queue.h"
#include "framework/wnd.h"

namespace {

class CTapWnd : public framework::CWnd {
  public:
    std::vector<framework::CPoint> downs, ups;

  protected:
    void OnLButtonDown(unsigned, framework::CPoint p) { downs.push_back(p); }
    void OnLButtonUp(unsigned, framework::CPoint p) { ups.push_back(p); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTapWnd, framework::CWnd)
ON_LBUTTONDOWN()
ON_LBUTTONUP()
END_MESSAGE_MAP()

class MessageQueueTest : public FrameworkTest {};

TEST_F(MessageQueueTest, FirstInputIsDiscardedAndTheNextDelivered) {
    CTapWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(framework::CWnd::RegisterWindowClass(u"Tap"), u"tap",
                             {0, 24, 240, 320}, true));
    auto press = [&](int x) {
        QCoreApplication::postEvent(
            wnd.Widget(), new QMouseEvent(QEvent::MouseButtonPress, QPointF(x, 5),
                                          wnd.Widget()->mapToGlobal(QPointF(x, 5)), Qt::LeftButton,
                                          Qt::LeftButton, Qt::NoModifier));
    };
    press(1);
    press(2);
    EXPECT_TRUE(framework::WaitForInputAndDiscard(5000));
    QApplication::processEvents();
    ASSERT_EQ(wnd.downs.size(), 1u);
    EXPECT_EQ(wnd.downs[0], (framework::CPoint{2, 5}));

    EXPECT_FALSE(framework::WaitForInputAndDiscard(10));  // nothing arrives

    wnd.SendLButtonDown({0, 0});
    wnd.SendLButtonUp({0, 0});
    EXPECT_EQ(wnd.downs.back(), (framework::CPoint{0, 0}));
    ASSERT_EQ(wnd.ups.size(), 1u);
    EXPECT_EQ(wnd.ups[0], (framework::CPoint{0, 0}));
}

// An emulator's power button (and any popup it opens) is not the device: a press on it reaches
// it and leaves the wait going; the device's next input ends the wait.
TEST_F(MessageQueueTest, InputToAHostControlReachesItAndDoesNotEndTheWait) {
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
    auto press = [](QWidget* target) {
        QCoreApplication::postEvent(
            target, new QMouseEvent(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1),
                                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    };
    press(&host);
    press(&inside);
    EXPECT_FALSE(framework::WaitForInputAndDiscard(50));
    EXPECT_EQ(host.presses, 1);
    EXPECT_EQ(inside.presses, 1);
    press(&host);
    press(wnd.Widget());
    EXPECT_TRUE(framework::WaitForInputAndDiscard(5000));
    EXPECT_EQ(host.presses, 2);
    EXPECT_TRUE(wnd.downs.empty());
}

}  // namespace
