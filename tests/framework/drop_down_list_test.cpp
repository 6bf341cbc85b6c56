// A drop-down list opens below its box at the height its template gives, flips up only where
// there is no room below, stays on the device screen, and takes a click on an item.
#include "framework/drop_down_list.h"

#include "fixture.h"
#include "tests/support/drop_down_check.h"

namespace {

using framework::DropDownSize;
using framework::PlaceDropDown;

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

// An item low in the list, which a list laid over the box would open upwards, over the taskbar.
TEST_F(DropDownListTest, AFormsListOpensBelowItsBoxAtTheTemplatesHeightAndTakesAClick) {
    scriv::dropdowncheck::ExpectListOpensBelowAndTakesAClick(driver, testres::IDD_FORM,
                                                             testres::IDC_FORM_DELAY, 5);
}

}  // namespace
