/*
 * Implements the layout command base and the small value records that commands keep and swap with
 * the live document. Each record pairs a static Of, which copies the current values, with an
 * Exchange that swaps them back, so one call both restores the old values and saves the live ones
 * for the next undo or redo. The static helpers copy or trade pictures, edit operations, the
 * object list and page layout records. The protected helpers forward to the window and do nothing
 * when there is none.
 */
#include "quillane/document/commands/layoutcommand.h"

#include "quillane/document/drawimage.h"
#include "quillane/document/pagelayout.h"
#include "quillane/document/pagewindow.h"
#include "quillane/document/quillanedoc.h"
#include "quillane/document/rendermutex.h"

#include "platform/image/ximage.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

namespace quillane {

// --- kept pieces -----------------------------------------------------------------------

CObjectPlacement CObjectPlacement::Of(CDrawObj* obj) {
    CObjectPlacement p;
    p.obj = obj;
    p.page = obj->m_nPage;
    p.rcPage = obj->m_rcPage;
    p.rcfPage = obj->m_rcfPage;
    p.rcfPlaced = obj->m_rcfPlaced;
    // Only pictures carry the caption switch; other objects keep caption 0.
    if (auto* picture = dynamic_cast<CDrawImage*>(obj)) p.caption = picture->m_bHasCaption;
    return p;
}

void CObjectPlacement::Exchange() {
    std::swap(page, obj->m_nPage);
    std::swap(rcPage, obj->m_rcPage);
    std::swap(rcfPage, obj->m_rcfPage);
    std::swap(rcfPlaced, obj->m_rcfPlaced);
    if (auto* picture = dynamic_cast<CDrawImage*>(obj)) std::swap(caption, picture->m_bHasCaption);
}

// Copies only the three rectangles, without the page or caption that CObjectPlacement keeps.
CObjectGeometry CObjectGeometry::Of(const CDrawObj& obj) { return {obj.m_rcPage, obj.m_rcfPage, obj.m_rcfPlaced}; }

void CObjectGeometry::Exchange(CDrawObj& obj) {
    std::swap(rcPage, obj.m_rcPage);
    std::swap(rcfPage, obj.m_rcfPage);
    std::swap(rcfPlaced, obj.m_rcfPlaced);
}

CPartialLayout CPartialLayout::Of(const CPageLayout& rec) {
    CPartialLayout p;
    p.page = rec.m_nPage;
    p.rows = rec.m_nRows;
    p.cols = rec.m_nCols;
    p.skipped.reserve(rec.m_cells.size());
    for (const CLayoutCell& c : rec.m_cells) p.skipped.push_back(c.skipped);
    return p;
}

// Finds the record by page number, not by position, so it still matches after records move. For
// example, kept marks for page 2 trade with whichever record has m_nPage 2.
void CPartialLayout::Exchange(CQuillaneDoc& doc) {
    for (auto& rec : doc.PageLayouts()) {
        if (rec->m_nPage != page) continue;
        std::swap(rows, rec->m_nRows);
        std::swap(cols, rec->m_nCols);
        // A record whose grid changed in between trades as many marks as
        // both have.
        const size_t n = std::min(skipped.size(), rec->m_cells.size());
        for (size_t i = 0; i < n; ++i) std::swap(skipped[i], rec->m_cells[i].skipped);
        return;
    }
}

// --- the command base ---------------------------------------------------------------------

CLayoutCommand::CLayoutCommand(CQuillaneDoc* doc, IPageWindow* wnd, unsigned nameId)
    : CUndoCommand(doc, nameId, true), m_pDoc(doc), m_pWnd(wnd) {}

CLayoutCommand::~CLayoutCommand() = default;

void CLayoutCommand::Undo() {
    CUndoCommand::Undo();
    if (m_pWnd) m_pWnd->SetFocus();
}

void CLayoutCommand::Redo() {
    CUndoCommand::Redo();
    if (m_pWnd) m_pWnd->SetFocus();
}

std::vector<CDrawObj*> CLayoutCommand::WindowSelection() const {
    return m_pWnd ? m_pWnd->GetSelection() : std::vector<CDrawObj*>();
}

void CLayoutCommand::SetWindowSelection(const std::vector<CDrawObj*>& selection) {
    if (m_pWnd) m_pWnd->SetSelection(selection);
}

// Afterwards the window shows the kept selection and `kept` holds what was shown, so a second call
// reverses the first.
void CLayoutCommand::ExchangeSelection(std::vector<CDrawObj*>& kept) {
    std::vector<CDrawObj*> live = WindowSelection();
    SetWindowSelection(kept);
    kept = std::move(live);
}

void CLayoutCommand::InvalidateWindow() {
    if (m_pWnd) m_pWnd->InvalidateAll();
}

void CLayoutCommand::ScrollToSelection(bool orPage) {
    if (!m_pWnd) return;
    const std::vector<CDrawObj*> selection = m_pWnd->GetSelection();
    if (!selection.empty())
        m_pWnd->ScrollToObject(selection.front());
    else if (orPage && m_pDoc)
        m_pWnd->ScrollToPage(m_pDoc->m_nCurrentPage);
}

void CLayoutCommand::RecalcView() {
    if (m_pDoc) m_pDoc->RecalcView(true);
}

// --- shared pieces ---------------------------------------------------------------------------

std::unique_ptr<CxImage> CLayoutCommand::PictureCopy(const CxImage* image) {
    // The full-size header is carried over by hand after the copy.
    if (!image) return nullptr;
    auto copy = std::make_unique<CxImage>();
    copy->Copy(*image, true, true, true);
    copy->SetOrignHeader(image->GetOrignHeader());
    return copy;
}

void CLayoutCommand::ExchangePictureContents(CxImage& a, CxImage& b) {
    if (&a == &b) return;
    // The pixels move (no copy); the full-size headers trade by hand since a
    // transfer leaves them with the instance.
    CxImage t;
    t.Transfer(a);
    a.Transfer(b);
    b.Transfer(t);
    const BITMAPINFOHEADER orig = a.GetOrignHeader();
    a.SetOrignHeader(b.GetOrignHeader());
    b.SetOrignHeader(orig);
}

void CLayoutCommand::ExchangePictures(std::unique_ptr<CxImage>& live, std::unique_ptr<CxImage>& kept) {
    // When one slot is empty the pointers swap. A picture with no image and a kept copy ends with
    // the copy in the picture and null kept.
    if (live && kept)
        ExchangePictureContents(*live, *kept);
    else
        std::swap(live, kept);
}

ImageEditOpList CLayoutCommand::CopyEditOps(const ImageEditOpList& ops) {
    ImageEditOpList copy;
    copy.reserve(ops.size());
    // Each operation is copied into a new shared object, so changes to the live operations do not
    // reach the copy; null entries stay null.
    for (const ImageEditOpPtr& op : ops) copy.push_back(op ? std::make_shared<ImageEditOp>(*op) : nullptr);
    return copy;
}

void CLayoutCommand::DropRendering(CDrawObj* obj, bool clearRendered) {
    auto* rect = dynamic_cast<CDrawRect*>(obj);
    // Objects that are not CDrawRect are left alone.
    if (!rect) return;
    rect->ClearRenderCache();
    if (clearRendered)
        if (auto* picture = dynamic_cast<CDrawImage*>(obj)) picture->m_bRendered = 0;
}

// Raw pointers only; the document keeps ownership.
std::vector<CDrawObj*> CLayoutCommand::ObjectOrder(const CQuillaneDoc& doc) {
    std::vector<CDrawObj*> order;
    order.reserve(doc.GetObjects().size());
    for (const auto& o : doc.GetObjects()) order.push_back(o.get());
    return order;
}

void CLayoutCommand::ExchangeObjectList(CQuillaneDoc& doc, IPageWindow* wnd, std::vector<CDrawObj*>& order,
                                        std::vector<std::unique_ptr<CDrawObj>>& held) {
    std::vector<std::unique_ptr<CDrawObj>>& live = doc.Objects();
    std::vector<CDrawObj*> liveOrder = ObjectOrder(doc);
    // All owned objects from the document and from `held` go into one pool keyed by address, so
    // each can be placed once whichever side it came from.
    std::unordered_map<CDrawObj*, std::unique_ptr<CDrawObj>> pool;
    pool.reserve(live.size() + held.size());
    for (auto& o : live) {
        CDrawObj* raw = o.get();
        pool.emplace(raw, std::move(o));
    }
    std::vector<CDrawObj*> heldOrder;
    for (auto& o : held) {
        heldOrder.push_back(o.get());
        CDrawObj* raw = o.get();
        pool.emplace(raw, std::move(o));
    }
    live.clear();
    held.clear();
    // Names found on neither side, or already placed, are skipped; each placed object gets its
    // document pointer set to `doc`.
    for (CDrawObj* p : order) {
        auto it = pool.find(p);
        if (it == pool.end() || !it->second) continue;
        it->second->m_pDocument = &doc;
        live.push_back(std::move(it->second));
    }
    // What the kept order does not name is held, the document's objects
    // first, each kind in its order.
    for (const std::vector<CDrawObj*>* from : {&liveOrder, &heldOrder})
        for (CDrawObj* p : *from) {
            auto it = pool.find(p);
            if (it == pool.end() || !it->second) continue;
            // Only objects that were in the document are deselected; objects that were already
            // held are not.
            if (wnd && from == &liveOrder) wnd->Deselect(p);
            held.push_back(std::move(it->second));
        }
    // The document's order before the call becomes the kept order for the next exchange.
    order = std::move(liveOrder);
}

std::vector<std::unique_ptr<CPageLayout>> CLayoutCommand::CopyLayoutRecords(const CQuillaneDoc& doc) {
    std::vector<std::unique_ptr<CPageLayout>> copies;
    copies.reserve(doc.PageLayouts().size());
    for (const auto& rec : doc.PageLayouts()) copies.push_back(std::make_unique<CPageLayout>(*rec));
    return copies;
}

void CLayoutCommand::ExchangeLayoutRecords(CQuillaneDoc& doc, std::vector<std::unique_ptr<CPageLayout>>& copies) {
    auto& records = doc.PageLayouts();
    const size_t pairs = std::min(records.size(), copies.size());
    // Pairs swap contents in place, so the record objects stay where they are while their values
    // change.
    for (size_t i = 0; i < pairs; ++i) std::swap(*records[i], *copies[i]);
    // Records that the change created leave the document; records that an
    // earlier exchange took out come back, at the end of the list.
    std::vector<std::unique_ptr<CPageLayout>> created(std::make_move_iterator(records.begin() + std::ptrdiff_t(pairs)),
                                                      std::make_move_iterator(records.end()));
    // With 5 document records and 3 copies, records 4 and 5 move to the copies and the document
    // keeps 3. The next call, with 5 copies, puts them back at the end.
    records.resize(pairs);
    for (size_t i = pairs; i < copies.size(); ++i) records.push_back(std::move(copies[i]));
    copies.resize(pairs);
    for (auto& rec : created) copies.push_back(std::move(rec));
}

}  // namespace quillane
