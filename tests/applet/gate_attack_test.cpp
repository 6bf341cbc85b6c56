// Attacks on the power-on gate by someone with the device in hand: a reset or a pulled battery
// while the verdict is on the screen, a full store, a store another process keeps locked, a
// template edited back to an unfinished enrollment, a device whose identifier gives an empty
// owner name. The kills and the full store happen in child processes, which bring the dialogs
// up themselves.
#include <signal.h>
#include <sqlite3.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>

#include "applet/owner_gate.h"
#include "applet/password_prompt_dlg.h"
#include "gate_fixture.h"
#include "platform/device_files.h"
#include "platform/device_identifier.h"
#include "platform/power.h"

using framework::IDOK;
using scrivlock::GateResult;

namespace {

constexpr char16_t kMismatch[] = u"Sign did not match";
constexpr char16_t kInvalid[] = u"Invalid Password.";
constexpr char16_t kNoSign[] = u"No sign submitted. Please submit a sign.";
constexpr char16_t kNotRecorded[] = u"The attempt could not be recorded.";
constexpr char16_t kPassword[] = u"Handheld7";
constexpr int kChildSeconds = 40;

using PowerEvents = std::vector<platform::PowerEvent>;
const PowerEvents kPoweredOff = {platform::PowerEvent::PowerKeyDown,
                                 platform::PowerEvent::PowerKeyUp};

// Waits for the child; kills it when it takes too long. Its exit status, -1 when killed.
int WaitForChild(pid_t pid) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kChildSeconds);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        usleep(10000);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Waits until the child reaches its chosen point; false when it never does.
bool WaitForSignal(int fd) {
    char byte = 0;
    return read(fd, &byte, 1) == 1;
}

// A second process in the middle of a transaction on the registry store until it is killed:
// "BEGIN IMMEDIATE" holds the write lock, a read keeps a snapshot.
class StoreHolder {
  public:
    StoreHolder(const std::string& store, const char* transaction) {
        int ready[2];
        if (pipe(ready) != 0) return;
        m_pid = fork();
        if (m_pid == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            close(ready[0]);
            sqlite3* db = nullptr;
            if (sqlite3_open(store.c_str(), &db) != SQLITE_OK ||
                sqlite3_exec(db, transaction, nullptr, nullptr, nullptr) != SQLITE_OK)
                _exit(1);
            if (write(ready[1], "T", 1) != 1) _exit(1);
            for (;;)
                pause();
        }
        close(ready[1]);
        m_holding = m_pid > 0 && WaitForSignal(ready[0]);
        close(ready[0]);
    }
    ~StoreHolder() {
        if (m_pid <= 0) return;
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
    bool Holding() const { return m_holding; }

  private:
    pid_t m_pid = -1;
    bool m_holding = false;
};

constexpr char kWriteLock[] = "BEGIN IMMEDIATE";
constexpr char kReadSnapshot[] = "BEGIN; SELECT count(*) FROM reg_values;";

}  // namespace

class GateAttackTest : public GateTest {
  protected:
    using Probe = framework::testing::Probe;
    using Attempt = void (GateAttackTest::*)();

    void SetUp() override { SetUpDevice(); }
    void TearDown() override {
        if (m_listener) platform::RemovePowerListener(m_listener);
        GateTest::TearDown();
    }

    // The dialogs, and a power key that someone answers by switching the device on again.
    void StartDialogs() {
        SetUpDialogs();
        m_listener = ListenToThePowerKey(m_power);
    }

    // Runs `body` with the dialogs up in a child process, which exits with 0 unless an
    // expectation failed there; `meanwhile` gets its pid and the read end of a pipe whose
    // write end `body` gets. The child's exit status, -1 when it was killed.
    int InChild(const std::function<void(int)>& body,
                const std::function<void(pid_t, int)>& meanwhile = {}) {
        int channel[2];
        if (pipe(channel) != 0) return -2;
        const pid_t pid = fork();
        if (pid < 0) return -2;
        if (pid == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlives a test that was stopped
            close(channel[0]);
            StartDialogs();
            body(channel[1]);
            _exit(::testing::Test::HasFailure() ? 1 : 0);
        }
        close(channel[1]);
        if (meanwhile) meanwhile(pid, channel[0]);
        close(channel[0]);
        return WaitForChild(pid);
    }

