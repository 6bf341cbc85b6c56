// PromptForPasswd: the shell's power-on password request, answered by the owner gate. Returns
// only once the owner was recognised, with the stored fallback password for the shell.
#include <string>

#include "applet/owner_gate.h"
#include "applet/resources/scrivlock_resources.h"
#include "framework/resources.h"
#include "framework/wnd.h"
#include "lock/password.h"
#include "lock/settings_store.h"
#include "platform/local_heap.h"
#include "platform/secret.h"
#include "scrivlock.h"

extern "C" SCRIVLOCK_API char16_t* PromptForPasswd(void* parentWindow) {
    const framework::ResourceScope module(&scrivlock::Resources());

    // The shell's window stays the shell's: wrapped for the call, released, never destroyed.
    framework::CWnd wrapper;
    if (parentWindow) wrapper.Attach(parentWindow);
    framework::CWnd* gateWindow =
        parentWindow ? framework::CWnd::FromHandle(parentWindow) : nullptr;

    // Every other end switched the device off and came back once it ran again: the gate of
    // this power-on starts over.
    while (scrivlock::OwnerGate(gateWindow) != scrivlock::GateResult::Recognised) {
    }

    // The shell's copy is the only one left once `password` is gone; the shell wipes it.
    platform::Secret password;
    if (!scrivlock::LoadStoredPassword(scrivlock::GetDeviceIdentity(), password)) password.Clear();
    char16_t* copy = platform::LocalAllocString(password.view());
    wrapper.Detach();
    return copy;
}
