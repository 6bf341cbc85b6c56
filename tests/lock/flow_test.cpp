// The enrollment and the gate attempt without a window: what they tell and ask the owner,
// which signature gives the stored shape, and the gate's count rules.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "lock/enrollment.h"
#include "lock/flow_texts.h"
#include "lock/gate_attempt.h"
#include "lock/template_file.h"
#include "platform/clock_source.h"
#include "platform/device_path.h"
#include "signature_file/pad_frame.h"
#include "signature_file/pen_stream.h"
#include "signature_file/signature_reader.h"
#include "tests/platform/temp_device.h"

namespace {

using scrivlock::AttemptPlace;
using scrivlock::AttemptState;
using scrivlock::EnrollmentState;
namespace text = scrivlock::flow_text;

constexpr char16_t kOwner[] = u"OWNER";

// Answers every question with the next scripted answer (OK once they run out).
class ScriptedHost : public scrivlock::FlowHost {
  public:
    bool Confirm(const std::u16string& message) override {
        said.push_back(message);
        if (answers.empty()) return true;
        const bool ok = answers.front();
        answers.erase(answers.begin());
        return ok;
    }
    void Tell(const std::u16string& message) override { said.push_back(message); }
    void ClearPad() override { ++cleared; }

    std::vector<bool> answers;
    std::vector<std::u16string> said;
    int cleared = 0;
};

class CountingRecorder : public scrivlock::AttemptRecorder {
  public:
    explicit CountingRecorder(bool stores) : m_stores(stores) {}
    bool RecordAttempt() override {
        ++calls;
        return m_stores;
    }
    int calls = 0;

  private:
    bool m_stores;
};

class FlowTest : public TempDevice {
  protected:
    void SetUp() override {
        TempDevice::SetUp();
        ASSERT_FALSE(platform::EnsureDeviceRoot().empty());
        platform::SetLocalTimeSource([] { return platform::LocalTime{2026, 12, 24, 1, 2, 3}; });
    }
    void TearDown() override {
        platform::SetLocalTimeSource({});
        TempDevice::TearDown();
    }

    static std::vector<PenSample> Samples(const std::string& name) {
        if (name == "weak") {  // half a second of a straight line: far too simple
            std::vector<PenSample> line;
            auto add = [&line](uint8_t state, int32_t x, int32_t y, uint32_t time) {
                PenSample s{};
                s.penState = state;
                s.x = x;
                s.y = y;
                s.time = time;
                line.push_back(s);
            };
            for (int32_t i = 0; i < 50; ++i)
                add(1, 40 + 2 * i, 60, static_cast<uint32_t>(10 * i));
            add(2, 0, 0, 500);
            return line;
        }
        const scriv::siginput::ReadResult read = scriv::siginput::ReadSignatureFile(
            std::string(SCRIV_DATA_DIR) + "/svc2004-task1/" + name);
        EXPECT_TRUE(read.ok) << name;
        return scriv::siginput::ToPenSamples(
            scriv::siginput::MapToPad(read.signature, scriv::siginput::SignPadFrame()));
    }

    static EnrollmentState Give(scrivlock::Enrollment& enrollment, const std::string& name) {
        const std::vector<PenSample> s = Samples(name);
        return enrollment.Accept(s.data(), static_cast<uint32_t>(s.size()),
                                 scrivlock::CaptureSource::Stylus);
    }

    std::string TemplateBytes() const {
        std::string host;
        EXPECT_TRUE(platform::ResolveDevicePath(scrivlock::TemplateFilePath(kOwner), host));
        return readFile(host);
    }

