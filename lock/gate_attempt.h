// One verification of a written signature, without a window: at the power-on gate or in the
// owner's own test ("Verify Sign"). At the gate the attempt is counted before anything about
// its verdict is read, computed or shown, and an empty Accept is no attempt. The template
// file is read and written back, the engine always runs (its template adapts), and the
// verdict that opens is the chosen verifier's: the designed engine's or the trajectory
// verifier's, both decided here.
#pragma once

#include <cstdint>
#include <string>

#include "lock/attempt_recorder.h"
#include "lock/capture_source.h"
#include "lock/flow_host.h"
#include "lock/template_file.h"
#include "stylomatch.h"

namespace scrivlock {

class VerdictSource;

enum class AttemptState : uint8_t {
    Waiting,  // no verdict yet: the pad takes a signature
    Matched,  // the owner is recognised
    Refused,  // mismatch, a faulty account, an attempt that could not be counted, or (outside
              // the gate) an empty pad: the verification is over without a match
};

// Where the verification runs: the gate counts and may adapt the trajectory references; the
// owner's test says when it matched and when the pen changed since the enrollment.
enum class AttemptPlace : uint8_t { Gate, OwnersTest };

class GateAttempt {
  public:
    // `record` receives the owner's template; it must outlive the attempt.
    GateAttempt(FlowHost& host, OwnerTemplateRecord& record, std::u16string owner,
                AttemptPlace place);

    // The gate's: every verification is recorded through it before it is judged.
    void SetRecorder(AttemptRecorder* recorder) { m_recorder = recorder; }

    // Accept with the signature written; the host is told the outcome.
    AttemptState Accept(const PenSample* samples, uint32_t count,
                        CaptureSource source = CaptureSource::Unknown);
    // Re-Sign after a match: another verification may follow.
    void ReSign();

    AttemptState State() const { return m_state; }

  private:
    bool Recognise(const PenSample* samples, uint32_t count, VerdictSource& judge);
    void Mismatch(const VerdictSource* judge, CaptureSource source);
    void SuggestEnrollingAgain(const VerdictSource& judge, CaptureSource source);

    FlowHost& m_host;
    OwnerTemplateRecord& m_record;
    std::u16string m_owner;
    AttemptPlace m_place;
    AttemptRecorder* m_recorder = nullptr;
    EngineSettings m_settings;
    AttemptState m_state = AttemptState::Waiting;
};

}  // namespace scrivlock
