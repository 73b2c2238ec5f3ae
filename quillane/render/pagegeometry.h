#pragma once
// Where the pages of a layout lie in the page layout window: pages in rows of
// `perRow`, a gap of 20 page units before the first column and row and
// between pages, everything scaled by the zoom and moved by the scroll
// offsets. All results are window client pixels; pages are numbered from 1,
// and 0 means "no page".

#include "platform/geometry/geometry.h"

namespace quillane {

class CQuillaneDoc;

struct CPageGeometry {
    int pageCount = 0;
    int perRow = 1;
    float pageWidth = 0;   // page units
    float pageHeight = 0;  // page units
    float zoom = 1.0f;     // -1 stands for actual size (1.0)
    int vScroll = 0;       // zoomed pixels
    float hOffset = 0;     // zoomed pixels, positive moves the pages right

    // The document's page set and scroll offsets at a zoom.
    static CPageGeometry FromDocument(const CQuillaneDoc& doc, float zoom);

    float EffectiveZoom() const { return zoom == -1.0f ? 1.0f : zoom; }
    int PerRow() const { return perRow < 1 ? 1 : perRow; }

    // Where scrolling to a page goes: the top of the page's row less the
    // 20-unit gap above it, zoomed, so that the gap stays in view.
    int GetPageTop(int page) const;
    // A page's client rectangle, visible or not.
    CRect GetPageRect(int page) const;
    // The next page after `previous` that meets the visible band of a client
    // area of `client`'s height (only the vertical extent counts); its
    // rectangle goes to `out`. 0 at the end, `out` untouched.
    int NextVisiblePageRect(CRect* out, const CRect& client, int previous) const;
    bool IsPageVisible(int page, const CRect& client) const;
    // The rectangle of the first visible page numbered *page or higher;
    // *page stays when that is the page asked for, else becomes 0. False
    // (out untouched) when there is no such page.
    bool GetVisiblePageRect(CRect* out, const CRect& client, int* page) const;
    // The first visible page containing the point, else 0.
    int PageFromPoint(const CPoint& pt, const CRect& client, CRect* pageRect = nullptr) const;
    // Normalises *rect; the first visible page meeting it replaces it by its
    // own rectangle. 0 (rect left normalised) when none does.
    int FindPageForRect(CRect* rect, const CRect& client) const;
    // Height of all page rows with their gaps, zoomed.
    int ContentHeight() const;

private:
    // Unscaled top and left of a page (page units, truncated).
    long long UnscaledTop(int page) const;
    long long UnscaledLeft(int page) const;
};

}  // namespace quillane
