/*
 * Builds picture objects for layout tests and turns a CQuillaneDoc, plus an optional page window,
 * into a list of text lines. The lines come in a fixed order: document counters and flags, paper
 * and margins, header and footer, printer, the two header/footer blocks, the default layout, the
 * per-page records sorted by page, one line per object in document order, then the selection and
 * scroll mode. Each picture's pixel bytes are reduced to a short hash, so two dumps compare line
 * by line and one changed byte shows as a different line.
 */
#pragma once
// Layout documents for tests of arrangement and the undoable layout
// commands: small pictures to place, and a readable dump of everything a
// command may change (pages, records, objects in list order with their
// places and contents, selection, modified flag), so that two states
// compare as text and a difference shows where it is.

#include "quillane/document/drawimage.h"
#include "quillane/document/drawtext.h"
#include "quillane/document/pagelayout.h"
#include "quillane/document/pagewindow.h"
#include "quillane/document/quillanedoc.h"

#include "platform/image/ximage.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace quillane {

// A picture object on `page` with a w x h picture whose pixels follow
// `seed` (no file behind it).
inline std::unique_ptr<CDrawImage> MakeTestPicture(int page, int w = 3, int h = 2, int seed = 1) {
    // Starts from a 10 x 10 rectangle at the origin; this function sets only the page, the picture
    // data, the path, the name and the rendered flag, and no page rectangles.
    auto obj = std::make_unique<CDrawImage>(CRect(0, 0, 10, 10));
    obj->m_nPage = page;
    obj->m_pImage = std::make_unique<CxImage>();
    // If w or h is not positive, or Create fails, no pixels are written and the CxImage stays as
    // constructed.
    if (w > 0 && h > 0 && obj->m_pImage->Create(uint32_t(w), uint32_t(h), 24))
        for (int y = 0; y < h; ++y) {
            uint8_t* row = obj->m_pImage->GetBits(uint32_t(y));
            // Writes w * 3 bytes per row, three per 24-bit pixel, wrapping modulo 256 through
            // uint8_t: with seed 1, byte 0 of row 0 is 31, byte 1 is 38, and byte 0 of row 1 is
            // 44, so different seeds give different bytes and different hashes.
            for (int x = 0; x < w * 3; ++x) row[x] = uint8_t(seed * 31 + x * 7 + y * 13);
        }
    // Seed 2 gives "/pictures/p2.jpg" and "p2.jpg"; nothing is read from this path.
    obj->m_strPath = QStringLiteral("/pictures/p%1.jpg").arg(seed);
    obj->m_strName = QStringLiteral("p%1.jpg").arg(seed);
    // DumpDocument leaves this flag out, so setting it here never affects a comparison.
    obj->m_bRendered = 1;
    return obj;
}

// A picture object on `page` at `rc` (page units) that shows the file at
// `path`, without caption.
inline std::unique_ptr<CDrawImage> MakeFilePicture(int page, CRect rc, const QString& path) {
    auto obj = std::make_unique<CDrawImage>(rc);
    obj->m_nPage = page;
    // The integer and float page rectangles get the same values, e.g. rc (10,20,110,95) also gives
    // rcf (10,20,110,95), so the two agree from the start.
    obj->m_rcPage = rc;
    obj->m_rcfPage = CFloatRect{float(rc.left), float(rc.top), float(rc.right), float(rc.bottom)};
    obj->m_strPath = path;
    obj->m_bHasCaption = 0;
    return obj;
}
// The same, added to `doc`.
inline CDrawImage* AddFilePicture(CQuillaneDoc& doc, int page, CRect rc, const QString& path) {
    // The cast back to CDrawImage relies on the object handed to AddObject being one.
    return static_cast<CDrawImage*>(doc.AddObject(MakeFilePicture(page, rc, path)));
}

// Prints in left, top, right, bottom order, the same as the float overload below.
inline QString DumpRect(const CRect& r) {
    return QStringLiteral("(%1,%2,%3,%4)").arg(r.left).arg(r.top).arg(r.right).arg(r.bottom);
}
inline QString DumpRect(const CFloatRect& r) {
    // The float values go through double so that arg formats them as numbers.
    return QStringLiteral("(%1,%2,%3,%4)")
        .arg(double(r.left))
        .arg(double(r.top))
        .arg(double(r.right))
        .arg(double(r.bottom));
}

