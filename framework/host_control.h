// A host's own controls around the device (an emulator's power button, its dark screen's
// choices): their input is not the device's.
#pragma once

class QObject;
class QWidget;

namespace framework {

// Marks `widget` and everything below it, popups it opens included, as the host's.
void MarkHostControl(QWidget* widget);
bool IsHostControl(const QObject* target);

}  // namespace framework
