#include "hosts/handheld/shell_password_dialog.h"

#include <QTimer>
#include <QWidget>
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

#include "framework/shell.h"
#include "hosts/core/shell_policy.h"
#include "hosts/core/system_password.h"
#include "lock/settings_store.h"
#include "platform/clock.h"

namespace handheld {
namespace {

using framework::ControlKind;
using framework::ControlTemplate;
namespace st = framework::style;

constexpr int kRefreshMs = 250;

constexpr char16_t kAsk[] = u"Please enter your password";
constexpr char16_t kNotAllowed[] =
    u"This device opens only with its owner's signature: the password is not allowed here. "
    u"The device stays locked.";
constexpr char16_t kDamaged[] =
    u"The system password is damaged, so no password can be checked here. Only the owner's "
    u"signature can unlock this device.";
constexpr char16_t kMissing[] =
    u"The system password is missing, so no password can be checked here. Only the owner's "
    u"signature can unlock this device.";
constexpr char16_t kNotCounted[] =
    u"The device's registry cannot be read or written, so no guess can be counted: no "
    u"password is taken now.";
constexpr char16_t kNotRecorded[] =
    u"The attempt could not be recorded, so the password was not checked.";

const std::array<ControlTemplate, 3> kControls{{
    {kShellPasswordMessage, ControlKind::Static, kAsk, 20, 24, 200, 56,
     st::kVisible | st::kStaticLeft},
    {kShellPasswordEdit, ControlKind::Edit, u"", 20, 84, 200, 22,
     st::kVisible | st::kBorder | st::kTabStop | st::kEditPassword | st::kEditAutoHScroll},
    {framework::IDOK, ControlKind::PushButton, u"OK", 80, 116, 80, 24,
     st::kVisible | st::kTabStop | st::kDefPushButton},
}};

const framework::DialogTemplate kTemplate{
    kShellPasswordDialogId, u"Password", 240, 296, u"Liberation Sans", 8,
    st::kVisible,           kControls,   true};

// "0:30", "15:00", "1:00:00".
std::u16string Countdown(int64_t seconds) {
    char text[32];
    if (seconds >= 3600)
        std::snprintf(
            text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
            static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    else
        std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(seconds / 60),
                      static_cast<long long>(seconds % 60));
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

}  // namespace

ShellPasswordDialog::ShellPasswordDialog(framework::CWnd* parent) : CDialog(&kTemplate, parent) {}

bool ShellPasswordDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    framework::ShellHideDoneButton(*this);
    framework::ShellFullScreen(*this, framework::kShellHideStartIcon);
    framework::ShowInputPanel(true);
    if (const std::optional<PasswordFailures> failures = ReadPasswordFailures())
        m_failures = *failures;
    else
        m_recordBroken = true;
    m_lastTick = platform::TickCount();
    ReadPolicy();
    // The countdown runs on the monotonic tick; the timer only looks at it.
    auto* timer = new QTimer(Widget());
    QObject::connect(timer, &QTimer::timeout, Widget(), [this] { Refresh(); });
    timer->start(kRefreshMs);
    if (Refresh())
        if (CWnd* edit = GetDlgItem(kShellPasswordEdit)) edit->SetFocus();
    return false;
}

void ShellPasswordDialog::ReadPolicy() {
    const PasswordState state = PowerOnPasswordState();
    const scrivlock::StoredNumber allowed =
        scrivlock::LookUpNumber(scrivlock::schema::AllowPassword);
    if (state == PasswordState::Damaged)
        m_refusal = kDamaged;
    else if (state == PasswordState::Missing && !SystemPasswordSet())
        m_refusal = kMissing;
    else if (allowed.found == scrivlock::StoredValue::Unreadable)
        m_refusal = kNotCounted;
    else if (allowed.value == 0)
        m_refusal = kNotAllowed;
    else
        m_refusal.clear();
}

bool ShellPasswordDialog::Refresh() {
    std::u16string text = m_refusal;
    bool open = false;
    if (text.empty()) {
        const uint32_t tick = platform::TickCount();
        const uint32_t elapsed = tick - m_lastTick;  // the tick wraps; the difference does not
        m_lastTick = tick;
        if (!m_recordBroken && RunDown(m_failures, elapsed) && !WritePasswordFailures(m_failures))
            m_recordBroken = true;
        const int64_t wait = SecondsToWait(m_failures);
        open = !m_recordBroken && wait == 0;
        if (m_recordBroken)
            text = kNotCounted;
        else if (wait > 0)
            text = u"Too many wrong passwords. Try again in " + Countdown(wait) + u".";
        else
            text = kAsk;
    }
    if (CWnd* message = GetDlgItem(kShellPasswordMessage))
        if (message->GetWindowText() != text) message->SetWindowText(text);
    CWnd* edit = GetDlgItem(kShellPasswordEdit);
    if (edit) edit->EnableWindow(open);
    if (CWnd* ok = GetDlgItem(framework::IDOK)) ok->EnableWindow(open);
    if (open && !m_open && edit) edit->SetFocus();
    m_open = open;
    return open;
}

void ShellPasswordDialog::OnOK() {
    // Enter reaches here past a disabled OK: the rules hold for it too.
    ReadPolicy();
    if (!Refresh()) return;
    CWnd* edit = GetDlgItem(kShellPasswordEdit);
    const platform::Secret typed = edit ? edit->GetWindowSecret() : platform::Secret();
    // A text too long to hold is a guess like any other, and never the password.
    const bool untaken = typed.Error() != platform::SecretError::None;
    if (typed.empty() && !untaken) {
        MessageBox(u"Please enter a password", u"Password");
        return;
    }
    // Counted before it is checked: a reset while the check runs or its answer shows leaves
    // the guess counted.
    const PasswordFailures counted = AfterWrongGuess(m_failures);
    if (!WritePasswordFailures(counted)) {
        m_recordBroken = true;
        Refresh();
        MessageBox(kNotRecorded, u"Password");
        return;
    }
    m_failures = counted;
    if (untaken || !CheckSystemPassword(typed)) {
        if (edit) edit->SetWindowText(u"");
        MessageBox(u"Invalid Password.", u"Password");
        if (Refresh() && edit) edit->SetFocus();
        return;
    }
    // A failed write here leaves one guess counted too many, never one too few.
    WritePasswordFailures({});
    framework::ShowInputPanel(false);
    EndDialog(framework::IDOK);
}

}  // namespace handheld
