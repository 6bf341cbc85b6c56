// Device contexts draw what paint handlers ask for: lines with the one-pixel black pen (end
// point excluded), bitmaps copied in their own size, text aligned in its rectangle over a
// transparent background.
#include "fixture.h"
#include "framework/dc.h"
#include "test_dialogs.h"

using framework::CBitmap;
using framework::CBitmapDC;
using framework::CRect;
using framework::Rgb;
using framework::testing::Probe;

namespace {

const framework::Colour kBlack = Rgb(0, 0, 0);
const framework::Colour kWhite = Rgb(255, 255, 255);

TEST(BitmapDcTest, LineToPaintsUpToTheEndPoint) {
    framework::testing::EnsureApplication();
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateBitmap(20, 20));
    {
        CBitmapDC dc(bitmap);
        ASSERT_TRUE(dc.IsValid());
        dc.MoveTo(2, 3);
        EXPECT_TRUE(dc.LineTo(12, 3));
        dc.LineTo(12, 13);  // continues from the last end point
        dc.MoveTo(0, 19);
        dc.LineTo(5, 14);  // diagonal
    }
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            const bool horizontal = y == 3 && x >= 2 && x < 12;
            const bool vertical = x == 12 && y >= 3 && y < 13;
            const bool diagonal = x + y == 19 && x < 5;
            const framework::Colour want = horizontal || vertical || diagonal ? kBlack : kWhite;
            ASSERT_EQ(bitmap.GetPixel(x, y), want) << x << "," << y;
        }
}

class CPaintingDlg : public framework::CDialog {
  public:
    CPaintingDlg() : CDialog(&testdlg::kTemplate) {}
    unsigned format = framework::dt::kLeft | framework::dt::kWordBreak;
    CRect textRect{20, 100, 220, 130};
    bool validOutsidePaint = true;

  protected:
    bool OnInitDialog() override {
        CDialog::OnInitDialog();
        framework::CPaintDC outside(this);
        validOutsidePaint = outside.IsValid();
        // Only the background shows; no controls in the way.
        for (framework::CWnd* child : GetChildren())
            child->ShowWindow(framework::ShowCommand::Hide);
        return true;
    }
    void OnPaint() {
        if (!m_background.IsLoaded()) m_background.LoadBitmap(testres::IDB_BACKGROUND);
        framework::CPaintDC dc(this);
        dc.DrawBitmap(0, 0, m_background);
        dc.SetBkMode(framework::BkMode::Transparent);
        dc.MoveTo(10, 50);
        dc.LineTo(60, 50);
        CRect r = textRect;
        dc.DrawText(u"WWWW", &r, format);
    }

  private:
    CBitmap m_background;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPaintingDlg, framework::CDialog)
ON_PAINT()
END_MESSAGE_MAP()

class PaintTest : public FrameworkTest {};

// Columns of the text rectangle where the text left dark pixels.
std::pair<int, int> InkColumns(const QImage& image, const CRect& r) {
    int first = -1, last = -1;
    for (int x = r.left; x < r.right; ++x)
        for (int y = r.top; y < r.bottom; ++y)
            if (qGray(image.pixel(x, y)) < 100) {
                if (first < 0) first = x;
                last = x;
                break;
            }
    return {first, last};
}

TEST_F(PaintTest, BitmapLineAndTextInTheDialog) {
    CBitmap reference;
    ASSERT_TRUE(reference.LoadBitmap(testres::IDB_BACKGROUND));
    EXPECT_EQ(reference.GetSize(), (framework::CSize{240, 296}));

    struct Case {
        unsigned format;
        int minLeft, maxRight;  // where the ink may be
    } cases[] = {
        {framework::dt::kLeft | framework::dt::kWordBreak, 20, 100},
        {framework::dt::kRight | framework::dt::kWordBreak, 140, 220},
        {framework::dt::kCenter | framework::dt::kSingleLine, 80, 160},
    };
    for (const Case& c : cases) {
        CPaintingDlg dlg;
        dlg.format = c.format;
        QImage image;
        driver.OnDialog(testdlg::IDD_TEST, [&](Probe& p) {
            image = p.Grab();
            p.End(1);
        });
        dlg.DoModal();
        EXPECT_FALSE(dlg.validOutsidePaint);
        ASSERT_EQ(image.size(), QSize(240, 296));
        for (int x = 10; x < 60; ++x)
            EXPECT_EQ(qGray(image.pixel(x, 50)), 0) << x;
        EXPECT_NE(qGray(image.pixel(60, 50)), 0);
        // Away from the line and the text, the background bitmap shows pixel for pixel.
        for (QPoint at : {QPoint(5, 5), QPoint(120, 80), QPoint(200, 280), QPoint(239, 295)})
            EXPECT_EQ(image.pixel(at) & 0xFFFFFF,
                      QColor(reference.GetPixel(at.x(), at.y()) & 0xFF,
                             (reference.GetPixel(at.x(), at.y()) >> 8) & 0xFF,
                             (reference.GetPixel(at.x(), at.y()) >> 16) & 0xFF)
                              .rgb() &
                          0xFFFFFF);
        const auto [first, last] = InkColumns(image, dlg.textRect);
        ASSERT_GE(first, 0) << c.format;
        EXPECT_GE(first, c.minLeft) << c.format;
        EXPECT_LE(last, c.maxRight) << c.format;
        // Transparent mode: the bitmap stays visible between the glyphs.
        const QPoint gap(dlg.textRect.left + 1, dlg.textRect.bottom - 2);
        EXPECT_EQ(image.pixel(gap) & 0xFFFFFF,
                  QColor(reference.GetPixel(gap.x(), gap.y()) & 0xFF,
                         (reference.GetPixel(gap.x(), gap.y()) >> 8) & 0xFF,
                         (reference.GetPixel(gap.x(), gap.y()) >> 16) & 0xFF)
                          .rgb() &
                      0xFFFFFF);
    }
}

}  // namespace
