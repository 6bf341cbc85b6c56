// The applet's resources as the framework builds them: every control of the five dialogs where
// its template puts it, the styles its dialogs rely on, the set-password
// dialog's need of the input-panel preference control, the setup dialog's drop-down list, the
// strings, icon and bitmaps.
#include "applet_dialog_fixture.h"
#include "framework/controls.h"
#include "framework/dialog.h"
#include "tests/support/drop_down_check.h"
#include "tests/support/template_checks.h"

using framework::CDialog;
using framework::CRect;
using framework::testing::Probe;
using namespace scriv::tplcheck;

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
        ExpectDropDownList(p, scrivlock::IDC_SETUP_IDLE_PERIOD,
                           {u"0 minutes", u"1 minutes", u"5 minutes", u"15 minutes", u"30 minutes",
                            u"1 hour", u"2 hours", u"12 hours", u"24 hours"});
        ExpectRadioAndCheckBox(p, scrivlock::IDC_SETUP_RESET_ACTION, scrivlock::IDC_SETUP_ENABLE);
        p.End(2);
    });
    driver.OnDialog(scrivlock::IDD_SIGN, [](Probe& p) {
        ExpectDefaultButton(p, scrivlock::IDC_SIGN_ACCEPT, scrivlock::IDC_SIGN_RESIGN);
        ExpectStaticAlignment(p, scrivlock::IDC_SIGN_VERSION, scrivlock::IDC_SIGN_TITLE);
        // The pad's placeholder, in client pixels.
        CRect pad;
        p.Dialog().GetDlgItem(scrivlock::IDC_SIGN_PAD)->GetWindowRect(&pad);
        p.Dialog().ScreenToClient(&pad);
        EXPECT_EQ(pad, (CRect{23, 68, 217, 187}));
        ExpectHiddenDisabledButtonTakesNoClick(p, scrivlock::IDC_SIGN_PASSWORD);
        p.End(2);
    });
    driver.OnDialog(scrivlock::IDD_SET_PASSWORD, [](Probe& p) {
        ExpectFramedPasswordEdits(p,
                                  {scrivlock::IDC_SET_PASSWORD_OLD, scrivlock::IDC_SET_PASSWORD_NEW,
                                   scrivlock::IDC_SET_PASSWORD_CONFIRM});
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
    scriv::dropdowncheck::ExpectListOpensBelowAndTakesAClick(driver, scrivlock::IDD_SETUP,
                                                             scrivlock::IDC_SETUP_IDLE_PERIOD, 5);
}

TEST(AppletResourcesTest, StringsIconsAndAppName) {
    framework::testing::EnsureApplication();
    framework::ResourceScope scope(&scrivlock::Resources());
    EXPECT_EQ(framework::LoadString(scrivlock::IDS_APPLET_NAME), u"Scrivlock");
    EXPECT_EQ(framework::LoadString(scrivlock::IDS_APPLET_INFO), u"Scrivlock Setup");
    EXPECT_EQ(framework::LoadString(scrivlock::IDS_APPLET_INFO + 1), u"");
    EXPECT_EQ(framework::AppName(), u"Scrivlock");
    EXPECT_EQ(framework::LoadIcon(scrivlock::IDI_APPLET, 16)->width, 16);
    EXPECT_EQ(framework::LoadIcon(scrivlock::IDI_APPLET, 32)->width, 32);
    EXPECT_EQ(framework::LoadIcon(scrivlock::IDD_SETUP, 32), nullptr);  // a dialog, no icon
    ExpectImagesLoad({{scrivlock::IDI_APPLET, framework::ImageKind::Icon, 32, 32},
                      {scrivlock::IDI_APPLET, framework::ImageKind::Icon, 16, 16},
                      {scrivlock::IDB_SECURE_SIGN, framework::ImageKind::Bitmap, 83, 53},
                      {scrivlock::IDB_INSECURE_SIGN, framework::ImageKind::Bitmap, 83, 52},
                      {scrivlock::IDB_PAD_BACKGROUND, framework::ImageKind::Bitmap, 240, 296}});
}

}  // namespace
