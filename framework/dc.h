// Device contexts and bitmaps for paint handlers: bitmap copy, lines with the default one-pixel
// black pen, and text in a rectangle.
//
//   void CMyDlg::OnPaint() {
//       framework::CPaintDC dc(this);
//       dc.DrawBitmap(0, 0, m_background);
//       dc.MoveTo(10, 10);
//       dc.LineTo(50, 40);
//   }
#pragma once

#include <memory>

#include "framework/types.h"

class QImage;
class QPainter;

namespace framework {

class CWnd;

class CBitmap {
  public:
    CBitmap();
    ~CBitmap();
    CBitmap(const CBitmap&) = delete;
    CBitmap& operator=(const CBitmap&) = delete;

    // From the current module's bitmap resources.
    bool LoadBitmap(int id);
    // A blank bitmap in one colour.
    bool CreateBitmap(int width, int height, Colour fill = Rgb(255, 255, 255));
    void DeleteObject();
    bool IsLoaded() const;
    CSize GetSize() const;
    Colour GetPixel(int x, int y) const;

    QImage* Image() const { return m_image.get(); }

  private:
    std::unique_ptr<QImage> m_image;
};

class CDC {
  public:
    virtual ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    // False outside a paint handler (nothing is drawn then).
    bool IsValid() const;

    // Copies the whole bitmap with its top-left corner at (x, y).
    bool DrawBitmap(int x, int y, const CBitmap& bitmap);
    // Copies width x height pixels of the bitmap from (srcX, srcY) to (x, y).
    bool BitBlt(int x, int y, int width, int height, const CBitmap& bitmap, int srcX, int srcY);

    CPoint MoveTo(int x, int y);
    CPoint MoveTo(CPoint point) { return MoveTo(point.x, point.y); }
    // A line from the current position up to (not including) the point, which becomes current.
    bool LineTo(int x, int y);
    bool LineTo(CPoint point) { return LineTo(point.x, point.y); }

    BkMode SetBkMode(BkMode mode);
    Colour SetTextColor(Colour colour);
    Colour SetBkColor(Colour colour);
    // Format: framework::dt flags. Returns the height of the text drawn.
    int DrawText(std::u16string_view text, CRect* rect, unsigned format);
    void FillSolidRect(const CRect& rect, Colour colour);

  protected:
    CDC();
    std::unique_ptr<QPainter> m_painter;

  private:
    CPoint m_position;
    BkMode m_bkMode = BkMode::Opaque;
    Colour m_textColour = Rgb(0, 0, 0);
    Colour m_bkColour = Rgb(255, 255, 255);
};

// The device context of a window's paint handler.
class CPaintDC : public CDC {
  public:
    explicit CPaintDC(CWnd* window);
};

// A device context drawing into a bitmap.
class CBitmapDC : public CDC {
  public:
    explicit CBitmapDC(CBitmap& bitmap);
};

}  // namespace framework
