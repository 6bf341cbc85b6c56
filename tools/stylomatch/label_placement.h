// Where the DET plot's point labels go: beside their point, never over another label, a
// marker or the legend.
#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <optional>
#include <vector>

namespace smcli {

class LabelPlacer {
  public:
    explicit LabelPlacer(QRectF area) : area_(area) {}

    // Something drawn that no label may cover.
    void block(const QRectF& r) { taken_.push_back(r); }

    // The first place beside `point` (above or below first, as asked; then farther out) that
    // lies in the area and covers nothing placed or blocked; it is taken. None when every
    // place is taken.
    std::optional<QRectF> place(QPointF point, QSizeF size, bool preferBelow);

  private:
    bool free(const QRectF& r) const;

    QRectF area_;
    std::vector<QRectF> taken_;
};

}  // namespace smcli
