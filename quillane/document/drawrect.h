#pragma once
// Rectangle-like page objects (rectangle, round rectangle, ellipse, line)
// and the text block that pictures use for their caption and text boxes for
// their body.

#include "common/textfont.h"
#include "quillane/document/drawobj.h"
#include "quillane/document/headerfootertext.h"

#include <QString>

#include <memory>

namespace quillane {

enum DrawShape { SHAPE_RECTANGLE = 0, SHAPE_ROUND_RECTANGLE = 1, SHAPE_ELLIPSE = 2, SHAPE_LINE = 3 };

// Fit modes of a picture in its object.
enum FitMode { FIT_CROP = 0, FIT_SHRINK = 1, FIT_ACTUAL = 2, FIT_IMAGE = 3, FIT_STRETCH = 4 };

// Field tokens of text blocks, in the order of the field pairs.
extern const char* const kFieldTokens[kFieldPairCount];

class CDrawRect : public CDrawObj {
    DECLARE_SERIAL(CDrawRect)
public:
    CDrawRect();  // for loading
    explicit CDrawRect(const CRect& rcWindow);
    ~CDrawRect() override;

    void Serialize(CArchive& ar) override;
    int GetHandleCount() override;
    CPoint GetHandle(int nHandle) override;
    Qt::CursorShape GetHandleCursor(int nHandle) override;
    bool Intersects(const CRect& rect, CRect page, IPageWindow* wnd) override;
    // The shape (rectangle, round rectangle, ellipse or line from the
    // top-left to the bottom-right corner) with the outline pen and fill
    // brush that are wanted. Pictures and text boxes draw their own way.
    void Draw(QPainter* dc, IPageWindow* wnd, CRect page) override;
    void MoveHandleTo(int nHandle, CPoint point, IPageWindow* wnd) override;
    // A rectangle of the same shape, look and text block.
    std::unique_ptr<CDrawObj> Clone() override;

    // The text block as a header/footer record (what text commands keep),
    // and back.
    void GetTextBlock(CHeaderFooterText& block) const;
    void SetTextBlock(const CHeaderFooterText& block);

    // Draws the text block into box (device coordinates of dc): the field
    // tokens replaced by their values (page count and page number refreshed
    // first), font sizes scaled to the window's zoom (1.0 while printing),
    // the result kept as m_strRenderedRtf, then laid out and painted with the
    // block's rotation, vertical alignment and background. An empty box
    // draws nothing and changes nothing.
    void RenderText(QPainter* dc, CRect box, IPageWindow* wnd);

    // Frame lines on the sides of r named by sides (1 left, 2 top, 4 right,
    // 8 bottom), corner to corner, with dc's pen.
    static void DrawFrameSides(QPainter* dc, const CRect& r, int sides);

    // Drops the cached rendering (every change of look and every load).
    void ClearRenderCache() { m_pRenderCache.reset(); }

    int m_nFitMode = 0;
    int m_nChosenFitMode = 0;
    QString m_strRenderedRtf;
    QString m_strRtf;
    CTextFont m_font;
    COLORREF m_crTextBack = 0;
    COLORREF m_crText = 0;
    int m_nTextAlign = 0;
    int m_nFrameStyle = 0;
    COLORREF m_crFrame = 0;
    int m_nFrameWidth = 0;
    int m_nFrameOption = 0;
    int m_nFrameSides = 0;
    float m_fRotation = 0.0f;
    FieldPairs m_fieldTokens;
    // A cached rendering, owned; pictures and text boxes fill it.
    std::unique_ptr<CObject> m_pRenderCache;
    float m_fPanX = 0.0f;
    float m_fPanY = 0.0f;
    int m_nShape = SHAPE_RECTANGLE;  // stored as 16 bits
    CPoint m_ptRoundness;

protected:
    // Copies outline, fill, shape, fit modes, text block and pan offsets
    // into `clone` (what every clone of a rectangle-like object carries).
    void CopyRectTo(CDrawRect& clone) const;

    // The text block of a new picture or text box: the look of a new header
    // or footer (no back colour, black, Arial, no frame lines) with `rtf` as
    // its text.
    void SetNewTextBlock(const char* rtf);
};

}  // namespace quillane
