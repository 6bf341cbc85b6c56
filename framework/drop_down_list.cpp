#include "framework/drop_down_list.h"

#include <QAbstractItemView>
#include <QProxyStyle>
#include <algorithm>

#include "framework/device_screen.h"

namespace framework {
namespace {

// A plain list under the box instead of a menu laid over it with the current item on the
// box: that menu opens upwards for an item low in the list, over whatever is above.
class DropDownStyle : public QProxyStyle {
  public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override {
        if (hint == SH_ComboBox_Popup) return 0;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

QStyle* ListStyle() {
    // Widgets never own a style set on them; this one lives for the process.
    static QStyle* style = new DropDownStyle;
    return style;
}

}  // namespace

QRect PlaceDropDown(const QRect& box, const DropDownSize& list, const QRect& bounds) {
    const int rowHeight = std::max(1, list.rowHeight);
    const int width = std::min(std::max(list.width, box.width()), bounds.width());
    const int left = std::clamp(box.left(), bounds.left(), bounds.right() + 1 - width);
    const int below = bounds.bottom() - box.bottom();
    const int above = box.top() - bounds.top();
    int height = list.frame + std::max(1, list.rows) * rowHeight;
    bool down = true;
    if (height > below) {
        if (height <= above) {
            down = false;
        } else {
            down = below >= above;
            const int room = down ? below : above;
            const int rows = std::max(1, (room - list.frame) / rowHeight);
            height = std::min(list.frame + rows * rowHeight, std::max(room, 0));
        }
    }
    const int top = down ? box.bottom() + 1 : box.top() - height;
    return {left, top, width, height};
}

DropDownList::DropDownList(QWidget* parent) : QComboBox(parent) {
    setStyle(ListStyle());
}

QRect DropDownList::Bounds() const {
    // The process's one screen, whichever copy of the framework made it (an applet links its
    // own), so found by address rather than by type.
    const QWidget* screen = DeviceScreen::Existing();
    for (const QWidget* w = this; w; w = w->parentWidget())
        if (w == screen) return {w->mapToGlobal(QPoint(0, 0)), w->size()};
    const QWidget* top = window();
    return {top->mapToGlobal(QPoint(0, 0)), top->size()};
}

void DropDownList::showPopup() {
    QAbstractItemView* list = view();
    const int rowHeight = std::max(1, count() > 0 ? list->sizeHintForRow(0) : 0);
    if (m_droppedHeight > 0)
        setMaxVisibleItems(std::max(1, (m_droppedHeight - height()) / rowHeight));
    QComboBox::showPopup();
    QWidget* popup = list->window();
    if (popup == window() || !popup->isVisible()) return;
    DropDownSize size;
    // Wide enough for the longest item beside the scroll bar, never narrower than the box.
    size.width = std::max(popup->width(),
                          list->sizeHintForColumn(0) + popup->width() - list->viewport()->width());
    size.rowHeight = rowHeight;
    size.rows = std::max(1, std::min(count(), maxVisibleItems()));
    size.frame = std::max(0, popup->height() - size.rows * rowHeight);
    const QRect box(mapToGlobal(QPoint(0, 0)), this->size());
    popup->setGeometry(PlaceDropDown(box, size, Bounds()));
    list->scrollTo(list->currentIndex());
}

}  // namespace framework
