// Enrollment and verification through the signature pad with real signatures (SVC2004 task 1,
// writer 3 for a clean registration, writer 4 for one that never completes): the prompts and
// their pass numbers, the weak-sign restart, the aborts, the template file, and the verdicts.
#include <algorithm>
#include <cstdio>

#include "framework/device_screen.h"
#include "gate_fixture.h"
#include "signature_file/pen_stream.h"

using framework::IDCANCEL;
using framework::IDOK;
using scrivlock::CSignDlg;

namespace {

constexpr char16_t kFirstPass[] =
    u"You will now be asked to verify your secret sign at least 3 more times.";
constexpr char16_t kWeak[] = u"Please Choose a More \nSecure Sign";
constexpr char16_t kNoSign[] = u"No sign submitted. Please submit a sign.";
constexpr char16_t kMismatch[] = u"Sign did not match";
constexpr char16_t kMatched[] = u"Your sign has been successfully matched";

std::u16string Continue(int pass) {
    std::u16string text = u"Continue with Secret Sign enrollment pass #";
    if (pass < 10) text += u' ';
    for (char c : std::to_string(pass))
        text += static_cast<char16_t>(c);
    return text;
}

}  // namespace

class SignFlowTest : public GateTest {
  protected:
    void SetUp() override {
        GateTest::SetUp();
        driver.OnDialog(
            scrivlock::IDD_SIGN_TIPS, [](Probe& p) { p.Click(IDOK); }, true);
    }

    int Verify(const std::string& name, SignDlgOpener open = &CSignDlg::ForGate) {
        driver.OnDialog(scrivlock::IDD_SIGN, [&](Probe& p) {
            if (!name.empty()) Draw(p, name);
            p.Click(scrivlock::IDC_SIGN_ACCEPT);
        });
        CSignDlg dlg = open(m_owner, nullptr);
        return dlg.DoModal();
    }

    std::vector<std::u16string> Messages() const { return driver.MessageTexts(); }
};

TEST_F(SignFlowTest, FourConsistentSignaturesRegisterTheOwner) {
    driver.AnswerMessageBox(u"", IDOK, true);
    bool checked = false;
    const int result =
        RegisterWith({"U3S1.TXT", "U3S2.TXT", "U3S3.TXT", "U3S4.TXT"}, [&](Probe& p) {
            CSignDlg& dlg = SignDialog(p);
            EXPECT_TRUE(TemplateExists());
            EXPECT_TRUE(dlg.IsDone());
            EXPECT_EQ(dlg.VerifyFlag(), 0);
            EXPECT_EQ(p.Text(scrivlock::IDC_SIGN_ACCEPT), u"OK");
            EXPECT_FALSE(p.IsEnabled(scrivlock::IDC_SIGN_RESIGN));

            // The stored shape is drawn centred in the pad at 80 % of its size.
            const framework::CRect pad = dlg.PadRect();
            int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
            for (int32_t i = 0; i < dlg.SampleCount(); ++i) {
                const PenSample& s = dlg.Samples()[i];
                if (s.x == 0 && s.y == 0) continue;
                const int y = s.y + dlg.WindowTop();
                left = std::min(left, s.x);
                right = std::max(right, s.x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
            ASSERT_GT(dlg.SampleCount(), 20);
            EXPECT_NEAR((left + right) / 2.0, pad.left + (pad.Width() - 1) / 2.0, 1.5);
            EXPECT_NEAR((top + bottom) / 2.0, pad.top + 3 + (pad.Height() - 1) / 2.0, 1.5);
            const bool fillsWidth = std::abs((right - left) - 0.8 * (pad.Width() - 1)) <= 2;
            const bool fillsHeight = std::abs((bottom - top) - 0.8 * (pad.Height() - 1)) <= 2;
            EXPECT_TRUE(fillsWidth || fillsHeight) << right - left << " x " << bottom - top;
            EXPECT_GE(left, pad.left);
            EXPECT_LT(right, pad.right);

            // Pen input is ignored now.
            const int32_t shown = dlg.SampleCount();
            p.Stroke({{50, 100}, {60, 110}}, 10);
            EXPECT_EQ(dlg.SampleCount(), shown);

            checked = true;
            p.Click(scrivlock::IDC_SIGN_ACCEPT);
        });
    EXPECT_TRUE(checked);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(Messages(), (std::vector<std::u16string>{kFirstPass, Continue(2), Continue(3)}));

    scrivlock::OwnerTemplateRecord record{};
    ASSERT_TRUE(scrivlock::ReadTemplateFile(record, scrivlock::TemplateFilePath(m_owner)));
    EXPECT_EQ(record.image[scrivlock::kSignatureCountOffset], 3);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(record.image + 1), 16),
              framework::ToUtf8(m_owner).substr(0, 16));
    EXPECT_EQ(record.shapeForm, 0);
    EXPECT_GT(record.shapeLength, 3u + 4u * 20u);
    EXPECT_EQ((record.shapeLength - 3) % 4, 0u);
    EXPECT_EQ(TempDevice::modeOf(TemplateHostPath()) & 077, 0u);
}

