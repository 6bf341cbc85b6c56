// The kind of pen a press came from, as the pad keeps it for the trajectory references: a
// stylus, a finger on a touch screen, a mouse; a mouse press Qt made from a stylus or a touch
// keeps the kind of the event it came from, and moves and releases change nothing.
#include "framework/pen_kind.h"

#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QPointingDevice>
#include <QTabletEvent>
#include <QTouchEvent>

#include "framework/testing.h"

namespace {

using framework::LastPenKind;
using framework::PenKind;
using framework::detail::NotePenEvent;

TEST(PenKindTest, PressesNameTheirPen) {
    framework::testing::EnsureApplication();
    const QPointingDevice stylus("stylus", 7, QInputDevice::DeviceType::Stylus,
                                 QPointingDevice::PointerType::Pen,
                                 QInputDevice::Capability::Position, 1, 3);
    QTabletEvent tablet(QEvent::TabletPress, &stylus, QPointF(5, 5), QPointF(5, 5), 0.5, 0, 0, 0, 0,
                        0, Qt::NoModifier, Qt::LeftButton, Qt::LeftButton);
    NotePenEvent(&tablet);
    EXPECT_EQ(LastPenKind(), PenKind::Stylus);

    // The press Qt makes of it next keeps the stylus; a move or a release changes nothing.
    QMouseEvent fromTablet(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), QPointF(5, 5),
                           Qt::LeftButton, Qt::LeftButton, Qt::NoModifier,
                           Qt::MouseEventSynthesizedByQt);
    NotePenEvent(&fromTablet);
    QMouseEvent move(QEvent::MouseMove, QPointF(6, 6), QPointF(6, 6), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    NotePenEvent(&move);
    EXPECT_EQ(LastPenKind(), PenKind::Stylus);

    QMouseEvent mouse(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    NotePenEvent(&mouse);
    EXPECT_EQ(LastPenKind(), PenKind::Mouse);

    const QPointingDevice screen("touch", 8, QInputDevice::DeviceType::TouchScreen,
                                 QPointingDevice::PointerType::Finger,
                                 QInputDevice::Capability::Position, 10, 0);
    QTouchEvent touch(QEvent::TouchBegin, &screen);
    NotePenEvent(&touch);
    EXPECT_EQ(LastPenKind(), PenKind::Touch);
}

}  // namespace
