/*
 * Keeps the document's page setup, the layout records, the page count, the placement of each
 * listed object and the object order, so that a page change and the re-arrangement after it can be
 * undone. Undo and Redo both call Exchange, which swaps all of these with the live document, so
 * each call reverses the one before. Objects are read and swapped while background rendering is
 * paused and the render lock is held.
 */
#include "quillane/document/commands/pagesetupcommand.h"

#include "quillane/document/drawimage.h"
#include "quillane/document/pagelayout.h"
#include "quillane/document/pagewindow.h"
#include "quillane/document/quillanedoc.h"
#include "quillane/document/rendermutex.h"

#include <utility>

namespace quillane {

namespace {

// Holds the page window's background rendering for its lifetime.
class CRenderHold {
public:
    // A null window is allowed; then nothing is paused or resumed.
    explicit CRenderHold(IPageWindow* wnd) : m_wnd(wnd) {
        if (m_wnd) m_wnd->PauseRender();
    }
    ~CRenderHold() {
        if (m_wnd) m_wnd->ResumeRender();
    }
    CRenderHold(const CRenderHold&) = delete;
    CRenderHold& operator=(const CRenderHold&) = delete;

private:
    IPageWindow* m_wnd;
};

}  // namespace

CPageSetupCommand::CPageSetupCommand(CQuillaneDoc* doc, IPageWindow* wnd, const std::vector<CDrawObj*>& objects,
                                     unsigned nameId)
    : CLayoutCommand(doc, wnd, nameId), m_objectList(ObjectOrder(*doc)) {
    {
        // The hold ends at the closing brace, so rendering resumes before the document values
        // below are copied.
        CRenderHold hold(wnd);
        m_placements.reserve(objects.size());
        for (CDrawObj* o : objects) {
            CRenderLock lock(g_renderMutex);
            m_placements.push_back(CObjectPlacement::Of(o));
        }
    }
    m_nPaperWidth = doc->m_nPaperWidth;
    m_nPaperHeight = doc->m_nPaperHeight;
    m_fPageWidth = doc->m_fPageWidth;
    m_fPageHeight = doc->m_fPageHeight;
    m_margins = doc->m_margins;
    m_fFooterOffset = doc->m_fFooterOffset;
    m_fHeaderOffset = doc->m_fHeaderOffset;
    // Without device settings m_devMode stays empty, and the first Exchange passes that empty
    // value to SetDevMode.
    if (const CDevMode* dm = doc->GetDevMode()) m_devMode = *dm;
    m_strPaperName = doc->m_strPaperName;
    m_nPaperId = doc->m_nPaperId;
    m_strPrinterName = doc->m_strPrinterName;
    m_deviceNames = doc->m_deviceNames;
    m_printableMargins = doc->m_printableMargins;
    m_selection = WindowSelection();
    m_layoutCopies = CopyLayoutRecords(*doc);
    m_nPageCount = doc->m_nPageCount;
}

CPageSetupCommand::~CPageSetupCommand() = default;

void CPageSetupCommand::Do() {
    CUndoCommand::Do();
    SetWindowSelection(m_selection);
    Close();
}

void CPageSetupCommand::Undo() {
    CLayoutCommand::Undo();
    Exchange();
}

void CPageSetupCommand::Redo() {
    CLayoutCommand::Redo();
    Exchange();
}

void CPageSetupCommand::Exchange() {
    CQuillaneDoc& doc = *m_pDoc;
    {
        CRenderHold hold(m_pWnd);
        for (CObjectPlacement& p : m_placements) {
            CRenderLock lock(g_renderMutex);
            // Each object's cached rendering is dropped before its placement is swapped, under the
            // same lock, so the object is rendered again at its traded place.
            DropRendering(p.obj, true);
            p.Exchange();
        }
        ExchangeObjectList(doc, m_pWnd, m_objectList, m_held);
    }
    std::swap(doc.m_nPaperWidth, m_nPaperWidth);
    std::swap(doc.m_nPaperHeight, m_nPaperHeight);
    std::swap(doc.m_fPageWidth, m_fPageWidth);
    std::swap(doc.m_fPageHeight, m_fPageHeight);
    // The ruler markers follow the margins that the exchange restores.
    doc.m_rulerMarkers = m_margins;
    std::swap(doc.m_margins, m_margins);
    std::swap(doc.m_fFooterOffset, m_fFooterOffset);
    std::swap(doc.m_fHeaderOffset, m_fHeaderOffset);
    // The device settings are not swapped in place. The live ones are copied out, the kept ones
    // are handed to the document, and the copy becomes the kept value for the next exchange.
    std::optional<CDevMode> live;
    if (const CDevMode* dm = doc.GetDevMode()) live = *dm;
    doc.SetDevMode(std::move(m_devMode));
    m_devMode = std::move(live);
    std::swap(doc.m_strPaperName, m_strPaperName);
    std::swap(doc.m_nPaperId, m_nPaperId);
    // The comparison runs before the names are swapped, so it compares the printer in use with the
    // one about to return.
    if (doc.m_strPrinterName != m_strPrinterName || !(doc.m_deviceNames == m_deviceNames)) {
        // The paper lists read from the printer are the other printer's now.
        doc.FreePrinterPapers();
        doc.m_paperMap.clear();
    }
    std::swap(doc.m_strPrinterName, m_strPrinterName);
    std::swap(doc.m_deviceNames, m_deviceNames);
    std::swap(doc.m_printableMargins, m_printableMargins);
    ExchangeLayoutRecords(doc, m_layoutCopies);
    std::swap(doc.m_nPageCount, m_nPageCount);
    RecalcView();
    InvalidateWindow();
}

}  // namespace quillane
