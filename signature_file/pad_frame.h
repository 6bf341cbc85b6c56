// Where a signature lands on the device: the capture pad of the signature dialog.
//
// The dialog takes pen input inside control 1000 of dialog 132, whose rectangle is given
// in dialog units and turned into pixels with the font's base units. A signature from a
// tablet file is scaled into that rectangle (aspect kept, integer pixels, y down, as on
// the tablet) so that the engine sees the numbers it would see on the handheld.
#pragma once

#include <cstdint>

#include "signature_file/signature.h"

namespace scriv::siginput {

struct DialogRect {
    int x, y, width, height;  // dialog units
};

struct BaseUnits {
    int x, y;  // pixels per 4 horizontal / 8 vertical dialog units
};

// The pad in the dialog's client coordinates, plus the dialog window's top edge on the
// screen (the dialog stores y relative to it).
struct PadFrame {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int windowTop = 0;

    int right() const { return left + width; }   // exclusive
    int bottom() const { return top + height; }  // exclusive
};

inline constexpr DialogRect kPadControlRect{15, 42, 129, 73};  // control 1000, dialog 132
inline constexpr BaseUnits kDeviceBaseUnits{6, 13};
// The full-screen dialog starts below the handheld's 24-pixel task bar.
inline constexpr int kDeviceWindowTop = 24;

// Dialog units to pixels, rounding halves up as the dialog manager does.
PadFrame DialogRectToPixels(DialogRect rect, BaseUnits units, int windowTop = 0);

// The pad of the signature dialog on the device: 194 x 119 pixels at (23, 68) of the
// client area, in a window whose top edge is at screen y 24.
PadFrame SignPadFrame();

enum class FrameMode { Pad, Raw };

// Scales and centres the signature into the pad: every point ends up on an integer
// pixel inside [left, right) x [top, bottom). Times and strokes are kept. Raw keeps
// the file's coordinates.
Signature MapToPad(const Signature& signature, const PadFrame& pad);
Signature MapToFrame(const Signature& signature, FrameMode mode, const PadFrame& pad);

}  // namespace scriv::siginput