    static uint32_t StoredCount() {
        uint32_t count = 99;
        return scrivlock::ReadFailCount(count) ? count : 1000;
    }
    std::string StorePath() const {
        return platform::DeviceFile(root_, platform::kRegistryStoreName);
    }
    std::vector<std::u16string> MessagesSince(size_t first) const {
        const auto all = driver.MessageTexts();
        return {all.begin() + static_cast<std::ptrdiff_t>(std::min(first, all.size())), all.end()};
    }
    static bool IsNotRecorded(const std::vector<std::u16string>& messages) {
        return messages.size() == 1 && messages[0].rfind(kNotRecorded, 0) == 0;
    }

  public:
    // One attempt each, as the dialogs are answered (named by the test tables).
    void Forge() {
        driver.OnDialog(scrivlock::IDD_SIGN, [this](Probe& p) {
            Draw(p, "U3S21.TXT");
            p.Click(scrivlock::IDC_SIGN_ACCEPT);
        });
    }
    void SignGenuinely() {
        driver.OnDialog(scrivlock::IDD_SIGN, [this](Probe& p) {
            Draw(p, "U3S5.TXT");
            p.Click(scrivlock::IDC_SIGN_ACCEPT);
        });
    }
    void WrongPassword() {
        driver.OnDialog(scrivlock::IDD_SIGN,
                        [](Probe& p) { p.Click(scrivlock::IDC_SIGN_PASSWORD); });
        driver.OnDialog(scrivlock::IDD_PASSWORD_PROMPT, [](Probe& p) {
            p.Type(scrivlock::IDC_PROMPT_PASSWORD, u"handheld7");
            p.Click(IDOK);
        });
    }
    // The least that is written: one tap in the pad.
    void TapAndAccept() {
        driver.OnDialog(scrivlock::IDD_SIGN, [](Probe& p) {
            p.PenDown({80, 100});
            p.PenUp({80, 100});
            p.Click(scrivlock::IDC_SIGN_ACCEPT);
        });
    }

    struct NamedAttempt {
        const char* name;
        Attempt attempt;
    };
    // Whatever its verdict would be, an attempt that cannot be counted gets none.
    static std::vector<NamedAttempt> EveryKindOfAttempt() {
        return {{"forgery", &GateAttackTest::Forge},
                {"wrong password", &GateAttackTest::WrongPassword},
                {"genuine signature", &GateAttackTest::SignGenuinely}};
    }

  protected:
    void WriteOwnersTemplate() { WriteTemplateFrom({"U3S2.TXT", "U3S3.TXT", "U3S4.TXT"}); }
    // The owner's template and password, `failCount` failures stored and a hard reset as the
    // action: what a store that cannot count must not lead to. The template file's text.
    std::string EnrolledDevice(uint32_t failCount) {
        WriteOwnersTemplate();
        StorePassword(kPassword);
        EXPECT_TRUE(scrivlock::WriteFailCount(failCount));
        EXPECT_TRUE(scrivlock::WriteFailAction(scrivlock::FailActionHardReset));
        return readFile(TemplateHostPath());
    }

    int m_listener = 0;
    PowerEvents m_power;
};

// A reset or a pulled battery the moment the verdict shows must not give the attempt back.
TEST_F(GateAttackTest, KillDuringTheVerdictStillCountsTheAttempt) {
    WriteOwnersTemplate();
    StorePassword(kPassword);
    const struct {
        const char* name;
        Attempt attempt;
        const char16_t* verdict;
    } cases[] = {
        {"forgery", &GateAttackTest::Forge, kMismatch},
        {"wrong password", &GateAttackTest::WrongPassword, kInvalid},
        {"a single tap", &GateAttackTest::TapAndAccept, kMismatch},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(scrivlock::WriteFailCount(1));
        bool shown = false;
        const int status = InChild(
            [&](int fd) {
                (this->*c.attempt)();
                driver.OnMessageBox(c.verdict, [fd](Probe&) {
                    if (write(fd, "V", 1) != 1) _exit(2);
                    for (;;)
                        pause();
                });
                scrivlock::OwnerGate(nullptr);
            },
            [&](pid_t pid, int fd) {
                shown = WaitForSignal(fd);
                kill(pid, SIGKILL);
            });
        EXPECT_TRUE(shown) << "no verdict was shown (child status " << status << ")";
        EXPECT_EQ(StoredCount(), 2u);
    }
}