TEST_F(SignFlowTest, CancelOnTheFirstPassMessageWritesNothing) {
    driver.AnswerMessageBox(kFirstPass, IDCANCEL);
    EXPECT_EQ(RegisterWith({"U3S1.TXT", "U3S2.TXT"}, [](Probe&) {}), 2);
    EXPECT_EQ(Messages(), (std::vector<std::u16string>{kFirstPass}));
    EXPECT_FALSE(TemplateExists());
}

TEST_F(SignFlowTest, AcceptWithoutASignDuringEnrollmentOnlyReminds) {
    driver.AnswerMessageBox(u"", IDOK, true);
    bool stillOpen = false;
    RegisterWith({}, [&](Probe& p) {
        p.Click(scrivlock::IDC_SIGN_ACCEPT);
        stillOpen = !p.Dialog().HasEnded();
        EXPECT_EQ(SignDialog(p).VerifyFlag(), 0);
        p.End(2);
    });
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(Messages(), (std::vector<std::u16string>{kNoSign}));
}

TEST_F(SignFlowTest, WeakSignRestartsThePassCount) {
    driver.AnswerMessageBox(u"", IDOK, true);
    const int result =
        RegisterWith({"U3S1.TXT", "U3S2.TXT", "scribble", "U3S3.TXT", "U3S4.TXT", "U3S5.TXT"},
                     [](Probe& p) { p.Click(scrivlock::IDC_SIGN_ACCEPT); });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(Messages(), (std::vector<std::u16string>{kFirstPass, Continue(2), kWeak, Continue(1),
                                                       Continue(2), Continue(3)}));
    EXPECT_TRUE(TemplateExists());
}

// A too simple first drawing (a short line) is the stored shape until the engine finds the
// sign weak; the owner then starts over with a new sign, and the first signature after the
// restart supplies the shape, as the first one of a fresh registration would.
TEST_F(SignFlowTest, AfterAWeakSignTheNextSignatureSuppliesTheEnrolledShape) {
    driver.AnswerMessageBox(u"", IDOK, true);
    auto shapeOf = [&] {
        scrivlock::OwnerTemplateRecord record{};
        EXPECT_TRUE(scrivlock::ReadTemplateFile(record, scrivlock::TemplateFilePath(m_owner)));
        std::vector<uint32_t> shape = {record.shapeLength, record.shapeScale};
        const uint32_t pairs = record.shapeLength > 3 ? (record.shapeLength - 3) / 4 : 0;
        for (uint32_t i = 0; i < pairs; ++i) {
            shape.push_back(record.shapePoints[i].x);
            shape.push_back(record.shapePoints[i].y);
        }
        return shape;
    };
    int32_t shownAfterRestart = 0;
    ASSERT_EQ(RegisterWith({"scribble", "U3S2.TXT", "scribble", "U3S3.TXT", "U3S4.TXT", "U3S5.TXT"},
                           [&](Probe& p) {
                               shownAfterRestart = SignDialog(p).SampleCount();
                               p.Click(scrivlock::IDC_SIGN_ACCEPT);
                           }),
              1);
    ASSERT_EQ(Messages(), (std::vector<std::u16string>{kFirstPass, Continue(2), kWeak, Continue(1),
                                                       Continue(2), Continue(3)}));
    const std::vector<uint32_t> restarted = shapeOf();

    ASSERT_EQ(std::remove(TemplateHostPath().c_str()), 0);
    int32_t shownFresh = 0;
    ASSERT_EQ(RegisterWith({"U3S3.TXT", "U3S4.TXT", "U3S5.TXT", "U3S6.TXT"},
                           [&](Probe& p) {
                               shownFresh = SignDialog(p).SampleCount();
                               p.Click(scrivlock::IDC_SIGN_ACCEPT);
                           }),
              1);
    EXPECT_EQ(restarted, shapeOf());
    EXPECT_GT(restarted.size(), 2u + 2u * 20u);  // a signature, not the four points of the line
    EXPECT_EQ(shownAfterRestart, shownFresh);
}

