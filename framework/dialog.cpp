#include "framework/dialog.h"

#include <QCheckBox>
#include <QEventLoop>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "framework/controls.h"
#include "framework/data_exchange.h"
#include "framework/detail/abandoned_wait.h"
#include "framework/detail/control_text.h"
#include "framework/detail/modal_hook.h"
#include "framework/detail/window_widget.h"
#include "framework/device_screen.h"
#include "framework/dialog_units.h"
#include "framework/drop_down_list.h"
#include "framework/host_wording.h"
#include "framework/qt_text.h"
#include "framework/resources.h"
#include "framework/shell.h"

namespace framework {
namespace {

bool DialogWantsInputPanel(const QWidget* dialog) {
    for (QObject* o : dialog->children())
        if (auto* w = qobject_cast<QWidget*>(o))
            if (detail::WidgetClass(w) == ToQ(kInputPanelPreferenceClass)) return true;
    return false;
}

// Edits of a dialog with the input-panel preference bring up the keyboard when focused.
class EditWidget : public QLineEdit {
  public:
    using QLineEdit::QLineEdit;

  protected:
    void focusInEvent(QFocusEvent* e) override {
        QLineEdit::focusInEvent(e);
        if (parentWidget() && DialogWantsInputPanel(parentWidget())) ShowInputPanel(true);
    }
};

// The preference control itself: invisible; the keyboard goes away with its dialog.
class InputPanelPreference : public QWidget {
  public:
    using QWidget::QWidget;
    ~InputPanelPreference() override { ShowInputPanel(false); }
};

QFont DialogFont(std::u16string_view name, int points) {
    static const bool substituted = [] {
        // Arial's metric twin.
        QFont::insertSubstitution("Arial", "Liberation Sans");
        QFont::insertSubstitution("Tahoma", "DejaVu Sans");
        return true;
    }();
    (void)substituted;
    QFont font(name.empty() ? QString("Arial") : ToQ(name));
    font.setPixelSize(MulDiv(points > 0 ? points : 8, 96, 72));
    return font;
}

// A group box as the handheld draws it: the frame's top edge runs through the middle of the
// title, so controls placed just below the title sit inside the frame.
class GroupBoxWidget : public QGroupBox {
  public:
    using QGroupBox::QGroupBox;

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QFontMetrics fm(font());
        const int mid = fm.height() / 2;
        p.setPen(QColor(128, 128, 128));
        p.drawRect(QRect(0, mid, width() - 1, height() - 1 - mid));
        const QString text = title();
        if (text.isEmpty()) return;
        const QRect label(6, 0, std::min(fm.horizontalAdvance(text) + 4, width() - 12),
                          fm.height());
        p.fillRect(label, palette().color(QPalette::Window));
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(label, Qt::AlignCenter, text);
    }
};

// The handheld's check boxes and radio buttons: small indicators close to their labels.
class HandheldButtonStyle : public QProxyStyle {
  public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        switch (metric) {
            case PM_RadioButtonLabelSpacing:
            case PM_CheckBoxLabelSpacing:
                return 3;
            case PM_ExclusiveIndicatorWidth:
            case PM_ExclusiveIndicatorHeight:
            case PM_IndicatorWidth:
            case PM_IndicatorHeight:
                return 12;
            default:
                return QProxyStyle::pixelMetric(metric, option, widget);
        }
    }
};

QStyle* ButtonStyle() {
    // Widgets never own a style set on them; this one lives for the process.
    static QStyle* style = new HandheldButtonStyle;
    return style;
}

Qt::Alignment StaticAlignment(uint32_t s) {
    switch (s & style::kStaticTypeMask) {
        case style::kStaticCenter:
            return Qt::AlignHCenter | Qt::AlignTop;
        case style::kStaticRight:
            return Qt::AlignRight | Qt::AlignTop;
        default:
            return Qt::AlignLeft | Qt::AlignTop;
    }
}

}  // namespace

CDialog::CDialog(int templateId, CWnd* parent)
    : m_pParentWnd(parent), m_templateId(templateId), m_template(nullptr) {}

CDialog::CDialog(const DialogTemplate* dialogTemplate, CWnd* parent)
    : m_pParentWnd(parent),
      m_templateId(dialogTemplate ? dialogTemplate->id : 0),
      m_template(dialogTemplate) {}

CDialog::~CDialog() {
    m_controls.clear();
    DestroyWindow();
}

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, OnOK)
ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

int CDialog::TemplateId() const {
    return m_templateId;
}

bool CDialog::CreateDialogWindow() {
    const DialogTemplate* t = m_template ? m_template : FindDialogTemplate(m_templateId);
    if (!t) return false;
    return BuildFromTemplate(*t, kWorkArea);
}

