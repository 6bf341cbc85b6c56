#include "hosts/desktop/verifier_panel.h"

#include <QLabel>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include "applet/references_file.h"
#include "applet/settings_store.h"
#include "applet/template_file.h"
#include "applet/verifier_setting.h"
#include "applet/verifier_switch.h"

namespace desktop {
namespace {

constexpr int kPixelSize = 10;
constexpr int kRefreshMs = 1000;

using scrivlock::VerifierChoice;

std::u16string Owner() {
    return scrivlock::GetOwnerName(scrivlock::GetDeviceIdentity());
}

QString EnrollmentText(const std::u16string& owner) {
    QString designed = scrivlock::VerifierEnrolled(VerifierChoice::Designed, owner)
                           ? QStringLiteral("enrolled")
                           : QString::fromLatin1(scrivlock::kEnrollAgain);
    scrivlock::TrajectoryReferences refs;
    QString trajectory =
        scrivlock::ReadReferencesFile(refs, owner)
            ? QString("enrolled with a %1").arg(scrivlock::CaptureSourceName(refs.source))
            : QString::fromLatin1(scrivlock::kEnrollAgain);
    return QString("Designed engine: %1. Trajectory: %2.").arg(designed, trajectory);
}

}  // namespace

VerifierPanel::VerifierPanel(QWidget* parent) : QWidget(parent) {
    setObjectName("verifierPanel");
    QFont small = font();
    small.setPixelSize(kPixelSize);
    setFont(small);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    m_title = new QLabel("The verdict at the lock comes from:", this);
    m_title->setWordWrap(true);
    m_designed = new QRadioButton("the designed engine", this);
    m_designed->setObjectName("verifierDesigned");
    m_trajectory = new QRadioButton("the trajectory verifier (stronger)", this);
    m_trajectory->setObjectName("verifierTrajectory");
    m_status = new QLabel(this);
    m_status->setObjectName("verifierStatus");
    m_status->setWordWrap(true);
    for (QWidget* w : {static_cast<QWidget*>(m_title), static_cast<QWidget*>(m_designed),
                       static_cast<QWidget*>(m_trajectory), static_cast<QWidget*>(m_status)})
        layout->addWidget(w);
    layout->addStretch();
    connect(m_designed, &QRadioButton::clicked, this, [this] { Choose(false); });
    connect(m_trajectory, &QRadioButton::clicked, this, [this] { Choose(true); });
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &VerifierPanel::Refresh);
    m_timer->start(kRefreshMs);
    Refresh();
}

int VerifierPanel::PanelHeight(int width) const {
    // The status may take three lines whatever it says now.
    const int line = fontMetrics().lineSpacing();
    return m_title->heightForWidth(width) + m_designed->sizeHint().height() +
           m_trajectory->sizeHint().height() + 3 * line + 3 * 2;
}

void VerifierPanel::Refresh() {
    const VerifierChoice choice = scrivlock::ReadVerifierChoice();
    // Neither is checked while the setting cannot be read: the lock then refuses every sign.
    m_designed->setAutoExclusive(false);
    m_trajectory->setAutoExclusive(false);
    m_designed->setChecked(choice == VerifierChoice::Designed);
    m_trajectory->setChecked(choice == VerifierChoice::Trajectory);
    m_designed->setAutoExclusive(true);
    m_trajectory->setAutoExclusive(true);
    QString text = EnrollmentText(Owner());
    if (choice == VerifierChoice::Unreadable)
        text = "The setting cannot be read: the lock refuses every sign until you choose. " + text;
    if (!m_refusal.isEmpty()) text = m_refusal + " " + text;
    m_status->setText(text);
}

void VerifierPanel::Choose(bool trajectory) {
    const VerifierChoice choice =
        trajectory ? VerifierChoice::Trajectory : VerifierChoice::Designed;
    m_refusal.clear();
    switch (scrivlock::SwitchVerifier(choice, Owner())) {
        case scrivlock::SwitchResult::Switched:
            break;
        case scrivlock::SwitchResult::EnrollAgain:
            m_refusal = QString(
                            "Not switched: the %1 has no completed enrollment; %2 (Create "
                            "Sign).")
                            .arg(trajectory ? "trajectory verifier" : "designed engine",
                                 scrivlock::kEnrollAgain);
            break;
        case scrivlock::SwitchResult::NotWritten:
            m_refusal = "Not switched: the setting could not be written.";
            break;
    }
    Refresh();
}

bool ChooseTrajectoryForNewDevice() {
    const std::u16string owner = Owner();
    if (scrivlock::TemplateFileExists(owner)) return false;
    // Only where nothing was chosen yet: a value of any kind, unreadable ones too, stays.
    scrivlock::SettingsKey key =
        scrivlock::OpenSettingsKey(platform::RegRoot::CurrentUser, scrivlock::kScrivlockKey);
    if (key && platform::RegQueryValueInfo(key.get(), scrivlock::kVerifierValue, nullptr,
                                           nullptr) != platform::RegStatus::NotFound)
        return false;
    key.reset();
    return scrivlock::WriteVerifierChoice(VerifierChoice::Trajectory);
}

}  // namespace desktop
