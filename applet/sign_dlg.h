// CSignDlg: the full-screen signature pad (IDD_SIGN). It records the timed pen samples of one
// signature inside the pad rectangle, draws ink only while the verify flag is clear (during a
// registration), and hands the samples to OnAccept, which runs them through the enrollment or
// the verification (lock/enrollment.h, lock/gate_attempt.h). Used by the power-on gate (mode
// 1), the setup dialog's registration (mode 2) and its test verification (mode 3).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "applet/full_screen_dlg.h"
#include "applet/resources/scrivlock_ids.h"
#include "framework/dc.h"
#include "lock/attempt_recorder.h"
#include "lock/capture_source.h"
#include "lock/enrollment.h"
#include "lock/flow_host.h"
#include "lock/gate_attempt.h"
#include "lock/template_file.h"
#include "stylomatch.h"

namespace scrivlock {

class CSignDlg : public CFullScreenDlg, private FlowHost {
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
    void SetAttemptRecorder(AttemptRecorder* recorder) { m_attempt.SetRecorder(recorder); }

    // Forgets the signature and any ink.
    void ClearPad() override;
    // Turns the record's stored shape into samples, centred in the pad at 80 % of its size.
    void ShowEnrolledSign();

    // What the dialog holds, for its callers' checks.
    const PenSample* Samples() const { return m_pSamples.get(); }
    int32_t SampleCount() const { return m_nSamples; }
    const framework::CRect& PadRect() const { return m_rcPad; }
    int32_t WindowTop() const { return m_nWindowTop; }
    // 1 while the next Accept verifies or adds an enrollment pass.
    int32_t VerifyFlag() const;
    bool IsDone() const { return m_bDone != 0; }
    int32_t PassNumber() const { return m_enrollment.PassNumber(); }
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
    CSignDlg(int32_t dialogMode, const std::u16string& ownerName, framework::CWnd* parent);
    bool Enrolls() const { return m_nMode == kModeRegister; }

    // What the enrollment and the verification ask of the pad: message boxes.
    bool Confirm(const std::u16string& text) override;
    void Tell(const std::u16string& text) override;

    // No key presses a button of the pad (sign_pad_keys.cpp).
    void KeepKeysOffThePad();
    void StartSignature(framework::CPoint point);
    bool AppendSample(uint8_t state, int32_t x, int32_t y, uint32_t time);
    int32_t StoredY(int32_t clientY) const;
    void DrawStaticTexts(framework::CDC& dc);

    int32_t m_nMode;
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
    framework::CBitmap m_bmpBackground;
    std::unique_ptr<VfPoint[]> m_pCompressed;
    uint32_t m_nCompressedCount = 0;
    // The pen that started the signature.
    CaptureSource m_captureSource = CaptureSource::Unknown;
    // The pass number, the last answer and operation, and the engine settings live in the
    // enrollment; the gate's count rules in the attempt. The dialog's mode picks one of them.
    Enrollment m_enrollment;
    GateAttempt m_attempt;
};

}  // namespace scrivlock
