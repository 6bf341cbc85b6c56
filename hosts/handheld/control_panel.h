// The Control Panel: every *.cpl library in the device's \Windows\ folder, loaded by path, and
// the applets they describe, shown with icon and name. Tapping one opens it (CPL_DBLCLK).
#pragma once

#include <QListWidget>
#include <string>
#include <vector>

#include "hosts/core/applet_library.h"
#include "hosts/handheld/shell_page.h"

class QLabel;

namespace handheld {

struct PanelEntry {
    AppletLibrary* library;
    AppletInfo applet;
};

// Loads what is installed now. Libraries that fail to load are reported in `problems`.
std::vector<PanelEntry> ScanControlPanel(std::vector<std::string>* problems);

class ControlPanelPage : public ShellPage {
  public:
    ControlPanelPage();
    // Scans the device again and rebuilds the list.
    void Refresh();
    const std::vector<PanelEntry>& Entries() const { return m_entries; }
    // Opens the applet of that name; false when there is none. Returns when it has closed.
    bool Open(std::u16string_view name);

  private:
    void OpenEntry(size_t index);
    QListWidget* m_list;
    QLabel* m_status;
    std::vector<PanelEntry> m_entries;
};

}  // namespace handheld
