// The thread's input queue, for code that waits for the user without a dialog of its own.
#pragma once

class QObject;
class QWidget;

namespace framework {

// Blocks (running the event loop) until the next input event (pen, touch, stylus or key)
// arrives, and removes that one event without delivering it. timeoutMs < 0 waits for ever.
// Returns false when the time ran out first. Input to a host control does not count. An
// application that quits under the wait ends the program there, as under a dialog
// (kAbandonedModalExitStatus).
bool WaitForInputAndDiscard(int timeoutMs = -1);

// A host's own controls around the device (an emulator's power button): their input is not
// the device's, so it reaches them as usual, popups included, and never ends a wait.
void MarkHostControl(QWidget* widget);
bool IsHostControl(const QObject* target);

}  // namespace framework