bool CDialog::BuildFromTemplate(const DialogTemplate& t, const CRect& frame) {
    for (const ControlTemplate& c : t.controls)
        if (c.kind == ControlKind::Custom && !IsDialogControlClassRegistered(c.className))
            return false;

    DeviceScreen& screen = DeviceScreen::Current();
    auto* dialog = new detail::WindowWidget(&screen, this);
    dialog->hide();
    detail::SetWidgetClass(dialog, "Dialog");
    detail::SetWidgetStyle(dialog, t.style & ~style::kVisible);
    detail::MarkTopLevel(dialog);
    dialog->setWindowTitle(ToQ(t.caption));
    dialog->setFont(DialogFont(t.fontName, t.fontPointSize));
    dialog->setGeometry(frame.left, frame.top, frame.Width(), frame.Height());
    SetOwnedWidget(dialog);
    // A window made with a vertical scroll bar has one from the start, ranging 0 to 100.
    if (t.style & style::kVScroll) SetScrollRange(kVerticalBar, 0, 100, false);

    for (const ControlTemplate& c : t.controls) {
        const CRect r = t.pixelUnits ? CRect{c.x, c.y, c.x + c.cx, c.y + c.cy}
                                     : DluRectToPixels(c.x, c.y, c.cx, c.cy);
        QWidget* w = nullptr;
        std::unique_ptr<CWnd> wrapper;
        QString className;
        switch (c.kind) {
            case ControlKind::PushButton: {
                auto* b = new QPushButton(dialog);
                b->setDefault(c.style & style::kDefPushButton);
                w = b;
                wrapper = std::make_unique<CButton>();
                className = "button";
                break;
            }
            case ControlKind::CheckBox:
                w = new QCheckBox(dialog);
                w->setStyle(ButtonStyle());
                wrapper = std::make_unique<CButton>();
                className = "button";
                break;
            case ControlKind::RadioButton:
                w = new QRadioButton(dialog);
                w->setStyle(ButtonStyle());
                wrapper = std::make_unique<CButton>();
                className = "button";
                break;
            case ControlKind::GroupBox:
                w = new GroupBoxWidget(dialog);
                w->setAttribute(Qt::WA_TransparentForMouseEvents);
                wrapper = std::make_unique<CButton>();
                className = "button";
                break;
            case ControlKind::Static: {
                auto* l = new QLabel(dialog);
                l->setAlignment(StaticAlignment(c.style));
                l->setTextFormat(Qt::PlainText);
                const uint32_t type = c.style & style::kStaticTypeMask;
                l->setWordWrap(type == style::kStaticLeft || type == style::kStaticCenter ||
                               type == style::kStaticRight);
                l->setAttribute(Qt::WA_TransparentForMouseEvents);
                w = l;
                wrapper = std::make_unique<CStatic>();
                className = "static";
                break;
            }
            case ControlKind::StaticBitmap: {
                auto* l = new QLabel(dialog);
                l->setAttribute(Qt::WA_TransparentForMouseEvents);
                QPixmap pixmap;
                if (const ImageResource* image = FindImage(c.bitmapId, ImageKind::Bitmap))
                    pixmap.load(QString::fromUtf8(image->path.data(),
                                                  static_cast<qsizetype>(image->path.size())));
                l->setPixmap(pixmap);
                w = l;
                wrapper = std::make_unique<CStatic>();
                className = "static";
                break;
            }
            case ControlKind::Edit: {
                auto* e = new EditWidget(dialog);
                e->setFrame(c.style & style::kBorder);
                if (c.style & style::kEditPassword) e->setEchoMode(QLineEdit::Password);
                if (c.style & style::kEditRight) e->setAlignment(Qt::AlignRight);
                w = e;
                wrapper = std::make_unique<CEdit>();
                className = "edit";
                break;
            }
            case ControlKind::ComboBox: {
                auto* box = new DropDownList(dialog);
                for (std::u16string_view item : c.items)
                    box->addItem(ToQ(item));
                box->setCurrentIndex(-1);
                box->SetDroppedHeight(r.Height());
                w = box;
                wrapper = std::make_unique<CComboBox>();
                className = "combobox";
                break;
            }
            case ControlKind::Custom:
                w = new InputPanelPreference(dialog);
                wrapper = std::make_unique<CWnd>();
                className = ToQ(c.className);
                break;
        }
        detail::SetWidgetId(w, c.id);
        detail::SetWidgetClass(w, className);
        detail::SetWidgetStyle(w, c.style);
        int height = r.Height();
        // The template gives a combo box's height with its list dropped down.
        if (c.kind == ControlKind::ComboBox) height = std::min(height, 20);
        w->setGeometry(r.left, r.top, r.Width(), height);
        if (c.kind == ControlKind::StaticBitmap) {
            auto* l = static_cast<QLabel*>(w);
            if (!l->pixmap().isNull()) w->resize(l->pixmap().deviceIndependentSize().toSize());
        } else if (c.kind != ControlKind::Custom) {
            detail::SetControlText(w, ToQ(HostWording(c.text)));
        }
        if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            const int id = c.id;
            QObject::connect(b, &QAbstractButton::clicked, dialog, [this, id] {
                Message m;
                m.kind = MessageKind::Command;
                m.id = id;
                Dispatch(m);
            });
        }
        w->setEnabled(!(c.style & style::kDisabled));
        w->setVisible(c.kind != ControlKind::Custom && (c.style & style::kVisible));
        wrapper->Attach(w);
        m_controls.push_back(std::move(wrapper));
    }
    return true;
}

