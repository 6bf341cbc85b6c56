#include "lock/gate_attempt.h"

#include <utility>

#include "lock/flow_texts.h"
#include "lock/trajectory_verdict.h"

namespace scrivlock {

GateAttempt::GateAttempt(FlowHost& host, OwnerTemplateRecord& record, std::u16string owner,
                         AttemptPlace place)
    : m_host(host), m_record(record), m_owner(std::move(owner)), m_place(place) {}

AttemptState GateAttempt::Accept(const PenSample* samples, uint32_t count, CaptureSource source) {
    if (m_state != AttemptState::Waiting) return m_state;
    if (count == 0) {
        m_host.Tell(flow_text::kNoSign);
        // An empty pad tells a forger nothing, and a stray tap must not cost the owner an
        // attempt: at the gate the pad stays up, nothing counted, nothing read or written.
        if (m_place != AttemptPlace::Gate) m_state = AttemptState::Refused;
        return m_state;
    }
    // At the gate the attempt counts before anything about its verdict exists.
    if (m_recorder && !m_recorder->RecordAttempt()) {
        m_state = AttemptState::Refused;
        return m_state;
    }
    const std::u16string path = TemplateFilePath(m_owner);
    VerdictSource judge;
    if (!ReadTemplateFile(m_record, path) || !judge.Prepare(m_owner)) {
        m_host.Tell(flow_text::FaultyAccount(m_owner));
        m_state = AttemptState::Refused;
        return m_state;
    }
    // Below three signatures eVerify is an enrollment step and would take this signature
    // into the template. A verification never enrolls: the file stays as it is.
    if (m_record.image[kSignatureCountOffset] < VF_TPL_COMPLETE_COUNT) {
        Mismatch(nullptr, source);
        return m_state;
    }
    if (!m_host.StartEngine(m_settings)) {
        Mismatch(nullptr, source);
        return m_state;
    }
    if (!Recognise(samples, count, judge)) {
        Mismatch(&judge, source);
        return m_state;
    }
    m_state = AttemptState::Matched;
    if (m_place == AttemptPlace::OwnersTest) {
        m_host.Tell(flow_text::kMatched);
        SuggestEnrollingAgain(judge, source);
    }
    return m_state;
}

bool GateAttempt::Recognise(const PenSample* samples, uint32_t count, VerdictSource& judge) {
    CaptureSignature(samples, count, VF_LIVE_FEATURES);
    const VfStatus verdict = VerifyAgainstTemplate(m_record.image).verdict;
    // An adapted template and its new time stamp must reach the file, pass or not.
    WriteTemplateFile(m_record, TemplateFilePath(m_owner));
    // With the trajectory verifier chosen, its verdict alone opens.
    if (judge.TrajectoryJudges())
        return judge.TrajectoryRecognises(samples, count, m_place == AttemptPlace::Gate);
    return IsRecognised(verdict, m_record.image[kSignatureCountOffset]);
}

// Only the owner's own test says it: the gate tells no one how the owner enrolled.
void GateAttempt::SuggestEnrollingAgain(const VerdictSource& judge, CaptureSource source) {
    if (!judge.CaptureSourceChanged(source)) return;
    m_host.Tell(flow_text::EnrollAgain(CaptureSourceName(judge.EnrolledSource()),
                                       CaptureSourceName(source)));
}

void GateAttempt::Mismatch(const VerdictSource* judge, CaptureSource source) {
    m_host.Tell(flow_text::kNoMatch);
    if (judge && m_place == AttemptPlace::OwnersTest) SuggestEnrollingAgain(*judge, source);
    m_state = AttemptState::Refused;
}

void GateAttempt::ReSign() {
    if (m_state == AttemptState::Matched) m_state = AttemptState::Waiting;
}

}  // namespace scrivlock
