// Checks of a resource module against what the framework builds from it: each control of a
// dialog template as created, the pictures of a dialog, and images that load in their stated
// size. Shared by the framework's tests (their own module) and the applet's (its resources).
#pragma once

#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QString>

#include <string>
#include <vector>

#include "framework/controls.h"
#include "framework/dialog.h"
#include "framework/dialog_units.h"
#include "framework/resources.h"
#include "framework/testing.h"

namespace scriv::tplcheck {

inline std::u16string ControlClassOf(framework::ControlKind kind) {
    using framework::ControlKind;
    switch (kind) {
        case ControlKind::Static:
        case ControlKind::StaticBitmap:
            return u"static";
        case ControlKind::Edit:
            return u"edit";
        case ControlKind::ComboBox:
            return u"combobox";
        case ControlKind::Custom:
            return u"SIPPREF";
        default:
            return u"button";
    }
}

// Opens the dialog of the current module's template `id` and checks every child against its
// control template: identifier, class, style, place, size, text, visibility and state.
inline void ExpectControlsMatchTemplate(framework::testing::Driver& driver, int id) {
    using framework::ControlKind;
    using framework::CRect;
    const framework::DialogTemplate* t = framework::FindDialogTemplate(id);
    ASSERT_NE(t, nullptr) << id;
    driver.OnDialog(id, [&](framework::testing::Probe& p) {
        CRect window;
        p.Dialog().GetWindowRect(&window);
        EXPECT_EQ(window, (CRect{0, 24, 240, 320})) << "dialog " << id;
        const std::vector<framework::CWnd*> children = p.Dialog().GetChildren();
        ASSERT_EQ(children.size(), t->controls.size()) << "dialog " << id;
        for (size_t i = 0; i < children.size(); ++i) {
            const framework::ControlTemplate& c = t->controls[i];
            framework::CWnd* w = children[i];
            SCOPED_TRACE(testing::Message() << "dialog " << id << " control " << i);
            EXPECT_EQ(w->GetDlgCtrlID(), c.id);
            EXPECT_EQ(w->GetClassName(), ControlClassOf(c.kind));
            EXPECT_EQ(w->GetStyle(), c.style);
            CRect r;
            w->GetWindowRect(&r);
            p.Dialog().ScreenToClient(&r);
            const CRect expected = framework::DluRectToPixels(c.x, c.y, c.cx, c.cy);
            EXPECT_EQ(r.left, expected.left);
            EXPECT_EQ(r.top, expected.top);
            if (c.kind != ControlKind::StaticBitmap) {
                EXPECT_EQ(r.Width(), expected.Width());
            }
            if (c.kind != ControlKind::StaticBitmap && c.kind != ControlKind::ComboBox) {
                EXPECT_EQ(r.Height(), expected.Height());
            }
            if (c.kind != ControlKind::ComboBox && c.kind != ControlKind::Custom) {
                EXPECT_EQ(w->GetWindowText(), std::u16string(c.text));
            }
            const bool shown = (c.style & framework::style::kVisible) != 0;
            EXPECT_EQ(w->IsWindowVisible(), shown);
            EXPECT_EQ(w->IsWindowEnabled(), !(c.style & framework::style::kDisabled));
        }
        p.End(framework::IDCANCEL);
    });
    framework::CDialog dialog(id);
    EXPECT_EQ(dialog.DoModal(), framework::IDCANCEL) << id;
}

// Kind-specific styles, on the controls of an open dialog.

// A drop-down list (not editable) holding `items`, none chosen.
inline void ExpectDropDownList(framework::testing::Probe& p, int id,
                               const std::vector<std::u16string>& items) {
    auto* combo = qobject_cast<QComboBox*>(p.Dialog().GetDlgItem(id)->Widget());
    ASSERT_NE(combo, nullptr);
    EXPECT_FALSE(combo->isEditable());
    auto* box = static_cast<framework::CComboBox*>(p.Dialog().GetDlgItem(id));
    ASSERT_EQ(box->GetCount(), static_cast<int>(items.size()));
    for (size_t i = 0; i < items.size(); ++i)
        EXPECT_EQ(box->GetLBText(static_cast<int>(i)), items[i]);
    EXPECT_EQ(box->GetCurSel(), framework::CB_ERR);
}

// An automatic radio button, and a check box that starts unchecked.
inline void ExpectRadioAndCheckBox(framework::testing::Probe& p, int radioId, int checkId) {
    auto* radio = qobject_cast<QRadioButton*>(p.Dialog().GetDlgItem(radioId)->Widget());
    ASSERT_NE(radio, nullptr);
    EXPECT_TRUE(radio->isCheckable());
    EXPECT_EQ(static_cast<framework::CButton*>(p.Dialog().GetDlgItem(checkId))->GetCheck(), 0);
}

// `defaultId` is the default button, `otherId` is not.
inline void ExpectDefaultButton(framework::testing::Probe& p, int defaultId, int otherId) {
    auto* button = qobject_cast<QPushButton*>(p.Dialog().GetDlgItem(defaultId)->Widget());
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isDefault());
    auto* other = qobject_cast<QPushButton*>(p.Dialog().GetDlgItem(otherId)->Widget());
    ASSERT_NE(other, nullptr);
    EXPECT_FALSE(other->isDefault());
}

