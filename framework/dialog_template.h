// Dialog templates as data: what a dialog resource holds. Positions and sizes are in dialog
// units; styles use the constants of framework/types.h.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

namespace framework {

enum class ControlKind {
    PushButton,   // style::kDefPushButton marks the default one
    CheckBox,     // automatic
    RadioButton,  // automatic
    GroupBox,
    Static,  // text; style::kStaticCenter / kStaticRight / kStaticLeftNoWrap / kStaticNoPrefix
    StaticBitmap,  // shows bitmapId in the bitmap's own size
    Edit,          // style::kEditPassword, kEditAutoHScroll, style::kBorder
    ComboBox,      // drop-down list with the items given
    Custom,        // a window of the registered class className (e.g. the input-panel preference)
};

struct ControlTemplate {
    int id;
    ControlKind kind;
    std::u16string_view text;
    int x, y, cx, cy;
    uint32_t style;  // style::kVisible unless hidden
    std::span<const std::u16string_view> items = {};
    int bitmapId = 0;
    std::u16string_view className = {};
};

struct DialogTemplate {
    int id;
    std::u16string_view caption;
    int cx, cy;
    std::u16string_view fontName;
    int fontPointSize;
    uint32_t style;
    std::span<const ControlTemplate> controls;
    // Positions and sizes in pixels instead of dialog units (templates the framework builds).
    bool pixelUnits = false;
};

}  // namespace framework
