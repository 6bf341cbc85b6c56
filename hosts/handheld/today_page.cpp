#include "hosts/handheld/today_page.h"

#include <QDate>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "hosts/handheld/shell_policy.h"
#include "hosts/handheld/system_password.h"
#include "platform/clock.h"

namespace handheld {
namespace {

QString Minutes(uint32_t minutes) {
    if (minutes >= 60 && minutes % 60 == 0)
        return minutes == 60 ? QString("1 hour") : QString("%1 hours").arg(minutes / 60);
    return minutes == 1 ? QString("1 minute") : QString("%1 minutes").arg(minutes);
}

}  // namespace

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
    auto* hint = new QLabel(
        "To lock the device with your signature, open Control Panel and tap Scrivlock. "
        "The power button (or F12) switches the device off and on.",
        page);
    hint->setWordWrap(true);
    QPalette grey = hint->palette();
    grey.setColor(QPalette::WindowText, QColor(90, 90, 90));
    hint->setPalette(grey);
    layout->addWidget(m_date);
    layout->addWidget(m_lock);
    layout->addSpacing(6);
    layout->addWidget(settings);
    layout->addWidget(off);
    layout->addStretch(1);
    layout->addWidget(hint);
    QObject::connect(settings, &QPushButton::clicked, page, std::move(openControlPanel));
    QObject::connect(off, &QPushButton::clicked, page, std::move(switchOff));
    Refresh();
}

void TodayPage::Refresh() {
    const platform::LocalTime t = platform::CurrentLocalTime();
    const QDate date(t.year, t.month, t.day);
    m_date->setText(QLocale::c().toString(date, "dddd, d MMMM yyyy"));
    switch (PowerOnPasswordState()) {
        case PasswordState::Active:
            m_lock->setText("Power-on password: on. Asked when the device was off for more than " +
                            Minutes(ActivePeriodMinutes()) + ".");
            break;
        case PasswordState::Inactive:
            m_lock->setText("Power-on password: off. Anyone can use this device.");
            break;
        case PasswordState::Unknown:
            m_lock->setText("The system password library is missing: the device stays locked.");
            break;
        case PasswordState::Damaged:
            m_lock->setText(
                "The system password is damaged: the device locks until its owner is "
                "recognised.");
            break;
        case PasswordState::Missing:
            m_lock->setText(
                "The system password is missing although the power-on password is on: the "
                "device locks until its owner is recognised.");
            break;
    }
}

}  // namespace handheld