// Reads go on, writes fail: the attempt is neither judged nor counted, the device goes off
// and comes back to a gate that tries again. No action is taken on that ground, not even the
// hard reset that the settings ask for after the third failure.
TEST_F(GateAttackTest, FullDiskAtTheGatePowersDownWithoutAnAttempt) {
    const std::string enrolled = EnrolledDevice(2);

    // The disk fills up: the child may grow no file beyond the size of the store's log, and
    // a reader whose snapshot is older than the log's last write keeps the log from starting
    // over, so every write would have to grow it. Reads need nothing new.
    const StoreHolder reader(StorePath(), kReadSnapshot);
    ASSERT_TRUE(reader.Holding());
    ASSERT_TRUE(scrivlock::WriteAllowPassword(1));
    struct stat log {};
    ASSERT_EQ(stat((StorePath() + "-wal").c_str(), &log), 0);

    for (const NamedAttempt& c : EveryKindOfAttempt()) {
        SCOPED_TRACE(c.name);
        const int status = InChild([&](int) {
            signal(SIGXFSZ, SIG_IGN);
            const rlimit full{static_cast<rlim_t>(log.st_size), static_cast<rlim_t>(log.st_size)};
            ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &full), 0);
            ASSERT_EQ(StoredCount(), 2u);
            ASSERT_FALSE(scrivlock::WriteFailCount(3)) << "the store is not full";

            (this->*c.attempt)();
            driver.AnswerMessageBox(kNotRecorded, IDOK);
            EXPECT_EQ(scrivlock::OwnerGate(nullptr), GateResult::NotRecorded);
            EXPECT_TRUE(IsNotRecorded(driver.MessageTexts()));
            EXPECT_EQ(m_power, kPoweredOff);
            EXPECT_EQ(driver.UnexpectedCount(), 0);
        });
        EXPECT_EQ(status, 0);
        EXPECT_EQ(StoredCount(), 2u);
        EXPECT_EQ(readFile(TemplateHostPath()), enrolled);
    }
}

// Another process holds the store's write lock: the count can be read but not written. The
// attempt waits for the lock no longer than the gate's bound, is neither judged nor counted,
// and the device goes off.
TEST_F(GateAttackTest, HeldWriteLockDelaysBoundedThenPowersDown) {
    const std::string enrolled = EnrolledDevice(1);
    StartDialogs();

    for (const NamedAttempt& c : EveryKindOfAttempt()) {
        SCOPED_TRACE(c.name);
        m_power.clear();
        const size_t before = driver.MessageTexts().size();
        const StoreHolder writer(StorePath(), kWriteLock);
        ASSERT_TRUE(writer.Holding());
        EXPECT_EQ(StoredCount(), 1u);

        (this->*c.attempt)();
        driver.AnswerMessageBox(kNotRecorded, IDOK);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(scrivlock::OwnerGate(nullptr), GateResult::NotRecorded);
        const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - start);
        RecordProperty(std::string("gate_ms_") + c.name, static_cast<int>(waited.count()));
        EXPECT_TRUE(IsNotRecorded(MessagesSince(before)));
        EXPECT_EQ(m_power, kPoweredOff);
        EXPECT_EQ(StoredCount(), 1u);
    }
    EXPECT_EQ(readFile(TemplateHostPath()), enrolled);
    EXPECT_EQ(driver.UnexpectedCount(), 0);
}

