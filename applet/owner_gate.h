// The power-on gate: the signature pad (or, when allowed, the password prompt) until the owner
// is recognised. Failed attempts are counted in the settings across power cycles; the third in
// a row triggers the configured action and switches the device off. Only a recognised owner
// releases the device: every error, cancel or unreadable template counts as a failure. An
// attempt is counted as failed when it starts, before its verdict exists, and cleared by a
// pass; one that cannot be counted is not judged, and the device switches off instead.
#pragma once

namespace framework {
class CWnd;
}

namespace scrivlock {

inline constexpr unsigned kFailLimit = 3;

// How one run of the gate ended. Every result but Recognised switched the device off, and the
// gate returned only once the shell said that it runs again: the next power-on's gate is due.
enum class GateResult {
    Recognised,       // the owner's sign or fallback password; the pass stores the count 0
    LockedOut,        // the third failure in a row: the action of the settings was taken
    NotRecorded,      // an attempt or the count could not be recorded: nothing was judged
    ForeignIdentity,  // the sign was enrolled under another identity: nothing was judged
};

// One run of the gate: the dialogs until the owner is recognised, or until the device is
// switched off and on again. `gateWindow` owns the dialogs; it may be null.
GateResult OwnerGate(framework::CWnd* gateWindow);

}  // namespace scrivlock
