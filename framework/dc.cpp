#include "framework/dc.h"

#include <QImage>
#include <QPainter>

#include "framework/detail/window_widget.h"
#include "framework/qt_text.h"
#include "framework/resources.h"
#include "framework/wnd.h"

namespace framework {
namespace {
QColor ToQColour(Colour c) {
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}
}  // namespace

CBitmap::CBitmap() = default;
CBitmap::~CBitmap() = default;

bool CBitmap::LoadBitmap(int id) {
    const ImageResource* image = FindImage(id, ImageKind::Bitmap);
    if (!image) return false;
    auto loaded = std::make_unique<QImage>(
        QString::fromUtf8(image->path.data(), static_cast<qsizetype>(image->path.size())));
    if (loaded->isNull()) return false;
    m_image = std::move(loaded);
    return true;
}

bool CBitmap::CreateBitmap(int width, int height, Colour fill) {
    if (width <= 0 || height <= 0) return false;
    m_image = std::make_unique<QImage>(width, height, QImage::Format_RGB32);
    m_image->fill(ToQColour(fill));
    return true;
}

void CBitmap::DeleteObject() {
    m_image.reset();
}
bool CBitmap::IsLoaded() const {
    return m_image && !m_image->isNull();
}
CSize CBitmap::GetSize() const {
    return IsLoaded() ? CSize{m_image->width(), m_image->height()} : CSize{};
}

Colour CBitmap::GetPixel(int x, int y) const {
    if (!IsLoaded() || !m_image->valid(x, y)) return 0xFFFFFFFF;
    const QColor c = m_image->pixelColor(x, y);
    return Rgb(c.red(), c.green(), c.blue());
}

CDC::CDC() = default;
CDC::~CDC() = default;

bool CDC::IsValid() const {
    return m_painter && m_painter->isActive();
}

bool CDC::DrawBitmap(int x, int y, const CBitmap& bitmap) {
    if (!IsValid() || !bitmap.IsLoaded()) return false;
    m_painter->drawImage(QPoint(x, y), *bitmap.Image());
    return true;
}

bool CDC::BitBlt(int x, int y, int width, int height, const CBitmap& bitmap, int srcX, int srcY) {
    if (!IsValid() || !bitmap.IsLoaded()) return false;
    m_painter->drawImage(QPoint(x, y), *bitmap.Image(), QRect(srcX, srcY, width, height));
    return true;
}

CPoint CDC::MoveTo(int x, int y) {
    const CPoint previous = m_position;
    m_position = {x, y};
    return previous;
}

bool CDC::LineTo(int x, int y) {
    const CPoint from = m_position;
    m_position = {x, y};
    if (!IsValid()) return false;
    m_painter->setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::FlatCap));
    const int dx = x - from.x;
    const int dy = y - from.y;
    const int steps = std::max(std::abs(dx), std::abs(dy));
    if (steps == 0) return true;
    // The end point itself stays unpainted, so joined segments touch each pixel once.
    QPolygon pixels;
    for (int i = 0; i < steps; ++i)
        pixels << QPoint(
            from.x + static_cast<int>(std::lround(static_cast<double>(dx) * i / steps)),
            from.y + static_cast<int>(std::lround(static_cast<double>(dy) * i / steps)));
    m_painter->drawPoints(pixels);
    return true;
}

BkMode CDC::SetBkMode(BkMode mode) {
    const BkMode previous = m_bkMode;
    m_bkMode = mode;
    return previous;
}

Colour CDC::SetTextColor(Colour colour) {
    const Colour previous = m_textColour;
    m_textColour = colour;
    return previous;
}

Colour CDC::SetBkColor(Colour colour) {
    const Colour previous = m_bkColour;
    m_bkColour = colour;
    return previous;
}

int CDC::DrawText(std::u16string_view text, CRect* rect, unsigned format) {
    if (!IsValid() || !rect) return 0;
    int flags = 0;
    if (format & dt::kCenter)
        flags |= Qt::AlignHCenter;
    else if (format & dt::kRight)
        flags |= Qt::AlignRight;
    else
        flags |= Qt::AlignLeft;
    if (format & dt::kSingleLine) {
        flags |= Qt::TextSingleLine;
        flags |= (format & dt::kVCenter) ? Qt::AlignVCenter : Qt::AlignTop;
    } else {
        flags |= Qt::AlignTop;
        if (format & dt::kWordBreak) flags |= Qt::TextWordWrap;
    }
    if (!(format & dt::kNoPrefix)) flags |= Qt::TextShowMnemonic;
    const QRect r(rect->left, rect->top, rect->Width(), rect->Height());
    const QString s = ToQ(text);
    QRect bounds = m_painter->boundingRect(r, flags, s);
    if (m_bkMode == BkMode::Opaque)
        m_painter->fillRect(bounds.intersected(r), ToQColour(m_bkColour));
    m_painter->setPen(ToQColour(m_textColour));
    m_painter->drawText(r, flags, s);
    return bounds.height();
}

void CDC::FillSolidRect(const CRect& rect, Colour colour) {
    if (!IsValid()) return;
    m_painter->fillRect(QRect(rect.left, rect.top, rect.Width(), rect.Height()), ToQColour(colour));
}

CPaintDC::CPaintDC(CWnd* window) {
    auto* w = window ? dynamic_cast<detail::WindowWidget*>(window->Widget()) : nullptr;
    // Qt paints a widget only from its paint event.
    if (!w || !w->InPaint()) return;
    m_painter = std::make_unique<QPainter>(w);
    m_painter->setFont(w->font());
}

CBitmapDC::CBitmapDC(CBitmap& bitmap) {
    if (!bitmap.IsLoaded()) return;
    m_painter = std::make_unique<QPainter>(bitmap.Image());
}

}  // namespace framework
