// Small dialogs written the way the applet writes its own, over in-memory templates.
#pragma once

#include "framework/controls.h"
#include "framework/data_exchange.h"
#include "framework/dialog.h"
#include "framework/dialog_template.h"

namespace testdlg {

namespace st = framework::style;
using framework::ControlKind;

inline constexpr std::u16string_view kItems[] = {u"zero", u"one", u"two"};

inline const framework::ControlTemplate kControls[] = {
    {1, ControlKind::PushButton, u"OK", 10, 150, 40, 14, st::kVisible | st::kDefPushButton},
    {2, ControlKind::PushButton, u"Cancel", 60, 150, 40, 14, st::kVisible},
    {10, ControlKind::PushButton, u"Ten", 110, 150, 40, 14, st::kVisible},
    {11, ControlKind::PushButton, u"Eleven", 110, 130, 40, 14, st::kVisible},
    {20, ControlKind::Edit, u"", 10, 10, 100, 14, st::kVisible | st::kBorder | st::kTabStop},
    {21, ControlKind::CheckBox, u"Check", 10, 30, 100, 10, st::kVisible | st::kTabStop},
    {22, ControlKind::RadioButton, u"Radio A", 10, 45, 100, 10, st::kVisible},
    {23, ControlKind::RadioButton, u"Radio B", 10, 57, 100, 10, st::kVisible},
    {24, ControlKind::ComboBox, u"", 10, 72, 80, 50, st::kVisible | st::kComboDropDownList, kItems},
    {25, ControlKind::Static, u"Label", 10, 95, 100, 9, st::kVisible},
};

inline const framework::DialogTemplate kTemplate{500, u"Test Dialog", 160,      183, u"Arial",
                                                 8,   st::kVisible,   kControls};

}  // namespace testdlg