TEST_F(SignFlowTest, CancelOnTheWeakSignMessageAbortsByUser) {
    driver.AnswerMessageBox(kWeak, IDCANCEL);
    driver.AnswerMessageBox(u"", IDOK, true);
    EXPECT_EQ(RegisterWith({"U3S1.TXT", "U3S2.TXT", "scribble"}, [](Probe&) {}), 2);
    EXPECT_EQ(Messages(), (std::vector<std::u16string>{kFirstPass, Continue(2), kWeak,
                                                       u"Enrollment aborted by user."}));
    EXPECT_FALSE(TemplateExists());
}

// The device may be switched off and on while the weak-sign message is up: the power-on gate
// then runs the engine on another template inside the message's loop. The registration must
// come out exactly as it does when nothing runs in between.
TEST_F(SignFlowTest, AnEngineRunDuringTheWeakSignMessageLeavesTheRegistrationAlone) {
    platform::SetLocalTimeSource([] { return platform::LocalTime{2027, 1, 2, 3, 4, 5}; });
    const std::vector<std::string> names = {"U3S1.TXT", "U3S2.TXT", "scribble",
                                            "U3S3.TXT", "U3S4.TXT", "U3S5.TXT"};
    const auto accept = [](Probe& p) { p.Click(scrivlock::IDC_SIGN_ACCEPT); };
    bool runBetween = false;
    int runs = 0;
    driver.OnMessageBox(
        u"",
        [&](Probe& box) {
            if (runBetween && box.MessageText() == kWeak) {
                scrivlock::OwnerTemplateRecord other{};
                EnrollPasses(other, u"someone else",
                             {"U1S1.TXT", "U1S2.TXT", "U1S3.TXT", "U1S4.TXT"});
                ASSERT_EQ(other.image[scrivlock::kSignatureCountOffset], VF_TPL_COMPLETE_COUNT);
                ++runs;
            }
            box.Answer(IDOK);
        },
        true);

    ASSERT_EQ(RegisterWith(names, accept), 1);
    const std::vector<std::u16string> messages = Messages();
    const std::string alone = TempDevice::readFile(TemplateHostPath());
    ASSERT_EQ(std::remove(TemplateHostPath().c_str()), 0);

    runBetween = true;
    ASSERT_EQ(RegisterWith(names, accept), 1);
    EXPECT_EQ(runs, 1);
    std::vector<std::u16string> twice = messages;
    twice.insert(twice.end(), messages.begin(), messages.end());
    EXPECT_EQ(Messages(), twice);
    EXPECT_EQ(TempDevice::readFile(TemplateHostPath()), alone);
}

TEST_F(SignFlowTest, TooManyPassesAbortAndKeepTheOldTemplate) {
    WriteTemplateFrom({"U3S2.TXT", "U3S3.TXT", "U3S4.TXT"});
    const std::string before = TempDevice::readFile(TemplateHostPath());
    driver.AnswerMessageBox(u"", IDOK, true);
    std::vector<std::string> names = {"U4S1.TXT", "U4S2.TXT", "U4S3.TXT"};
    names.insert(names.end(), 8, "U4S4.TXT");
    EXPECT_EQ(RegisterWith(names, [](Probe&) {}), 2);
    std::vector<std::u16string> want = {kFirstPass};
    for (int pass = 2; pass <= 10; ++pass)
        want.push_back(Continue(pass));
    want.push_back(u"Enrollment aborted.  Maximum attempts exceeded.");
    EXPECT_EQ(Messages(), want);
    EXPECT_EQ(TempDevice::readFile(TemplateHostPath()), before);
}

