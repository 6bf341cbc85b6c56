// Lines for whoever drives the desktop programs from outside (the tests, someone chasing a
// fault): the window in front, where the lock put its button, when it painted, why the module
// ended. The shipped programs print them only when asked: scrivlock-setup with --verbose, the
// module (which xsecurelock starts without arguments) with SCRIVLOCK_VERBOSE=1; the tests'
// build of the module always.
#pragma once

namespace desktop {

// From SCRIVLOCK_VERBOSE=1 until set otherwise.
bool Verbose();
void SetVerbose(bool on);
// "<program>: <line>" on standard error when verbose.
void VerboseLine(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace desktop
