// The applet's resources as the framework builds them: every control of dialogs 130, 132, 133,
// 135 and 136 where its template puts it, the styles its dialogs rely on, the set-password
// dialog's need of the input-panel preference control, the setup dialog's drop-down list, the
// strings, icon and bitmaps.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "applet_dialog_fixture.h"
#include "framework/controls.h"
#include "framework/dialog.h"
#include "tests/support/drop_down_check.h"
#include "tests/support/template_checks.h"

using framework::CDialog;
using framework::CRect;
using framework::testing::Probe;
using scriv::tplcheck::ExpectControlsMatchTemplate;
using scriv::tplcheck::ExpectImagesLoad;
using scriv::tplcheck::StaticBitmapRects;

namespace {

class AppletTemplatesTest : public AppletDialogTest {};

TEST_F(AppletTemplatesTest, EveryControlMatchesItsTemplate) {
    for (int id : {scrivlock::IDD_SETUP, scrivlock::IDD_SIGN, scrivlock::IDD_SET_PASSWORD,
                   scrivlock::IDD_SIGN_TIPS, scrivlock::IDD_PASSWORD_PROMPT})
        ExpectControlsMatchTemplate(driver, id);
    EXPECT_EQ(driver.UnexpectedCount(), 0);
}

TEST_F(AppletTemplatesTest, KindSpecificStylesReachTheWidgets) {
    driver.OnDialog(scrivlock::IDD_SETUP, [](Probe& p) {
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
    driver.OnDialog(scrivlock::IDD_SIGN, [](Probe& p) {
        auto* accept = qobject_cast<QPushButton*>(p.Dialog().GetDlgItem(1009)->Widget());
        ASSERT_NE(accept, nullptr);
        EXPECT_TRUE(accept->isDefault());
        EXPECT_FALSE(qobject_cast<QPushButton*>(p.Dialog().GetDlgItem(4)->Widget())->isDefault());
        auto* version = qobject_cast<QLabel*>(p.Dialog().GetDlgItem(1012)->Widget());
        ASSERT_NE(version, nullptr);
        EXPECT_TRUE(version->alignment() & Qt::AlignRight);
        auto* title = qobject_cast<QLabel*>(p.Dialog().GetDlgItem(1010)->Widget());
        EXPECT_TRUE(title->alignment() & Qt::AlignHCenter);
        // The pad's placeholder, in client pixels.
        CRect pad;
        p.Dialog().GetDlgItem(1000)->GetWindowRect(&pad);
        p.Dialog().ScreenToClient(&pad);
        EXPECT_EQ(pad, (CRect{23, 68, 217, 187}));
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
    driver.OnDialog(scrivlock::IDD_SET_PASSWORD, [](Probe& p) {
        for (int id : {1000, 1001, 1002}) {
            auto* edit = static_cast<framework::CEdit*>(p.Dialog().GetDlgItem(id));
            EXPECT_TRUE(edit->IsPassword()) << id;
            EXPECT_TRUE(qobject_cast<QLineEdit*>(edit->Widget())->hasFrame());
        }
        p.End(2);
    });
    driver.OnDialog(scrivlock::IDD_SIGN_TIPS, [](Probe& p) {
        const std::vector<CRect> bitmaps = StaticBitmapRects(p.Dialog());
        ASSERT_EQ(bitmaps.size(), 2u);
        EXPECT_EQ(bitmaps[0].Width(), 83);
        EXPECT_EQ(bitmaps[0].Height(), 53);
        EXPECT_EQ(bitmaps[1].Width(), 83);
        EXPECT_EQ(bitmaps[1].Height(), 52);
        p.End(2);
    });
    for (int id : {scrivlock::IDD_SETUP, scrivlock::IDD_SIGN, scrivlock::IDD_SET_PASSWORD,
                   scrivlock::IDD_SIGN_TIPS}) {
        CDialog dialog(id);
        EXPECT_EQ(dialog.DoModal(), 2) << id;
    }
    EXPECT_EQ(driver.UnexpectedCount(), 0);
}

TEST_F(AppletTemplatesTest, SetPasswordDialogNeedsThePreferenceControl) {
    framework::UnregisterShellDialogControls();
    CDialog needsPreference(scrivlock::IDD_SET_PASSWORD);
    EXPECT_EQ(needsPreference.DoModal(), -1);
    framework::RegisterShellDialogControls();
    CDialog missing(999);
    EXPECT_EQ(missing.DoModal(), -1);
    EXPECT_TRUE(driver.Events().empty());
}

// The idle period's item "1 hour" is low in the list, which a list laid over the box opens
// upwards, over the taskbar.
TEST_F(AppletTemplatesTest, TheSetupListOpensBelowItsBoxAtTheTemplatesHeightAndTakesAClick) {
    scriv::dropdowncheck::ExpectListOpensBelowAndTakesAClick(driver, scrivlock::IDD_SETUP, 1013, 5);
}

TEST(AppletResourcesTest, StringsIconsAndAppName) {
    framework::testing::EnsureApplication();
    framework::ResourceScope scope(&scrivlock::Resources());
    EXPECT_EQ(framework::LoadString(scrivlock::IDS_APPLET_NAME), u"Scrivlock");
    EXPECT_EQ(framework::LoadString(scrivlock::IDS_APPLET_INFO), u"Scrivlock Setup");
    EXPECT_EQ(framework::LoadString(3), u"");
    EXPECT_EQ(framework::AppName(), u"Scrivlock");
    EXPECT_EQ(framework::LoadIcon(scrivlock::IDI_APPLET, 16)->width, 16);
    EXPECT_EQ(framework::LoadIcon(scrivlock::IDI_APPLET, 32)->width, 32);
    EXPECT_EQ(framework::LoadIcon(130, 32), nullptr);
    ExpectImagesLoad({{scrivlock::IDI_APPLET, framework::ImageKind::Icon, 32, 32},
                      {scrivlock::IDI_APPLET, framework::ImageKind::Icon, 16, 16},
                      {scrivlock::IDB_SECURE_SIGN, framework::ImageKind::Bitmap, 83, 53},
                      {scrivlock::IDB_INSECURE_SIGN, framework::ImageKind::Bitmap, 83, 52},
                      {scrivlock::IDB_PAD_BACKGROUND, framework::ImageKind::Bitmap, 240, 296}});
}

}  // namespace