TEST_F(SignFlowTest, GenuineSignaturePassesAndTheTemplateIsRewritten) {
    driver.AnswerMessageBox(u"", IDOK, true);
    ASSERT_EQ(Register("U3"), 1);
    const std::string enrolled = TempDevice::readFile(TemplateHostPath());
    platform::SetLocalTimeSource([] { return platform::LocalTime{2027, 1, 2, 3, 4, 5}; });
    EXPECT_EQ(Verify("U3S5.TXT"), 1);
    EXPECT_EQ(Messages().size(), 3u);  // only the registration's prompts
    const std::string after = TempDevice::readFile(TemplateHostPath());
    EXPECT_NE(after, enrolled);
    EXPECT_NE(after.find("20270102030405"), std::string::npos);
}

TEST_F(SignFlowTest, TestVerificationReportsTheMatch) {
    driver.AnswerMessageBox(u"", IDOK, true);
    ASSERT_EQ(Register("U3"), 1);
    EXPECT_EQ(Verify("U3S6.TXT", &CSignDlg::ForTestVerification), 1);
    EXPECT_EQ(Messages().back(), kMatched);
}

TEST_F(SignFlowTest, SkilledForgeryIsRefusedAndTheFileStillWritten) {
    platform::SetLocalTimeSource([] { return platform::LocalTime{2027, 1, 2, 3, 4, 5}; });
    driver.AnswerMessageBox(kMismatch, IDOK);
    WriteTemplateFrom({"U3S2.TXT", "U3S3.TXT", "U3S4.TXT"});
    const std::string enrolled = TempDevice::readFile(TemplateHostPath());
    EXPECT_EQ(Verify("U3S21.TXT"), 2);
    EXPECT_EQ(Messages().back(), kMismatch);
    EXPECT_EQ(TempDevice::readFile(TemplateHostPath()), enrolled);  // written back unchanged
}

// In the setup's test verification; at the gate the pad stays up (pad_keys_test).
TEST_F(SignFlowTest, AcceptWithoutASignIsAFailedTestVerification) {
    WriteTemplateFrom({"U3S2.TXT", "U3S3.TXT", "U3S4.TXT"});
    driver.AnswerMessageBox(kNoSign, IDOK);
    EXPECT_EQ(Verify("", &CSignDlg::ForTestVerification), 2);
    EXPECT_EQ(Messages(), (std::vector<std::u16string>{kNoSign}));
    EXPECT_EQ(driver.UnexpectedCount(), 0);
}

TEST_F(SignFlowTest, MissingTemplateFileMakesTheAccountFaulty) {
    const std::u16string faulty = u"The account '" + m_owner + u"' is faulty.";
    driver.AnswerMessageBox(faulty, IDOK);
    EXPECT_EQ(Verify("U3S5.TXT"), 2);
    EXPECT_EQ(Messages(), (std::vector<std::u16string>{faulty}));
    EXPECT_FALSE(TemplateExists());
}

TEST_F(SignFlowTest, IncompleteTemplateNeverMatchesAndIsNeverCompleted) {
    WriteTemplateFrom({"U3S2.TXT", "U3S3.TXT"});
    const std::string interrupted = TempDevice::readFile(TemplateHostPath());
    driver.AnswerMessageBox(kMismatch, IDOK);
    // The signature that would have been the third enrollment pass.
    EXPECT_EQ(Verify("U3S4.TXT"), 2);
    EXPECT_EQ(Messages(), (std::vector<std::u16string>{kMismatch}));
    EXPECT_EQ(TempDevice::readFile(TemplateHostPath()), interrupted);
}
