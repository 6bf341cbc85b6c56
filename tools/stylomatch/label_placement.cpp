#include "label_placement.h"

namespace smcli {

bool LabelPlacer::free(const QRectF& r) const {
    for (const QRectF& t : taken_)
        if (t.intersects(r)) return false;
    return true;
}

std::optional<QRectF> LabelPlacer::place(QPointF point, QSizeF size, bool preferBelow) {
    for (double d : {7.0, 16.0, 26.0}) {
        const QPointF above(d, -d - size.height()), below(d, d);
        const QPointF aboveLeft(-d - size.width(), -d - size.height()),
            belowLeft(-d - size.width(), d);
        const QPointF order[] = {preferBelow ? below : above, preferBelow ? belowLeft : aboveLeft,
                                 preferBelow ? above : below, preferBelow ? aboveLeft : belowLeft};
        for (QPointF offset : order) {
            const QRectF r(point + offset, size);
            if (!area_.contains(r) || !free(r)) continue;
            taken_.push_back(r);
            return r;
        }
    }
    return std::nullopt;
}

}  // namespace smcli
