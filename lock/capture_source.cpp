#include "lock/capture_source.h"

namespace scrivlock {

const char* CaptureSourceName(CaptureSource source) {
    switch (source) {
        case CaptureSource::Mouse:
            return "mouse";
        case CaptureSource::Touch:
            return "touch";
        case CaptureSource::Stylus:
            return "stylus";
        default:
            return "unknown";
    }
}

}  // namespace scrivlock
