#include "platform/hal.h"

#include "platform/device_identifier.h"
#include "platform/last_error.h"
#include "platform/power.h"

namespace platform {

bool KernelIoControl(uint32_t code, const void* in, uint32_t inSize, void* out, uint32_t outSize,
                     uint32_t* returned) {
    (void)in;
    (void)inSize;
    if (returned) *returned = 0;
    switch (code) {
        case kIoctlGetDeviceId:
            return QueryDeviceIdentifier(out, outSize, returned);
        case kIoctlReboot:
            RequestReboot();
            return true;
        default:
            SetLastError(kErrorNotSupported);
            return false;
    }
}

}  // namespace platform
