#pragma once
// The header and footer of a page, as the page window shows them and as they
// print: each block's text with its fields filled in (page, pages, date and
// time) and its frame, inside the page margins at the block's distance from
// the page edge.

#include "platform/geometry/geometry.h"

class QPainter;

namespace quillane {

class CQuillaneDoc;
struct CHeaderFooterText;

class CHeaderFooterPainter {
public:
    // Header and footer of one page whose rectangle in dc is `page`, at a
    // zoom (-1.0 counts as 1.0). On a printer the zoom counts as 1.0 and in
    // print mode 1 the border width is scaled by the printer's resolution.
    static void Draw(QPainter* dc, CQuillaneDoc& doc, CRect page, int pageNumber, float zoom);
    // Width of a header or footer frame pen: on a printer in print mode 1
    // the block's width is in hundredths of an inch.
    static int PenWidth(const CQuillaneDoc& doc, int blockWidth, bool printing);
    // One block's text into rect (fields filled in, sizes scaled by the zoom,
    // vertical alignment when the text is shorter than the rect); the text as
    // drawn is kept in the block.
    static void DrawText(QPainter* dc, CRect rect, CHeaderFooterText& block, int pageNumber, int pageCount, float zoom);
    // The header and footer rectangles of a page at (0, 0), unclipped.
    static CRect HeaderRect(const CQuillaneDoc& doc, float zoom);
    static CRect FooterRect(const CQuillaneDoc& doc, float zoom);
};

}  // namespace quillane
