// The window scrivlock-setup ends with: what is set, and the offer to lock the session on idle
// and before suspend (the autostart entry of autostart_entry.h), applied when it closes.
#pragma once

#include <QDialog>
#include <string>

class QCheckBox;

namespace desktop {

class SetupSummaryDialog : public QDialog {
  public:
    explicit SetupSummaryDialog(std::string lockCommand, QWidget* parent = nullptr);

    QCheckBox* IdleLock() const { return m_idleLock; }
    // Writes or removes the autostart entry as ticked; the line that says what became of it.
    std::string Apply();

  private:
    std::string m_lockCommand;
    QCheckBox* m_idleLock = nullptr;
};

}  // namespace desktop
