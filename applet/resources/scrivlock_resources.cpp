#include "applet/resources/scrivlock_resources.h"

#include <QtCore/qglobal.h>

#include "framework/types.h"
#include "lock/settings_schema.h"

// Outside any namespace, as the resource initialiser requires.
static void InitEmbeddedArt() {
    Q_INIT_RESOURCE(scrivlock_art);
}

namespace scrivlock {
namespace {

using framework::ControlKind;
using framework::ControlTemplate;
using framework::DialogTemplate;
using framework::IDC_STATIC;
using framework::IDCANCEL;
using framework::IDOK;
namespace st = framework::style;

constexpr uint32_t kVis = st::kVisible;
constexpr uint32_t kEditStyle = kVis | st::kBorder | st::kTabStop;
constexpr uint32_t kPasswordEdit = kEditStyle | st::kEditPassword | st::kEditAutoHScroll;

constexpr std::u16string_view kIdleItems[] = {
    u"0 minutes", u"1 minutes", u"5 minutes", u"15 minutes", u"30 minutes",
    u"1 hour",    u"2 hours",   u"12 hours",  u"24 hours",
};

const ControlTemplate kSetupControls[] = {
    {IDC_SETUP_ENABLE, ControlKind::CheckBox, u"Enable Scrivlock", 8, 13, 90, 11,
     kVis | st::kTabStop},
    {IDC_SETUP_CREATE_SIGN, ControlKind::PushButton, u"Create Sign", 7, 30, 46, 14,
     kVis | st::kTabStop},
    {IDC_SETUP_VERIFY_SIGN, ControlKind::PushButton, u"Verify Sign", 58, 30, 47, 14,
     kVis | st::kTabStop},
    {IDC_SETUP_SET_PASSWORD, ControlKind::PushButton, u"Set Password", 109, 30, 49, 14,
     kVis | st::kTabStop},
    {IDC_STATIC, ControlKind::Static, u"Prompt if device is powered off for more than", 9, 52, 91,
     15, kVis | st::kStaticLeft},
    {IDC_SETUP_IDLE_PERIOD, ControlKind::ComboBox, u"", 102, 54, 47, 51,
     kVis | st::kComboDropDownList | st::kVScroll | st::kTabStop, kIdleItems},
    {IDC_SETUP_ALLOW_PASSWORD, ControlKind::CheckBox, u"Allow access with password", 9, 71, 115, 10,
     kVis | st::kTabStop},
    {IDC_STATIC, ControlKind::GroupBox, u"Action On Three Scrivlock Mismatches", 7, 86, 150, 52,
     kVis | st::kGroupBox},
    {IDC_SETUP_RESET_ACTION, ControlKind::RadioButton, schema::kFailActionLabels[FailActionReset],
     11, 97, 132, 10, kVis | st::kAutoRadioButton},
    {IDC_SETUP_DECREMENT_ACTION, ControlKind::RadioButton,
     schema::kFailActionLabels[FailActionDecrement], 11, 110, 139, 10, kVis | st::kAutoRadioButton},
    {IDC_SETUP_HARD_RESET_ACTION, ControlKind::RadioButton,
     schema::kFailActionLabels[FailActionHardReset], 11, 124, 140, 10, kVis | st::kAutoRadioButton},
    {IDC_SETUP_VERSION, ControlKind::Static, u"X.XX.XXXX", 107, 148, 48, 8,
     kVis | st::kStaticRight},
};

const ControlTemplate kSignControls[] = {
    {IDC_SIGN_ACCEPT, ControlKind::PushButton, u"Accept", 60, 117, 39, 14,
     kVis | st::kDefPushButton | st::kTabStop},
    {IDC_SIGN_RESIGN, ControlKind::PushButton, u"Re-Sign", 102, 117, 40, 14, kVis | st::kTabStop},
    {IDC_SIGN_TITLE, ControlKind::Static, u"Submit Secret Sign", 0, 32, 159, 9, st::kStaticCenter},
    {IDC_SIGN_PAD, ControlKind::Edit, u"", 15, 42, 129, 73, kVis | st::kBorder},
    {IDC_SIGN_PASSWORD, ControlKind::PushButton, u"Password", 17, 117, 39, 14,
     st::kDisabled | st::kTabStop},
    {IDC_SIGN_VERSION, ControlKind::Static, u"1.3.0000", 119, 144, 41, 9, st::kStaticRight},
};

const ControlTemplate kSetPasswordControls[] = {
    {IDC_STATIC, ControlKind::Static,
     u"Enter a password to protect your Pocket PC\nwhen you use ActiveSync.", 7, 7, 161, 18,
     kVis | st::kStaticLeft},
    {IDC_STATIC, ControlKind::Static, u"Old Password", 16, 33, 48, 11, kVis | st::kStaticRight},
    {IDC_SET_PASSWORD_OLD, ControlKind::Edit, u"", 67, 31, 51, 13, kPasswordEdit},
    {IDC_STATIC, ControlKind::Static, u"Password", 31, 50, 36, 8, kVis | st::kStaticLeft},
    {IDC_SET_PASSWORD_NEW, ControlKind::Edit, u"", 67, 49, 51, 13, kPasswordEdit},
    {IDC_STATIC, ControlKind::Static, u"Confirm", 39, 69, 26, 8, kVis | st::kStaticRight},
    {IDC_SET_PASSWORD_CONFIRM, ControlKind::Edit, u"", 67, 68, 51, 13, kPasswordEdit},
    {IDOK, ControlKind::PushButton, u"OK", 43, 92, 35, 14,
     kVis | st::kDefPushButton | st::kTabStop},
    {IDCANCEL, ControlKind::PushButton, u"Cancel", 83, 92, 35, 14, kVis | st::kTabStop},
    {IDC_STATIC, ControlKind::Custom, u"", -10, -10, 6, 6, 0, {}, 0, u"SIPPREF"},
};

const ControlTemplate kSignTipsControls[] = {
    {IDOK, ControlKind::PushButton, u"OK", 53, 147, 32, 14,
     kVis | st::kDefPushButton | st::kTabStop},
    {IDC_STATIC, ControlKind::Static, u"You Will Now Be Asked To Submit Your Secret Sign", 12, 7,
     115, 16, kVis | st::kStaticCenter},
    {IDC_STATIC, ControlKind::Static,
     u"1) Choose the sign with care.\n2) Choose a sign lasting at least 1.5\n     seconds.\n3) "
     u"Choose a multi-contact sign.",
     7, 27, 152, 33, kVis | st::kStaticLeft},
    {IDC_STATIC, ControlKind::Static, u"Secure Sign", 9, 103, 51, 9, kVis | st::kStaticCenter},
    {IDC_STATIC,
     ControlKind::StaticBitmap,
     u"",
     7,
     115,
     55,
     30,
     kVis | st::kStaticBitmap,
     {},
     IDB_SECURE_SIGN},
    {IDC_STATIC, ControlKind::Static, u"Insecure Sign", 74, 103, 51, 8, kVis | st::kStaticCenter},
    {IDC_STATIC,
     ControlKind::StaticBitmap,
     u"",
     72,
     115,
     55,
     30,
     kVis | st::kStaticBitmap,
     {},
     IDB_INSECURE_SIGN},
    {IDC_STATIC, ControlKind::Static,
     u"4) Choose a sign with numerous\n    direction changes in both X and Y.\n5) Choose a sign "
     u"you can remember.\n6) There will be no inking as you write.\n7) Practice your sign on "
     u"paper first.",
     7, 59, 152, 45, kVis | st::kStaticLeft},
};

const ControlTemplate kPasswordPromptControls[] = {
    {IDOK, ControlKind::PushButton, u"OK", 39, 49, 37, 14,
     kVis | st::kDefPushButton | st::kTabStop},
    {IDCANCEL, ControlKind::PushButton, u"Cancel", 87, 49, 36, 14, kVis | st::kTabStop},
    {IDC_STATIC, ControlKind::Static, u"Please enter your password", 36, 19, 99, 8,
     kVis | st::kStaticLeft},
    {IDC_PROMPT_PASSWORD, ControlKind::Edit, u"", 36, 31, 92, 14, kPasswordEdit},
};

const DialogTemplate kSetup{IDD_SETUP, u"Scrivlock Setup", 168, 183, u"Arial", 8,
                            kVis,      kSetupControls};
const DialogTemplate kSign{IDD_SIGN, u"", 160, 183, u"Arial", 8, kVis, kSignControls};
const DialogTemplate kSetPassword{IDD_SET_PASSWORD, u"Password", 175,  113,
                                  u"Arial",         8,           kVis, kSetPasswordControls};
const DialogTemplate kSignTips{IDD_SIGN_TIPS,       u"Helpful Information", 168, 168, u"Arial", 8,
                               kVis | st::kVScroll, kSignTipsControls};
const DialogTemplate kPasswordPrompt{IDD_PASSWORD_PROMPT,    u"", 160, 183, u"Arial", 8, kVis,
                                     kPasswordPromptControls};

const DialogTemplate* const kDialogs[] = {&kSetup, &kSign, &kSetPassword, &kSignTips,
                                          &kPasswordPrompt};

const framework::StringResource kStrings[] = {
    {IDS_APPLET_NAME, u"Scrivlock"},
    {IDS_APPLET_INFO, u"Scrivlock Setup"},
};

const framework::ImageResource kImages[] = {
    {IDI_APPLET, framework::ImageKind::Icon, 32, 32, ":/scrivlock/icon-129-32.png"},
    {IDI_APPLET, framework::ImageKind::Icon, 16, 16, ":/scrivlock/icon-129-16.png"},
    {IDB_SECURE_SIGN, framework::ImageKind::Bitmap, 83, 53, ":/scrivlock/bitmap-141.png"},
    {IDB_INSECURE_SIGN, framework::ImageKind::Bitmap, 83, 52, ":/scrivlock/bitmap-142.png"},
    {IDB_PAD_BACKGROUND, framework::ImageKind::Bitmap, 240, 296, ":/scrivlock/bitmap-147.png"},
};

const framework::ResourceModule kModule{u"Scrivlock", kDialogs, kStrings, kImages};

}  // namespace

const framework::ResourceModule& Resources() {
    static const bool registered = [] {
        InitEmbeddedArt();
        return true;
    }();
    (void)registered;
    return kModule;
}

}  // namespace scrivlock