// The signature count edited below three, as with a text editor: the signer must not be
// enrolled into the template, neither at the gate nor in the setup's test verification.
TEST_F(GateAttackTest, IncompleteTemplateAtTheGateIsAMismatchAndUntouched) {
    StartDialogs();
    WriteOwnersTemplate();
    const std::string complete = readFile(TemplateHostPath());
    const size_t countLine = complete.find("\r\n3\r\n");
    ASSERT_NE(countLine, std::string::npos);
    for (const char* count : {"0", "1", "2"})
        for (const bool atTheGate : {true, false}) {
            SCOPED_TRACE(std::string("count ") + count + (atTheGate ? ", gate" : ", test"));
            std::string edited = complete;
            edited.replace(countLine + 2, 1, count);
            writeFile(TemplateHostPath(), edited);
            const size_t before = driver.MessageTexts().size();
            driver.AnswerMessageBox(kMismatch, IDOK);
            if (atTheGate) {
                ASSERT_TRUE(scrivlock::WriteFailCount(2));
                ASSERT_TRUE(scrivlock::WriteFailAction(scrivlock::FailActionReset));
                SignGenuinely();
                EXPECT_EQ(scrivlock::OwnerGate(nullptr), GateResult::LockedOut);
            } else {
                driver.OnDialog(scrivlock::IDD_SIGN, [this](Probe& p) {
                    Draw(p, "U3S5.TXT");
                    p.Click(scrivlock::IDC_SIGN_ACCEPT);
                });
                scrivlock::CSignDlg test = scrivlock::CSignDlg::ForTestVerification(m_owner);
                EXPECT_EQ(test.DoModal(), 2);
            }
            EXPECT_EQ(MessagesSince(before), std::vector<std::u16string>{kMismatch});
            EXPECT_EQ(readFile(TemplateHostPath()), edited);
        }
}

// The owner's template file damaged on the device (cut short, overwritten, emptied): every
// attempt is a counted failure that leads to the action, and the file is left as it was.
TEST_F(GateAttackTest, DamagedTemplateAtTheGateCountsTheAttemptAndStaysAsItIs) {
    StartDialogs();
    WriteOwnersTemplate();
    const std::string good = readFile(TemplateHostPath());
    const std::u16string faulty = u"The account '" + m_owner + u"' is faulty.";
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"cut in half", good.substr(0, good.size() / 2)},
        {"overwritten", std::string(good.size(), 'x')},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(TemplateHostPath(), c.text);
        ASSERT_TRUE(scrivlock::WriteFailCount(2));
        ASSERT_TRUE(scrivlock::WriteFailAction(scrivlock::FailActionReset));
        m_power.clear();
        const size_t before = driver.MessageTexts().size();
        driver.AnswerMessageBox(faulty, IDOK);
        SignGenuinely();
        EXPECT_EQ(scrivlock::OwnerGate(nullptr), GateResult::LockedOut);
        EXPECT_EQ(MessagesSince(before), std::vector<std::u16string>{faulty});
        EXPECT_EQ(m_power, kPoweredOff);
        EXPECT_EQ(StoredCount(), 0u);  // the third failure was counted and reset by the action
        EXPECT_EQ(readFile(TemplateHostPath()), c.text);
    }
}

// The registry store damaged on the device: the count can neither be read nor written, so no
// attempt is judged, not even the owner's own signature, and the device goes off. The store
// is left byte for byte as it was.
TEST_F(GateAttackTest, DamagedRegistryStoreAtTheGatePowersDownWithoutAnAttempt) {
    const std::string enrolled = EnrolledDevice(1);
    StartDialogs();
    for (const char* side : {"-wal", "-shm"})
        unlink((StorePath() + side).c_str());
    const std::string damaged(8192, 'x');
    writeFile(StorePath(), damaged);

    for (const NamedAttempt& c :
         {NamedAttempt{"forgery", &GateAttackTest::Forge},
          NamedAttempt{"genuine signature", &GateAttackTest::SignGenuinely}}) {
        SCOPED_TRACE(c.name);
        m_power.clear();
        const size_t before = driver.MessageTexts().size();
        (this->*c.attempt)();
        driver.AnswerMessageBox(kNotRecorded, IDOK);
        EXPECT_EQ(scrivlock::OwnerGate(nullptr), GateResult::NotRecorded);
        EXPECT_TRUE(IsNotRecorded(MessagesSince(before)));
        EXPECT_EQ(m_power, kPoweredOff);
        EXPECT_EQ(readFile(StorePath()), damaged);
    }
    EXPECT_EQ(readFile(TemplateHostPath()), enrolled);
    EXPECT_EQ(driver.UnexpectedCount(), 0);
}

