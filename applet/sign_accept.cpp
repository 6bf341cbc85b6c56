// The Accept button of the signature pad: the samples go to the enrollment (registration) or
// to the verification (the gate, the owner's test), and the dialog ends as they say. Only a
// match ends it as recognised; a completed registration waits for the owner's "OK".
#include "applet/sign_dlg.h"
#include "framework/message_box.h"

namespace scrivlock {

namespace mb = framework::mb;
using framework::CWnd;
using framework::IDOK;

bool CSignDlg::Confirm(const std::u16string& text) {
    return framework::AppMessageBox(text, mb::kOkCancel) == IDOK;
}

void CSignDlg::Tell(const std::u16string& text) {
    framework::AppMessageBox(text, mb::kOk);
}

void CSignDlg::OnAccept() {
    // Done with the last answer OK: the enrollment completed and the owner pressed "OK".
    if (m_bDone && (!Enrolls() || m_enrollment.LastAnswerOk())) {
        EndDialog(kResultRecognised);
        return;
    }
    const uint32_t count = static_cast<uint32_t>(m_nSamples);
    if (!Enrolls()) {
        switch (m_attempt.Accept(m_pSamples.get(), count, m_captureSource)) {
            case AttemptState::Waiting:
                return;
            case AttemptState::Matched:
                m_bDone = 1;
                EndDialog(kResultRecognised);
                return;
            case AttemptState::Refused:
                EndDialog(kResultFailed);
                return;
        }
        return;
    }
    switch (m_enrollment.Accept(m_pSamples.get(), count, m_captureSource)) {
        case EnrollmentState::AwaitingShape:
        case EnrollmentState::CollectingPasses:
            return;
        case EnrollmentState::Completed:
            m_enrollment.WriteFiles();
            if (CWnd* accept = GetDlgItem(IDC_SIGN_ACCEPT)) accept->SetWindowText(u"OK");
            if (CWnd* resign = GetDlgItem(IDC_SIGN_RESIGN)) resign->EnableWindow(false);
            ShowEnrolledSign();
            m_bDone = 1;
            return;
        case EnrollmentState::Ended:
            EndDialog(kResultFailed);
            return;
    }
}

}  // namespace scrivlock