// Gives one of three forms: "none" for a null pointer, "empty" for an invalid image, otherwise the
// size, bit depth, recorded original size and a hex hash of the pixel bytes. The original size is
// printed separately from the real one because the two can differ.
inline QString DumpImage(const CxImage* img) {
    if (!img) return QStringLiteral("none");
    if (!img->IsValid()) return QStringLiteral("empty");
    uint64_t sum = 1469598103934665603ull;
    for (uint32_t y = 0; y < img->GetHeight(); ++y) {
        const uint8_t* row = img->GetBits(y);
        // The hash XORs in each byte, then multiplies, over GetEffWidth bytes per row, the stored
        // row length rather than the pixel width, so a change to any stored byte changes the hex.
        for (uint32_t x = 0; x < img->GetEffWidth(); ++x) sum = (sum ^ row[x]) * 1099511628211ull;
    }
    return QStringLiteral("%1x%2x%3 full %4x%5 #%6")
        .arg(img->GetWidth())
        .arg(img->GetHeight())
        .arg(img->GetBpp())
        .arg(img->GetOrignWidth())
        .arg(img->GetOrignHeight())
        .arg(sum, 0, 16);
}

inline QString DumpLayout(const CPageLayout& r) {
    // The "sp" pair is row then column spacing, but "ssp" is column then row; keep this order when
    // editing, or older expected dumps stop matching.
    QString s = QStringLiteral("page %1 mode %2 %3x%4 sp %5/%6 size %7x%8 ssp %9/%10 save %11 nc %12 cells")
                    .arg(r.m_nPage)
                    .arg(r.m_nArrangeMode)
                    .arg(r.m_nRows)
                    .arg(r.m_nCols)
                    .arg(double(r.m_fRowSpacing))
                    .arg(double(r.m_fColSpacing))
                    .arg(double(r.m_fCellWidth))
                    .arg(double(r.m_fCellHeight))
                    .arg(double(r.m_fSizeColSpacing))
                    .arg(double(r.m_fSizeRowSpacing))
                    .arg(r.m_nSavingMode)
                    .arg(r.m_bNotChosen);
    for (const CLayoutCell& c : r.m_cells)
        s += QStringLiteral(" %1%2%3").arg(c.captionCell).arg(c.captionOn).arg(c.skipped);
    return s;
}

