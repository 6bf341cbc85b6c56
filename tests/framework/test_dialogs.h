// Small dialogs written the way the applet writes its own, over in-memory templates.
#pragma once

#include "framework/controls.h"
#include "framework/data_exchange.h"
#include "framework/dialog.h"
#include "framework/dialog_template.h"

namespace testdlg {

namespace st = framework::style;
using framework::ControlKind;

inline constexpr int IDD_TEST = 500;
inline constexpr int IDC_TEN = 10;
inline constexpr int IDC_ELEVEN = 11;
inline constexpr int IDC_NAME = 20;  // an edit
inline constexpr int IDC_CHECK = 21;
inline constexpr int IDC_RADIO_A = 22;
inline constexpr int IDC_RADIO_B = 23;
inline constexpr int IDC_CHOICE = 24;  // a drop-down list of kItems
inline constexpr int IDC_LABEL = 25;

inline constexpr std::u16string_view kItems[] = {u"zero", u"one", u"two"};

inline const framework::ControlTemplate kControls[] = {
    {framework::IDOK, ControlKind::PushButton, u"OK", 10, 150, 40, 14,
     st::kVisible | st::kDefPushButton},
    {framework::IDCANCEL, ControlKind::PushButton, u"Cancel", 60, 150, 40, 14, st::kVisible},
    {IDC_TEN, ControlKind::PushButton, u"Ten", 110, 150, 40, 14, st::kVisible},
    {IDC_ELEVEN, ControlKind::PushButton, u"Eleven", 110, 130, 40, 14, st::kVisible},
    {IDC_NAME, ControlKind::Edit, u"", 10, 10, 100, 14, st::kVisible | st::kBorder | st::kTabStop},
    {IDC_CHECK, ControlKind::CheckBox, u"Check", 10, 30, 100, 10, st::kVisible | st::kTabStop},
    {IDC_RADIO_A, ControlKind::RadioButton, u"Radio A", 10, 45, 100, 10, st::kVisible},
    {IDC_RADIO_B, ControlKind::RadioButton, u"Radio B", 10, 57, 100, 10, st::kVisible},
    {IDC_CHOICE, ControlKind::ComboBox, u"", 10, 72, 80, 50, st::kVisible | st::kComboDropDownList,
     kItems},
    {IDC_LABEL, ControlKind::Static, u"Label", 10, 95, 100, 9, st::kVisible},
};

inline const framework::DialogTemplate kTemplate{IDD_TEST, u"Test Dialog", 160,      183, u"Arial",
                                                 8,        st::kVisible,   kControls};

}  // namespace testdlg
