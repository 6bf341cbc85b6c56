#include "lock/enrollment.h"

#include <utility>

#include "lock/flow_texts.h"

namespace scrivlock {

Enrollment::Enrollment(FlowHost& host, OwnerTemplateRecord& record, std::u16string owner)
    : m_host(host),
      m_record(record),
      m_owner(std::move(owner)),
      m_compressed(std::make_unique<VfPoint[]>(kCompressedCapacity)) {}

void Enrollment::StartWithoutShape() {
    if (!StartEngine()) return;
    InitTemplateRecord(m_record, m_owner);
    m_state = EnrollmentState::CollectingPasses;
}

EnrollmentState Enrollment::Accept(const PenSample* samples, uint32_t count, CaptureSource source) {
    if (m_state == EnrollmentState::Completed || m_state == EnrollmentState::Ended) return m_state;
    if (count == 0) {
        m_host.Tell(flow_text::kNoSign);
        ++m_signatures;
        return m_state;
    }
    if (m_state == EnrollmentState::AwaitingShape)
        FirstPass(samples, count, source);
    else
        FurtherPass(samples, count, source);
    ++m_signatures;
    return m_state;
}

bool Enrollment::StartEngine() {
    if (m_host.StartEngine(m_settings)) return true;
    m_engineRefused = true;
    m_state = EnrollmentState::Ended;
    return false;
}

void Enrollment::TakeShape() {
    uint32_t pairs = kCompressedCapacity;
    StoreCompressedShape(m_record, m_compressed.get(), pairs, m_compressedScale);
    m_shapeSignature = m_signatures;
}

void Enrollment::FirstPass(const PenSample* samples, uint32_t count, CaptureSource source) {
    m_lastOperation = FlowOperation::FirstPass;
    if (!StartEngine()) return;
    InitTemplateRecord(m_record, m_owner);
    CaptureSignature(samples, count, VF_LIVE_CAPTURE);
    TakeShape();
    m_trajectory.Restart();
    if (m_collectReferences) m_trajectory.Add(samples, count, source);

    m_lastAnswerOk = m_host.Confirm(flow_text::kVerifyThreeMore);
    if (!m_lastAnswerOk) {
        m_state = EnrollmentState::Ended;
        return;
    }
    m_state = EnrollmentState::CollectingPasses;
    m_host.ClearPad();
}

void Enrollment::FurtherPass(const PenSample* samples, uint32_t count, CaptureSource source) {
    m_lastOperation = FlowOperation::FurtherPass;
    if (!StartEngine()) return;
    CaptureSignature(samples, count, VF_LIVE_FEATURES);

    const bool shapeDue = m_shapeDue;
    // The template is back in the record before the message box: whatever runs the engine
    // while the box is up (the power-on gate, after a power cycle) cannot reach it.
    m_lastVerdict = VerifyAgainstTemplate(m_record.image).verdict;
    const bool weak = m_lastVerdict == VF_RES_WEAK_SIGN;
    if (weak) {
        m_lastAnswerOk = m_host.Confirm(flow_text::kWeakSign);
        m_pass = 0;
        m_shapeDue = true;
        m_trajectory.Restart();
    } else if (m_collectReferences) {
        m_trajectory.Add(samples, count, source);
    }
    // The owner starts over with a new sign: the first one given after the weak one replaces
    // the rejected drawing as the shape that is shown as the enrolled sign.
    if (shapeDue && !weak) {
        CaptureSignature(samples, count, VF_LIVE_CAPTURE);
        TakeShape();
        m_shapeDue = false;
    }

    // Whatever the engine made of the template, its signature count decides.
    if (SignatureCount() < VF_TPL_COMPLETE_COUNT) {
        if (m_lastAnswerOk && m_pass <= m_settings.passLimit) {
            m_host.ClearPad();
            ++m_pass;
            m_lastAnswerOk = m_host.Confirm(flow_text::ContinuePrompt(m_pass));
            if (!m_lastAnswerOk) m_state = EnrollmentState::Ended;
            return;
        }
    } else if (m_lastAnswerOk && m_pass <= m_settings.passLimit &&
               (!m_collectReferences || m_trajectory.Count() >= 2)) {
        m_state = EnrollmentState::Completed;
        m_lastAnswerOk = true;
        m_pass = 1;
        return;
    }
    Abort();
}

void Enrollment::Abort() {
    const char16_t* text = flow_text::kAbortedUnknown;
    if (!m_lastAnswerOk)
        text = flow_text::kAbortedByUser;
    else if (m_pass > m_settings.passLimit)
        text = flow_text::kTooManyPasses;
    m_host.Tell(text);
    m_state = EnrollmentState::Ended;
}

void Enrollment::ReSign() {
    if (m_state == EnrollmentState::Completed && m_lastOperation == FlowOperation::FurtherPass)
        m_state = EnrollmentState::CollectingPasses;
}

bool Enrollment::WriteFiles() const {
    if (m_state != EnrollmentState::Completed) return false;
    if (m_collectReferences && !m_trajectory.Write(m_owner)) return false;
    return WriteTemplateFile(m_record, TemplateFilePath(m_owner));
}

}  // namespace scrivlock
