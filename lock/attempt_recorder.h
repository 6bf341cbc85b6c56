// What the gate's dialogs call the moment the owner starts an attempt (Accept on the pad, OK
// with a typed password), before anything about its verdict is read, computed or shown: a
// reset or a power loss while the verdict is shown then cannot take the attempt back. The
// dialogs know nothing of how it is kept; outside the gate they get none and nothing counts.
#pragma once

namespace scrivlock {

class AttemptRecorder {
  public:
    virtual ~AttemptRecorder() = default;
    // True once the attempt is stored for good. False: it could not be stored, and the
    // dialog ends without judging the attempt (no verdict, no message).
    virtual bool RecordAttempt() = 0;
};

}  // namespace scrivlock
