#include "applet/applet_app.h"

#include "applet/resources/scrivlock_resources.h"

namespace scrivlock {
namespace {

CAppletApp theApp;

}  // namespace

CAppletApp::CAppletApp() = default;

const framework::ResourceModule* CAppletApp::ModuleState() const {
    return &Resources();
}

CAppletApp& TheApp() {
    return theApp;
}

}  // namespace scrivlock