int CDialog::DoModal() {
    if (m_loop || GetSafeHwnd()) return -1;
    m_result = -1;
    m_ended = false;

    CWnd* owner = m_pParentWnd ? m_pParentWnd : CWnd::GetActiveWindow();
    if (owner && owner->GetTopLevelWindow()) owner = owner->GetTopLevelWindow();
    QPointer<QWidget> ownerWidget = owner ? owner->Widget() : nullptr;

    if (!CreateDialogWindow()) {
        m_controls.clear();
        DestroyWindow();
        return -1;
    }
    QPointer<QWidget> self = Widget();

    const bool ownerWasEnabled = ownerWidget && ownerWidget->isEnabled();
    const bool ownerWasActive = ownerWidget && detail::ActiveTopLevel() == ownerWidget;
    if (ownerWasEnabled) ownerWidget->setEnabled(false);

    const bool focusFirst = OnInitDialog();
    if (!m_ended && self) {
        detail::SetWidgetStyle(self, detail::WidgetStyle(self) | style::kVisible);
        self->show();
        self->raise();
        if (CWnd* sip = FindWindow(kInputPanelClass, nullptr))
            if (sip->IsWindowVisible()) sip->Widget()->raise();
        if (focusFirst) {
            for (QObject* o : self->children()) {
                auto* w = qobject_cast<QWidget*>(o);
                if (w && !detail::IsNonClient(w) && w->isVisibleTo(self) && w->isEnabled() &&
                    (w->focusPolicy() & Qt::TabFocus)) {
                    w->setFocus(Qt::OtherFocusReason);
                    break;
                }
            }
        }
        DeviceScreen::Current().TaskbarChanged();
        if (detail::ModalObserver* observer = detail::GetModalObserver())
            QTimer::singleShot(0, self, [this, observer] {
                if (m_loop) observer->ModalStarted(*this);
            });
        QEventLoop loop;
        m_loop = &loop;
        if (!m_ended) loop.exec(QEventLoop::DialogExec);
        m_loop = nullptr;
        // Only the application's quit ends the loop without EndDialog; a loop entered after
        // the quit returns at once. Either way there is no answer to return.
        if (!m_ended) detail::EndAbandonedProgram("a dialog");
    }

    if (self) self->hide();
    if (ownerWidget && ownerWasEnabled) ownerWidget->setEnabled(true);
    if (ownerWidget && ownerWasActive) {
        ownerWidget->raise();
        // The owner raised goes over the keyboard it was typed with; the keyboard stays on top.
        if (CWnd* sip = FindWindow(kInputPanelClass, nullptr))
            if (sip->IsWindowVisible()) sip->Widget()->raise();
    }
    m_controls.clear();
    DestroyWindow();
    if (DeviceScreen* screen = DeviceScreen::Existing()) screen->TaskbarChanged();
    return m_result;
}

void CDialog::EndDialog(int result) {
    m_result = result;
    m_ended = true;
    if (m_loop) m_loop->exit(result);
}

bool CDialog::OnInitDialog() {
    UpdateData(false);
    return true;
}

void CDialog::OnOK() {
    if (!UpdateData(true)) return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

void CDialog::DoDataExchange(CDataExchange*) {}

bool CDialog::UpdateData(bool saveAndValidate) {
    CDataExchange dx(this, saveAndValidate);
    DoDataExchange(&dx);
    return !dx.m_bFailed;
}

void CDialog::PressDefaultButton() {
    if (!m_keyCommands) return;
    int id = IDOK;
    if (QWidget* self = Widget())
        for (QObject* o : self->children())
            if (auto* b = qobject_cast<QPushButton*>(o))
                if (b->isDefault() && b->isVisibleTo(self) && b->isEnabled()) {
                    id = detail::WidgetId(b);
                    break;
                }
    Message m;
    m.kind = MessageKind::Command;
    m.id = id;
    Dispatch(m);
}

}  // namespace framework
