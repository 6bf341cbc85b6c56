#include "hosts/desktop/setup_summary_dialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

#include "hosts/desktop/autostart_entry.h"
#include "hosts/desktop/setup_summary.h"

namespace desktop {

SetupSummaryDialog::SetupSummaryDialog(std::string lockCommand, QWidget* parent)
    : QDialog(parent), m_lockCommand(std::move(lockCommand)) {
    setWindowTitle("Scrivlock Setup");
    auto* column = new QVBoxLayout(this);
    QString summary = "What is set now:\n";
    for (const std::string& line : SetupSummaryLines())
        summary += "  " + QString::fromStdString(line) + "\n";
    auto* lines = new QLabel(summary.trimmed(), this);
    lines->setObjectName("summary");
    column->addWidget(lines);

    m_idleLock = new QCheckBox("Lock this session on idle and before suspend", this);
    m_idleLock->setObjectName("idleLock");
    m_idleLock->setChecked(AutostartEntryExists());
    column->addWidget(m_idleLock);
    QString where = QString(
                        "The session's autostart entry %1 runs xss-lock "
                        "--transfer-sleep-lock -- %2 from the next login on.")
                        .arg(QString::fromStdString(AutostartEntryPath()),
                             QString::fromStdString(m_lockCommand));
    if (QStandardPaths::findExecutable("xss-lock").isEmpty())
        where +=
            " xss-lock is not installed: install it (apt install xss-lock) for the entry "
            "to work.";
    auto* note = new QLabel(where, this);
    note->setWordWrap(true);
    column->addWidget(note);

    auto* done = new QPushButton("Done", this);
    done->setDefault(true);
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    column->addWidget(done, 0, Qt::AlignRight);
}

std::string SetupSummaryDialog::Apply() {
    std::string error;
    const std::string path = AutostartEntryPath();
    if (m_idleLock->isChecked()) {
        if (!WriteAutostartEntry(m_lockCommand, &error))
            return "Lock on idle: not set up: " + error;
        return "Lock on idle and before suspend: on (" + path + ")";
    }
    if (!RemoveAutostartEntry(&error)) return "Lock on idle: " + error;
    return "Lock on idle and before suspend: off";
}

}  // namespace desktop
