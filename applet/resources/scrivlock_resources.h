// The applet's resources: dialog templates 130, 132, 133, 135 and 136, the string table, icon
// 129 and bitmaps 141, 142 and 147. The applet's entry points make this module current
// (framework::ResourceScope) before they open a dialog.
#pragma once

#include "framework/resources.h"

namespace scrivlock {

inline constexpr int IDD_SETUP = 130;
inline constexpr int IDD_SIGN = 132;
inline constexpr int IDD_SET_PASSWORD = 133;
inline constexpr int IDD_SIGN_TIPS = 135;
inline constexpr int IDD_PASSWORD_PROMPT = 136;
inline constexpr int IDS_APPLET_NAME = 1;
inline constexpr int IDS_APPLET_INFO = 2;
inline constexpr int IDI_APPLET = 129;
inline constexpr int IDB_SECURE_SIGN = 141;
inline constexpr int IDB_INSECURE_SIGN = 142;
inline constexpr int IDB_PAD_BACKGROUND = 147;

// Safe to call from a library loaded at run time: registers the embedded images on first use.
const framework::ResourceModule& Resources();

}  // namespace scrivlock
