// State every copy of the framework in a process must agree on. A host program and the applet
// library each link their own (hidden) copy, but there is one application object: the shared
// values live on it.
#pragma once

namespace framework::detail {

void* SharedPointer(const char* name);
void SetSharedPointer(const char* name, void* value);

}  // namespace framework::detail
