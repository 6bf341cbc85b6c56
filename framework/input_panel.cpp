#include "framework/input_panel.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

#include "framework/detail/window_widget.h"
#include "framework/device_screen.h"
#include "framework/qt_text.h"
#include "framework/shell.h"

namespace framework {
namespace {

// The letter rows and what their keys show on the symbol layout, key for key.
struct Row {
    const char* letters;
    const char* symbols;
    int firstColumn;
};
const Row kRows[] = {
    {"1234567890", "1234567890", 0},
    {"qwertyuiop", "!@#$%^&*()", 0},
    {"asdfghjkl", "-_=+[]{};", 0},
    {"zxcvbnm", "'\",.<>?", 1},
};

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

// The character a letter-row key types now.
QString KeyText(const QString& name, bool shift, bool symbols) {
    for (const Row& row : kRows) {
        const QString letters = QString::fromLatin1(row.letters);
        const qsizetype i = letters.indexOf(name);
        if (name.size() != 1 || i < 0) continue;
        if (symbols) return QString(QChar::fromLatin1(row.symbols[i]));
        return shift ? name.toUpper() : name;
    }
    return name;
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

    // Ten columns of 24 pixels, five rows of 20; the keys take no focus from the edit.
    auto addKey = [&](const QString& name, const QString& caption, int column, int row, int span) {
        auto* key = new QPushButton(caption, panel);
        key->setFocusPolicy(Qt::NoFocus);
        key->setGeometry(1 + column * 24, 1 + row * 20, span * 24 - 1, 19);
        key->setObjectName(name);
        QObject::connect(key, &QPushButton::clicked, panel, [this, name] { Type(name); });
    };
    for (int r = 0; r < 4; ++r) {
        const QString keys = QString::fromLatin1(kRows[r].letters);
        for (int i = 0; i < keys.size(); ++i)
            addKey(keys.mid(i, 1), keys.mid(i, 1), kRows[r].firstColumn + i, r, 1);
    }
    addKey("Bksp", "Del", 9, 2, 1);
    addKey("Shift", "Shf", 0, 3, 1);
    addKey("Enter", "Ret", 8, 3, 2);
    addKey("Sym", "#+=", 0, 4, 2);
    addKey("Space", "", 2, 4, 8);
    panel->hide();
}

bool InputPanel::PressKey(std::u16string_view name) {
    QWidget* panel = Widget();
    if (!panel) return false;
    const QString objectName = ToQ(name);
    auto* key = panel->findChild<QPushButton*>(objectName);
    if (!key) return false;
    key->click();
    return true;
}

void InputPanel::SetLayout(bool shift, bool symbols) {
    m_shift = shift;
    m_symbols = symbols;
    // The letter keys show what they type.
    if (QWidget* panel = Widget())
        for (QPushButton* key : panel->findChildren<QPushButton*>())
            if (key->objectName().size() == 1)
                key->setText(KeyText(key->objectName(), shift, symbols));
    if (QWidget* panel = Widget())
        if (auto* sym = panel->findChild<QPushButton*>("Sym"))
            sym->setText(symbols ? "abc" : "#+=");
}

void InputPanel::Type(const QString& name) {
    if (name == "Shift") {
        SetLayout(!m_shift, false);
        return;
    }
    if (name == "Sym") {
        SetLayout(false, !m_symbols);
        return;
    }
    QWidget* target = TypingTarget();
    if (!target) return;
    if (name == "Bksp") {
        SendKey(target, Qt::Key_Backspace, QString());
    } else if (name == "Enter") {
        SendKey(target, Qt::Key_Return, "\r");
    } else if (name == "Space") {
        SendKey(target, Qt::Key_Space, " ");
    } else {
        SendKey(target, 0, KeyText(name, m_shift, m_symbols));
        // Shift holds for one character; the symbol layout stays until switched back.
        if (m_shift) SetLayout(false, m_symbols);
    }
}

}  // namespace framework
