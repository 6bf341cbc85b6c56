// CSignDlg: the full-screen signature pad (IDD_SIGN). It records the timed pen samples of one
// signature inside the pad rectangle, draws ink only while the verify flag is clear (during a
// registration), and hands the samples to OnAccept, which enrolls or verifies through the
// engine. Used by the power-on gate (mode 1), the setup dialog's registration (mode 2) and its
// test verification (mode 3).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "applet/full_screen_dlg.h"
#include "applet/resources/scrivlock_ids.h"
#include "framework/dc.h"
#include "lock/attempt_recorder.h"
#include "lock/param_file.h"
#include "lock/template_file.h"
#include "lock/trajectory_enrollment.h"
#include "stylomatch.h"

namespace scrivlock {

class VerdictSource;

class CSignDlg : public CFullScreenDlg {
  public:
    enum Mode : int32_t { kModeGate = 1, kModeRegister = 2, kModeTest = 3 };
    static constexpr int32_t kSampleCapacity = 800;
    static constexpr int32_t kSampleLimit = 799;  // samples a signature may hold
    static constexpr int32_t kCompressedCapacity = 800;

    // The three ways the pad is opened, each with the mode and flags its caller needs.
    // The power-on gate: verifies against the owner's template, no ink, "Password" offered.
    static CSignDlg ForGate(const std::u16string& ownerName, framework::CWnd* parent = nullptr);
    // "Create Sign": the tips first, then the owner's sign written in ink, pass after pass.
    static CSignDlg ForRegistration(const std::u16string& ownerName,
                                    framework::CWnd* parent = nullptr);
    // "Verify Sign": one verification as at the gate, with a message when it matches.
    static CSignDlg ForTestVerification(const std::u16string& ownerName,
                                        framework::CWnd* parent = nullptr);
    ~CSignDlg() override;

    bool OnInitDialog() override;
    void OnOK() override;

    // The gate's: every verification is recorded through it before it is judged.
    void SetAttemptRecorder(AttemptRecorder* recorder) { m_pRecorder = recorder; }

    // Forgets the signature and any ink.
    void ClearPad();
    // Turns the record's stored shape into samples, centred in the pad at 80 % of its size.
    void ShowEnrolledSign();

    // What the dialog holds, for its callers' checks.
    const PenSample* Samples() const { return m_pSamples.get(); }
    int32_t SampleCount() const { return m_nSamples; }
    const framework::CRect& PadRect() const { return m_rcPad; }
    int32_t WindowTop() const { return m_nWindowTop; }
    int32_t VerifyFlag() const { return m_nVerify; }
    bool IsDone() const { return m_bDone != 0; }
    int32_t PassNumber() const { return m_nPass; }
    const OwnerTemplateRecord& TemplateRecord() const { return m_record; }

  protected:
    void OnPaint();
    void OnLButtonDown(unsigned flags, framework::CPoint point);
    void OnMouseMove(unsigned flags, framework::CPoint point);
    void OnLButtonUp(unsigned flags, framework::CPoint point);
    void OnAccept();
    void OnReSign();
    void OnPassword();

    DECLARE_MESSAGE_MAP()

  private:
    CSignDlg(int32_t dialogMode, int32_t verifyFlag, int32_t enrollFlag,
             const std::u16string& ownerName, framework::CWnd* parent);

    // The flow behind OnAccept (sign_accept.cpp).
    void FirstEnrollmentPass();
    void FurtherEnrollmentPass();
    // The last capture's compressed shape into the template record.
    void TakeShape();
    void CompleteEnrollment();
    void AbortEnrollment();
    void Verification();
    // "Sign did not match"; in a test verification, then whether to enroll again.
    void Mismatch(const VerdictSource* judge = nullptr);
    void SuggestEnrollingAgain(const VerdictSource& judge);
    // eVFInit and the applet's parameters; one capture of the samples held.
    void StartEngine();
    void FeedSamples(uint32_t liveFlags);
    std::u16string TemplatePath() const;

    // No key presses a button of the pad (sign_pad_keys.cpp).
    void KeepKeysOffThePad();
    void StartSignature(framework::CPoint point);
    bool AppendSample(uint8_t state, int32_t x, int32_t y, uint32_t time);
    int32_t StoredY(int32_t clientY) const;
    void DrawStaticTexts(framework::CDC& dc);

    int32_t m_nMode;
    int32_t m_nVerify;
    int32_t m_nEnroll;
    uint8_t m_bDone = 0;
    int32_t m_bPenDown = 0;
    std::unique_ptr<PenSample[]> m_pSamples;
    int32_t m_nSamples = 0;
    framework::CPoint m_ptLast;
    framework::CPoint m_ptCurrent;
    framework::CRect m_rcPad;
    uint32_t m_dwStartTick = 0;
    uint32_t m_dwLastTick = 0;
    OwnerTemplateRecord m_record{};
    std::u16string m_strOwner;
    int32_t m_nWindowTop = 0;
    int32_t m_nPass = 1;
    int32_t m_nLastAnswer = 1;
    int32_t m_nLastOperation = 0;
    // After a weak sign: the next signature supplies the stored shape.
    bool m_bShapeDue = false;
    framework::CBitmap m_bmpBackground;
    std::unique_ptr<VfPoint[]> m_pCompressed;
    uint32_t m_nCompressedCount = 0;
    uint32_t m_nCompressedScale = 100;
    EngineSettings m_settings;
    AttemptRecorder* m_pRecorder = nullptr;
    // The pen that started the signature, and the references of an enrollment.
    CaptureSource m_captureSource = CaptureSource::Unknown;
    TrajectoryEnrollment m_trajectory;
};

}  // namespace scrivlock
