// Whether the owner's state can belong to this device's identity. The template file is named
// after the owner name, which comes from the device identity: when the identity changed (a
// reinstalled system or a device root restored on another machine, before the identifier was
// kept in the root), the owner's template is still there under the old name. No attempt can
// be judged against it; it is damaged state, not a failure of whoever holds the device.
#pragma once

#include <string>

namespace scrivlock {

// True when `owner` has no template file while the object store holds a readable template
// file of another owner name.
bool EnrolledUnderAnotherIdentity(const std::u16string& owner);

}  // namespace scrivlock
