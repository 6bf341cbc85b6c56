// The owner's account password, checked through PAM as xsecurelock's own modules check it:
// the service is $XSECURELOCK_PAM_SERVICE, else "common-auth"; authentication, then account
// management. It is the desktop's way back in that never depends on the device root, so a
// lost signature or a damaged device can never lock the owner out of their session.
#pragma once

#include <string>

#include "platform/secret.h"

namespace desktop {

inline constexpr char kDefaultPamService[] = "common-auth";

// $XSECURELOCK_PAM_SERVICE when it is a plain name, else the default.
std::string PamService();
// The name of the account this process runs as; empty when it has none.
std::string AccountName();

struct AccountCheck {
    bool ok = false;
    std::string message;  // PAM's own words when it refused
};

// Blocks for as long as PAM takes (it delays failures on purpose).
// `password` is UTF-8, as PAM takes it.
AccountCheck CheckAccountPassword(const std::string& service, const std::string& user,
                                  const platform::SecretBytes& password);

}  // namespace desktop
