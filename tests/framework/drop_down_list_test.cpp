// A drop-down list opens below its box at the height its template gives, flips up only where
// there is no room below, stays on the device screen, and takes a click on an item.
#include <QAbstractItemView>
#include <QApplication>
#include <QTest>

#include "fixture.h"
#include "framework/device_screen.h"
#include "framework/dialog.h"
#include "framework/dialog_units.h"
#include "framework/drop_down_list.h"

namespace {

using framework::DropDownSize;
using framework::PlaceDropDown;
using framework::testing::Probe;

TEST(PlaceDropDownTest, BelowWhereItFitsElseAboveElseTheRoomierSideInWholeRows) {
    const QRect screen(0, 0, 240, 320);
    struct Case {
        const char* what;
        QRect box;
        DropDownSize list;
        QRect expected;
    } cases[] = {
        {"room below", {150, 100, 70, 20}, {70, 4, 15, 4}, {150, 120, 70, 64}},
        {"exactly the room below", {150, 236, 70, 20}, {70, 4, 15, 4}, {150, 256, 70, 64}},
        {"no room below: up", {150, 280, 70, 20}, {70, 4, 15, 4}, {150, 216, 70, 64}},
        {"room on neither side: below, cut to whole rows",
         {0, 120, 100, 20},
         {100, 4, 15, 20},
         {0, 140, 100, 169}},
        {"room on neither side, more above: above",
         {0, 180, 100, 20},
         {100, 4, 15, 20},
         {0, 11, 100, 169}},
        {"wider than the box, at the right edge: moved in",
         {200, 40, 40, 20},
         {90, 4, 15, 2},
         {150, 60, 90, 34}},
        {"wider than the screen: as wide as the screen",
         {10, 40, 40, 20},
         {400, 4, 15, 2},
         {0, 60, 240, 34}},
        {"narrower than the box: as wide as the box",
         {10, 40, 80, 20},
         {30, 4, 15, 2},
         {10, 60, 80, 34}},
    };
    for (const Case& c : cases) {
        const QRect placed = PlaceDropDown(c.box, c.list, screen);
        EXPECT_EQ(placed, c.expected) << c.what;
        EXPECT_TRUE(screen.contains(placed)) << c.what;
        EXPECT_FALSE(placed.intersects(c.box)) << c.what;
    }
    // A screen somewhere on the display: the same, shifted.
    const QRect shifted =
        PlaceDropDown({1150, 1100, 70, 20}, {70, 4, 15, 4}, QRect(1000, 1000, 240, 320));
    EXPECT_EQ(shifted, QRect(1150, 1120, 70, 64));
}

class DropDownListTest : public FrameworkTest {};

// The setup dialog's idle period: its item "1 hour" is low in the list, which a list laid over
// the box opens upwards, over the taskbar.
TEST_F(DropDownListTest, TheSetupListOpensBelowItsBoxAtTheTemplatesHeightAndTakesAClick) {
    constexpr int kIdleCombo = 1013;
    const framework::DialogTemplate* t = framework::FindDialogTemplate(130);
    ASSERT_NE(t, nullptr);
    int templateHeight = 0;
    for (const framework::ControlTemplate& c : t->controls)
        if (c.id == kIdleCombo)
            templateHeight = framework::DluRectToPixels(c.x, c.y, c.cx, c.cy).Height();
    ASSERT_GT(templateHeight, 40);
    driver.OnDialog(130, [&](Probe& p) {
        auto* box = qobject_cast<QComboBox*>(p.Dialog().GetDlgItem(kIdleCombo)->Widget());
        ASSERT_NE(box, nullptr);
        box->setEnabled(true);
        box->setCurrentIndex(5);  // "1 hour"
        box->showPopup();
        QApplication::processEvents();
        QWidget* popup = box->view()->window();
        ASSERT_NE(popup, p.Dialog().Widget()->window());
        ASSERT_TRUE(popup->isVisible());
        const QRect boxRect(box->mapToGlobal(QPoint(0, 0)), box->size());
        const QRect list = popup->geometry();
        EXPECT_EQ(list.top(), boxRect.bottom() + 1);
        EXPECT_EQ(list.left(), boxRect.left());
        EXPECT_GE(list.width(), boxRect.width());
        // Every item reads in full beside the scroll bar.
        EXPECT_GE(box->view()->viewport()->width(), box->view()->sizeHintForColumn(0));
        // Box and list together are no taller than the template's dropped-down height, and
        // the list shows more than one whole row.
        EXPECT_LE(boxRect.height() + list.height(), templateHeight);
        const int row = box->view()->sizeHintForRow(0);
        EXPECT_GE(list.height(), 2 * row);
        const framework::DeviceScreen& screen = m_screen->Screen();
        EXPECT_TRUE(QRect(screen.mapToGlobal(QPoint(0, 0)), screen.size()).contains(list));
        // The current item is in view; a real click on the one above it picks that one.
        const int shown = box->view()->viewport()->height();
        const QRect current = box->view()->visualRect(box->model()->index(5, 0));
        EXPECT_TRUE(current.top() >= 0 && current.bottom() < shown);
        const QRect other = box->view()->visualRect(box->model()->index(4, 0));
        ASSERT_TRUE(other.top() >= 0 && other.bottom() < shown);
        const QPoint at = box->view()->viewport()->mapTo(popup, other.center());
        QTest::mouseMove(popup->windowHandle(), at);
        QTest::mouseClick(popup->windowHandle(), Qt::LeftButton, {}, at);
        QApplication::processEvents();
        EXPECT_FALSE(popup->isVisible());
        EXPECT_EQ(p.ComboSelection(kIdleCombo), 4);
        p.End(2);
    });
    framework::CDialog dialog(130);
    dialog.DoModal();
    EXPECT_EQ(driver.UnexpectedCount(), 0);
}

}  // namespace
