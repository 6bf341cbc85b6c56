// The touch screen's rate: at most one move each 10 ms, every press and lift kept, the last
// position before a lift delivered, every report with its own time.
#include "platform/pen_rate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::PenRate;
using platform::PenReport;
using Kind = PenReport::Kind;

PenReport D(int32_t x, int32_t y, uint32_t t) {
    return {Kind::Down, x, y, t};
}
PenReport M(int32_t x, int32_t y, uint32_t t) {
    return {Kind::Move, x, y, t};
}
PenReport U(int32_t x, int32_t y, uint32_t t) {
    return {Kind::Up, x, y, t};
}

std::string Describe(const std::vector<PenReport>& reports) {
    std::string text;
    for (const PenReport& r : reports)
        text += std::string(r.kind == Kind::Down ? "d"
                            : r.kind == Kind::Up ? "u"
                                                 : "m") +
                "(" + std::to_string(r.x) + "," + std::to_string(r.y) + ")@" +
                std::to_string(r.time) + " ";
    return text;
}

std::vector<PenReport> Paced(const std::vector<PenReport>& in) {
    PenRate rate;
    std::vector<PenReport> out;
    for (const PenReport& r : in) {
        rate.Take(r, [&out](const PenReport& p) { out.push_back(p); });
    }
    return out;
}

TEST(PenRate, PacesMovesAndKeepsPressesLiftsAndTheLastPosition) {
    struct Case {
        const char* name;
        std::vector<PenReport> in;
        std::vector<PenReport> out;
    };
    const std::vector<Case> cases = {
        {"100 Hz passes unchanged",
         {D(1, 1, 0), M(2, 2, 10), M(3, 3, 20), U(3, 3, 30)},
         {D(1, 1, 0), M(2, 2, 10), M(3, 3, 20), U(3, 3, 30)}},
        {"500 Hz becomes 100 Hz",
         {D(0, 0, 0), M(1, 0, 2), M(2, 0, 4), M(3, 0, 6), M(4, 0, 8), M(5, 0, 10), M(6, 0, 12),
          M(7, 0, 14), M(8, 0, 16), M(9, 0, 18), M(10, 0, 20), M(11, 0, 22), U(11, 0, 23)},
         {D(0, 0, 0), M(5, 0, 10), M(10, 0, 20), M(11, 0, 22), U(11, 0, 23)}},
        {"the move waiting goes out before the lift",
         {D(5, 5, 100), M(6, 6, 104), U(6, 6, 107)},
         {D(5, 5, 100), M(6, 6, 104), U(6, 6, 107)}},
        {"a later move replaces the one waiting",
         {D(5, 5, 100), M(6, 6, 104), M(7, 7, 108), M(8, 8, 113), U(8, 8, 125)},
         {D(5, 5, 100), M(8, 8, 113), U(8, 8, 125)}},
        {"a move to the pixel the pen is at says nothing",
         {D(5, 5, 100), M(5, 5, 110), M(6, 6, 115), M(6, 6, 125), M(7, 7, 130), U(7, 7, 131)},
         {D(5, 5, 100), M(6, 6, 115), M(7, 7, 130), U(7, 7, 131)}},
        {"a pen at rest is sampled every 10 ms, whether its source repeats it or not",
         {D(5, 5, 100), M(6, 6, 110), M(7, 7, 150), U(7, 7, 175)},
         {D(5, 5, 100), M(6, 6, 110), M(6, 6, 120), M(6, 6, 130), M(6, 6, 140), M(7, 7, 150),
          M(7, 7, 160), U(7, 7, 175)}},
        {"a pen at rest after a move that waited: it goes out in its slot",
         {D(5, 5, 100), M(6, 6, 104), M(7, 7, 135), U(7, 7, 140)},
         {D(5, 5, 100), M(6, 6, 110), M(6, 6, 120), M(7, 7, 135), U(7, 7, 140)}},
        {"a lift that Qt split into a move and a release keeps the move",
         {D(5, 5, 100), M(6, 6, 110), M(9, 9, 112), U(9, 9, 112)},
         {D(5, 5, 100), M(6, 6, 110), M(9, 9, 112), U(9, 9, 112)}},
        {"a time going backwards is no time passed",
         {D(5, 5, 100), M(6, 6, 95), M(7, 7, 111), U(7, 7, 120)},
         {D(5, 5, 100), M(7, 7, 111), U(7, 7, 120)}},
        {"a lift that goes back in time adds nothing",
         {D(5, 5, 100), M(6, 6, 110), U(6, 6, 90)},
         {D(5, 5, 100), M(6, 6, 110), U(6, 6, 90)}},
        {"across the wrap of the millisecond counter",
         {D(5, 5, 0xFFFFFFFAu), M(6, 6, 0xFFFFFFFEu), M(7, 7, 4), U(7, 7, 9)},
         {D(5, 5, 0xFFFFFFFAu), M(7, 7, 4), U(7, 7, 9)}},
        {"a press without a lift lets the waiting move out first",
         {D(5, 5, 100), M(6, 6, 103), D(50, 50, 120), U(50, 50, 130)},
         {D(5, 5, 100), M(6, 6, 103), D(50, 50, 120), U(50, 50, 130)}},
        {"strokes are paced each from its own press",
         {D(1, 1, 0), M(2, 2, 6), U(2, 2, 8), D(3, 3, 9), M(4, 4, 15), M(5, 5, 19), U(5, 5, 25)},
         {D(1, 1, 0), M(2, 2, 6), U(2, 2, 8), D(3, 3, 9), M(5, 5, 19), U(5, 5, 25)}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Describe(Paced(c.in)), Describe(c.out)) << c.name;
}

// A pen held down while the clock jumps (a bad timestamp) costs a bounded number of samples,
// never a hang; the pad keeps 799 anyway.
TEST(PenRate, AClockThatJumpsCostsABoundedNumberOfSamples) {
    const std::vector<PenReport> out =
        Paced({D(5, 5, 0), M(6, 6, 10), M(7, 7, 0x7FFFFFF0u), U(7, 7, 0x7FFFFFF1u)});
    EXPECT_LE(out.size(), 805u);
    EXPECT_GE(out.size(), 800u);
    EXPECT_EQ(out.back().kind, Kind::Up);
}

}  // namespace
