// CDialog: a dialog made from a dialog template, run modally. While DoModal runs, the owner is
// disabled and a nested event loop delivers the dialog's messages; EndDialog ends the loop and
// DoModal returns the code given (-1 when the dialog could not be created). Dialogs cover the
// work area of the device screen, below the taskbar, which shows their caption.
//
// DoModal returns only a code its dialog ended with. An application that quits while a dialog
// runs (QCoreApplication::exit, the last window closed) would end every loop at once, and a
// caller such as the power-on gate cannot tell that from an answer: it would count a failed
// attempt and ask again, in a loop no input can stop. So the program ends there, with
// kAbandonedModalExitStatus, leaving every stored state as it was.
#pragma once

#include <memory>
#include <vector>

#include "framework/dialog_template.h"
#include "framework/wnd.h"

class QEventLoop;

namespace framework {

class CDataExchange;

// The exit status of a program that was told to quit while a dialog or an input wait ran.
inline constexpr int kAbandonedModalExitStatus = 4;

class CDialog : public CWnd {
  public:
    // parent: the owner while the dialog runs; null takes the active window.
    explicit CDialog(int templateId, CWnd* parent = nullptr);
    explicit CDialog(const DialogTemplate* dialogTemplate, CWnd* parent = nullptr);
    ~CDialog() override;

    virtual int DoModal();
    void EndDialog(int result);
    // Runs after the controls exist and before the dialog shows. The base copies the members
    // into the controls. True: the framework puts the focus on the first control.
    virtual bool OnInitDialog();
    // Command 1: copy the controls into the members, then end with 1.
    virtual void OnOK();
    // Command 2: end with 2.
    virtual void OnCancel();

    // true: controls to members; false: members to controls. False when an exchange failed.
    bool UpdateData(bool saveAndValidate = true);

    int TemplateId() const;
    bool IsModalRunning() const { return m_loop != nullptr; }
    // EndDialog was called in this run.
    bool HasEnded() const { return m_ended; }
    CWnd* ParentWindow() const { return m_pParentWnd; }
    // What the Enter key does: the command of the default push button (else 1). Nothing when
    // the dialog takes no commands from keys.
    void PressDefaultButton();
    // Whether Return, Enter and Escape on the dialog make commands (its default button, its
    // cancel). A dialog whose commands cost something takes them from the pen only.
    void SetKeyCommands(bool enabled) { m_keyCommands = enabled; }
    bool KeyCommands() const { return m_keyCommands; }

  protected:
    virtual void DoDataExchange(CDataExchange* pDX);
    // Makes the dialog's window; the base builds it from the template.
    virtual bool CreateDialogWindow();
    // Builds the window and controls of a template into frame (screen coordinates).
    bool BuildFromTemplate(const DialogTemplate& dialogTemplate, const CRect& frame);

    CWnd* m_pParentWnd;

    DECLARE_MESSAGE_MAP()

  private:
    int m_templateId;
    const DialogTemplate* m_template;
    std::vector<std::unique_ptr<CWnd>> m_controls;
    QEventLoop* m_loop = nullptr;
    int m_result = -1;
    bool m_ended = false;
    bool m_keyCommands = true;
};

}  // namespace framework
