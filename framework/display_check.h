// Whether a program that opens windows has a display to open them on, decided before Qt is
// asked: without one, Qt's platform plugin aborts the program (with a core dump) instead of
// saying what is missing.
#pragma once

#include <string>
#include <string_view>

namespace framework {

// The Qt platform the application will use: "-platform NAME" among the arguments, else
// $QT_QPA_PLATFORM; empty for Qt's own choice (Wayland or X11).
std::string QtPlatformOf(int argc, char** argv);
// Why `platform` (as QtPlatformOf gives it, or a list "a;b" Qt tries in turn) finds no
// display in this environment, or "" when it does. Only X11 and Wayland need one.
std::string MissingDisplay(std::string_view platform);
// When the display is missing, says why on standard error under `program`'s name and returns
// false; the program then ends with status 1.
bool RequireDisplay(const char* program, std::string_view platform);

}  // namespace framework