// The count cannot be read as the gate starts (the store damaged for a moment) but can be
// written by the time the owner signs: a gate counting on from 0 would write 1 over the stored
// 2. No attempt is taken on a count the gate does not know; the 2 stays.
TEST_F(GateAttackTest, UnreadableCountAtTheGateStartTakesNoAttempt) {
    EnrolledDevice(2);
    ASSERT_TRUE(scrivlock::WriteFailAction(scrivlock::FailActionDecrement));
    StartDialogs();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(StorePath().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    const std::string intact = readFile(StorePath());
    for (const char* side : {"-wal", "-shm"})
        unlink((StorePath() + side).c_str());
    writeFile(StorePath(), std::string(8192, 'x'));

    driver.OnDialog(scrivlock::IDD_SIGN, [&](Probe& p) {
        writeFile(StorePath(), intact);  // readable again before the attempt is counted
        Draw(p, "U3S21.TXT");
        p.Click(scrivlock::IDC_SIGN_ACCEPT);
    });
    driver.AnswerMessageBox(kNotRecorded, IDOK);
    EXPECT_EQ(scrivlock::OwnerGate(nullptr), GateResult::NotRecorded);
    EXPECT_TRUE(IsNotRecorded(driver.MessageTexts()));
    EXPECT_EQ(m_power, kPoweredOff);
    writeFile(StorePath(), intact);
    EXPECT_EQ(StoredCount(), 2u);
    EXPECT_EQ(driver.UnexpectedCount(), 0);
}

// Two shells on one device (the lock file deleted under the first): the other shell counts two
// failures while this pad is up. This attempt is the third, wherever the count was read, and
// the action follows at once: it must not write back 1 over the other's 2.
TEST_F(GateAttackTest, SecondGateCountingMeanwhileIsNotOverwritten) {
    EnrolledDevice(0);
    ASSERT_TRUE(scrivlock::WriteFailAction(scrivlock::FailActionReset));
    StartDialogs();
    driver.OnDialog(scrivlock::IDD_SIGN, [&](Probe& p) {
        ASSERT_TRUE(scrivlock::WriteFailCount(2));  // the other shell's two failures
        Draw(p, "U3S21.TXT");
        p.Click(scrivlock::IDC_SIGN_ACCEPT);
    });
    driver.AnswerMessageBox(kMismatch, IDOK);
    EXPECT_EQ(scrivlock::OwnerGate(nullptr), GateResult::LockedOut);
    EXPECT_EQ(m_power, kPoweredOff);
    EXPECT_EQ(StoredCount(), 0u);  // the action after the third: reset
    EXPECT_EQ(driver.MessageTexts(), std::vector<std::u16string>{kMismatch});
    EXPECT_EQ(driver.UnexpectedCount(), 0);
}

// The device root moved to another machine, or the system reinstalled: a new machine id. The
// identifier was fixed in the root when the device was first made, so the owner's sign and
// password still work and nothing is counted.
TEST_F(GateAttackTest, ChangedMachineIdKeepsTheOwnersIdentity) {
    platform::SetMachineIdSource([] { return std::string("0f5e3a6b2d1c4e7f8a9b0c1d2e3f4a5b"); });
    ASSERT_TRUE(platform::SetDeviceRoot(base_ + "/first-machine"));
    ASSERT_FALSE(platform::EnsureDeviceRoot().empty());
    m_identity = scrivlock::GetDeviceIdentity();
    m_owner = scrivlock::GetOwnerName(m_identity);
    EnrolledDevice(2);
    StartDialogs();

    platform::SetMachineIdSource([] { return std::string("9a8b7c6d5e4f30211203f4e5d6c7b8a9"); });
    EXPECT_EQ(scrivlock::GetDeviceIdentity(), m_identity);
    platform::Secret password;
    EXPECT_TRUE(scrivlock::LoadStoredPassword(scrivlock::GetDeviceIdentity(), password));
    EXPECT_EQ(password, kPassword);
    SignGenuinely();
    EXPECT_EQ(scrivlock::OwnerGate(nullptr), GateResult::Recognised);
    EXPECT_EQ(StoredCount(), 0u);
    EXPECT_TRUE(m_power.empty());
    EXPECT_EQ(driver.UnexpectedCount(), 0);
    platform::SetMachineIdSource({});
}

// A device root made before its identifier was kept in it, on a changed machine: the identity
// changed, and the owner's template is there under the old owner name. That is damaged state:
// no attempt is taken or counted, and the hard reset that three failures would bring never
// comes; the owner's files stay.
TEST_F(GateAttackTest, ChangedMachineIdOnAnOlderRootIsDamagedStateNotCounted) {
    platform::SetMachineIdSource([] { return std::string("0f5e3a6b2d1c4e7f8a9b0c1d2e3f4a5b"); });
    ASSERT_TRUE(platform::SetDeviceRoot(base_ + "/older-root"));
    ASSERT_FALSE(platform::EnsureDeviceRoot().empty());
    ASSERT_EQ(unlink((base_ + "/older-root/" + platform::kDeviceIdentifierName).c_str()), 0);
    m_identity = scrivlock::GetDeviceIdentity();
    m_owner = scrivlock::GetOwnerName(m_identity);
    const std::string enrolled = EnrolledDevice(2);
    const std::string templateFile = TemplateHostPath();
    StartDialogs();

    platform::SetMachineIdSource([] { return std::string("9a8b7c6d5e4f30211203f4e5d6c7b8a9"); });
    ASSERT_NE(scrivlock::GetDeviceIdentity(), m_identity);
    driver.AnswerMessageBox(u"another identity", IDOK, true);
    for (int power = 0; power < 3; ++power) {
        SCOPED_TRACE(power);
        m_power.clear();
        const size_t before = driver.MessageTexts().size();
        EXPECT_EQ(scrivlock::OwnerGate(nullptr), GateResult::ForeignIdentity);
        const std::vector<std::u16string> shown = MessagesSince(before);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_NE(shown[0].find(u"another identity"), std::u16string::npos);
        EXPECT_EQ(m_power, kPoweredOff);
    }
    EXPECT_EQ(StoredCount(), 2u);
    EXPECT_FALSE(platform::CleanStartMarked());
    EXPECT_EQ(readFile(templateFile), enrolled);
    EXPECT_EQ(driver.UnexpectedCount(), 0);
    platform::SetMachineIdSource({});
}

// Three failures and "Hard-reset device", but the disk takes no new file (its flush fails, it
// is full): the mark that makes the restart a hard reset cannot be written. The restart must
// still erase the device, not come back as a plain reboot to the same three failures.
TEST_F(GateAttackTest, HardResetWhoseMarkCannotBeWrittenStillErases) {
    EnrolledDevice(3);
    const std::string templateFile = TemplateHostPath();
    // The store stays readable: another reader keeps its side files, which need not grow.
    auto reader = std::make_unique<StoreHolder>(StorePath(), kReadSnapshot);
    ASSERT_TRUE(reader->Holding());
    const int status = InChild([&](int) {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit full{0, 0};
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &full), 0);
        EXPECT_EQ(scrivlock::OwnerGate(nullptr), GateResult::LockedOut);
        const PowerEvents resetAndOff = {platform::PowerEvent::Reboot,
                                         platform::PowerEvent::PowerKeyDown,
                                         platform::PowerEvent::PowerKeyUp};
        EXPECT_EQ(m_power, resetAndOff);
        EXPECT_EQ(access(file(platform::kCleanStartName).c_str(), F_OK), -1);
        // What the shell does with the reboot.
        EXPECT_TRUE(platform::CleanStartMarked());
        EXPECT_TRUE(platform::RestartDevice());
    });
    reader.reset();
    EXPECT_EQ(status, 0);
    EXPECT_EQ(access(templateFile.c_str(), F_OK), -1);
    EXPECT_EQ(access(StorePath().c_str(), F_OK), -1);
    EXPECT_FALSE(platform::CleanStartMarked());
}

// An identifier too short for the identity's slices gives an empty owner name; the owner
// enrolled on such a device must still get in with the signature.
TEST_F(GateAttackTest, IdentifierGivingAnEmptyOwnerNameStillLetsTheOwnerIn) {
    writeFile(file(platform::kIdentifierOverrideName),
              "bytes 10 00 00 00 01 02 03 04 05 06 07 08 09 0A 0B 0C\n");
    m_identity = scrivlock::GetDeviceIdentity();
    m_owner = scrivlock::GetOwnerName(m_identity);
    ASSERT_EQ(m_owner, u"");
    StartDialogs();
    driver.AnswerMessageBox(u"", IDOK, true);
    ASSERT_EQ(Register("U3"), 1);
    ASSERT_TRUE(TemplateExists());
    const size_t before = driver.MessageTexts().size();
    SignGenuinely();
    EXPECT_EQ(scrivlock::OwnerGate(nullptr), GateResult::Recognised);
    EXPECT_EQ(StoredCount(), 0u);
    EXPECT_EQ(MessagesSince(before), std::vector<std::u16string>{});
}
