// The Accept button of the signature pad: the first enrollment pass keeps the sign's shape,
// further passes feed the template until it holds three signatures, and a verification reads
// the owner's template file, asks the engine and writes the template back. Only a pass on a
// complete template ends the dialog as recognised; everything else keeps the device locked.
#include <cstdio>

#include "applet/sign_dlg.h"
#include "framework/message_box.h"
#include "lock/engine_session.h"
#include "lock/trajectory_verdict.h"

namespace scrivlock {

namespace mb = framework::mb;
using framework::CWnd;
using framework::IDCANCEL;
using framework::IDOK;

namespace {

constexpr int32_t kOperationFirstPass = 1;
constexpr int32_t kOperationFurtherPass = 2;
constexpr int32_t kOperationVerification = 3;

constexpr char16_t kNoSign[] = u"No sign submitted. Please submit a sign.";

std::u16string Ascii(const char* text) {
    std::u16string out;
    for (const char* p = text; *p; ++p)
        out.push_back(static_cast<unsigned char>(*p));
    return out;
}

std::u16string ContinuePrompt(int32_t pass) {
    char number[16];
    std::snprintf(number, sizeof number, "%2d", pass);
    return u"Continue with Secret Sign enrollment pass #" + Ascii(number);
}

}  // namespace

std::u16string CSignDlg::TemplatePath() const {
    return TemplateFilePath(m_strOwner);
}

void CSignDlg::StartEngine() {
    scrivlock::StartEngine(m_settings);
}

void CSignDlg::FeedSamples(uint32_t liveFlags) {
    CaptureSignature(m_pSamples.get(), static_cast<uint32_t>(m_nSamples), liveFlags);
}

void CSignDlg::OnAccept() {
    if (m_nLastAnswer == IDOK && m_bDone) {
        EndDialog(kResultRecognised);
        return;
    }
    if (m_nEnroll && !m_nVerify)
        FirstEnrollmentPass();
    else if (m_nEnroll)
        FurtherEnrollmentPass();
    else
        Verification();
}

void CSignDlg::FirstEnrollmentPass() {
    if (m_nSamples == 0) {
        framework::AppMessageBox(kNoSign, mb::kOk);
        return;
    }
    m_nLastOperation = kOperationFirstPass;
    StartEngine();
    InitTemplateRecord(m_record, m_strOwner);
    FeedSamples(VF_LIVE_CAPTURE);

    TakeShape();
    m_trajectory.Restart();
    m_trajectory.Add(m_pSamples.get(), static_cast<uint32_t>(m_nSamples), m_captureSource);

    m_nLastAnswer = framework::AppMessageBox(
        u"You will now be asked to verify your secret sign at least 3 more times.", mb::kOkCancel);
    if (m_nLastAnswer == IDCANCEL) {
        EndDialog(kResultFailed);
        return;
    }
    m_nVerify = 1;
    ClearPad();
}

void CSignDlg::TakeShape() {
    m_nCompressedCount = kCompressedCapacity;
    StoreCompressedShape(m_record, m_pCompressed.get(), m_nCompressedCount, m_nCompressedScale);
}

void CSignDlg::FurtherEnrollmentPass() {
    if (m_nSamples == 0) {
        framework::AppMessageBox(kNoSign, mb::kOk);
        return;
    }
    m_nLastOperation = kOperationFurtherPass;
    StartEngine();
    FeedSamples(VF_LIVE_FEATURES);

    const bool shapeDue = m_bShapeDue;
    // The template is back in the record before the message box: whatever runs the engine
    // while the box is up (the power-on gate, after a power cycle) cannot reach it.
    const bool weak = VerifyAgainstTemplate(m_record.image).verdict == VF_RES_WEAK_SIGN;
    if (weak) {
        m_nLastAnswer =
            framework::AppMessageBox(u"Please Choose a More \nSecure Sign", mb::kOkCancel);
        m_nPass = 0;
        m_bShapeDue = true;
        m_trajectory.Restart();
    } else {
        m_trajectory.Add(m_pSamples.get(), static_cast<uint32_t>(m_nSamples), m_captureSource);
    }
    // The owner starts over with a new sign: the first one given after the weak one replaces
    // the rejected drawing as the shape that is shown as the enrolled sign.
    if (shapeDue && !weak) {
        FeedSamples(VF_LIVE_CAPTURE);
        TakeShape();
        m_bShapeDue = false;
    }

    // Whatever the engine made of the template, its signature count decides.
    const uint8_t count = m_record.image[kSignatureCountOffset];
    if (count < VF_TPL_COMPLETE_COUNT) {
        if (m_nLastAnswer == IDOK && m_nPass <= m_settings.passLimit) {
            ClearPad();
            ++m_nPass;
            m_nLastAnswer = framework::AppMessageBox(ContinuePrompt(m_nPass), mb::kOkCancel);
            if (m_nLastAnswer == IDCANCEL) EndDialog(kResultFailed);
            return;
        }
    } else if (m_nLastAnswer != IDCANCEL && m_nPass <= m_settings.passLimit &&
               m_trajectory.Count() >= 2) {
        CompleteEnrollment();
        return;
    }
    AbortEnrollment();
}

void CSignDlg::CompleteEnrollment() {
    // The references first: a new template never stands beside the old sign's references.
    if (m_trajectory.Write(m_strOwner)) WriteTemplateFile(m_record, TemplatePath());
    m_nVerify = 0;
    if (CWnd* accept = GetDlgItem(IDC_SIGN_ACCEPT)) accept->SetWindowText(u"OK");
    if (CWnd* resign = GetDlgItem(IDC_SIGN_RESIGN)) resign->EnableWindow(false);
    ShowEnrolledSign();
    m_bDone = 1;
    m_nLastAnswer = IDOK;
    m_nPass = 1;
}

void CSignDlg::AbortEnrollment() {
    const char16_t* text = u"Enrollment aborted due to unknown problems.";
    if (m_nLastAnswer == IDCANCEL)
        text = u"Enrollment aborted by user.";
    else if (m_nPass > m_settings.passLimit)
        text = u"Enrollment aborted.  Maximum attempts exceeded.";
    framework::AppMessageBox(text, mb::kOk);
    EndDialog(kResultFailed);
}

void CSignDlg::Verification() {
    if (m_nSamples == 0) {
        framework::AppMessageBox(kNoSign, mb::kOk);
        // An empty pad tells a forger nothing, and a stray tap must not cost the owner an
        // attempt: at the gate the pad stays up, nothing counted, nothing read or written.
        if (m_nMode != kModeGate) EndDialog(kResultFailed);
        return;
    }
    // At the gate the attempt counts before anything about its verdict exists.
    if (m_pRecorder && !m_pRecorder->RecordAttempt()) {
        EndDialog(kResultFailed);
        return;
    }
    m_nLastOperation = kOperationVerification;
    const std::u16string path = TemplatePath();
    VerdictSource judge;
    if (!ReadTemplateFile(m_record, path) || !judge.Prepare(m_strOwner)) {
        framework::AppMessageBox(u"The account '" + m_strOwner + u"' is faulty.", mb::kOk);
        EndDialog(kResultFailed);
        return;
    }
    // Below three signatures eVerify is an enrollment step and would take this signature
    // into the template. A verification never enrolls: the file stays as it is.
    if (m_record.image[kSignatureCountOffset] < VF_TPL_COMPLETE_COUNT) {
        Mismatch();
        return;
    }
    StartEngine();
    FeedSamples(VF_LIVE_FEATURES);
    const VfStatus verdict = VerifyAgainstTemplate(m_record.image).verdict;
    // An adapted template and its new time stamp must reach the file, pass or not.
    WriteTemplateFile(m_record, path);

    // With the trajectory verifier chosen, its verdict alone opens.
    const bool recognised =
        judge.TrajectoryJudges()
            ? judge.TrajectoryRecognises(m_pSamples.get(), static_cast<uint32_t>(m_nSamples),
                                         m_nMode == kModeGate)
            : IsRecognised(verdict, m_record.image[kSignatureCountOffset]);
    if (!recognised) {
        Mismatch(&judge);
        return;
    }
    m_nVerify = 0;
    m_bDone = 1;
    if (m_nMode == kModeTest) {
        framework::AppMessageBox(u"Your sign has been successfully matched", mb::kOk);
        SuggestEnrollingAgain(judge);
    }
    EndDialog(kResultRecognised);
}

// Only the owner's own test says it: the gate tells no one how the owner enrolled.
void CSignDlg::SuggestEnrollingAgain(const VerdictSource& judge) {
    if (!judge.CaptureSourceChanged(m_captureSource)) return;
    framework::AppMessageBox(
        u"The sign was enrolled with a " + Ascii(CaptureSourceName(judge.EnrolledSource())) +
            u" and written now with a " + Ascii(CaptureSourceName(m_captureSource)) +
            u". Enroll again with the pen you use now.",
        mb::kOk);
}

void CSignDlg::Mismatch(const VerdictSource* judge) {
    framework::AppMessageBox(u"Sign did not match", mb::kOk);
    if (judge && m_nMode == kModeTest) SuggestEnrollingAgain(*judge);
    EndDialog(kResultFailed);
}

}  // namespace scrivlock
