// Icon handles: 32-bit values a host turns back into images. The library and its host run in
// one process but each carries its own copy of the framework, so the table lives on the one
// object they share, the Qt application; include/scrivlock.h tells hosts how to read it.
#pragma once

#include <cstdint>

namespace scrivlock {

// The handle of icon resource `id` of the current module in the size closest to the one
// asked for; the same image always gets the same handle. 0 when the icon does not exist or
// no application object runs.
uint32_t LoadIconHandle(int id, int width, int height);

}  // namespace scrivlock
