// The thread's input queue, for code that waits for the user without a dialog of its own.
#pragma once

namespace framework {

// Blocks (running the event loop) until the next input event (pen, touch, stylus or key)
// arrives, and removes that one event without delivering it. timeoutMs < 0 waits for ever.
// Returns false when the time ran out first. An application that quits under the wait ends
// the program there, as under a dialog (kAbandonedModalExitStatus).
bool WaitForInputAndDiscard(int timeoutMs = -1);

}  // namespace framework
