#include "hosts/desktop/verifier_panel.h"

#include <vector>

#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "lock/references_file.h"
#include "lock/settings_store.h"
#include "lock/template_file.h"
#include "lock/verifier_setting.h"
#include "lock/verifier_switch.h"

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
    QString trajectory = QString::fromLatin1(scrivlock::kEnrollAgain);
    if (scrivlock::ReadReferencesFile(refs, owner))
        trajectory = refs.source == scrivlock::CaptureSource::Unknown
                         ? QStringLiteral("enrolled")
                         : QString("enrolled by %1").arg(scrivlock::CaptureSourceName(refs.source));
    return QString("Engine: %1. Trajectory: %2.").arg(designed, trajectory);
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
    // One row for the choice, so that the panel fits under the note on a 1024-line display.
    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    m_title = new QLabel("Verdict:", this);
    m_designed = new QRadioButton("engine", this);
    m_designed->setObjectName("verifierDesigned");
    m_designed->setToolTip("The designed engine's verdict opens the lock.");
    m_trajectory = new QRadioButton("trajectory", this);
    m_trajectory->setObjectName("verifierTrajectory");
    m_trajectory->setToolTip(
        "The trajectory verifier's verdict opens the lock: it compares "
        "the whole timed pen path; a skilled forger rarely passes it.");
    row->addWidget(m_title);
    row->addWidget(m_designed);
    row->addWidget(m_trajectory);
    row->addStretch();
    layout->addLayout(row);
    m_status = new QLabel(this);
    m_status->setObjectName("verifierStatus");
    m_status->setWordWrap(true);
    m_status->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(m_status);
    layout->addStretch();
    connect(m_designed, &QRadioButton::clicked, this, [this] { Choose(false); });
    connect(m_trajectory, &QRadioButton::clicked, this, [this] { Choose(true); });
    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &VerifierPanel::Refresh);
    m_timer->start(kRefreshMs);
    Refresh();
}

int VerifierPanel::PanelHeight(int width) const {
    // Room for the longest status at this width, whatever it says now.
    static const char* const kLongest[] = {
        "Engine: enroll again. Trajectory: enroll again.",
        "Engine: enrolled. Trajectory: enrolled by stylus.",
        "Not switched: trajectory not enrolled; enroll again.",
        "Setting unreadable: every sign is refused until you choose.",
    };
    int status = 0;
    for (const char* text : kLongest)
        status = std::max(status, m_status->fontMetrics()
                                      .boundingRect(QRect(0, 0, width, 1000), Qt::TextWordWrap,
                                                    QString::fromLatin1(text))
                                      .height());
    const int choice = std::max(m_designed->sizeHint().height(), m_title->sizeHint().height());
    return choice + 2 + status;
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
        text = "Setting unreadable: every sign is refused until you choose.";
    if (!m_refusal.isEmpty()) text = m_refusal;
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
            m_refusal = QString("Not switched: %1 not enrolled; %2.")
                            .arg(trajectory ? "trajectory" : "engine", scrivlock::kEnrollAgain);
            break;
        case scrivlock::SwitchResult::NotWritten:
            m_refusal = "Not switched: the setting cannot be written.";
            break;
    }
    Refresh();
}

bool ChooseTrajectoryForNewDevice() {
    const std::u16string owner = Owner();
    if (scrivlock::TemplateFileExists(owner)) return false;
    // Only where nothing was chosen yet: a value of any kind, unreadable ones too, stays.
    std::vector<uint8_t> stored;
    if (scrivlock::LookUpBytes(scrivlock::schema::Verifier, stored) !=
        scrivlock::StoredValue::Absent)
        return false;
    return scrivlock::WriteVerifierChoice(VerifierChoice::Trajectory);
}

}  // namespace desktop
