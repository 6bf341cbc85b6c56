#include "framework/message_box.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

#include "framework/detail/message_box_dialog.h"
#include "framework/detail/window_widget.h"
#include "framework/device_screen.h"
#include "framework/dialog_units.h"
#include "framework/qt_text.h"
#include "framework/resources.h"

namespace framework {
namespace detail {
namespace {
constexpr int kCaptionHeight = 20;
constexpr int kMargin = 8;
constexpr int kIconSize = 32;
constexpr int kButtonWidth = 60;
constexpr int kButtonHeight = 22;
constexpr int kMaxTextWidth = 180;
}  // namespace

MessageBoxDialog::MessageBoxDialog(CWnd* owner, std::u16string_view text,
                                   std::u16string_view caption, unsigned type)
    : CDialog(static_cast<const DialogTemplate*>(nullptr), owner),
      m_text(text),
      m_caption(caption),
      m_type(type) {
    if (m_caption.empty()) m_caption = AppName();
}

BEGIN_MESSAGE_MAP(MessageBoxDialog, CDialog)
ON_COMMAND(IDYES, OnYes)
ON_COMMAND(IDNO, OnNo)
ON_PAINT()
END_MESSAGE_MAP()

std::vector<int> MessageBoxDialog::Buttons() const {
    switch (m_type & mb::kButtonMask) {
        case mb::kOkCancel:
            return {IDOK, IDCANCEL};
        case mb::kYesNo:
            return {IDYES, IDNO};
        default:
            return {IDOK};
    }
}

void MessageBoxDialog::OnOK() {
    for (int id : Buttons())
        if (id == IDOK) EndDialog(IDOK);
}
// Escape answers Cancel where there is one, OK in a box with only OK.
void MessageBoxDialog::OnCancel() {
    const std::vector<int> ids = Buttons();
    if (ids.size() == 1 && ids[0] == IDOK) EndDialog(IDOK);
    for (int id : ids)
        if (id == IDCANCEL) EndDialog(IDCANCEL);
}
void MessageBoxDialog::OnYes() {
    EndDialog(IDYES);
}
void MessageBoxDialog::OnNo() {
    EndDialog(IDNO);
}

bool MessageBoxDialog::CreateDialogWindow() {
    QFont font("Liberation Sans");
    font.setPixelSize(11);
    const QString text = ToQ(m_text);
    const bool icon = (m_type & mb::kIconMask) != 0;
    const int textLeft = kMargin + (icon ? kIconSize + kMargin : 0);
    const std::vector<int> ids = Buttons();
    const int buttonsWidth =
        static_cast<int>(ids.size()) * kButtonWidth + (static_cast<int>(ids.size()) - 1) * kMargin;
    // Measured the way the label lays it out, so no line is lost.
    QLabel measure;
    measure.setFont(font);
    measure.setTextFormat(Qt::PlainText);
    measure.setWordWrap(true);
    measure.setText(text);
    const int maxText = std::min(kMaxTextWidth, kScreenWidth - 8 - textLeft - kMargin);
    const int naturalWidth = QFontMetrics(font)
                                 .boundingRect(QRect(0, 0, maxText, 1000), Qt::TextWordWrap, text)
                                 .width() +
                             2;
    const int textWidth = std::min(maxText, naturalWidth);
    const int width = std::max(textLeft + textWidth + kMargin, buttonsWidth + 2 * kMargin);
    const int labelWidth = width - textLeft - kMargin;
    const int textHeight = std::max(measure.heightForWidth(labelWidth), icon ? kIconSize : 0);
    const int top = kCaptionHeight + kMargin;
    const int height = top + textHeight + kMargin + kButtonHeight + kMargin;

    m_items.clear();
    static const std::u16string_view labels[] = {u"", u"OK", u"Cancel", u"",
                                                 u"", u"",   u"Yes",    u"No"};
    int x = (width - buttonsWidth) / 2;
    const int buttonTop = top + textHeight + kMargin;
    for (size_t i = 0; i < ids.size(); ++i) {
        m_items.push_back(
            {ids[i], ControlKind::PushButton, labels[ids[i]], x, buttonTop, kButtonWidth,
             kButtonHeight,
             style::kVisible | style::kTabStop | (i == 0 ? style::kDefPushButton : 0)});
        x += kButtonWidth + kMargin;
    }
    m_items.push_back({kMessageBoxTextId, ControlKind::Static, m_text, textLeft, top,
                       width - textLeft - kMargin, textHeight,
                       style::kVisible | style::kStaticLeft | style::kStaticNoPrefix});
    m_iconRect = {kMargin, top, kMargin + kIconSize, top + kIconSize};
    m_template = DialogTemplate{0, m_caption,      width,   height, u"Liberation Sans",
                                8, style::kBorder, m_items, true};

    const int left = (kScreenWidth - width) / 2;
    const int screenTop = kWorkArea.top + (kWorkArea.Height() - height) / 3;
    if (!BuildFromTemplate(m_template, {left, screenTop, left + width, screenTop + height}))
        return false;
    auto* w = static_cast<WindowWidget*>(Widget());
    w->SetCaptionStrip(ToQ(m_caption), kCaptionHeight);
    return true;
}

void MessageBoxDialog::OnPaint() {
    const unsigned icon = m_type & mb::kIconMask;
    if (!icon) return;
    QPainter p(Widget());
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(m_iconRect.left, m_iconRect.top, kIconSize, kIconSize);
    QFont f("Liberation Sans");
    f.setPixelSize(22);
    f.setBold(true);
    p.setFont(f);
    if (icon == mb::kIconQuestion) {
        p.setBrush(QColor(0, 80, 200));
        p.setPen(Qt::NoPen);
        p.drawEllipse(r.adjusted(1, 1, -1, -1));
        p.setPen(Qt::white);
        p.drawText(r, Qt::AlignCenter, "?");
    } else {
        QPainterPath triangle;
        triangle.moveTo(r.center().x(), r.top() + 1);
        triangle.lineTo(r.right() - 1, r.bottom() - 2);
        triangle.lineTo(r.left() + 1, r.bottom() - 2);
        triangle.closeSubpath();
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(QColor(255, 204, 0));
        p.drawPath(triangle);
        p.setPen(Qt::black);
        p.drawText(r.adjusted(0, 5, 0, 0), Qt::AlignCenter, "!");
    }
}

}  // namespace detail

int ShowMessageBox(CWnd* owner, std::u16string_view text, std::u16string_view caption,
                   unsigned type) {
    detail::MessageBoxDialog box(owner, text, caption, type);
    const int answer = box.DoModal();
    // A box that could not be shown answers as if its first button had been pressed.
    return answer < 0 ? box.Buttons().front() : answer;
}

int AppMessageBox(std::u16string_view text, unsigned type) {
    return ShowMessageBox(nullptr, text, AppName(), type);
}

}  // namespace framework