    void EnrollOwner() {
        ScriptedHost host;
        scrivlock::OwnerTemplateRecord record{};
        scrivlock::Enrollment enrollment(host, record, kOwner);
        for (const char* name : {"U3S1.TXT", "U3S2.TXT", "U3S3.TXT", "U3S4.TXT"})
            Give(enrollment, name);
        ASSERT_EQ(enrollment.State(), EnrollmentState::Completed);
        ASSERT_TRUE(enrollment.WriteFiles());
    }
};

TEST_F(FlowTest, AWeakSignStartsThePassesAndTheShapeOver) {
    ScriptedHost host;
    scrivlock::OwnerTemplateRecord record{};
    scrivlock::Enrollment enrollment(host, record, kOwner);
    enrollment.CollectReferences(true);
    EXPECT_EQ(Give(enrollment, "U3S1.TXT"), EnrollmentState::CollectingPasses);
    EXPECT_EQ(Give(enrollment, "U3S2.TXT"), EnrollmentState::CollectingPasses);
    EXPECT_EQ(Give(enrollment, "weak"), EnrollmentState::CollectingPasses);
    EXPECT_EQ(enrollment.LastVerdict(), VF_RES_WEAK_SIGN);
    EXPECT_EQ(enrollment.SignatureCount(), 0);
    EXPECT_EQ(enrollment.ReferenceCount(), 0u);
    EXPECT_EQ(Give(enrollment, "U3S3.TXT"), EnrollmentState::CollectingPasses);
    EXPECT_EQ(Give(enrollment, "U3S4.TXT"), EnrollmentState::CollectingPasses);
    EXPECT_EQ(Give(enrollment, "U3S5.TXT"), EnrollmentState::Completed);

    EXPECT_EQ(host.said,
              (std::vector<std::u16string>{text::kVerifyThreeMore, text::ContinuePrompt(2),
                                           text::kWeakSign, text::ContinuePrompt(1),
                                           text::ContinuePrompt(2), text::ContinuePrompt(3)}));
    EXPECT_EQ(host.cleared, 5);
    // The first signature after the weak one gave the shape, and the references restarted.
    EXPECT_EQ(enrollment.ShapeSignature(), 3u);
    EXPECT_EQ(enrollment.ReferenceCount(), 3u);
    EXPECT_EQ(enrollment.PassNumber(), 1);
    EXPECT_GT(scrivlock::ShapePairCount(record), 0u);
    // Once completed, a further signature changes nothing.
    const scrivlock::OwnerTemplateRecord completed = record;
    EXPECT_EQ(Give(enrollment, "U3S6.TXT"), EnrollmentState::Completed);
    EXPECT_EQ(std::memcmp(completed.image, record.image, VF_TEMPLATE_SIZE), 0);
}

TEST_F(FlowTest, AnAnswerOfCancelEndsTheEnrollmentWithoutAFile) {
    struct Case {
        std::vector<std::string> names;
        std::vector<bool> answers;
        std::vector<std::u16string> said;
    };
    const std::vector<Case> cases = {
        {{"U3S1.TXT"}, {false}, {text::kVerifyThreeMore}},
        {{"U3S1.TXT", "U3S2.TXT"},
         {true, false},
         {text::kVerifyThreeMore, text::ContinuePrompt(2)}},
        {{"U3S1.TXT", "U3S2.TXT", "weak"},
         {true, true, false},
         {text::kVerifyThreeMore, text::ContinuePrompt(2), text::kWeakSign, text::kAbortedByUser}},
    };
    for (const Case& c : cases) {
        ScriptedHost host;
        host.answers = c.answers;
        scrivlock::OwnerTemplateRecord record{};
        scrivlock::Enrollment enrollment(host, record, kOwner);
        EnrollmentState state = EnrollmentState::AwaitingShape;
        for (const std::string& name : c.names)
            state = Give(enrollment, name);
        EXPECT_EQ(state, EnrollmentState::Ended) << c.names.size();
        EXPECT_EQ(host.said, c.said) << c.names.size();
        EXPECT_FALSE(enrollment.WriteFiles());
        EXPECT_FALSE(scrivlock::TemplateFileExists(kOwner));
    }
}

// One verification with its own host, record and a recorder that stores or refuses.
struct Attempt {
    Attempt(AttemptPlace place, bool stores)
        : recorder(stores), attempt(host, record, kOwner, place) {
        attempt.SetRecorder(&recorder);
    }
    AttemptState Accept(const std::vector<PenSample>& samples) {
        return attempt.Accept(samples.data(), static_cast<uint32_t>(samples.size()));
    }
    ScriptedHost host;
    CountingRecorder recorder;
    scrivlock::OwnerTemplateRecord record{};
    scrivlock::GateAttempt attempt;
};

TEST_F(FlowTest, AnEmptyAcceptAtTheGateIsNoAttempt) {
    EnrollOwner();
    const std::string before = TemplateBytes();
    for (AttemptPlace place : {AttemptPlace::Gate, AttemptPlace::OwnersTest}) {
        Attempt a(place, true);
        EXPECT_EQ(a.Accept({}),
                  place == AttemptPlace::Gate ? AttemptState::Waiting : AttemptState::Refused);
        EXPECT_EQ(a.recorder.calls, 0);
        EXPECT_EQ(a.host.said, (std::vector<std::u16string>{text::kNoSign}));
    }
    EXPECT_EQ(TemplateBytes(), before);
}

TEST_F(FlowTest, TheGateCountsBeforeItReadsOrJudges) {
    EnrollOwner();
    const std::string before = TemplateBytes();
    const std::vector<PenSample> genuine = Samples("U3S5.TXT");

    // A count that cannot be stored: nothing read, judged, shown or written.
    Attempt refused(AttemptPlace::Gate, false);
    EXPECT_EQ(refused.Accept(genuine), AttemptState::Refused);
    EXPECT_EQ(refused.recorder.calls, 1);
    EXPECT_TRUE(refused.host.said.empty());
    EXPECT_EQ(refused.record.image[scrivlock::kSignatureCountOffset], 0);
    EXPECT_EQ(TemplateBytes(), before);

    Attempt gate(AttemptPlace::Gate, true);
    EXPECT_EQ(gate.Accept(genuine), AttemptState::Matched);
    EXPECT_EQ(gate.recorder.calls, 1);
    EXPECT_TRUE(gate.host.said.empty());  // the gate shows no success message

    Attempt test(AttemptPlace::OwnersTest, true);
    EXPECT_EQ(test.Accept(genuine), AttemptState::Matched);
    EXPECT_EQ(test.host.said, (std::vector<std::u16string>{text::kMatched}));
}

TEST_F(FlowTest, AMissingTemplateIsAFaultyAccountAndStillCounted) {
    Attempt a(AttemptPlace::Gate, true);
    EXPECT_EQ(a.Accept(Samples("U3S5.TXT")), AttemptState::Refused);
    EXPECT_EQ(a.recorder.calls, 1);
    EXPECT_EQ(a.host.said, (std::vector<std::u16string>{text::FaultyAccount(kOwner)}));
}

}  // namespace
