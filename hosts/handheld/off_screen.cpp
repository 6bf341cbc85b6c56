#include "hosts/handheld/off_screen.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "framework/device_screen.h"
#include "framework/drop_down_list.h"

namespace handheld {
namespace {

// Item data: -1 the real time, -2 just past the idle period, else minutes.
constexpr int kRealTime = -1;
constexpr int kPastIdlePeriod = -2;

}  // namespace

OffScreen::OffScreen(QWidget* screen, std::function<void()> switchOn) : QWidget(screen) {
    setGeometry(0, 0, framework::kScreenWidth, framework::kScreenHeight);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    pal.setColor(QPalette::WindowText, QColor(110, 110, 110));
    // Its controls stay dim, as on a switched-off screen.
    pal.setColor(QPalette::Button, QColor(28, 28, 28));
    pal.setColor(QPalette::ButtonText, QColor(130, 130, 130));
    pal.setColor(QPalette::Base, QColor(20, 20, 20));
    pal.setColor(QPalette::Text, QColor(130, 130, 130));
    pal.setColor(QPalette::Light, QColor(50, 50, 50));
    pal.setColor(QPalette::Mid, QColor(40, 40, 40));
    pal.setColor(QPalette::Dark, QColor(15, 15, 15));
    setPalette(pal);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addStretch(2);
    m_hint = new QLabel("The device is off.", this);
    m_hint->setObjectName("offHint");
    m_hint->setAlignment(Qt::AlignCenter);
    m_hint->setWordWrap(true);
    auto* choiceLabel = new QLabel("Count it as switched off for:", this);
    // Its list opens below it and stays on the dark screen, off the power button beneath.
    m_pretend = new framework::DropDownList(this);
    m_pretend->addItem("longer than the idle period", kPastIdlePeriod);
    m_pretend->addItem("the time that really passes", kRealTime);
    for (int minutes : {2, 10, 45, 90, 180, 800, 1500})
        m_pretend->addItem(QString("%1 minutes").arg(minutes), minutes);
    auto* on = new QPushButton("Switch on (power button, F12)", this);
    on->setObjectName("switchOn");
    layout->addWidget(m_hint);
    layout->addStretch(1);
    layout->addWidget(choiceLabel);
    layout->addWidget(m_pretend);
    layout->addSpacing(8);
    layout->addWidget(on);
    layout->addStretch(2);
    connect(on, &QPushButton::clicked, this, std::move(switchOn));
    hide();
}

void OffScreen::Blank(uint32_t activePeriodMinutes, const QString& why) {
    m_period = activePeriodMinutes;
    m_hint->setText(why.isEmpty() ? QString("The device is off.") : why);
    m_pretend->setItemText(0, QString("longer than the idle period (%1 min)").arg(m_period + 1));
    show();
    raise();
}

QString OffScreen::Hint() const {
    return m_hint->text();
}

void OffScreen::Unblank() {
    hide();
    // The choice holds for one time off: the next power-off starts from the default again, so
    // a short time picked once never lets a later power-on skip the lock unnoticed.
    m_pretend->setCurrentIndex(m_pretend->findData(kPastIdlePeriod));
}

std::optional<uint32_t> OffScreen::PretendMinutes() const {
    const int data = m_pretend->currentData().toInt();
    if (data == kRealTime) return std::nullopt;
    if (data == kPastIdlePeriod) return m_period + 1;
    return static_cast<uint32_t>(data);
}

void OffScreen::SetPretendMinutes(std::optional<uint32_t> minutes) {
    if (!minutes) {
        m_pretend->setCurrentIndex(m_pretend->findData(kRealTime));
        return;
    }
    const int index = m_pretend->findData(static_cast<int>(*minutes));
    if (index >= 0) {
        m_pretend->setCurrentIndex(index);
        return;
    }
    m_pretend->addItem(QString("%1 minutes").arg(*minutes), static_cast<int>(*minutes));
    m_pretend->setCurrentIndex(m_pretend->count() - 1);
}

}  // namespace handheld
