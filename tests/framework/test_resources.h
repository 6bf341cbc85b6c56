// The framework tests' own resource module: small dialog templates that between them use every
// control kind and style the framework builds, two strings, an icon in two sizes and three
// bitmaps. The fixture makes it current.
#pragma once

#include "framework/resources.h"

namespace testres {

inline constexpr int IDS_APP_NAME = 1;
inline constexpr int IDS_INFO = 2;
inline constexpr char16_t kAppName[] = u"Framework Test";

// A settings form: check box, buttons, statics, a drop-down list, a group of radio buttons.
inline constexpr int IDD_FORM = 510;
inline constexpr char16_t kFormCaption[] = u"Test Form";
inline constexpr int IDC_FORM_ENABLE = 1003;
inline constexpr int IDC_FORM_RUN = 1004;
inline constexpr int IDC_FORM_DELAY = 1013;
inline constexpr int IDC_FORM_FIRST = 1006;
inline constexpr int IDC_FORM_SECOND = 1007;
inline constexpr int IDC_FORM_VERSION = 1028;

// A full-screen pad: the pad's placeholder edit, a hidden title and version, a disabled hidden
// button.
inline constexpr int IDD_PAD = 511;
inline constexpr int IDC_PAD_AREA = 1000;
inline constexpr int IDC_PAD_DONE = 1009;
inline constexpr int IDC_PAD_AGAIN = 4;
inline constexpr int IDC_PAD_TITLE = 1010;
inline constexpr int IDC_PAD_EXTRA = 1011;
inline constexpr int IDC_PAD_VERSION = 1012;

// Three password edits and the input-panel preference control.
inline constexpr int IDD_PASSWORDS = 512;
inline constexpr int IDC_PASSWORD_OLD = 1000;
inline constexpr int IDC_PASSWORD_NEW = 1001;
inline constexpr int IDC_PASSWORD_CONFIRM = 1002;

// Two pictures of different sizes on a scrolling dialog.
inline constexpr int IDD_PICTURES = 513;

// One password edit, no preference control.
inline constexpr int IDD_PROMPT = 514;
inline constexpr int IDC_PROMPT_EDIT = 1011;

inline constexpr int kDialogIds[] = {IDD_FORM, IDD_PAD, IDD_PASSWORDS, IDD_PICTURES, IDD_PROMPT};

inline constexpr int IDI_TEST = 300;        // 32 and 16 pixels
inline constexpr int IDB_WIDE = 301;        // 60 x 20
inline constexpr int IDB_TALL = 302;        // 20 x 40
inline constexpr int IDB_BACKGROUND = 303;  // 240 x 296, light and never uniform

// Registers the embedded images on first use.
const framework::ResourceModule& Resources();

}  // namespace testres
