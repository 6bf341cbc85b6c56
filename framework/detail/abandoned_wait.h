// The end of a program whose application quit under a modal wait (see
// kAbandonedModalExitStatus in framework/dialog.h).
#pragma once

namespace framework::detail {

// Says on standard error what was left open, and ends the process at once: no destructor, no
// exit handler, nothing that could still act on the answer that never came.
[[noreturn]] void EndAbandonedProgram(const char* whatWasOpen);

}  // namespace framework::detail
