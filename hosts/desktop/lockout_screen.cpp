#include "hosts/desktop/lockout_screen.h"

#include <QLabel>
#include <QVBoxLayout>
#include <cstdio>
#include <ctime>

#include "hosts/desktop/verbose_log.h"

namespace desktop {
namespace {

uint64_t NowMs() {
    timespec ts{};
    clock_gettime(CLOCK_BOOTTIME, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
}

QLabel* Line(QWidget* parent, const QString& text, int pointSize, bool bold) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    font.setPointSize(pointSize);
    font.setBold(bold);
    label->setFont(font);
    return label;
}

}  // namespace

LockoutScreen::LockoutScreen(QWidget* parent, const QRect& deviceScreen) : QFrame(parent) {
    setObjectName("lockoutScreen");
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0, 0, 0));
    pal.setColor(QPalette::WindowText, QColor(230, 232, 236));
    setPalette(pal);
    setGeometry(deviceScreen);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 24, 14, 24);
    layout->setSpacing(12);
    layout->addStretch(1);
    m_why = Line(this, QString(), 9, true);
    layout->addWidget(m_why);
    layout->addWidget(Line(this, "The next signature can be tried in", 8, false));
    m_countdown = Line(this, QString(), 20, true);
    m_countdown->setObjectName("lockoutCountdown");
    layout->addWidget(m_countdown);
    layout->addWidget(Line(this,
                           "Each further lockout waits longer: 1 minute, 5 minutes, 15 minutes, "
                           "then an hour.",
                           7, false));
    layout->addWidget(Line(this,
                           "The account password unlocks now (the button below) and ends the "
                           "wait.",
                           8, false));
    layout->addStretch(1);
    hide();
    m_timer.setInterval(250);
    connect(&m_timer, &QTimer::timeout, this, [this] { Tick(); });
}

QString LockoutScreen::Countdown(uint64_t ms) {
    const uint64_t seconds = (ms + 999) / 1000;
    const uint64_t h = seconds / 3600;
    const uint64_t m = seconds / 60 % 60;
    const uint64_t s = seconds % 60;
    char text[32];
    if (h > 0)
        std::snprintf(text, sizeof text, "%llu:%02llu:%02llu", static_cast<unsigned long long>(h),
                      static_cast<unsigned long long>(m), static_cast<unsigned long long>(s));
    else
        std::snprintf(text, sizeof text, "%llu:%02llu", static_cast<unsigned long long>(m),
                      static_cast<unsigned long long>(s));
    return QString::fromLatin1(text);
}

void LockoutScreen::Start(uint64_t ms, uint32_t lockouts, std::function<void()> done) {
    m_done = std::move(done);
    m_why->setText(lockouts > 1
                       ? QString("Too many failed attempts: %1 lockouts in a row.").arg(lockouts)
                       : QString("Too many failed attempts."));
    m_end = NowMs() + ms;
    show();
    raise();
    m_timer.start();
    Tick();
    VerboseLine("auth_scrivlock: lockout %u, next attempt in %s", lockouts,
                Countdown(ms).toUtf8().constData());
}

void LockoutScreen::Tick() {
    const uint64_t now = NowMs();
    if (now >= m_end) {
        m_timer.stop();
        hide();
        VerboseLine("auth_scrivlock: the wait is over");
        if (auto done = std::move(m_done)) done();
        return;
    }
    m_countdown->setText(Countdown(m_end - now));
}

}  // namespace desktop
