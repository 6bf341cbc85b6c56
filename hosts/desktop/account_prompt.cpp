#include "hosts/desktop/account_prompt.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "framework/qt_text.h"
#include "hosts/desktop/account_password.h"
#include "platform/auth_log.h"

namespace desktop {

AccountPrompt::AccountPrompt(QWidget* parent, std::function<void()> unlocked)
    : QFrame(parent), m_unlocked(std::move(unlocked)) {
    setObjectName("accountPrompt");
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(236, 236, 236));
    setPalette(pal);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);
    auto* title = new QLabel(
        QString("Account password for %1").arg(QString::fromStdString(AccountName())), this);
    title->setWordWrap(true);
    layout->addWidget(title);
    m_edit = new QLineEdit(this);
    m_edit->setObjectName("accountPassword");
    m_edit->setEchoMode(QLineEdit::Password);
    layout->addWidget(m_edit);
    m_message = new QLabel(this);
    m_message->setWordWrap(true);
    m_message->setText("The device keeps its fail count.");
    layout->addWidget(m_message);
    auto* row = new QHBoxLayout;
    auto* unlock = new QPushButton("Unlock", this);
    unlock->setObjectName("accountUnlock");
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("accountCancel");
    for (QPushButton* b : {unlock, cancel})
        b->setFocusPolicy(Qt::NoFocus);
    row->addWidget(unlock);
    row->addWidget(cancel);
    layout->addLayout(row);
    connect(unlock, &QPushButton::clicked, this, [this] { Check(); });
    connect(cancel, &QPushButton::clicked, this, [this] { Close(); });
    connect(m_edit, &QLineEdit::returnPressed, this, [this] { Check(); });
    hide();
}

void AccountPrompt::Open() {
    adjustSize();
    QWidget* area = parentWidget();
    if (area) move((area->width() - width()) / 2, (area->height() - height()) / 2);
    show();
    raise();
    m_edit->setFocus(Qt::OtherFocusReason);
}

void AccountPrompt::Close() {
    m_edit->clear();
    hide();
}

QWidget* AccountPrompt::KeyTarget() const {
    return m_edit;
}

void AccountPrompt::Check() {
    const platform::SecretBytes password =
        platform::SecretUtf8(framework::SecretOfQ(m_edit->text()));
    m_edit->clear();
    m_message->setText("Checking...");
    m_message->repaint();
    const AccountCheck check = CheckAccountPassword(PamService(), AccountName(), password);
    // PAM's modules log their own view; this entry says what it meant for the lock.
    platform::LogGateAttempt(check.ok ? platform::GateOutcome::AccountPasswordAccepted
                                      : platform::GateOutcome::AccountPasswordRefused,
                             std::nullopt);
    if (check.ok) {
        m_unlocked();
        return;
    }
    m_message->setText(
        QString::fromStdString(check.message.empty() ? "Wrong password." : check.message));
}

}  // namespace desktop
