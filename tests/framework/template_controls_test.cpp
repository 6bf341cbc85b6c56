// Every control of a dialog template is created with its kind, place, text and state;
// kind-specific styles reach the widgets; the module's strings and images load.
#include "fixture.h"
#include "framework/controls.h"
#include "framework/dialog.h"
#include "framework/dialog_units.h"
#include "framework/host_wording.h"
#include "tests/support/template_checks.h"

using framework::CDialog;
using framework::CRect;
using framework::testing::Probe;
using namespace scriv::tplcheck;

namespace {

class TemplateControlsTest : public FrameworkTest {};

TEST_F(TemplateControlsTest, EveryControlMatchesItsTemplate) {
    for (int id : testres::kDialogIds)
        ExpectControlsMatchTemplate(driver, id);
    EXPECT_EQ(driver.UnexpectedCount(), 0);
}

TEST_F(TemplateControlsTest, KindSpecificStylesReachTheWidgets) {
    driver.OnDialog(testres::IDD_FORM, [](Probe& p) {
        ExpectDropDownList(p, testres::IDC_FORM_DELAY,
                           {u"0 minutes", u"1 minutes", u"5 minutes", u"15 minutes", u"1 hour",
                            u"2 hours", u"12 hours", u"24 hours"});
        ExpectRadioAndCheckBox(p, testres::IDC_FORM_FIRST, testres::IDC_FORM_ENABLE);
        p.End(2);
    });
    driver.OnDialog(testres::IDD_PAD, [](Probe& p) {
        ExpectDefaultButton(p, testres::IDC_PAD_DONE, testres::IDC_PAD_AGAIN);
        ExpectStaticAlignment(p, testres::IDC_PAD_VERSION, testres::IDC_PAD_TITLE);
        ExpectHiddenDisabledButtonTakesNoClick(p, testres::IDC_PAD_EXTRA);
        p.End(2);
    });
    driver.OnDialog(testres::IDD_PASSWORDS, [](Probe& p) {
        ExpectFramedPasswordEdits(p, {testres::IDC_PASSWORD_OLD, testres::IDC_PASSWORD_NEW,
                                      testres::IDC_PASSWORD_CONFIRM});
        p.End(2);
    });
    // Pictures take their bitmap's own size, not the template's.
    driver.OnDialog(testres::IDD_PICTURES, [](Probe& p) {
        const std::vector<CRect> bitmaps = StaticBitmapRects(p.Dialog());
        ASSERT_EQ(bitmaps.size(), 2u);
        EXPECT_EQ(bitmaps[0].Width(), 60);
        EXPECT_EQ(bitmaps[0].Height(), 20);
        EXPECT_EQ(bitmaps[1].Width(), 20);
        EXPECT_EQ(bitmaps[1].Height(), 40);
        p.End(2);
    });
    for (int id :
         {testres::IDD_FORM, testres::IDD_PAD, testres::IDD_PASSWORDS, testres::IDD_PICTURES}) {
        CDialog dialog(id);
        EXPECT_EQ(dialog.DoModal(), 2) << id;
    }
    EXPECT_EQ(driver.UnexpectedCount(), 0);
}

TEST_F(TemplateControlsTest, AHostsWordingReplacesExactlyTheTextsItNames) {
    const framework::HostText texts[] = {{u"Write in the box", u"Sign here"},
                                         {u"Write in the", u"never a part of a text"}};
    std::vector<std::u16string> seen;
    driver.OnDialog(testres::IDD_PAD, [&seen](Probe& p) {
        seen.push_back(p.Text(testres::IDC_PAD_TITLE));
        p.End(2);
    });
    driver.OnDialog(testres::IDD_PAD, [&seen](Probe& p) {
        seen.push_back(p.Text(testres::IDC_PAD_TITLE));
        p.End(2);
    });
    framework::SetHostWording(texts);
    CDialog(testres::IDD_PAD).DoModal();
    framework::SetHostWording({});
    CDialog(testres::IDD_PAD).DoModal();
    EXPECT_EQ(seen, (std::vector<std::u16string>{u"Sign here", u"Write in the box"}));
}

TEST_F(TemplateControlsTest, UnregisteredControlClassOrMissingTemplateFails) {
    framework::UnregisterShellDialogControls();
    CDialog needsPreference(testres::IDD_PASSWORDS);
    EXPECT_EQ(needsPreference.DoModal(), -1);
    framework::RegisterShellDialogControls();
    CDialog missing(999);
    EXPECT_EQ(missing.DoModal(), -1);
    EXPECT_TRUE(driver.Events().empty());
}

TEST(ResourcesTest, StringsIconsAndAppName) {
    framework::testing::EnsureApplication();
    framework::ResourceScope scope(&testres::Resources());
    EXPECT_EQ(framework::LoadString(testres::IDS_APP_NAME), u"Framework Test");
    EXPECT_EQ(framework::LoadString(testres::IDS_INFO), u"Small dialogs for the framework's tests");
    EXPECT_EQ(framework::LoadString(3), u"");
    EXPECT_EQ(framework::AppName(), u"Framework Test");
    EXPECT_EQ(framework::LoadIcon(testres::IDI_TEST, 16)->width, 16);
    EXPECT_EQ(framework::LoadIcon(testres::IDI_TEST, 32)->width, 32);
    EXPECT_EQ(framework::LoadIcon(999, 32), nullptr);
    // A bitmap of that id is no icon.
    EXPECT_EQ(framework::LoadIcon(testres::IDB_WIDE, 32), nullptr);
    ExpectImagesLoad({{testres::IDI_TEST, framework::ImageKind::Icon, 32, 32},
                      {testres::IDI_TEST, framework::ImageKind::Icon, 16, 16},
                      {testres::IDB_WIDE, framework::ImageKind::Bitmap, 60, 20},
                      {testres::IDB_TALL, framework::ImageKind::Bitmap, 20, 40},
                      {testres::IDB_BACKGROUND, framework::ImageKind::Bitmap, 240, 296}});
}

TEST(ResourcesTest, WithoutAModuleNothingLoads) {
    framework::testing::EnsureApplication();
    framework::ResourceScope scope(nullptr);
    EXPECT_EQ(framework::FindDialogTemplate(testres::IDD_FORM), nullptr);
    EXPECT_EQ(framework::LoadString(testres::IDS_APP_NAME), u"");
    EXPECT_EQ(framework::LoadIcon(testres::IDI_TEST, 32), nullptr);
}

}  // namespace
