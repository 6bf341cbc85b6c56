// Texts of controls: what a control shows, and what GetWindowText returns (the text as set).
#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>

namespace framework::detail {

// A static's text with prefix processing applied unless the style asks for none.
QString LabelDisplayText(const QString& raw, uint32_t style);
void SetControlText(QWidget* w, const QString& text);
QString ControlText(const QWidget* w);

}  // namespace framework::detail
