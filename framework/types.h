// Plain value types and named constants of the dialog framework: points, rectangles, texts,
// window styles, message-box flags and answers, show commands, scroll codes, text formats.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/utf16.h"

namespace framework {

// Texts are UTF-16 throughout.
using CString = std::u16string;

struct CPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const CPoint&, const CPoint&) = default;
};

struct CSize {
    int cx = 0;
    int cy = 0;
    friend bool operator==(const CSize&, const CSize&) = default;
};

// Right and bottom edges are exclusive.
struct CRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool IsRectEmpty() const { return right <= left || bottom <= top; }
    bool PtInRect(CPoint p) const {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    void OffsetRect(int dx, int dy) {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
    }
    void InflateRect(int dx, int dy) {
        left -= dx;
        right += dx;
        top -= dy;
        bottom += dy;
    }
    // Intersection of a and b; an empty rectangle when they do not overlap.
    bool IntersectRect(const CRect& a, const CRect& b);
    friend bool operator==(const CRect&, const CRect&) = default;
};

// Window styles (32-bit, as the dialog templates carry them).
namespace style {
inline constexpr uint32_t kVisible = 0x10000000;
inline constexpr uint32_t kDisabled = 0x08000000;
inline constexpr uint32_t kBorder = 0x00800000;
inline constexpr uint32_t kVScroll = 0x00200000;
inline constexpr uint32_t kGroup = 0x00020000;
inline constexpr uint32_t kTabStop = 0x00010000;
// Added to a dialog at run time: the dialog covers the work area and shows no caption.
inline constexpr uint32_t kFullScreenNoCaption = 0x00010000;

// Statics.
inline constexpr uint32_t kStaticLeft = 0x00;
inline constexpr uint32_t kStaticCenter = 0x01;
inline constexpr uint32_t kStaticRight = 0x02;
inline constexpr uint32_t kStaticLeftNoWrap = 0x0C;
inline constexpr uint32_t kStaticBitmap = 0x0E;
inline constexpr uint32_t kStaticTypeMask = 0x1F;
inline constexpr uint32_t kStaticNoPrefix = 0x80;

// Buttons.
inline constexpr uint32_t kPushButton = 0x00;
inline constexpr uint32_t kDefPushButton = 0x01;
inline constexpr uint32_t kAutoCheckBox = 0x03;
inline constexpr uint32_t kAutoRadioButton = 0x09;
inline constexpr uint32_t kGroupBox = 0x07;
inline constexpr uint32_t kButtonTypeMask = 0x0F;

// Edits.
inline constexpr uint32_t kEditRight = 0x0002;
inline constexpr uint32_t kEditPassword = 0x0020;
inline constexpr uint32_t kEditAutoHScroll = 0x0080;

// Combo boxes.
inline constexpr uint32_t kComboDropDownList = 0x0003;
inline constexpr uint32_t kComboSort = 0x0100;
}  // namespace style

// Message boxes: buttons, icons, and the answers.
namespace mb {
inline constexpr unsigned kOk = 0x00;
inline constexpr unsigned kOkCancel = 0x01;
inline constexpr unsigned kYesNo = 0x04;
inline constexpr unsigned kButtonMask = 0x0F;
inline constexpr unsigned kIconQuestion = 0x20;
inline constexpr unsigned kIconExclamation = 0x30;
inline constexpr unsigned kIconMask = 0xF0;
}  // namespace mb

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;
// A control without an identifier of its own.
inline constexpr int IDC_STATIC = -1;

enum class ShowCommand { Hide, Normal, Show };

// The bar argument of the scroll functions: a window's own vertical scroll bar.
inline constexpr int kVerticalBar = 1;

// Codes of a vertical scroll notification.
enum ScrollCode : unsigned {
    kScrollLineUp = 0,
    kScrollLineDown = 1,
    kScrollPageUp = 2,
    kScrollPageDown = 3,
    kScrollThumbPosition = 4,
    kScrollThumbTrack = 5,
    kScrollTop = 6,
    kScrollBottom = 7,
    kScrollEnd = 8,
};

// Text formats of CDC::DrawText.
namespace dt {
inline constexpr unsigned kLeft = 0x000;
inline constexpr unsigned kCenter = 0x001;
inline constexpr unsigned kRight = 0x002;
inline constexpr unsigned kVCenter = 0x004;
inline constexpr unsigned kWordBreak = 0x010;
inline constexpr unsigned kSingleLine = 0x020;
inline constexpr unsigned kNoPrefix = 0x800;
}  // namespace dt

// Background modes of CDC::SetBkMode.
enum class BkMode { Transparent = 1, Opaque = 2 };

// 0x00BBGGRR colour.
using Colour = uint32_t;
inline constexpr Colour Rgb(int r, int g, int b) {
    return static_cast<Colour>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

using platform::FromUtf8;
using platform::ToUtf8;

}  // namespace framework
