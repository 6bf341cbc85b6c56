// A library loaded at run time that reads the applet's embedded artwork, as the applet does
// when a host loads it.
#include <QImage>

#include "applet/resources/scrivlock_resources.h"

extern "C" __attribute__((visibility("default"))) int ScrivResourceProbeWidth(int id) {
    framework::ResourceScope scope(&scrivlock::Resources());
    const framework::ImageResource* image = framework::FindImage(id, framework::ImageKind::Bitmap);
    if (!image) return -1;
    const QImage loaded(QString::fromUtf8(image->path.data(), image->path.size()));
    return loaded.isNull() ? 0 : loaded.width();
}
