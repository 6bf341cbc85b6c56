// A check of a dialog's drop-down list as the framework opens it: below its box, no taller
// than the template's dropped-down height, on the device screen, every item in full, and a
// real click on an item picks it. Shared by the framework's tests and the applet's.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QTest>

#include "framework/device_screen.h"
#include "framework/dialog.h"
#include "framework/dialog_units.h"
#include "framework/resources.h"
#include "framework/testing.h"

namespace scriv::dropdowncheck {

// Opens dialog `dialogId` of the current module with item `current` of its combo box `comboId`
// chosen, drops the list down and clicks the item above it.
inline void ExpectListOpensBelowAndTakesAClick(framework::testing::Driver& driver, int dialogId,
                                               int comboId, int current) {
    using framework::testing::Probe;
    const framework::DialogTemplate* t = framework::FindDialogTemplate(dialogId);
    ASSERT_NE(t, nullptr);
    int templateHeight = 0;
    for (const framework::ControlTemplate& c : t->controls)
        if (c.id == comboId)
            templateHeight = framework::DluRectToPixels(c.x, c.y, c.cx, c.cy).Height();
    ASSERT_GT(templateHeight, 40);
    driver.OnDialog(dialogId, [&](Probe& p) {
        auto* box = qobject_cast<QComboBox*>(p.Dialog().GetDlgItem(comboId)->Widget());
        ASSERT_NE(box, nullptr);
        ASSERT_GT(box->count(), current);
        box->setEnabled(true);
        box->setCurrentIndex(current);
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
        const framework::DeviceScreen& screen = framework::DeviceScreen::Current();
        EXPECT_TRUE(QRect(screen.mapToGlobal(QPoint(0, 0)), screen.size()).contains(list));
        // The current item is in view; a real click on the one above it picks that one.
        const int shown = box->view()->viewport()->height();
        const QRect currentRect = box->view()->visualRect(box->model()->index(current, 0));
        EXPECT_TRUE(currentRect.top() >= 0 && currentRect.bottom() < shown);
        const QRect other = box->view()->visualRect(box->model()->index(current - 1, 0));
        ASSERT_TRUE(other.top() >= 0 && other.bottom() < shown);
        const QPoint at = box->view()->viewport()->mapTo(popup, other.center());
        QTest::mouseMove(popup->windowHandle(), at);
        QTest::mouseClick(popup->windowHandle(), Qt::LeftButton, {}, at);
        QApplication::processEvents();
        EXPECT_FALSE(popup->isVisible());
        EXPECT_EQ(p.ComboSelection(comboId), current - 1);
        p.End(2);
    });
    framework::CDialog dialog(dialogId);
    dialog.DoModal();
    EXPECT_EQ(driver.UnexpectedCount(), 0);
}

}  // namespace scriv::dropdowncheck
