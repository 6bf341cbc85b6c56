#include "hosts/desktop/sec_chooser.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <string>

#include "lock/param_file.h"
#include "lock/sec_setting.h"

namespace desktop {

SecChooser::SecChooser(QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* row = new QHBoxLayout;
    auto* label = new QLabel("Security factor (SEC):", this);
    m_box = new QSpinBox(this);
    m_box->setObjectName("secFactor");
    m_box->setRange(scrivlock::kSecFactorMin, scrivlock::kSecFactorMax);
    label->setBuddy(m_box);
    row->addWidget(label);
    row->addWidget(m_box);
    row->addStretch();
    column->addLayout(row);
    auto* hint = new QLabel(
        "Higher accepts more signatures, the owner's and a forger's alike; 5 is the default.",
        this);
    hint->setWordWrap(true);
    column->addWidget(hint);
    m_status = new QLabel(this);
    m_status->setObjectName("secStatus");
    m_status->setWordWrap(true);
    column->addWidget(m_status);

    // A factor set by hand outside 1 to 10 is shown, and kept until the owner chooses one.
    const int stored = scrivlock::ReadSecFactor();
    m_box->setValue(std::clamp(stored, scrivlock::kSecFactorMin, scrivlock::kSecFactorMax));
    if (stored != m_box->value())
        m_status->setText(QString("The parameter file sets SEC %1.").arg(stored));
    connect(m_box, &QSpinBox::valueChanged, this, [this](int factor) { Chosen(factor); });
}

void SecChooser::Chosen(int factor) {
    std::string error;
    if (scrivlock::WriteSecFactor(factor, &error))
        m_status->setText(QString("SEC %1 is set.").arg(factor));
    else
        m_status->setText(QString::fromStdString("Not saved: " + error));
}

}  // namespace desktop
