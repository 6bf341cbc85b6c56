// One Control Panel library (a *.cpl file of the device), loaded by path and spoken to only
// through its CPlApplet export. A library stays loaded for the life of the process: its
// windows may still be on the screen, and a second CPL_INIT would register its applets twice.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "scrivlock.h"

namespace handheld {

struct AppletInfo {
    int index = 0;
    std::u16string name;
    std::u16string description;
    uint32_t icon = 0;  // the applet's icon handle; 0 when it gave none
};

class AppletLibrary {
  public:
    // Loads the library at hostPath (or finds it already loaded) and runs CPL_INIT,
    // CPL_GETCOUNT and CPL_NEWINQUIRE once. Null with `error` set when that fails.
    static AppletLibrary* Load(const std::string& hostPath, std::string* error);
    // Sends CPL_STOP to every applet and CPL_EXIT to every library loaded so far.
    static void ExitAll();

    const std::string& Path() const { return m_path; }
    const std::vector<AppletInfo>& Applets() const { return m_applets; }
    // CPL_DBLCLK: the applet runs (modally) inside the call.
    int32_t Open(int index, void* window);

  private:
    AppletLibrary() = default;
    bool Start(std::string* error);
    std::string m_path;
    void* m_handle = nullptr;
    ::CPlAppletFunction m_entry = nullptr;
    std::vector<AppletInfo> m_applets;
    bool m_exited = false;
    friend struct LibraryRegistry;
};

// Fixed-size texts of the record, cut at the first NUL or at the field's end.
std::u16string FieldText(const char16_t* field, size_t capacity);

}  // namespace handheld
