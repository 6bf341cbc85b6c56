// The library's application object: what the library's entry points make current while they
// run (its resources: dialogs, strings, images, and the application's name).
#pragma once

#include "framework/resources.h"

namespace scrivlock {

class CAppletApp {
  public:
    CAppletApp();
    CAppletApp(const CAppletApp&) = delete;
    CAppletApp& operator=(const CAppletApp&) = delete;

    const framework::ResourceModule* ModuleState() const;
};

// The one instance, constructed when the library is loaded.
CAppletApp& TheApp();

}  // namespace scrivlock
