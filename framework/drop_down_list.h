// A drop-down list box as the handheld has it: the list opens below its box, and above it
// only where there is no room below, always within the device screen that holds the box.
#pragma once

#include <QComboBox>
#include <QRect>

namespace framework {

// The list as it would open: its width, its frame (both edges together) and its rows.
struct DropDownSize {
    int width = 0;
    int frame = 0;
    int rowHeight = 1;
    int rows = 1;
};

// Where the list goes beside `box` within `bounds` (global coordinates): below at its full
// height where it fits, else above where it fits there, else on the roomier side with as
// many whole rows as fit.
QRect PlaceDropDown(const QRect& box, const DropDownSize& list, const QRect& bounds);

class DropDownList : public QComboBox {
  public:
    explicit DropDownList(QWidget* parent = nullptr);
    // The height of the box with its list dropped down, as a dialog template gives it; the
    // list then shows as many whole rows as that leaves. 0: as many as fit the screen.
    void SetDroppedHeight(int height) { m_droppedHeight = height; }
    int DroppedHeight() const { return m_droppedHeight; }

    void showPopup() override;

  private:
    // The device screen holding the box, else its window, in global coordinates.
    QRect Bounds() const;
    int m_droppedHeight = 0;
};

}  // namespace framework
