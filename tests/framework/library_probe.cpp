// A library loaded at run time with its own copy of the framework, as the applet library is:
// it reads the embedded artwork and runs dialogs and message boxes of its own.
#include <QImage>

#include "applet/resources/scrivlock_resources.h"
#include "framework/dialog.h"
#include "framework/message_box.h"
#include "platform/clock.h"

#define PROBE_EXPORT extern "C" __attribute__((visibility("default")))

PROBE_EXPORT int ScrivProbeImageWidth(int id) {
    framework::ResourceScope scope(&scrivlock::Resources());
    const framework::ImageResource* image = framework::FindImage(id, framework::ImageKind::Bitmap);
    if (!image) return -1;
    const QImage loaded(QString::fromUtf8(image->path.data(), image->path.size()));
    return loaded.isNull() ? 0 : loaded.width();
}

PROBE_EXPORT int ScrivProbeRunDialog(int id) {
    framework::ResourceScope scope(&scrivlock::Resources());
    framework::CDialog dialog(id);
    return dialog.DoModal();
}

PROBE_EXPORT int ScrivProbeMessageBox(const char16_t* text) {
    framework::ResourceScope scope(&scrivlock::Resources());
    return framework::AppMessageBox(text, framework::mb::kYesNo | framework::mb::kIconQuestion);
}

PROBE_EXPORT uint32_t ScrivProbeTick() {
    return platform::TickCount();
}
