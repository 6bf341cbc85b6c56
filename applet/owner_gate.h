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

// True once the owner was recognised (the count is then 0). False after the device was
// switched off and has come back on: call it again. `gateWindow` owns the dialogs and gets a
// pen tap at (0, 0) after the device came back; it may be null.
bool OwnerGate(framework::CWnd* gateWindow);

}  // namespace scrivlock
