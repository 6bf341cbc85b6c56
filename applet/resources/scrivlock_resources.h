// The applet's resources: its five dialog templates, the string table, the icon and the three
// bitmaps, numbered as scrivlock_ids.h names them. The applet's entry points make this module
// current (framework::ResourceScope) before they open a dialog.
#pragma once

#include "applet/resources/scrivlock_ids.h"
#include "framework/resources.h"

namespace scrivlock {

// Safe to call from a library loaded at run time: registers the embedded images on first use.
const framework::ResourceModule& Resources();

}  // namespace scrivlock
