// The pad mapping: what the engine sees must be what the handheld's pad would deliver.
#include <gtest/gtest.h>

#include <filesystem>

#include "signature_file/pad_frame.h"
#include "signature_file/signature_reader.h"

using namespace scriv::siginput;

namespace {

Signature makeSignature(std::vector<std::vector<std::pair<int, int>>> strokes) {
    Signature s;
    int64_t t = 0;
    for (auto& pts : strokes) {
        Stroke st;
        for (auto [x, y] : pts)
            st.points.push_back({x, y, t += 10});
        st.liftTime = t;
        s.strokes.push_back(st);
    }
    return s;
}

struct Box {
    int minX = INT32_MAX, minY = INT32_MAX, maxX = INT32_MIN, maxY = INT32_MIN;
};
Box boxOf(const Signature& s) {
    Box b;
    for (auto& st : s.strokes)
        for (auto& p : st.points) {
            b.minX = std::min(b.minX, p.x);
            b.maxX = std::max(b.maxX, p.x);
            b.minY = std::min(b.minY, p.y);
            b.maxY = std::max(b.maxY, p.y);
        }
    return b;
}

TEST(PadFrame, DeviceSizeFromDialogUnits) {
    PadFrame f = SignPadFrame();
    EXPECT_EQ(f.width, 194);
    EXPECT_EQ(f.height, 119);
    EXPECT_EQ(f.left, 23);
    EXPECT_EQ(f.top, 68);
    EXPECT_EQ(f.windowTop, 24);  // below the task bar
}

struct MapCase {
    const char* name;
    std::vector<std::vector<std::pair<int, int>>> strokes;
    bool widthBound;  // the x extent fills the pad (else the y extent does)
};

TEST(PadFrame, FitsInsideKeepingAspect) {
    const MapCase cases[] = {
        {"wide", {{{0, 0}, {12000, 3000}}}, true},
        {"tall", {{{500, 100}, {600, 8900}}}, false},
        {"pad aspect", {{{0, 0}, {1930, 1180}}}, true},
        {"negative coords", {{{-5000, -7000}, {-1000, -6000}}, {{-3000, -6500}}}, true},
        {"small", {{{3, 4}, {5, 5}, {4, 9}}}, false},
    };
    const PadFrame pad = SignPadFrame();
    for (const MapCase& c : cases) {
        Signature in = makeSignature(c.strokes);
        Signature out = MapToPad(in, pad);
        Box b = boxOf(out), src = boxOf(in);
        EXPECT_GE(b.minX, pad.left) << c.name;
        EXPECT_LT(b.maxX, pad.right()) << c.name;
        EXPECT_GE(b.minY, pad.top) << c.name;
        EXPECT_LT(b.maxY, pad.bottom()) << c.name;
        if (c.widthBound) {
            EXPECT_EQ(b.maxX - b.minX, pad.width - 1) << c.name;
        } else {
            EXPECT_EQ(b.maxY - b.minY, pad.height - 1) << c.name;
        }
        // Aspect kept to within a pixel of rounding.
        double ratioIn = double(src.maxX - src.minX) / double(src.maxY - src.minY);
        double wOut = b.maxX - b.minX, hOut = b.maxY - b.minY;
        EXPECT_NEAR(wOut / ratioIn, hOut, 1.0 + 1.0 / ratioIn) << c.name;
        // Strokes, point counts and times untouched.
        ASSERT_EQ(out.strokes.size(), in.strokes.size());
        for (size_t i = 0; i < in.strokes.size(); ++i) {
            ASSERT_EQ(out.strokes[i].points.size(), in.strokes[i].points.size());
            EXPECT_EQ(out.strokes[i].liftTime, in.strokes[i].liftTime);
            for (size_t k = 0; k < in.strokes[i].points.size(); ++k)
                EXPECT_EQ(out.strokes[i].points[k].time, in.strokes[i].points[k].time);
        }
    }
}

TEST(PadFrame, YGrowsDownwardAsOnTheTablet) {
    Signature out = MapToPad(makeSignature({{{0, 0}, {100, 100}}}), SignPadFrame());
    EXPECT_LT(out.strokes[0].points[0].y, out.strokes[0].points[1].y);
    EXPECT_LT(out.strokes[0].points[0].x, out.strokes[0].points[1].x);
}

TEST(PadFrame, DegenerateShapesAreCentred) {
    const PadFrame pad = SignPadFrame();
    Signature dot = MapToPad(makeSignature({{{700, 700}, {700, 700}}}), pad);
    EXPECT_EQ(dot.strokes[0].points[0].x, pad.left + (pad.width - 1) / 2);
    EXPECT_EQ(dot.strokes[0].points[0].y, pad.top + (pad.height - 1) / 2);
    Signature line = MapToPad(makeSignature({{{0, 50}, {1000, 50}}}), pad);
    EXPECT_EQ(line.strokes[0].points[0].x, pad.left);
    EXPECT_EQ(line.strokes[0].points[1].x, pad.right() - 1);
    EXPECT_EQ(line.strokes[0].points[0].y, pad.top + (pad.height - 1) / 2);
}

TEST(PadFrame, RawKeepsCoordinates) {
    Signature in = makeSignature({{{12000, -3}, {5, 8900}}});
    Signature out = MapToFrame(in, FrameMode::Raw, SignPadFrame());
    EXPECT_EQ(out.strokes[0].points[0].x, 12000);
    EXPECT_EQ(out.strokes[0].points[1].y, 8900);
}

TEST(PadFrame, EveryDataSetFileFitsThePad) {
    const std::filesystem::path dir = std::filesystem::path(SCRIV_DATA_DIR) / "svc2004-task1";
    if (!std::filesystem::exists(dir)) GTEST_SKIP();
    const PadFrame pad = SignPadFrame();
    for (const char* name : {"U1S1.TXT", "U5S30.TXT", "U10S20.TXT"}) {
        ReadResult r = ReadSignatureFile((dir / name).string());
        ASSERT_TRUE(r.ok);
        Box b = boxOf(MapToPad(r.signature, pad));
        EXPECT_GE(b.minX, pad.left);
        EXPECT_LT(b.maxX, pad.right());
        EXPECT_GE(b.minY, pad.top);
        EXPECT_LT(b.maxY, pad.bottom());
        EXPECT_TRUE(b.maxX - b.minX == pad.width - 1 || b.maxY - b.minY == pad.height - 1);
    }
}

}  // namespace
