#include "hosts/handheld/today_page.h"

#include <QDate>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "lock/settings_schema.h"
#include "platform/clock.h"

namespace handheld {
namespace {

QString Minutes(uint32_t minutes) {
    if (minutes >= 60 && minutes % 60 == 0)
        return minutes == 60 ? QString("1 hour") : QString("%1 hours").arg(minutes / 60);
    return minutes == 1 ? QString("1 minute") : QString("%1 minutes").arg(minutes);
}

// As the setup dialog names the actions.
QString ActionText(LockAction action) {
    using scrivlock::schema::kFailActionLabels;
    switch (action) {
        case LockAction::Decrement:
            return QString::fromUtf16(kFailActionLabels[scrivlock::FailActionDecrement]);
        case LockAction::Reset:
            return QString::fromUtf16(kFailActionLabels[scrivlock::FailActionReset]);
        case LockAction::HardReset:
            return QString::fromUtf16(kFailActionLabels[scrivlock::FailActionHardReset]);
    }
    return {};
}

constexpr char kPowerHint[] = "The power button (or F12) switches the device off and on.";
constexpr char kOfferLock[] =
    "To lock the device with your signature, open Control Panel and tap Scrivlock. ";

}  // namespace

LockTexts DescribeLock(const LockFacts& facts) {
    const QString asked =
        "asked for when the device was off for more than " + Minutes(facts.idleMinutes) + ".";
    switch (facts.password) {
        case PasswordState::Unknown:
            return {"The system password library is missing: the device stays locked.", kPowerHint};
        case PasswordState::Damaged:
            return {
                "The system password is damaged: the device locks until its owner is "
                "recognised.",
                kPowerHint};
        case PasswordState::Missing:
            return {
                "The system password is missing although the power-on password is on: the "
                "device locks until its owner is recognised.",
                kPowerHint};
        case PasswordState::Inactive:
            return {"Power-on password: off. Anyone can use this device.",
                    QString(kOfferLock) + kPowerHint};
        case PasswordState::Active:
            break;
    }
    if (!facts.bySignature)
        return {"Power-on password: on, " + asked, QString(kOfferLock) + kPowerHint};
    return {"Locked with your signature, " + asked +
                "\nAfter three wrong signatures: " + ActionText(facts.action) + ".\n" +
                (facts.passwordAllowed ? "Your password opens it too."
                                       : "Only your signature opens it, not your password."),
            QString("To change this, open Control Panel and tap Scrivlock. ") + kPowerHint};
}

TodayPage::TodayPage(std::function<void()> openControlPanel, std::function<void()> switchOff)
    : ShellPage(u"HandheldToday", u"Today") {
    QWidget* page = Content();
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);
    m_date = new QLabel(page);
    QFont big = m_date->font();
    big.setPixelSize(15);
    big.setBold(true);
    m_date->setFont(big);
    m_lock = new QLabel(page);
    m_lock->setWordWrap(true);
    auto* settings = new QPushButton("Control Panel", page);
    auto* off = new QPushButton("Switch off", page);
    m_hint = new QLabel(page);
    m_hint->setWordWrap(true);
    QPalette grey = m_hint->palette();
    grey.setColor(QPalette::WindowText, QColor(90, 90, 90));
    m_hint->setPalette(grey);
    layout->addWidget(m_date);
    layout->addWidget(m_lock);
    layout->addSpacing(6);
    layout->addWidget(settings);
    layout->addWidget(off);
    layout->addStretch(1);
    layout->addWidget(m_hint);
    QObject::connect(settings, &QPushButton::clicked, page, std::move(openControlPanel));
    QObject::connect(off, &QPushButton::clicked, page, std::move(switchOff));
    Refresh();
}

void TodayPage::Refresh() {
    const platform::LocalTime t = platform::CurrentLocalTime();
    const QDate date(t.year, t.month, t.day);
    m_date->setText(QLocale::c().toString(date, "dddd, d MMMM yyyy"));
    LockFacts facts;
    facts.password = PowerOnPasswordState();
    facts.bySignature = RedirectsToApplet();
    facts.idleMinutes = ActivePeriodMinutes();
    facts.action = LockFailAction();
    facts.passwordAllowed = LockAllowsPassword();
    const LockTexts texts = DescribeLock(facts);
    m_lock->setText(texts.state);
    m_hint->setText(texts.hint);
}

}  // namespace handheld
