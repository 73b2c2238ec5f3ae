// The layout file (.qlx): the document's Serialize and the layout records.
//
// Reading trusts nothing: every count and size is checked against a limit
// and against the bytes left before anything is allocated, and every value
// that later drawing computes with (page sizes, object rectangles, angles)
// must be a finite number in a sane range. A value out of range makes the
// file damaged: the document is reset and the open fails.

#include "quillane/document/layoutfile.h"

#include "quillane/document/archivecontext.h"
#include "quillane/document/drawimage.h"
#include "quillane/document/drawpoly.h"
#include "quillane/document/drawrect.h"
#include "quillane/document/drawtext.h"
#include "quillane/document/pagelayout.h"
#include "quillane/document/picturerenderer.h"
#include "quillane/document/quillanedoc.h"
#include "quillane/document/saveprogress.h"

#include "platform/fileio/filenames.h"
#include "platform/print/printerservice.h"
#include "platform/sync/cpus.h"
#include "platform/sync/orderedpool.h"
#include "platform/sync/stop.h"
#include "platform/ui/messagebox.h"

#include <QCoreApplication>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <exception>
#include <iterator>
#include <limits>
#include <utility>

namespace quillane {

namespace {

[[noreturn]] void Damaged(const QString& what) { throw CArchiveException(CArchiveException::badIndex, what); }

// A float that drawing and layout compute with: finite and within +-limit.
float ReadBoundedFloat(CArchive& ar, const char* what, float limit = kLayoutMaxCoordinate) {
    float v = 0;
    ar >> v;
    if (!std::isfinite(v) || std::fabs(v) > limit) Damaged(QStringLiteral("%1 out of range").arg(QLatin1String(what)));
    return v;
}

int32_t ReadIntIn(CArchive& ar, const char* what, int32_t lo, int32_t hi) {
    int32_t v = 0;
    ar >> v;
    if (v < lo || v > hi) Damaged(QStringLiteral("%1 %2 out of range").arg(QLatin1String(what)).arg(v));
    return v;
}

bool FiniteWithin(float v, float limit) { return std::isfinite(v) && std::fabs(v) <= limit; }

void SerializeTextBlock(CArchive& ar, CHeaderFooterText& b) {
    if (ar.IsStoring()) {
        ar << b.m_strRenderedRtf << b.m_strRtf;
        ar << uint32_t(b.m_crBack) << uint32_t(b.m_crText) << int32_t(b.m_nAlign);
        WriteLogFont(ar, b.m_font.GetLogFont());
        ar << int32_t(b.m_nFrameStyle) << int32_t(b.m_nFrameWidth) << uint32_t(b.m_crFrame) << int32_t(b.m_nFrameOption)
           << int32_t(b.m_nFrameSides) << b.m_fRotation;
        return;
    }
    ar >> b.m_strRenderedRtf >> b.m_strRtf;
    uint32_t back = 0, text = 0, frameColour = 0;
    int32_t align = 0, style = 0, width = 0, option = 0, sides = 0;
    ar >> back >> text >> align;
    b.m_font.SetLogFont(ReadLogFont(ar));
    ar >> style >> width >> frameColour >> option >> sides;
    b.m_fRotation = ReadBoundedFloat(ar, "text block rotation");
    b.m_crBack = back;
    b.m_crText = text;
    b.m_font.SetTextColor(text);
    b.m_nAlign = align;
    b.m_nFrameStyle = style;
    b.m_nFrameWidth = width;
    b.m_crFrame = frameColour;
    b.m_nFrameOption = option;
    b.m_nFrameSides = sides;
}

void WriteFloatRect(CArchive& ar, const CMarginsF& m) { ar << m.left << m.top << m.right << m.bottom; }

CMarginsF ReadMargins(CArchive& ar, const char* what) {
    CMarginsF m;
    m.left = ReadBoundedFloat(ar, what);
    m.top = ReadBoundedFloat(ar, what);
    m.right = ReadBoundedFloat(ar, what);
    m.bottom = ReadBoundedFloat(ar, what);
    return m;
}

// Page objects are one of the four page object classes; their geometry and
// the numbers their drawing scales must be usable.
void CheckPageObject(const CDrawObj& obj) {
    // Naming the classes here also links them into every program that reads
    // layouts, which registers them for reading.
    static const CRuntimeClass* const kPageObjectClasses[] = {RUNTIME_CLASS(CDrawRect), RUNTIME_CLASS(CDrawImage),
                                                              RUNTIME_CLASS(CDrawText), RUNTIME_CLASS(CDrawPoly)};
    if (std::find(std::begin(kPageObjectClasses), std::end(kPageObjectClasses), obj.GetRuntimeClass()) ==
        std::end(kPageObjectClasses))
        Damaged(QStringLiteral("%1 is not a page object").arg(QLatin1String(obj.GetRuntimeClass()->m_lpszClassName)));
    const CFloatRect& r = obj.m_rcfPage;
    for (float v : {r.left, r.top, r.right, r.bottom})
        if (!FiniteWithin(v, kLayoutMaxCoordinate)) Damaged(QStringLiteral("object rectangle out of range"));
    if (const auto* rect = dynamic_cast<const CDrawRect*>(&obj)) {
        if (!FiniteWithin(rect->m_fRotation, kLayoutMaxCoordinate) ||
            !FiniteWithin(rect->m_fPanX, kLayoutMaxCoordinate) || !FiniteWithin(rect->m_fPanY, kLayoutMaxCoordinate))
            Damaged(QStringLiteral("object text or pan values out of range"));
    }
    if (const auto* image = dynamic_cast<const CDrawImage*>(&obj)) {
        if (!FiniteWithin(image->m_fCaptionHeight, kLayoutMaxCoordinate))
            Damaged(QStringLiteral("caption height out of range"));
    }
}

}  // namespace

void CQuillaneDoc::StoreObjects(CArchive& ar) {
    // A picture that holds less than its place at the page's actual size is
    // stored as rendered afresh from its file. Those renderings are made on
    // a pool, in object order and a few ahead of the object being written,
    // so that their decodes run side by side; what is written is the same
    // as one by one.
    constexpr size_t kNone = std::numeric_limits<size_t>::max();
    std::vector<CDrawImage::RenderInputs> jobs;
    std::vector<size_t> jobOf(m_objects.size(), kNone);
    for (size_t i = 0; i < m_objects.size(); ++i) {
        const auto* image = dynamic_cast<const CDrawImage*>(m_objects[i].get());
        if (!image) continue;
        if (std::optional<CDrawImage::RenderInputs> in = image->StoreRenderInputs()) {
            jobOf[i] = jobs.size();
            jobs.push_back(std::move(*in));
        }
    }
    // Raised before the pool goes (the save failed or was cancelled): the
    // renderings in progress stop, and a worker waiting for memory from
    // the shared budget gives up.
    CStop stop;
    for (CDrawImage::RenderInputs& in : jobs) in.stop = &stop;
    struct RaiseOnExit {
        CStop& stop;
        ~RaiseOnExit() { stop.Raise(); }
    };
    COrderedPool<CDrawImage::Rendering> pool(jobs.size(), UsableCpuCount(), [&](size_t k) {
        // A picture that cannot be rendered now (no memory for it) is
        // rendered again where it is written, which reports it.
        try {
            return CPictureRenderer::Render(jobs[k]);
        } catch (const std::exception&) {
            return CDrawImage::Rendering{};
        }
    });
    const RaiseOnExit raiseOnExit{stop};
    const auto at = [&](size_t written) {
        if (m_pSaveProgress) m_pSaveProgress->At(ar, int(written));
    };
    size_t i = 0;
    try {
        for (; i < m_objects.size(); ++i) {
            if (jobOf[i] != kNone) {
                // The window answers while the rendering is awaited.
                while (!pool.WaitReady(jobOf[i], 50)) at(i);
                static_cast<CDrawImage*>(m_objects[i].get())->SetStoreRendering(pool.Take(jobOf[i]));
            }
            ar.WriteObject(m_objects[i].get());
            at(i + 1);
        }
    } catch (...) {
        // A rendering handed over and not written is not kept.
        if (i < m_objects.size() && jobOf[i] != kNone)
            static_cast<CDrawImage*>(m_objects[i].get())->SetStoreRendering(CDrawImage::Rendering{});
        throw;
    }
}

QString CQuillaneDoc::VersionToWrite() const {
    for (const auto& obj : m_objects) {
        const auto* image = dynamic_cast<const CDrawImage*>(obj.get());
        if (image && !ImageEditsFitNarrowForm(image->m_editOps))
            return QString::fromLatin1(ImageEditOp::kWideParametersVersionText);
    }
    return QString::fromLatin1(kLayoutFileVersion);
}

void CQuillaneDoc::Serialize(CArchive& ar) {
    CArchiveDocumentScope scope(ar, this);
    if (ar.IsStoring()) {
        // Decided before anything is written: the records written below
        // take their form from it.
        m_strVersionWritten = VersionToWrite();
        // Items in file order.
        ar << QString::fromLatin1(kLayoutFileMagic) << m_strVersionWritten;
        ar << uint32_t(m_crBackground) << int32_t(m_nPageCount) << int32_t(m_nCurrentPage);
        ar << int32_t(m_nPaperWidth) << int32_t(m_nPaperHeight) << m_fPageWidth << m_fPageHeight;
        ar << int32_t(m_nPagesPerRow) << int32_t(m_nVScroll) << m_fHOffset << int32_t(GetZoomMode());
        ar << m_fHeaderHeight << m_fFooterHeight << m_fHeaderOffset << m_fFooterOffset;
        SerializeTextBlock(ar, m_header);
        SerializeTextBlock(ar, m_footer);
        WriteFloatRect(ar, m_margins);
        WriteFloatRect(ar, m_rulerMarkers);
        ar << int32_t(m_nLegacyRows) << int32_t(m_nLegacyCols) << m_fLegacySpacingX << m_fLegacySpacingY;
        ar << int32_t(m_nArrangeFirstPage) << int32_t(m_nArrangeLastPage);
        ar << int32_t(m_nStartupValue) << int32_t(m_bAllCaptionCells);
        ar << int32_t(m_nLogPixelsX) << int32_t(m_nLogPixelsY);
        ar << m_strPaperName << int32_t(m_nPaperId);
        if (m_devMode) {
            ar << int32_t(1) << m_strPrinterName << uint32_t(m_devMode->Size());
            ar.Write(m_devMode->Bytes().constData(), size_t(m_devMode->Size()));
        } else {
            ar << int32_t(0);
        }
        if (!m_pDefaultLayout) m_pDefaultLayout = CPageLayout::CreateDefault();
        SerializePageLayout(ar, *m_pDefaultLayout);
        for (const auto& rec : m_pageLayouts) SerializePageLayout(ar, *rec);
        ar.WriteCount(uint32_t(m_objects.size()));
        StoreObjects(ar);
        return;
    }

    // Loading, into a document that Open has just reset.
    m_storedPrinter.reset();

    QString magic;
    try {
        ar >> magic;
    } catch (const CArchiveException&) {
        magic.clear();  // too short to hold the magic: not a layout file either
    }
    if (magic != QLatin1String(kLayoutFileMagic)) {
        ReportMessage(QCoreApplication::translate("CQuillaneDoc", "Invalid file format."), MB_ICONEXCLAMATION);
        ClearContents();
        SetDefaults();
        CreateDefaultLayouts();
        throw CUserException();
    }

    try {
        ar >> m_strVersionRead;
        uint32_t background = 0;
        ar >> background;
        m_crBackground = background;
        m_nPageCount = ReadIntIn(ar, "page count", 1, kLayoutMaxPages);
        int32_t current = 0;
        ar >> current;
        // The view shows pages 1..page count; anything else shows the first.
        m_nCurrentPage = current >= 1 && current <= m_nPageCount ? current : 1;
        m_nPaperWidth = ReadIntIn(ar, "paper width", 0, int32_t(kLayoutMaxPageExtent));
        m_nPaperHeight = ReadIntIn(ar, "paper height", 0, int32_t(kLayoutMaxPageExtent));
        m_fPageWidth = ReadBoundedFloat(ar, "page width", kLayoutMaxPageExtent);
        m_fPageHeight = ReadBoundedFloat(ar, "page height", kLayoutMaxPageExtent);
        if (!(m_fPageWidth > 0.0f) || !(m_fPageHeight > 0.0f)) Damaged(QStringLiteral("empty page size"));
        int32_t perRow = 0;
        ar >> perRow;
        m_nPagesPerRow = std::clamp(perRow, 1, 4);
        int32_t vscroll = 0;
        ar >> vscroll;
        m_nVScroll = vscroll;
        m_fHOffset = ReadBoundedFloat(ar, "horizontal offset");
        int32_t zoomMode = 0;
        ar >> zoomMode;
        // -1: no zoom mode chosen yet (saved without a view); a view then
        // keeps its own.
        if (zoomMode != -1 || !GetView()) SetZoomMode(zoomMode >= -1 && zoomMode <= 5 ? zoomMode : 0);
        m_fHeaderHeight = ReadBoundedFloat(ar, "header height");
        m_fFooterHeight = ReadBoundedFloat(ar, "footer height");
        m_fHeaderOffset = ReadBoundedFloat(ar, "header offset");
        m_fFooterOffset = ReadBoundedFloat(ar, "footer offset");
        SerializeTextBlock(ar, m_header);
        SerializeTextBlock(ar, m_footer);
        m_margins = ReadMargins(ar, "layout margins");
        m_rulerMarkers = ReadMargins(ar, "ruler markers");
        int32_t legacyRows = 0, legacyCols = 0, firstPage = 0, lastPage = 0, startup = 0, allCaptions = 0;
        ar >> legacyRows >> legacyCols >> m_fLegacySpacingX >> m_fLegacySpacingY;
        m_nLegacyRows = legacyRows;
        m_nLegacyCols = legacyCols;
        ar >> firstPage >> lastPage >> startup >> allCaptions;
        m_nArrangeFirstPage = firstPage;
        m_nArrangeLastPage = lastPage;
        m_nStartupValue = startup;
        m_bAllCaptionCells = allCaptions;
        m_nLogPixelsX = ReadIntIn(ar, "printer resolution", 0, kLayoutMaxResolution);
        m_nLogPixelsY = ReadIntIn(ar, "printer resolution", 0, kLayoutMaxResolution);
        ar >> m_strPaperName;
        int32_t paperId = 0;
        ar >> paperId;
        m_nPaperId = paperId;

        const int32_t hasPrinter = ReadIntIn(ar, "printer flag", 0, 1);
        if (hasPrinter == 1) {
            QString printerName;
            uint32_t size = 0;
            ar >> printerName >> size;
            if (size < uint32_t(CDevMode::kMinSize) || size > kLayoutMaxDevModeSize)
                Damaged(QStringLiteral("printer settings block of %1 bytes").arg(size));
            const std::optional<CDevMode> block = CDevMode::FromBytes(ar.ReadBytes(size));
            if (!block) Damaged(QStringLiteral("unreadable printer settings block"));
            m_storedPrinter = StoredPrinter{printerName, size};
            if (PrinterService().Printer(printerName)) {
                m_strPrinterName = printerName;
                m_devMode = *block;
            } else {
                ReportMessage(
                    QCoreApplication::translate(
                        "CQuillaneDoc", "Open document failure ,due to unable to find printer of document[%1],would "
                                        "apply current printer.")
                            .arg(printerName) +
                        QCoreApplication::translate(
                            "CQuillaneDoc", "\r\rTo add a printer,please open the printer settings of your desktop "
                                            "and add a printer there."),
                    MB_ICONEXCLAMATION);
                // The layout keeps its own paper, orientation and page: the
                // current printer's default paper would turn it into another
                // layout just by opening it. The file's settings (and the
                // resolution noted with them) stay with the printer they name,
                // so that saving again keeps them; a job on another printer
                // takes the layout's paper from them and its own resolution.
                m_strPrinterName = printerName;
                m_devMode = *block;
                // Not even a printer to print it on: the user hears it now.
                if (!UsedPrinter()) ReportMessage(NoPrinterMessage(), MB_ICONEXCLAMATION);
                // The paper id goes with the kept block: the block names its
                // paper itself, else the file's id stands.
                m_nPaperId = block->PaperSize() > 0 ? block->PaperSize() : paperId;
            }
        }

        if (!m_pDefaultLayout) m_pDefaultLayout = CPageLayout::CreateDefault();
        SerializePageLayout(ar, *m_pDefaultLayout);

        if (uint64_t(m_nPageCount) * kLayoutMinRecordSize > ar.BytesLeft())
            throw CArchiveException(CArchiveException::endOfFile, QStringLiteral("page layout records"));
        m_pageLayouts.clear();
        for (int i = 0; i < m_nPageCount; ++i) {
            auto rec = CPageLayout::CreateDefault();
            SerializePageLayout(ar, *rec);
            rec->m_bNotChosen = 0;
            m_pageLayouts.push_back(std::move(rec));
        }

        const uint32_t count = ar.ReadCount(kDrawObjRecordSize + 2, kLayoutMaxObjects);
        for (uint32_t i = 0; i < count; ++i) {
            std::unique_ptr<CDrawObj> obj = ar.ReadOwned<CDrawObj>();
            if (!obj) Damaged(QStringLiteral("empty entry in the object list"));
            CheckPageObject(*obj);
            obj->m_pDocument = this;
            m_objects.push_back(std::move(obj));
        }
    } catch (...) {
        ClearContents();
        SetDefaults();
        CreateDefaultLayouts();
        RecalcView(true);
        throw;
    }

    // Pictures whose file is gone keep showing the picture stored in the
    // layout. A layout moved from another computer can miss all of them:
    // they are named in one message once the open is done.
    m_missingPictures.clear();
    QSet<QString> seen;
    for (const auto& obj : m_objects) {
        const auto* image = dynamic_cast<const CDrawImage*>(obj.get());
        if (!image || seen.contains(image->m_strPath) || fileio::Exists(image->m_strPath)) continue;
        seen.insert(image->m_strPath);
        m_missingPictures.append(image->m_strPath);
    }
    RecalcView(true);
}

void CQuillaneDoc::SerializePageLayout(CArchive& ar, CPageLayout& rec) {
    if (ar.IsStoring()) {
        // The two reserved words are ignored by readers and written as 0.
        ar << int32_t(0) << int32_t(0) << int32_t(rec.m_nCols) << int32_t(rec.m_nRows);
        ar << rec.m_fColSpacing << int32_t(rec.m_nArrangeMode);
        for (const CLayoutCell& c : rec.m_cells)
            ar << int32_t(c.captionOn) << int32_t(c.captionCell) << int32_t(c.skipped);
        ar << int32_t(rec.m_nPage) << rec.m_fRowSpacing << int32_t(rec.m_nSavingMode);
        ar << rec.m_fCellWidth << rec.m_fCellHeight << rec.m_fSizeColSpacing << rec.m_fSizeRowSpacing;
        return;
    }
    int32_t reserved1 = 0, reserved2 = 0, cols = 0, rows = 0;
    ar >> reserved1 >> reserved2 >> cols >> rows;
    if (cols < 1 || rows < 1 || int64_t(cols) * rows > kMaxLayoutCells)
        Damaged(QStringLiteral("layout grid of %1 x %2 cells").arg(rows).arg(cols));
    const size_t cellCount = size_t(rows) * size_t(cols);
    if (cellCount * 12 > ar.BytesLeft())
        throw CArchiveException(CArchiveException::endOfFile, QStringLiteral("layout cells"));
    const float colSpacing = ReadBoundedFloat(ar, "column spacing");
    const int32_t mode = ReadIntIn(ar, "arrange mode", ARRANGE_MANUAL, ARRANGE_BY_SIZE);
    std::vector<CLayoutCell> cells(cellCount);
    for (CLayoutCell& c : cells) {
        int32_t on = 0, caption = 0, skipped = 0;
        ar >> on >> caption >> skipped;
        c = CLayoutCell{caption, on, skipped};
    }
    int32_t page = 0;
    ar >> page;
    const float rowSpacing = ReadBoundedFloat(ar, "row spacing");
    if (ArchiveVersionAtLeast(ar, 1.5)) {
        int32_t saving = 0;
        ar >> saving;
        rec.m_nSavingMode = saving;
        rec.m_fCellWidth = ReadBoundedFloat(ar, "cell width");
        rec.m_fCellHeight = ReadBoundedFloat(ar, "cell height");
        rec.m_fSizeColSpacing = ReadBoundedFloat(ar, "cell spacing");
        rec.m_fSizeRowSpacing = ReadBoundedFloat(ar, "cell spacing");
    }
    rec.m_nCols = cols;
    rec.m_nRows = rows;
    rec.m_fColSpacing = colSpacing;
    rec.m_nArrangeMode = mode;
    rec.m_cells = std::move(cells);
    rec.m_nPage = page;
    rec.m_fRowSpacing = rowSpacing;
}

}  // namespace quillane
