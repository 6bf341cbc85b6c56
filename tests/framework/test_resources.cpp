#include "test_resources.h"

#include <QtCore/qglobal.h>

#include "framework/types.h"

// Outside any namespace, as the resource initialiser requires.
static void InitTestArt() {
    Q_INIT_RESOURCE(test_art);
}

namespace testres {
namespace {

using framework::ControlKind;
using framework::ControlTemplate;
using framework::DialogTemplate;
using framework::IDC_STATIC;
namespace st = framework::style;

constexpr uint32_t kVis = st::kVisible;
constexpr uint32_t kPasswordEdit =
    kVis | st::kBorder | st::kTabStop | st::kEditPassword | st::kEditAutoHScroll;

constexpr std::u16string_view kDelays[] = {u"0 minutes", u"1 minutes", u"5 minutes", u"15 minutes",
                                           u"1 hour",    u"2 hours",   u"12 hours",  u"24 hours"};

const ControlTemplate kFormControls[] = {
    {IDC_FORM_ENABLE, ControlKind::CheckBox, u"Enable", 8, 13, 90, 11, kVis | st::kTabStop},
    {IDC_FORM_RUN, ControlKind::PushButton, u"Run", 7, 30, 46, 14, kVis | st::kTabStop},
    {IDC_STATIC, ControlKind::Static, u"Wait this long before asking again", 9, 52, 91, 15,
     kVis | st::kStaticLeft},
    {IDC_FORM_DELAY, ControlKind::ComboBox, u"", 102, 54, 47, 51,
     kVis | st::kComboDropDownList | st::kVScroll | st::kTabStop, kDelays},
    {IDC_STATIC, ControlKind::GroupBox, u"Afterwards", 7, 86, 150, 40, kVis | st::kGroupBox},
    {IDC_FORM_FIRST, ControlKind::RadioButton, u"First choice", 11, 97, 132, 10,
     kVis | st::kAutoRadioButton},
    {IDC_FORM_SECOND, ControlKind::RadioButton, u"Second choice", 11, 110, 139, 10,
     kVis | st::kAutoRadioButton},
    {IDC_FORM_VERSION, ControlKind::Static, u"0.0.1", 107, 148, 48, 8, kVis | st::kStaticRight},
};

// The pad's geometry is that of a full-screen signature pad on the device's screen.
const ControlTemplate kPadControls[] = {
    {IDC_PAD_DONE, ControlKind::PushButton, u"Done", 60, 117, 39, 14,
     kVis | st::kDefPushButton | st::kTabStop},
    {IDC_PAD_AGAIN, ControlKind::PushButton, u"Again", 102, 117, 40, 14, kVis | st::kTabStop},
    {IDC_PAD_TITLE, ControlKind::Static, u"Write in the box", 0, 32, 159, 9, st::kStaticCenter},
    {IDC_PAD_AREA, ControlKind::Edit, u"", 15, 42, 129, 73, kVis | st::kBorder},
    {IDC_PAD_EXTRA, ControlKind::PushButton, u"Extra", 17, 117, 39, 14,
     st::kDisabled | st::kTabStop},
    {IDC_PAD_VERSION, ControlKind::Static, u"0.0.0", 119, 144, 41, 9, st::kStaticRight},
};

const ControlTemplate kPasswordsControls[] = {
    {IDC_STATIC, ControlKind::Static, u"Change the password\nin two steps.", 7, 7, 161, 18,
     kVis | st::kStaticLeft},
    {IDC_PASSWORD_OLD, ControlKind::Edit, u"", 67, 31, 51, 13, kPasswordEdit},
    {IDC_PASSWORD_NEW, ControlKind::Edit, u"", 67, 49, 51, 13, kPasswordEdit},
    {IDC_PASSWORD_CONFIRM, ControlKind::Edit, u"", 67, 68, 51, 13, kPasswordEdit},
    {framework::IDOK, ControlKind::PushButton, u"OK", 43, 92, 35, 14,
     kVis | st::kDefPushButton | st::kTabStop},
    {framework::IDCANCEL, ControlKind::PushButton, u"Cancel", 83, 92, 35, 14, kVis | st::kTabStop},
    {IDC_STATIC, ControlKind::Custom, u"", -10, -10, 6, 6, 0, {}, 0, u"SIPPREF"},
};

const ControlTemplate kPicturesControls[] = {
    {framework::IDOK, ControlKind::PushButton, u"OK", 53, 147, 32, 14,
     kVis | st::kDefPushButton | st::kTabStop},
    {IDC_STATIC, ControlKind::Static, u"Wide", 9, 103, 51, 9, kVis | st::kStaticCenter},
    {IDC_STATIC,
     ControlKind::StaticBitmap,
     u"",
     7,
     115,
     55,
     30,
     kVis | st::kStaticBitmap,
     {},
     IDB_WIDE},
    {IDC_STATIC, ControlKind::Static, u"Tall", 74, 103, 51, 8, kVis | st::kStaticCenter},
    {IDC_STATIC,
     ControlKind::StaticBitmap,
     u"",
     72,
     115,
     55,
     30,
     kVis | st::kStaticBitmap,
     {},
     IDB_TALL},
};

const ControlTemplate kPromptControls[] = {
    {framework::IDOK, ControlKind::PushButton, u"OK", 39, 49, 37, 14,
     kVis | st::kDefPushButton | st::kTabStop},
    {framework::IDCANCEL, ControlKind::PushButton, u"Cancel", 87, 49, 36, 14, kVis | st::kTabStop},
    {IDC_STATIC, ControlKind::Static, u"Type a word", 36, 19, 99, 8, kVis | st::kStaticLeft},
    {IDC_PROMPT_EDIT, ControlKind::Edit, u"", 36, 31, 92, 14, kPasswordEdit},
};

const DialogTemplate kForm{IDD_FORM, kFormCaption, 168, 183, u"Arial", 8, kVis, kFormControls};
const DialogTemplate kPad{IDD_PAD, u"", 160, 183, u"Arial", 8, kVis, kPadControls};
const DialogTemplate kPasswords{IDD_PASSWORDS, u"Passwords",      175, 113, u"Arial", 8,
                                kVis,          kPasswordsControls};
const DialogTemplate kPictures{IDD_PICTURES,        u"Pictures",      168, 168, u"Arial", 8,
                               kVis | st::kVScroll, kPicturesControls};
const DialogTemplate kPrompt{IDD_PROMPT, u"", 160, 183, u"Arial", 8, kVis, kPromptControls};

const DialogTemplate* const kDialogs[] = {&kForm, &kPad, &kPasswords, &kPictures, &kPrompt};

const framework::StringResource kStrings[] = {
    {IDS_APP_NAME, kAppName},
    {IDS_INFO, u"Small dialogs for the framework's tests"},
};

const framework::ImageResource kImages[] = {
    {IDI_TEST, framework::ImageKind::Icon, 32, 32, ":/framework-test/icon-32.png"},
    {IDI_TEST, framework::ImageKind::Icon, 16, 16, ":/framework-test/icon-16.png"},
    {IDB_WIDE, framework::ImageKind::Bitmap, 60, 20, ":/framework-test/wide.png"},
    {IDB_TALL, framework::ImageKind::Bitmap, 20, 40, ":/framework-test/tall.png"},
    {IDB_BACKGROUND, framework::ImageKind::Bitmap, 240, 296, ":/framework-test/background.png"},
};

const framework::ResourceModule kModule{kAppName, kDialogs, kStrings, kImages};

}  // namespace

const framework::ResourceModule& Resources() {
    static const bool registered = [] {
        InitTestArt();
        return true;
    }();
    (void)registered;
    return kModule;
}

}  // namespace testres
