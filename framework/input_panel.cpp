#include "framework/input_panel.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

#include "framework/detail/window_widget.h"
#include "framework/device_screen.h"
#include "framework/shell.h"

namespace framework {
namespace {

const char* const kRows[] = {"1234567890", "qwertyuiop", "asdfghjkl", "zxcvbnm"};

QWidget* TypingTarget() {
    DeviceScreen* screen = DeviceScreen::Existing();
    QWidget* w = screen ? screen->focusWidget() : nullptr;
    return w ? w : QApplication::focusWidget();
}

void SendKey(QWidget* target, int key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

}  // namespace

InputPanel::InputPanel() {
    DeviceScreen& screen = DeviceScreen::Current();
    auto* panel = new detail::WindowWidget(&screen, this);
    detail::SetWidgetClass(panel, QString::fromUtf16(kInputPanelClass));
    detail::MarkTopLevel(panel, /*noActivate=*/true);
    panel->setWindowTitle("Input Panel");
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, QColor(214, 219, 231));
    panel->setPalette(pal);
    panel->setGeometry(0, kScreenHeight - kHeight, kScreenWidth, kHeight);
    QFont font("Liberation Sans");
    font.setPixelSize(11);
    panel->setFont(font);
    SetOwnedWidget(panel);

    auto addKey = [&](const QString& name, const QString& caption, int column, int row) {
        auto* key = new QPushButton(caption, panel);
        key->setFocusPolicy(Qt::NoFocus);
        key->setGeometry(1 + column * 24, 1 + row * 20, 23, 19);
        key->setObjectName(name);
        QObject::connect(key, &QPushButton::clicked, panel, [this, name] { Type(name); });
    };
    for (int row = 0; row < 4; ++row) {
        const QString keys = QString::fromLatin1(kRows[row]);
        const int first = row == 2 ? 1 : 0;
        for (int i = 0; i < keys.size(); ++i)
            addKey(keys.mid(i, 1), keys.mid(i, 1), first + i, row);
    }
    addKey("Shift", "Shf", 0, 2);
    addKey("Space", "Spc", 7, 3);
    addKey("Bksp", "Del", 8, 3);
    addKey("Enter", "Ret", 9, 3);
    panel->hide();
}

bool InputPanel::PressKey(std::u16string_view label) {
    QWidget* panel = Widget();
    if (!panel) return false;
    const QString name = QString::fromUtf16(label.data(), static_cast<qsizetype>(label.size()));
    auto* key = panel->findChild<QPushButton*>(name);
    if (!key) return false;
    key->click();
    return true;
}

void InputPanel::SetShift(bool shift) {
    m_shift = shift;
    // The letter keys show what they type.
    if (QWidget* panel = Widget())
        for (QPushButton* key : panel->findChildren<QPushButton*>())
            if (key->objectName().size() == 1 && key->objectName().at(0).isLetter())
                key->setText(shift ? key->objectName().toUpper() : key->objectName());
}

void InputPanel::Type(const QString& label) {
    if (label == "Shift") {
        SetShift(!m_shift);
        return;
    }
    QWidget* target = TypingTarget();
    if (!target) return;
    if (label == "Bksp") {
        SendKey(target, Qt::Key_Backspace, QString());
    } else if (label == "Enter") {
        SendKey(target, Qt::Key_Return, "\r");
    } else if (label == "Space") {
        SendKey(target, Qt::Key_Space, " ");
    } else {
        const QString text = m_shift ? label.toUpper() : label;
        SendKey(target,
                label.at(0).isDigit() ? Qt::Key_0 + label.at(0).digitValue()
                                      : Qt::Key_A + (label.at(0).toLower().unicode() - 'a'),
                text);
        SetShift(false);
    }
}

}  // namespace framework
