// The numbers of the applet's resources: its dialog templates and their controls, its strings,
// its icon and its bitmaps. The templates, the dialogs' message maps and data exchange, the
// tests and the tools that drive the dialogs all name them from here. Plain constants with no
// dependency, so that a test of a host that loads the applet by path can include it too.
// OK and Cancel buttons are the framework's IDOK and IDCANCEL; unnamed statics IDC_STATIC.
#pragma once

namespace scrivlock {

// Dialog templates.
inline constexpr int IDD_SETUP = 130;
inline constexpr int IDD_SIGN = 132;
inline constexpr int IDD_SET_PASSWORD = 133;
inline constexpr int IDD_SIGN_TIPS = 135;
inline constexpr int IDD_PASSWORD_PROMPT = 136;

// Strings.
inline constexpr int IDS_APPLET_NAME = 1;
inline constexpr int IDS_APPLET_INFO = 2;

// The Control Panel icon (32 and 16 pixels) and the bitmaps.
inline constexpr int IDI_APPLET = 129;
inline constexpr int IDB_SECURE_SIGN = 141;
inline constexpr int IDB_INSECURE_SIGN = 142;
inline constexpr int IDB_PAD_BACKGROUND = 147;

// The setup dialog (IDD_SETUP).
inline constexpr int IDC_SETUP_ENABLE = 1003;
inline constexpr int IDC_SETUP_CREATE_SIGN = 1004;
inline constexpr int IDC_SETUP_VERIFY_SIGN = 1005;
inline constexpr int IDC_SETUP_RESET_ACTION = 1006;
inline constexpr int IDC_SETUP_DECREMENT_ACTION = 1007;
inline constexpr int IDC_SETUP_SET_PASSWORD = 1012;
inline constexpr int IDC_SETUP_IDLE_PERIOD = 1013;
inline constexpr int IDC_SETUP_HARD_RESET_ACTION = 1014;
inline constexpr int IDC_SETUP_ALLOW_PASSWORD = 1020;
inline constexpr int IDC_SETUP_VERSION = 1028;

// The signature pad (IDD_SIGN).
inline constexpr int IDC_SIGN_ACCEPT = 1009;
inline constexpr int IDC_SIGN_RESIGN = 4;
inline constexpr int IDC_SIGN_TITLE = 1010;
inline constexpr int IDC_SIGN_PAD = 1000;  // only its rectangle is used
inline constexpr int IDC_SIGN_PASSWORD = 1011;
inline constexpr int IDC_SIGN_VERSION = 1012;

// The set-password dialog (IDD_SET_PASSWORD): "Old Password", "Password", "Confirm".
inline constexpr int IDC_SET_PASSWORD_OLD = 1000;
inline constexpr int IDC_SET_PASSWORD_NEW = 1001;
inline constexpr int IDC_SET_PASSWORD_CONFIRM = 1002;

// The power-on password prompt (IDD_PASSWORD_PROMPT).
inline constexpr int IDC_PROMPT_PASSWORD = 1011;

}  // namespace scrivlock