// Everything the layout commands change. Objects are named by their
// address: a command must give back the very objects it took. The rendered
// flag is left out (it only asks the renderer to draw a picture again).
inline QStringList DumpDocument(const CQuillaneDoc& doc, const IPageWindow* wnd) {
    QStringList out;
    // The modified flag is part of the first line, so a command that leaves the flag wrong shows
    // up as a difference.
    out << QStringLiteral("pages %1 current %2 range %3-%4 startup %5 allcaption %6 modified %7")
               .arg(doc.m_nPageCount)
               .arg(doc.m_nCurrentPage)
               .arg(doc.m_nArrangeFirstPage)
               .arg(doc.m_nArrangeLastPage)
               .arg(doc.m_nStartupValue)
               .arg(doc.m_bAllCaptionCells)
               .arg(doc.IsModified());
    out << QStringLiteral("paper %1x%2 page %3x%4 margins %5,%6,%7,%8 markers %9,%10,%11,%12")
               .arg(doc.m_nPaperWidth)
               .arg(doc.m_nPaperHeight)
               .arg(double(doc.m_fPageWidth))
               .arg(double(doc.m_fPageHeight))
               .arg(double(doc.m_margins.left))
               .arg(double(doc.m_margins.top))
               .arg(double(doc.m_margins.right))
               .arg(double(doc.m_margins.bottom))
               .arg(double(doc.m_rulerMarkers.left))
               .arg(double(doc.m_rulerMarkers.top))
               .arg(double(doc.m_rulerMarkers.right))
               .arg(double(doc.m_rulerMarkers.bottom));
    out << QStringLiteral("header %1 %2 %3 %4 footer %5 %6 %7 %8 paper name %9")
               .arg(double(doc.m_fHeaderOffset))
               .arg(double(doc.m_fHeaderHeight))
               .arg(doc.m_header.m_strRtf)
               .arg(QString::fromLatin1(doc.m_header.m_font.GetLogFont().lfFaceName))
               .arg(double(doc.m_fFooterOffset))
               .arg(double(doc.m_fFooterHeight))
               .arg(doc.m_footer.m_strRtf)
               .arg(doc.m_footer.m_nAlign)
               .arg(doc.m_strPaperName);
    const CDevMode* devMode = doc.GetDevMode();
    out << QStringLiteral("printer %1 paper id %2 devices %3|%4|%5 printable %6,%7,%8,%9 block %10")
               .arg(doc.m_strPrinterName)
               .arg(doc.m_nPaperId)
               .arg(doc.m_deviceNames.driver, doc.m_deviceNames.device, doc.m_deviceNames.output)
               .arg(double(doc.m_printableMargins.left))
               .arg(double(doc.m_printableMargins.top))
               .arg(double(doc.m_printableMargins.right))
               .arg(double(doc.m_printableMargins.bottom))
               .arg(devMode ? QString::fromLatin1(devMode->Bytes().toHex()) : QStringLiteral("none"));
    // Header and footer blocks use one line format, header first.
    for (const CHeaderFooterText* b : {&doc.m_header, &doc.m_footer})
        out << QStringLiteral("block rotation %1 frame %2/%3/%4/%5 back %6 align %7")
                   .arg(double(b->m_fRotation))
                   .arg(b->m_nFrameStyle)
                   .arg(b->m_nFrameWidth)
                   .arg(b->m_nFrameSides)
                   .arg(b->m_crFrame)
                   .arg(b->m_crBack)
                   .arg(b->m_nAlign);
    // Written only when a default layout exists, so its absence also changes the line count.
    if (doc.GetDefaultLayout()) out << QStringLiteral("default ") + DumpLayout(*doc.GetDefaultLayout());
    std::vector<const CPageLayout*> records;
    for (const auto& r : doc.PageLayouts()) records.push_back(r.get());
    // stable_sort keeps the document's own order among records of one page, so the dump does not
    // depend on how ties are broken.
    std::stable_sort(records.begin(), records.end(),
                     [](const CPageLayout* a, const CPageLayout* b) { return a->m_nPage < b->m_nPage; });
    for (const CPageLayout* r : records) out << QStringLiteral("record ") + DumpLayout(*r);
    for (const auto& o : doc.GetObjects()) {
        // The hex address names each object, so restoring equal copies instead of the same objects
        // fails the comparison; "doc" is 1 only when the object points back at this document.
        QString s = QStringLiteral("obj %1 %2 page %3 rc %4 rcf %5 placed %6 doc %7 look %8/%9/%10/%11 pen %12/%13")
                        .arg(quintptr(o.get()), 0, 16)
                        .arg(QString::fromLatin1(o->GetRuntimeClass()->m_lpszClassName))
                        .arg(o->m_nPage)
                        .arg(DumpRect(o->m_rcPage))
                        .arg(DumpRect(o->m_rcfPage))
                        .arg(DumpRect(o->m_rcfPlaced))
                        .arg(o->m_pDocument == &doc)
                        .arg(o->m_bOutline)
                        .arg(o->m_outlinePen.lopnColor)
                        .arg(o->m_bFill)
                        .arg(o->m_fillBrush.lbColor)
                        .arg(o->m_outlinePen.lopnWidth.x)
                        .arg(o->m_outlinePen.lopnStyle);
        // Picture objects are also CDrawRect objects in this check, so they get both suffixes,
        // this one first.
        if (const auto* r = dynamic_cast<const CDrawRect*>(o.get())) {
            s += QStringLiteral(" fit %1/%2 pan %3/%4 rot %5 rtf[%6] font %7 field0 %8")
                     .arg(r->m_nFitMode)
                     .arg(r->m_nChosenFitMode)
                     .arg(double(r->m_fPanX))
                     .arg(double(r->m_fPanY))
                     .arg(double(r->m_fRotation))
                     .arg(r->m_strRtf)
                     .arg(r->m_font.GetHeight())
                     .arg(r->m_fieldTokens[0].second);
        }
        if (const auto* p = dynamic_cast<const CDrawImage*>(o.get())) {
            s += QStringLiteral(" caption %1 image %2 frame %3 [%4] path %5 name %6 alpha %7 sides %8 ch %9 ops")
                     .arg(p->m_bHasCaption)
                     .arg(DumpImage(p->m_pImage.get()))
                     .arg(DumpImage(p->m_pFrameImage.get()))
                     .arg(p->m_strFramePath)
                     .arg(p->m_strPath)
                     .arg(p->m_strName)
                     .arg(p->m_bUseAlpha)
                     .arg(p->m_nBorderSides)
                     .arg(double(p->m_fCaptionHeight));
            // Each edit operation adds " op:p1,p2,p3,p4" in list order.
            for (const auto& op : p->m_editOps)
                s += QStringLiteral(" %1:%2,%3,%4,%5").arg(op->op).arg(op->p1).arg(op->p2).arg(op->p3).arg(op->p4);
        }
        out << s;
    }
    // This line is always written; it is just "selection" when there is no window or nothing is
    // selected, and its addresses match those on the obj lines.
    QString sel = QStringLiteral("selection");
    if (wnd)
        for (const CDrawObj* o : wnd->GetSelection()) sel += QStringLiteral(" %1").arg(quintptr(o), 0, 16);
    out << sel;
    // Present only when a window is given, so dumps taken with and without a window differ by this
    // line.
    if (wnd) out << QStringLiteral("scroll image mode %1").arg(wnd->GetScrollImageMode());
    return out;
}

}  // namespace quillane
