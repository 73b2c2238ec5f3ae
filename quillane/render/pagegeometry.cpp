/*
 * Maps page numbers to client rectangles and back for the page layout window. UnscaledTop and
 * UnscaledLeft give a page's row and column position; the public queries zoom and truncate these
 * and then shift them by the scroll offsets. Each visibility query walks the pages upward through
 * NextVisiblePageRect.
 */
#include "quillane/render/pagegeometry.h"

#include "platform/geometry/geometry.h"
#include "quillane/document/quillanedoc.h"

#include <algorithm>
#include <cmath>

namespace quillane {

CPageGeometry CPageGeometry::FromDocument(const CQuillaneDoc& doc, float zoom) {
    CPageGeometry g;
    g.pageCount = doc.m_nPageCount;
    g.perRow = doc.m_nPagesPerRow;
    g.pageWidth = doc.m_fPageWidth;
    g.pageHeight = doc.m_fPageHeight;
    g.zoom = zoom;
    g.vScroll = doc.m_nVScroll;
    g.hOffset = doc.m_fHOffset;
    return g;
}

long long CPageGeometry::UnscaledTop(int page) const {
    const int n = PerRow();
    const long long q = page / n, r = page % n;
    const double H = pageHeight;
    // Page p lies in row (p-1)/n; both branches give that row's top, row × (H+20) + 20. With n 3
    // and H 100, page 4 gives 140, and page 3 (r 0, row 0) gives 20.
    if (r != 0) return (long long)(double(q) * H + 20.0 * double(q) + 20.0);
    return (long long)(double(q - 1) * H + 20.0 * double(q));
}

long long CPageGeometry::UnscaledLeft(int page) const {
    const int n = PerRow();
    const long long r = page % n;
    const double W = pageWidth;
    // Columns count from 1, with a remainder of 0 standing for the last column n: with n 3 and W
    // 80, page 2 starts at 120 and page 3 at 220.
    if (r != 0) return (long long)(double(r - 1) * W + 20.0 * double(r));
    return (long long)(double(n - 1) * W + 20.0 * double(n));
}

int CPageGeometry::GetPageTop(int page) const {
    // Page 0 or below counts as row 0; the value is in content pixels, with vScroll not
    // subtracted.
    const long long row = page > 0 ? (page - 1) / PerRow() : 0;
    const long long top = (long long)(double(row) * (double(pageHeight) + 20.0));
    return TruncToInt(double(EffectiveZoom()) * double(top));
}

CRect CPageGeometry::GetPageRect(int page) const {
    const double z = EffectiveZoom();
    const int topZ = TruncToInt(z * double(UnscaledTop(page)));
    const int leftZ = TruncToInt(z * double(UnscaledLeft(page)));
    const int left = TruncToInt(double(leftZ) + double(hOffset));
    const int top = topZ - vScroll;
    return CRect(left, top, left + TruncToInt(z * double(pageWidth)), top + TruncToInt(z * double(pageHeight)));
}

int CPageGeometry::NextVisiblePageRect(CRect* out, const CRect& client, int previous) const {
    const float z = EffectiveZoom();
    const int h = client.bottom - client.top;
    // The visible band test and the rectangle use the zoomed page size in
    // single precision, as the zoom itself is kept.
    const float zw = float(double(z) * double(pageWidth));
    const float zh = float(double(z) * double(pageHeight));
    // A negative `previous` ends the search at once; the band test compares each page's top and
    // bottom in content pixels with the range from vScroll to vScroll plus the client height.
    for (int p = previous + 1; p <= pageCount && p > 0; ++p) {
        const int topZ = TruncToInt(double(z) * double(UnscaledTop(p)));
        if (double(topZ) + double(zh) > double(vScroll) && double(topZ) < double(vScroll) + double(h)) {
            if (out) {
                const int leftZ = TruncToInt(double(z) * double(UnscaledLeft(p)));
                const int left = TruncToInt(double(leftZ) + double(hOffset));
                const int top = topZ - vScroll;
                *out = CRect(left, top, left + TruncToInt(zw), top + TruncToInt(zh));
            }
            return p;
        }
        // Rows lie below each other: once a row starts below the band, no
        // later page can be visible.
        if (double(topZ) >= double(vScroll) + double(h)) break;
    }
    return 0;
}

bool CPageGeometry::IsPageVisible(int page, const CRect& client) const {
    if (page < 1 || page > pageCount) return false;
    // The search starts just before the page, so the first visible page it finds is that page only
    // when that page is visible.
    return NextVisiblePageRect(nullptr, client, page - 1) == page;
}

bool CPageGeometry::GetVisiblePageRect(CRect* out, const CRect& client, int* page) const {
    const int asked = page ? *page : 1;
    const int found = NextVisiblePageRect(out, client, std::max(asked, 1) - 1);
    // When a later page is the first visible one, *page becomes 0, but `out` holds that page's
    // rectangle and true is returned; a null pointer starts the search at page 1.
    if (page && found != asked) *page = 0;
    return found != 0;
}

int CPageGeometry::PageFromPoint(const CPoint& pt, const CRect& client, CRect* pageRect) const {
    CRect r;
    for (int p = NextVisiblePageRect(&r, client, 0); p; p = NextVisiblePageRect(&r, client, p))
        if (r.PtInRect(pt)) {
            if (pageRect) *pageRect = r;
            return p;
        }
    return 0;
}

int CPageGeometry::FindPageForRect(CRect* rect, const CRect& client) const {
    if (!rect) return 0;
    rect->NormalizeRect();
    CRect r, overlap;
    for (int p = NextVisiblePageRect(&r, client, 0); p; p = NextVisiblePageRect(&r, client, p))
        if (overlap.IntersectRect(*rect, r)) {
            *rect = r;
            return p;
        }
    return 0;
}

int CPageGeometry::ContentHeight() const {
    const int n = PerRow();
    const long long rows = pageCount <= 0 ? 0 : (pageCount + n - 1) / n;
    const double z = EffectiveZoom();
    // Rows round up, with a gap above each row and one below the last: 7 pages in rows of 3 at
    // height 100 and zoom 1 give 300 + 80 = 380, and no pages give 20 times the zoom.
    return TruncToInt(double(rows) * z * double(pageHeight) + double(rows + 1) * 20.0 * z);
}

}  // namespace quillane
