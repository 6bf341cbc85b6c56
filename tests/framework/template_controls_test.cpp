// Every control of the applet's dialog templates is created with its kind, place, text and
// state; kind-specific styles reach the widgets.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "fixture.h"
#include "framework/controls.h"
#include "framework/dialog.h"
#include "framework/dialog_units.h"

using framework::CDialog;
using framework::ControlKind;
using framework::CRect;
using framework::testing::Probe;

namespace {

std::u16string ClassOf(ControlKind kind) {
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

class TemplateControlsTest : public FrameworkTest {};

TEST_F(TemplateControlsTest, EveryControlMatchesItsTemplate) {
    for (int id : {130, 132, 133, 135, 136}) {
        const framework::DialogTemplate* t = framework::FindDialogTemplate(id);
        ASSERT_NE(t, nullptr) << id;
        driver.OnDialog(id, [&](Probe& p) {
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
                EXPECT_EQ(w->GetClassName(), ClassOf(c.kind));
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
        CDialog dialog(id);
        EXPECT_EQ(dialog.DoModal(), framework::IDCANCEL) << id;
    }
    EXPECT_EQ(driver.UnexpectedCount(), 0);
}

TEST_F(TemplateControlsTest, KindSpecificStylesReachTheWidgets) {
    driver.OnDialog(130, [](Probe& p) {
        auto* combo = qobject_cast<QComboBox*>(p.Dialog().GetDlgItem(1013)->Widget());
        ASSERT_NE(combo, nullptr);
        const char16_t* items[] = {u"0 minutes",  u"1 minutes",  u"5 minutes",
                                   u"15 minutes", u"30 minutes", u"1 hour",
                                   u"2 hours",    u"12 hours",   u"24 hours"};
        auto* box = static_cast<framework::CComboBox*>(p.Dialog().GetDlgItem(1013));
        ASSERT_EQ(box->GetCount(), 9);
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(box->GetLBText(i), items[i]);
        EXPECT_EQ(box->GetCurSel(), framework::CB_ERR);
        EXPECT_FALSE(combo->isEditable());
        auto* radio = qobject_cast<QRadioButton*>(p.Dialog().GetDlgItem(1006)->Widget());
        ASSERT_NE(radio, nullptr);
        EXPECT_TRUE(radio->isCheckable());
        EXPECT_EQ(static_cast<framework::CButton*>(p.Dialog().GetDlgItem(1003))->GetCheck(), 0);
        p.End(2);
    });
    driver.OnDialog(132, [](Probe& p) {
        auto* accept = qobject_cast<QPushButton*>(p.Dialog().GetDlgItem(1009)->Widget());
        ASSERT_NE(accept, nullptr);
        EXPECT_TRUE(accept->isDefault());
        EXPECT_FALSE(qobject_cast<QPushButton*>(p.Dialog().GetDlgItem(4)->Widget())->isDefault());
        auto* version = qobject_cast<QLabel*>(p.Dialog().GetDlgItem(1012)->Widget());
        ASSERT_NE(version, nullptr);
        EXPECT_TRUE(version->alignment() & Qt::AlignRight);
        auto* title = qobject_cast<QLabel*>(p.Dialog().GetDlgItem(1010)->Widget());
        EXPECT_TRUE(title->alignment() & Qt::AlignHCenter);
        // Hidden and disabled: no click gets through, as for a user.
        EXPECT_FALSE(p.Click(1011));
        p.Dialog().GetDlgItem(1011)->ShowWindow(framework::ShowCommand::Show);
        EXPECT_FALSE(p.Click(1011));
        p.Dialog().GetDlgItem(1011)->EnableWindow(true);
        EXPECT_TRUE(p.IsVisible(1011));
        EXPECT_TRUE(p.IsEnabled(1011));
        EXPECT_TRUE(p.Click(1011));
        p.End(2);
    });
    driver.OnDialog(133, [](Probe& p) {
        for (int id : {1000, 1001, 1002}) {
            auto* edit = static_cast<framework::CEdit*>(p.Dialog().GetDlgItem(id));
            EXPECT_TRUE(edit->IsPassword()) << id;
            EXPECT_TRUE(qobject_cast<QLineEdit*>(edit->Widget())->hasFrame());
        }
        p.End(2);
    });
    driver.OnDialog(135, [](Probe& p) {
        std::vector<CRect> bitmaps;
        for (framework::CWnd* w : p.Dialog().GetChildren())
            if (w->GetStyle() & framework::style::kStaticBitmap &&
                (w->GetStyle() & framework::style::kStaticTypeMask) ==
                    framework::style::kStaticBitmap) {
                CRect r;
                w->GetWindowRect(&r);
                bitmaps.push_back(r);
            }
        ASSERT_EQ(bitmaps.size(), 2u);
        EXPECT_EQ(bitmaps[0].Width(), 83);
        EXPECT_EQ(bitmaps[0].Height(), 53);
        EXPECT_EQ(bitmaps[1].Width(), 83);
        EXPECT_EQ(bitmaps[1].Height(), 52);
        p.End(2);
    });
    for (int id : {130, 132, 133, 135}) {
        CDialog dialog(id);
        EXPECT_EQ(dialog.DoModal(), 2) << id;
    }
    EXPECT_EQ(driver.UnexpectedCount(), 0);
}

TEST_F(TemplateControlsTest, UnregisteredControlClassOrMissingTemplateFails) {
    framework::UnregisterShellDialogControls();
    CDialog needsPreference(133);
    EXPECT_EQ(needsPreference.DoModal(), -1);
    framework::RegisterShellDialogControls();
    CDialog missing(999);
    EXPECT_EQ(missing.DoModal(), -1);
    EXPECT_TRUE(driver.Events().empty());
}

TEST(ResourcesTest, StringsIconsAndAppName) {
    framework::testing::EnsureApplication();
    framework::ResourceScope scope(&scrivlock::Resources());
    EXPECT_EQ(framework::LoadString(1), u"Scrivlock");
    EXPECT_EQ(framework::LoadString(2), u"Scrivlock Setup");
    EXPECT_EQ(framework::LoadString(3), u"");
    EXPECT_EQ(framework::AppName(), u"Scrivlock");
    struct Case {
        int id;
        framework::ImageKind kind;
        int w, h;
    } cases[] = {{129, framework::ImageKind::Icon, 32, 32},
                 {129, framework::ImageKind::Icon, 16, 16},
                 {141, framework::ImageKind::Bitmap, 83, 53},
                 {142, framework::ImageKind::Bitmap, 83, 52},
                 {147, framework::ImageKind::Bitmap, 240, 296}};
    EXPECT_EQ(framework::LoadIcon(129, 16)->width, 16);
    EXPECT_EQ(framework::LoadIcon(129, 32)->width, 32);
    EXPECT_EQ(framework::LoadIcon(130, 32), nullptr);
    for (const Case& c : cases) {
        const framework::ImageResource* image = framework::FindImage(c.id, c.kind, c.w, c.h);
        ASSERT_NE(image, nullptr) << c.id;
        const QImage loaded(QString::fromUtf8(image->path.data(), image->path.size()));
        EXPECT_EQ(loaded.size(), QSize(c.w, c.h)) << c.id;
    }
}

}  // namespace
