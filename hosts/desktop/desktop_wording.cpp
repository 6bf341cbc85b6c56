#include "hosts/desktop/desktop_wording.h"

namespace desktop {
namespace {

// The set-password dialog's first line speaks of the handheld and its sync tool; here the
// password is the lock's own way in beside the signature.
constexpr framework::HostText kTexts[] = {
    {u"Enter a password to protect your Pocket PC\nwhen you use ActiveSync.",
     u"Enter a password that can unlock this\ndesktop in place of your signature."},
};

}  // namespace

std::span<const framework::HostText> DesktopWording() {
    return kTexts;
}

}  // namespace desktop
