// The trajectory verifier at the gate and in the enrollment: whose verdict opens, what a
// damaged, cut, foreign or missing references file does at the gate, what an aborted
// enrollment leaves, what a completed one writes, and the pen that wrote the references.
#include <functional>

#include "applet/owner_gate.h"
#include "gate_fixture.h"
#include "lock/references_file.h"
#include "lock/trajectory_session.h"
#include "lock/verifier_setting.h"
#include "platform/power.h"

using framework::IDCANCEL;
using framework::IDOK;
using scrivlock::CSignDlg;
using scrivlock::VerifierChoice;

namespace {

constexpr char16_t kMismatch[] = u"Sign did not match";
constexpr char16_t kFirstPass[] =
    u"You will now be asked to verify your secret sign at least 3 more times.";
constexpr char16_t kWeak[] = u"Please Choose a More \nSecure Sign";
const std::vector<platform::PowerEvent> kPoweredOff = {platform::PowerEvent::PowerKeyDown,
                                                       platform::PowerEvent::PowerKeyUp};

}  // namespace

class TrajectoryGateTest : public GateTest {
  protected:
    void SetUp() override {
        GateTest::SetUp();
        m_listener = ListenToThePowerKey(m_power);
        driver.OnDialog(
            scrivlock::IDD_SIGN_TIPS, [](Probe& p) { p.Click(IDOK); }, true);
    }
    void TearDown() override {
        platform::RemovePowerListener(m_listener);
        GateTest::TearDown();
    }

    // The references the enrollment would make of these signatures, written for the owner.
    void WriteReferencesFrom(const std::string& writer, std::vector<int> numbers,
                             scrivlock::CaptureSource source = scrivlock::CaptureSource::Mouse) {
        scrivlock::TrajectoryReferences refs;
        refs.source = source;
        for (int n : numbers) {
            const auto samples = scriv::siginput::ToPenSamples(
                LoadSignature(writer + "S" + std::to_string(n) + ".TXT"), framework::kWorkArea.top);
            std::vector<uint8_t> reference;
            ASSERT_TRUE(scrivlock::MakeTrajectoryReference(
                samples.data(), static_cast<uint32_t>(samples.size()), reference));
            refs.enrolled.push_back(reference);
        }
        ASSERT_TRUE(scrivlock::ComputeTrajectorySpread(refs));
        ASSERT_TRUE(scrivlock::WriteReferencesFile(refs, m_owner));
    }
    std::string ReferencesHostPath() const {
        std::string host;
        EXPECT_TRUE(platform::ResolveDevicePath(scrivlock::ReferencesFilePath(m_owner), host));
        return host;
    }
    std::string ReferencesBytes() const { return readFile(ReferencesHostPath()); }
    bool ReferencesExist() const { return access(ReferencesHostPath().c_str(), F_OK) == 0; }

    static uint32_t StoredCount() {
        uint32_t count = 99;
        return scrivlock::ReadFailCount(count) ? count : 1000;
    }
    std::u16string Faulty() const { return u"The account '" + m_owner + u"' is faulty."; }
    std::vector<std::u16string> MessagesSince(size_t first) const {
        const auto all = driver.MessageTexts();
        return {all.begin() + static_cast<std::ptrdiff_t>(std::min(first, all.size())), all.end()};
    }

    // One signature at the gate, with the count at two so that a failure ends the gate.
    // True when the gate recognised the owner.
    bool AtTheGate(const std::string& name) {
        EXPECT_TRUE(scrivlock::WriteFailCount(2));
        EXPECT_TRUE(scrivlock::WriteFailAction(scrivlock::FailActionReset));
        m_power.clear();
        driver.OnDialog(scrivlock::IDD_SIGN, [this, name](Probe& p) {
            Draw(p, name);
            p.Click(scrivlock::IDC_SIGN_ACCEPT);
        });
        return scrivlock::OwnerGate(nullptr) == scrivlock::GateResult::Recognised;
    }

    // A registration that ends with OK once it completed.
    int RegisterWith(const std::vector<std::string>& names) {
        return GateTest::RegisterWith(names, [](Probe& p) { p.Click(scrivlock::IDC_SIGN_ACCEPT); });
    }

    int m_listener = 0;
    std::vector<platform::PowerEvent> m_power;
};

