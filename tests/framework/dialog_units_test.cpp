#include <gtest/gtest.h>

#include "framework/dialog_units.h"

using framework::CRect;
using framework::DluRectToPixels;
using framework::MulDiv;

TEST(DialogUnitsTest, MulDivRoundsHalfAwayFromZero) {
    struct Case {
        int a, b, c, expected;
    } cases[] = {
        {129, 6, 4, 194},   // 193.5
        {73, 13, 8, 119},   // 118.625
        {183, 13, 8, 297},  // 297.375
        {15, 6, 4, 23},     // 22.5
        {-10, 6, 4, -15},
        {-10, 13, 8, -16},  // -16.25
        {-3, 6, 4, -5},     // -4.5 rounds away from zero
        {0, 13, 8, 0},
        {5, 7, 0, -1},                   // division by zero
        {2000000000, 3, 2, -1},          // result does not fit
        {2000000000, 3, 4, 1500000000},  // intermediate product beyond 32 bits
    };
    for (const Case& c : cases)
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << "*" << c.b << "/" << c.c;
}

TEST(DialogUnitsTest, DialogAndControlSizes) {
    struct Case {
        int x, y, cx, cy;
        CRect expected;
    } cases[] = {
        {0, 0, 160, 183, {0, 0, 240, 297}},               // the full-screen dialogs
        {15, 42, 129, 73, {23, 68, 23 + 194, 68 + 119}},  // a signature pad's placeholder
        {-10, -10, 6, 6, {-15, -16, -15 + 9, -16 + 10}},  // the hidden preference control
        {60, 117, 39, 14, {90, 190, 90 + 59, 190 + 23}},  // "Accept"
    };
    for (const Case& c : cases) {
        const CRect r = DluRectToPixels(c.x, c.y, c.cx, c.cy);
        EXPECT_EQ(r, c.expected) << c.x << "," << c.y << " " << c.cx << "x" << c.cy;
    }
}
