// Checks of a resource module against what the framework builds from it: each control of a
// dialog template as created, the pictures of a dialog, and images that load in their stated
// size. Shared by the framework's tests (their own module) and the applet's (its resources).
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <string>
#include <vector>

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
