// The owner's enrollment, pass by pass, without a window: the first signature supplies the
// stored shape and starts a new template; each further one is an eVerify on the template so
// far, until the engine holds three signatures or the pass limit is passed. A weak sign starts
// the pass count (and the shape) over. Every signature is also a reference of the trajectory
// verifier when references are collected. The capture dialog, `stylomatch enroll`, the test
// fixtures and the benchmarks all enroll through this one loop.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "lock/capture_source.h"
#include "lock/flow_host.h"
#include "lock/template_file.h"
#include "lock/trajectory_enrollment.h"
#include "stylomatch.h"

namespace scrivlock {

enum class EnrollmentState : uint8_t {
    AwaitingShape,     // the next signature gives the stored shape and starts the template
    CollectingPasses,  // each signature is one more pass on the template
    Completed,         // the template holds three signatures: ready to be written
    Ended,             // cancelled, aborted or refused by the engine: nothing is written
};

// What the last Accept did; the numbers are the ones the flow has always used.
enum class FlowOperation : int32_t { None = 0, FirstPass = 1, FurtherPass = 2 };

class Enrollment {
  public:
    static constexpr uint32_t kCompressedCapacity = 800;  // pairs asked of eRetreiveCompressed

    // `record` is the template being built; it must outlive the enrollment.
    Enrollment(FlowHost& host, OwnerTemplateRecord& record, std::u16string owner);

    // A fresh template without a stored shape, the passes next: a template built for a test
    // or a benchmark from its passes alone.
    void StartWithoutShape();

    // Every signature also becomes a trajectory reference, and completion needs two of them.
    void CollectReferences(bool collect) { m_collectReferences = collect; }

    // One signature given with Accept: its pass, with the host told and asked what the pass
    // says. An empty signature is only reminded of. In Completed or Ended nothing happens.
    EnrollmentState Accept(const PenSample* samples, uint32_t count,
                           CaptureSource source = CaptureSource::Unknown);
    // Re-Sign: after a completion the owner may go on giving passes.
    void ReSign();

    // A completed enrollment into the owner's files: the references first (when collected),
    // so a new template never stands beside the old sign's references.
    bool WriteFiles() const;

    EnrollmentState State() const { return m_state; }
    FlowOperation LastOperation() const { return m_lastOperation; }
    int32_t PassNumber() const { return m_pass; }
    // The owner's last answer: true for OK.
    bool LastAnswerOk() const { return m_lastAnswerOk; }
    // The engine's verdict on the last further pass, and the signature count it left.
    VfStatus LastVerdict() const { return m_lastVerdict; }
    uint8_t SignatureCount() const { return m_record.image[kSignatureCountOffset]; }
    // Which Accept (counted from 0) supplied the shape.
    uint32_t ShapeSignature() const { return m_shapeSignature; }
    uint32_t CompressedScale() const { return m_compressedScale; }
    bool EngineRefused() const { return m_engineRefused; }
    size_t ReferenceCount() const { return m_trajectory.Count(); }

  private:
    void FirstPass(const PenSample* samples, uint32_t count, CaptureSource source);
    void FurtherPass(const PenSample* samples, uint32_t count, CaptureSource source);
    bool StartEngine();
    void TakeShape();
    void Abort();

    FlowHost& m_host;
    OwnerTemplateRecord& m_record;
    std::u16string m_owner;
    EngineSettings m_settings;
    EnrollmentState m_state = EnrollmentState::AwaitingShape;
    FlowOperation m_lastOperation = FlowOperation::None;
    int32_t m_pass = 1;
    bool m_lastAnswerOk = true;
    // After a weak sign: the next signature supplies the stored shape.
    bool m_shapeDue = false;
    bool m_collectReferences = false;
    bool m_engineRefused = false;
    VfStatus m_lastVerdict = VF_OK;
    uint32_t m_signatures = 0;
    uint32_t m_shapeSignature = 0;
    std::unique_ptr<VfPoint[]> m_compressed;
    uint32_t m_compressedScale = 100;
    TrajectoryEnrollment m_trajectory;
};

}  // namespace scrivlock
