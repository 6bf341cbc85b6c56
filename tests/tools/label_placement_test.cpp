// The DET plot's labels: crowded points get their labels side by side or none, never one
// over another, over a marker or over the legend.
#include <gtest/gtest.h>

#include "label_placement.h"

using namespace smcli;

namespace {

TEST(LabelPlacement, CrowdedPointsNeverGetOverlappingLabels) {
    const QRectF area(0, 0, 400, 300);
    LabelPlacer placer(area);
    const QRectF legend(250, 0, 150, 80);
    placer.block(legend);
    std::vector<QPointF> points;
    for (int i = 0; i < 10; ++i)  // as SEC 8, 9 and 10 sit when their rates barely differ
        points.push_back(QPointF(100 + 2 * i, 150 + (i % 3)));
    for (int i = 0; i < 4; ++i)
        points.push_back(QPointF(260 + 3 * i, 70));  // right under the legend
    for (QPointF p : points)
        placer.block(QRectF(p.x() - 6, p.y() - 6, 12, 12));
    std::vector<QRectF> placed;
    for (size_t i = 0; i < points.size(); ++i)
        if (auto r = placer.place(points[i], QSizeF(14, 12), i % 2 == 1)) placed.push_back(*r);
    EXPECT_GE(placed.size(), 8u);
    for (size_t i = 0; i < placed.size(); ++i) {
        EXPECT_TRUE(area.contains(placed[i]));
        EXPECT_FALSE(placed[i].intersects(legend));
        for (QPointF p : points)
            EXPECT_FALSE(placed[i].intersects(QRectF(p.x() - 6, p.y() - 6, 12, 12)));
        for (size_t j = i + 1; j < placed.size(); ++j)
            EXPECT_FALSE(placed[i].intersects(placed[j])) << i << " and " << j;
    }
}

TEST(LabelPlacement, AFreePointGetsItsPreferredSide) {
    LabelPlacer placer(QRectF(0, 0, 400, 300));
    const auto above = placer.place(QPointF(100, 100), QSizeF(10, 10), false);
    const auto below = placer.place(QPointF(300, 100), QSizeF(10, 10), true);
    ASSERT_TRUE(above && below);
    EXPECT_LT(above->bottom(), 100);
    EXPECT_GT(below->top(), 100);
}

}  // namespace