// A static whose text sits right-aligned (`rightId`) and one centred (`centreId`).
inline void ExpectStaticAlignment(framework::testing::Probe& p, int rightId, int centreId) {
    auto* right = qobject_cast<QLabel*>(p.Dialog().GetDlgItem(rightId)->Widget());
    ASSERT_NE(right, nullptr);
    EXPECT_TRUE(right->alignment() & Qt::AlignRight);
    auto* centre = qobject_cast<QLabel*>(p.Dialog().GetDlgItem(centreId)->Widget());
    ASSERT_NE(centre, nullptr);
    EXPECT_TRUE(centre->alignment() & Qt::AlignHCenter);
}

// A hidden and disabled button: no click gets through, as for a user, until it is both shown
// and enabled.
inline void ExpectHiddenDisabledButtonTakesNoClick(framework::testing::Probe& p, int id) {
    EXPECT_FALSE(p.Click(id));
    p.Dialog().GetDlgItem(id)->ShowWindow(framework::ShowCommand::Show);
    EXPECT_FALSE(p.Click(id));
    p.Dialog().GetDlgItem(id)->EnableWindow(true);
    EXPECT_TRUE(p.IsVisible(id));
    EXPECT_TRUE(p.IsEnabled(id));
    EXPECT_TRUE(p.Click(id));
}

// Password edits with a frame.
inline void ExpectFramedPasswordEdits(framework::testing::Probe& p,
                                      std::initializer_list<int> ids) {
    for (int id : ids) {
        auto* edit = static_cast<framework::CEdit*>(p.Dialog().GetDlgItem(id));
        EXPECT_TRUE(edit->IsPassword()) << id;
        EXPECT_TRUE(qobject_cast<QLineEdit*>(edit->Widget())->hasFrame()) << id;
    }
}

// The screen rectangles of the dialog's picture controls, in template order.
inline std::vector<framework::CRect> StaticBitmapRects(framework::CDialog& dialog) {
    std::vector<framework::CRect> bitmaps;
    for (framework::CWnd* w : dialog.GetChildren())
        if (w->GetStyle() & framework::style::kStaticBitmap &&
            (w->GetStyle() & framework::style::kStaticTypeMask) ==
                framework::style::kStaticBitmap) {
            framework::CRect r;
            w->GetWindowRect(&r);
            bitmaps.push_back(r);
        }
    return bitmaps;
}

struct ImageCase {
    int id;
    framework::ImageKind kind;
    int w, h;
};

// Each image of the current module is found by id, kind and size and loads in that size.
inline void ExpectImagesLoad(std::initializer_list<ImageCase> cases) {
    for (const ImageCase& c : cases) {
        const framework::ImageResource* image = framework::FindImage(c.id, c.kind, c.w, c.h);
        ASSERT_NE(image, nullptr) << c.id;
        const QImage loaded(QString::fromUtf8(image->path.data(), image->path.size()));
        EXPECT_EQ(loaded.size(), QSize(c.w, c.h)) << c.id;
    }
}

}  // namespace scriv::tplcheck
