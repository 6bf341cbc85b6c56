// The applets this library shows in the Control Panel: an abstract entry, and the one that
// opens the setup dialog.
#pragma once

#include <cstdint>

#include "framework/types.h"

namespace scrivlock {

class CSetupDlg;

class CPanelApplet {
  public:
    virtual ~CPanelApplet();
    virtual framework::CString GetName() = 0;
    virtual framework::CString GetInfo() = 0;
    // A handle of the process's icon table (include/scrivlock.h); 0 when there is none.
    virtual uint32_t GetIcon() = 0;
    // Opens the applet; returns when it has closed.
    virtual void Run() = 0;
};

class CSetupApplet : public CPanelApplet {
  public:
    framework::CString GetName() override;
    framework::CString GetInfo() override;
    uint32_t GetIcon() override;
    void Run() override;

  private:
    // The dialog Run has open, null when none is.
    CSetupDlg* m_pSetupDlg = nullptr;
};

}  // namespace scrivlock