// The engine and the trajectory verifier given different owners: with the trajectory verifier
// chosen only its verdict opens, whatever the engine says, and the other way round.
TEST_F(TrajectoryGateTest, TrajectoryVerdictIsWhatOpensNotTheEngines) {
    const struct {
        const char* name;
        const char* templateOf;
        const char* referencesOf;
        VerifierChoice choice;
        bool opens;
    } cases[] = {
        {"engine passes, trajectory refuses", "U3", "U5", VerifierChoice::Trajectory, false},
        {"engine refuses, trajectory passes", "U5", "U3", VerifierChoice::Trajectory, true},
        {"the same with the designed engine chosen", "U5", "U3", VerifierChoice::Designed, false},
        {"the engine's pass with the designed engine chosen", "U3", "U5", VerifierChoice::Designed,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string w = c.templateOf;
        WriteTemplateFrom({w + "S2.TXT", w + "S3.TXT", w + "S4.TXT"});
        WriteReferencesFrom(c.referencesOf, {1, 2, 3, 4, 6});
        ASSERT_TRUE(scrivlock::WriteVerifierChoice(c.choice));
        const size_t before = driver.MessageTexts().size();
        if (!c.opens) driver.AnswerMessageBox(kMismatch, IDOK);
        EXPECT_EQ(AtTheGate("U3S5.TXT"), c.opens);
        EXPECT_EQ(StoredCount(), 0u);  // cleared by the pass, or reset by the action
        EXPECT_EQ(m_power.empty(), c.opens);
        EXPECT_EQ(MessagesSince(before),
                  c.opens ? std::vector<std::u16string>{} : std::vector<std::u16string>{kMismatch});
    }
    EXPECT_EQ(driver.UnexpectedCount(), 0);
}

// The references file damaged on the device (cut, a bit flipped, another owner's, emptied or
// gone): the owner's own signature is a counted failure with the account faulty, never a
// verdict of the engine instead; the file and the template stay as they were.
TEST_F(TrajectoryGateTest, DamagedReferencesFileAtTheGateIsACountedMismatchAndStaysAsItIs) {
    WriteTemplateFrom({"U3S2.TXT", "U3S3.TXT", "U3S4.TXT"});
    WriteReferencesFrom("U3", {1, 2, 3, 4, 5});
    ASSERT_TRUE(scrivlock::WriteVerifierChoice(VerifierChoice::Trajectory));
    const std::string good = ReferencesBytes();
    const std::string tpl = readFile(TemplateHostPath());
    std::string foreign;
    {
        scrivlock::TrajectoryReferences refs;
        ASSERT_TRUE(scrivlock::ReadReferencesFile(refs, m_owner));
        ASSERT_TRUE(scrivlock::FormatReferencesFile(refs, u"0000111122223333", foreign));
    }
    std::string flipped = good;
    flipped[good.size() / 2] = static_cast<char>(flipped[good.size() / 2] ^ 0x01);
    const struct {
        const char* name;
        bool present;
        std::string bytes;
    } cases[] = {
        {"cut in half", true, good.substr(0, good.size() / 2)},
        {"one bit flipped", true, flipped},
        {"another owner's", true, foreign},
        {"empty", true, ""},
        {"missing", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.present)
            writeFile(ReferencesHostPath(), c.bytes);
        else
            unlink(ReferencesHostPath().c_str());
        const size_t before = driver.MessageTexts().size();
        driver.AnswerMessageBox(Faulty(), IDOK);
        EXPECT_FALSE(AtTheGate("U3S11.TXT"));
        EXPECT_EQ(MessagesSince(before), std::vector<std::u16string>{Faulty()});
        EXPECT_EQ(m_power, kPoweredOff);
        EXPECT_EQ(StoredCount(), 0u);  // the third failure was counted and reset by the action
        EXPECT_EQ(ReferencesExist(), c.present);
        if (c.present) {
            EXPECT_EQ(ReferencesBytes(), c.bytes);
        }
        EXPECT_EQ(readFile(TemplateHostPath()), tpl);
    }
    EXPECT_EQ(driver.UnexpectedCount(), 0);
}

// A "Verifier" value edited to something else than the two choices refuses every signature,
// the owner's too: it never falls back to the weaker verdict.
TEST_F(TrajectoryGateTest, UnreadableVerifierSettingRefusesEvenTheOwner) {
    WriteTemplateFrom({"U3S2.TXT", "U3S3.TXT", "U3S4.TXT"});
    WriteReferencesFrom("U3", {1, 2, 3, 4, 5});
    for (const uint32_t value : {2u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(value);
        platform::RegKey* key = nullptr;
        ASSERT_EQ(
            platform::RegCreateKey(platform::RegRoot::CurrentUser, scrivlock::kScrivlockKey, &key),
            platform::RegStatus::Ok);
        ASSERT_EQ(
            platform::RegWriteValue(key, scrivlock::kVerifierValue, platform::kRegDword, &value, 4),
            platform::RegStatus::Ok);
        platform::RegCloseKey(key);
        const size_t before = driver.MessageTexts().size();
        driver.AnswerMessageBox(Faulty(), IDOK);
        EXPECT_FALSE(AtTheGate("U3S11.TXT"));
        EXPECT_EQ(MessagesSince(before), std::vector<std::u16string>{Faulty()});
        EXPECT_EQ(m_power, kPoweredOff);
    }
}

// A registration that does not complete leaves the owner's references as they were, byte for
// byte: cancelled at the first message, at a further pass, after a weak sign.
TEST_F(TrajectoryGateTest, AbortedEnrollmentLeavesTheOldReferencesFile) {
    // Message boxes without an answer get their first button, OK.
    ASSERT_EQ(RegisterWith({"U3S1.TXT", "U3S2.TXT", "U3S3.TXT", "U3S4.TXT"}), 1);
    const std::string refs = ReferencesBytes();
    const std::string tpl = readFile(TemplateHostPath());
    ASSERT_FALSE(refs.empty());
    const struct {
        const char* name;
        const char16_t* cancelAt;
        std::vector<std::string> names;
    } cases[] = {
        {"first message", kFirstPass, {"U5S1.TXT"}},
        {"a further pass",
         u"Continue with Secret Sign enrollment pass # 3",
         {"U5S1.TXT", "U5S2.TXT", "U5S3.TXT"}},
        {"after a weak sign", kWeak, {"U5S1.TXT", "U5S2.TXT", "scribble"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        driver.AnswerMessageBox(c.cancelAt, IDCANCEL);
        EXPECT_EQ(RegisterWith(c.names), 2);
        EXPECT_EQ(ReferencesBytes(), refs);
        EXPECT_EQ(readFile(TemplateHostPath()), tpl);
    }
}

// A completed enrollment replaces the references with the template: each of its signatures,
// the shape pass's included, with the pen they were written with; the owner then gets in with
// the trajectory verifier, and a forger does not.
TEST_F(TrajectoryGateTest, CompletedEnrollmentWritesEverySignatureAsAReference) {
    driver.AnswerMessageBox(u"", IDOK, true);
    ASSERT_EQ(RegisterWith({"U5S1.TXT", "U5S2.TXT", "U5S3.TXT", "U5S4.TXT"}), 1);
    const std::string first = ReferencesBytes();
    ASSERT_EQ(RegisterWith({"U3S1.TXT", "U3S2.TXT", "scribble", "U3S3.TXT", "U3S4.TXT", "U3S5.TXT",
                            "U3S6.TXT"}),
              1);
    scrivlock::TrajectoryReferences refs;
    ASSERT_TRUE(scrivlock::ReadReferencesFile(refs, m_owner));
    EXPECT_NE(ReferencesBytes(), first);
    // After the weak sign the references start over with the owner's new sign: the three
    // that completed the template, the first of them also the shape.
    EXPECT_EQ(refs.enrolled.size(), 3u);
    EXPECT_TRUE(refs.adapted.empty());
    EXPECT_EQ(refs.source, scrivlock::CaptureSource::Mouse);
    EXPECT_EQ(TempDevice::modeOf(ReferencesHostPath()) & 077, 0u);

    ASSERT_TRUE(scrivlock::WriteVerifierChoice(VerifierChoice::Trajectory));
    EXPECT_TRUE(AtTheGate("U3S11.TXT"));
    EXPECT_FALSE(AtTheGate("U3S21.TXT"));
}

// The samples of an enrollment signature played back exactly (taken from the references
// file, or recorded from the pad): a replay, never the owner's hand.
TEST_F(TrajectoryGateTest, ReplayOfAnEnrollmentSignatureIsAMismatch) {
    ASSERT_EQ(RegisterWith({"U3S1.TXT", "U3S2.TXT", "U3S3.TXT", "U3S4.TXT"}), 1);
    ASSERT_TRUE(scrivlock::WriteVerifierChoice(VerifierChoice::Trajectory));
    const std::string refs = ReferencesBytes();
    for (const char* replayed : {"U3S1.TXT", "U3S3.TXT"}) {
        SCOPED_TRACE(replayed);
        EXPECT_FALSE(AtTheGate(replayed));
        EXPECT_EQ(m_power, kPoweredOff);
    }
    EXPECT_EQ(ReferencesBytes(), refs);
    EXPECT_TRUE(AtTheGate("U3S5.TXT"));
}

// The references were written with a stylus, the test verification with a mouse: the owner is
// told to enroll again. The gate says nothing of it.
TEST_F(TrajectoryGateTest, ChangedPenSaysEnrollAgainInTheTestOnly) {
    WriteTemplateFrom({"U3S2.TXT", "U3S3.TXT", "U3S4.TXT"});
    WriteReferencesFrom("U3", {1, 2, 3, 4, 5}, scrivlock::CaptureSource::Stylus);
    ASSERT_TRUE(scrivlock::WriteVerifierChoice(VerifierChoice::Trajectory));
    driver.AnswerMessageBox(u"", IDOK, true);
    driver.OnDialog(scrivlock::IDD_SIGN, [this](Probe& p) {
        Draw(p, "U3S11.TXT");
        p.Click(scrivlock::IDC_SIGN_ACCEPT);
    });
    CSignDlg test = CSignDlg::ForTestVerification(m_owner);
    test.DoModal();
    const auto messages = driver.MessageTexts();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1],
              u"The sign was enrolled with a stylus and written now with a mouse. Enroll again "
              u"with the pen you use now.");

    const size_t before = driver.MessageTexts().size();
    AtTheGate("U3S11.TXT");
    for (const auto& m : MessagesSince(before))
        EXPECT_EQ(m.find(u"Enroll again"), m.npos);
}

// Adaptation, off unless "TrajectoryAdapt" is 1: a pass at the gate well inside the threshold
// becomes the newest adapted reference, at most three of them, the oldest giving way; the
// enrolled references and ap never change, and the setup's test never adapts.
TEST_F(TrajectoryGateTest, PassWellInsideRefreshesTheOldestAdaptedReferenceOnlyWhenSwitchedOn) {
    WriteTemplateFrom({"U3S2.TXT", "U3S3.TXT", "U3S4.TXT"});
    WriteReferencesFrom("U3", {1, 2, 3, 4, 6});
    ASSERT_TRUE(scrivlock::WriteVerifierChoice(VerifierChoice::Trajectory));
    scrivlock::TrajectoryReferences enrolled;
    ASSERT_TRUE(scrivlock::ReadReferencesFile(enrolled, m_owner));
    const std::string before = ReferencesBytes();

    EXPECT_TRUE(AtTheGate("U3S5.TXT"));
    EXPECT_EQ(ReferencesBytes(), before) << "adaptation is off by default";

    ASSERT_TRUE(scrivlock::WriteTrajectoryAdaptation(true));
    driver.AnswerMessageBox(u"", IDOK, true);
    driver.OnDialog(scrivlock::IDD_SIGN, [this](Probe& p) {
        Draw(p, "U3S5.TXT");
        p.Click(scrivlock::IDC_SIGN_ACCEPT);
    });
    CSignDlg test = CSignDlg::ForTestVerification(m_owner);
    EXPECT_EQ(test.DoModal(), 1);
    EXPECT_EQ(ReferencesBytes(), before) << "the setup's test adapted";

    std::vector<std::vector<uint8_t>> seen;
    for (const char* name : {"U3S5.TXT", "U3S8.TXT", "U3S7.TXT", "U3S9.TXT"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(AtTheGate(name));
        scrivlock::TrajectoryReferences refs;
        ASSERT_TRUE(scrivlock::ReadReferencesFile(refs, m_owner));
        EXPECT_EQ(refs.enrolled, enrolled.enrolled);
        EXPECT_EQ(refs.ap, enrolled.ap);
        ASSERT_EQ(refs.adapted.size(), std::min<size_t>(seen.size() + 1, 3));
        seen.push_back(refs.adapted.back());
    }
    scrivlock::TrajectoryReferences refs;
    ASSERT_TRUE(scrivlock::ReadReferencesFile(refs, m_owner));
    EXPECT_EQ(refs.adapted, (std::vector<std::vector<uint8_t>>{seen[1], seen[2], seen[3]}));
}
