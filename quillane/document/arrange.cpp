// Automatic arrangement of page objects into the cells of their pages'
// layout records (members of CQuillaneDoc).

#include "quillane/document/arrange.h"

#include "quillane/document/bysizepacking.h"

#include "quillane/document/drawimage.h"
#include "quillane/document/drawtext.h"
#include "quillane/document/pagelayout.h"
#include "quillane/document/quillanedoc.h"

#include "platform/ui/messagebox.h"

#include <QCoreApplication>

#include <algorithm>
#include <deque>
#include <list>
#include <memory>
#include <utility>
#include <vector>

namespace quillane {

// Each entry is width then height; PackBySize multiplies both by 100 to get cell sizes.
const CPrintSize kStandardPrintSizes[kStandardPrintSizeCount] = {
    {1.0f, 1.5f}, {2.0f, 2.0f}, {2.0f, 2.5f}, {2.0f, 3.0f}, {2.0f, 3.5f}, {3.0f, 3.0f}, {3.0f, 4.0f},
    {3.5f, 3.5f}, {3.0f, 5.0f}, {3.5f, 4.5f}, {3.5f, 5.0f}, {4.0f, 5.0f}, {4.0f, 6.0f}, {4.5f, 7.0f},
    {4.8f, 4.8f}, {5.0f, 7.0f}, {8.0f, 10.f}, {8.5f, 11.f}, {8.5f, 14.f}, {11.f, 14.f},
};

namespace {

using ObjPtr = std::unique_ptr<CDrawObj>;

// Only CDrawImage objects count as pictures; every other object goes into the non-picture
// sequence.
bool IsPicture(const CDrawObj* obj) { return dynamic_cast<const CDrawImage*>(obj) != nullptr; }

// The objects taken off the pages being arranged: all of them in list order,
// and the pictures and the other objects as two sub-sequences of it. The
// head of `all` is always the head of its own kind's sequence.
class CWaiting {
public:
    // The new element's list iterator is stored in its kind's deque; std::list iterators stay
    // valid while other elements are erased, which TakeFrom depends on.
    void Append(ObjPtr obj) {
        const bool picture = IsPicture(obj.get());
        m_all.push_back(std::move(obj));
        (picture ? m_pictures : m_others).push_back(std::prev(m_all.end()));
    }
    bool Empty() const { return m_all.empty(); }
    size_t Size() const { return m_all.size(); }
    size_t OthersSize() const { return m_others.size(); }
    bool NoPictures() const { return m_pictures.empty(); }
    bool NoOthers() const { return m_others.empty(); }
    CDrawObj* Head() const { return m_all.empty() ? nullptr : m_all.front().get(); }
    CDrawObj* HeadPicture() const { return m_pictures.empty() ? nullptr : m_pictures.front()->get(); }
    CDrawObj* HeadOther() const { return m_others.empty() ? nullptr : m_others.front()->get(); }

    // The head of m_all is also the front of its kind's deque, because each deque holds its kind
    // in list order; popping that front keeps the three sequences in step.
    ObjPtr Take() {
        (IsPicture(m_all.front().get()) ? m_pictures : m_others).pop_front();
        ObjPtr obj = std::move(m_all.front());
        m_all.pop_front();
        return obj;
    }
    ObjPtr TakePicture() { return TakeFrom(m_pictures); }
    ObjPtr TakeOther() { return TakeFrom(m_others); }

    int CountOnPage(int page) const {
        return int(std::count_if(m_all.begin(), m_all.end(), [page](const ObjPtr& o) { return o->m_nPage == page; }));
    }
    // Used when a page is inserted at `page`: waiting objects on that page or later move to the
    // next number.
    void RaisePagesFrom(int page) {
        for (ObjPtr& o : m_all)
            if (o->m_nPage >= page) ++o->m_nPage;
    }

private:
    using List = std::list<ObjPtr>;
    // Erasing through the stored iterator removes the object from m_all wherever it sits, not only
    // at the head.
    ObjPtr TakeFrom(std::deque<List::iterator>& seq) {
        const List::iterator it = seq.front();
        seq.pop_front();
        ObjPtr obj = std::move(*it);
        m_all.erase(it);
        return obj;
    }

    List m_all;
    std::deque<List::iterator> m_pictures;
    std::deque<List::iterator> m_others;
};

// Sets an object's page-space rectangle to a cell and drops its cached
// rendering (it is drawn anew at the new size).
void PlaceAt(CDrawObj& obj, float x, float y, float w, float h) {
    // The integer rectangle truncates: x = 10.7 and w = 5.6 give left 10 and right 15, while the
    // float rectangles keep the exact values.
    const int ix = int(x), iy = int(y);
    obj.m_rcPage = CRect(ix, iy, ix + int(w), iy + int(h));
    obj.m_rcfPage = CFloatRect{x, y, x + w, y + h};
    obj.m_rcfPlaced = obj.m_rcfPage;
    if (auto* rect = dynamic_cast<CDrawRect*>(&obj)) rect->ClearRenderCache();
}

// One run of ArrangeObjects.
class CArranger {
public:
    // Page size and margins are read once; every page of the run is laid out against them.
    CArranger(CQuillaneDoc& doc, bool allPages, std::vector<CDrawObj*>* newTextBoxes)
        : m_doc(doc), m_all(allPages), m_newTextBoxes(newTextBoxes) {
        m_W = doc.m_fPageWidth;
        m_H = doc.m_fPageHeight;
        m_margins = doc.m_margins;
    }

    // Returns false when the document has no layout record.
    bool Run(int first, int last);

private:
    void TakeWaiting(int first, int last);
    void PutBack();
    void ContactSheet(int g, CPageLayout& rec);
    void Manual(int g);
    void BySize(int g, CPageLayout& rec);
    // Places the next waiting object into a By Size cell; false when the
    // page ends (all-pages mode: the next object lies on another page).
    bool PlaceNextSized(int g, float x, float y, float w, float h);
    void Keep(ObjPtr obj) { m_placed.push_back(std::move(obj)); }
    void AddPageAfterRange(int p, const CPageLayout& rec);
    void RemoveAddedPage(int p);
    void InsertPageAt(int g, const CPageLayout& rec);
    void NoteUnfit(const CPageLayout& rec);

    CQuillaneDoc& m_doc;
    bool m_all;
    std::vector<CDrawObj*>* m_newTextBoxes;
    float m_W = 0, m_H = 0;
    CMarginsF m_margins;
    CWaiting m_waiting;
    std::vector<ObjPtr> m_placed;     // in the order they go back
    std::vector<ObjPtr> m_leftovers;  // taken by no page; back unchanged
    // The first object, in list order, on a page after the range; PutBack inserts the arranged
    // objects in front of it, or at the end when there is none.
    const CDrawObj* m_anchor = nullptr;
    std::vector<const CDrawObj*> m_pageTextBoxes;  // made on the current page
    // Distinct cell sizes of By Size pages that took none of their own objects, reported in one
    // message after the run.
    std::vector<std::pair<float, float>> m_unfitSizes;
};

void CArranger::TakeWaiting(int first, int last) {
    std::vector<ObjPtr>& objects = m_doc.Objects();
    std::vector<ObjPtr> kept, taken;
    kept.reserve(objects.size());
    for (ObjPtr& o : objects) {
        // The pointer still holds after `o` moves into `kept`, because moving a unique_ptr keeps
        // the object it points to.
        if (!m_anchor && o->m_nPage > last) m_anchor = o.get();
        (o->m_nPage >= first && o->m_nPage <= last ? taken : kept).push_back(std::move(o));
    }
    objects = std::move(kept);
    // On all pages each page takes only its own objects: in page order the
    // objects of one page follow each other (their stacking order kept), so
    // an object out of page order cannot hold up every later page.
    if (m_all)
        std::stable_sort(taken.begin(), taken.end(),
                         [](const ObjPtr& a, const ObjPtr& b) { return a->m_nPage < b->m_nPage; });
    // The objects only move: they stay selected (the document owns them
    // all along, the arranger merely holds them while it places them).
    if (!taken.empty()) m_doc.SetModifiedFlag(true);
    for (ObjPtr& o : taken) m_waiting.Append(std::move(o));
}

void CArranger::PutBack() {
    // Arranged objects go back first, then leftovers, then anything still waiting, all as one
    // block before the anchor.
    for (ObjPtr& o : m_leftovers) m_placed.push_back(std::move(o));
    while (!m_waiting.Empty()) m_placed.push_back(m_waiting.Take());
    std::vector<ObjPtr>& objects = m_doc.Objects();
    // find_if yields end() when the anchor is null, so the block is then appended.
    auto at = std::find_if(objects.begin(), objects.end(), [this](const ObjPtr& o) { return o.get() == m_anchor; });
    objects.insert(at, std::make_move_iterator(m_placed.begin()), std::make_move_iterator(m_placed.end()));
    m_placed.clear();
    m_leftovers.clear();
}

bool CArranger::Run(int first, int last) {
    TakeWaiting(first, last);
    // With no layout records the taken objects go straight back and ArrangeObjects skips
    // RecalcView.
    if (m_doc.PageLayouts().empty()) {
        PutBack();
        return false;
    }
    bool addedPage = false;  // the current page was added by this run
    int currentPageBefore = m_doc.m_nCurrentPage;
    for (int g = first; g <= last; ++g) {
        // In all-pages mode the waiting objects are sorted by page, so those of earlier pages that
        // were not placed are set aside as leftovers; afterwards the head belongs to page g or
        // later.
        if (m_all)
            while (m_waiting.Head() && m_waiting.Head()->m_nPage < g) m_leftovers.push_back(m_waiting.Take());
        CPageLayout* rec = m_doc.FindPageLayout(g);
        const size_t before = m_waiting.Size();
        m_pageTextBoxes.clear();
        switch (rec->m_nArrangeMode) {
        case ARRANGE_CONTACT_SHEET: ContactSheet(g, *rec); break;
        case ARRANGE_BY_SIZE: BySize(g, *rec); break;
        default: Manual(g); break;
        }
        // The page made progress when it took at least one waiting object.
        const bool progress = m_waiting.Size() < before;
        // Manual pages never add or insert pages, and clearing addedPage keeps the next page from
        // being treated as one this run added.
        if (rec->m_nArrangeMode == ARRANGE_MANUAL) {
            addedPage = false;
            continue;
        }
        if (m_all) {
            // More objects of this page than it has room for: they go onto a
            // page inserted after it, as long as this page took some.
            if (m_waiting.Head() && m_waiting.Head()->m_nPage == g) {
                if (progress) {
                    // The new record takes page g; the old one serves
                    // page g + 1, which the next pass arranges.
                    InsertPageAt(g, *rec);
                    ++last;
                } else if (rec->m_nArrangeMode == ARRANGE_BY_SIZE) {
                    // A page that took none of its own objects gets no inserted page; only By Size
                    // pages report it, with their cell size.
                    NoteUnfit(*rec);
                }
            }
            continue;
        }
        if (!progress && addedPage) {
            // A page with this layout takes none of what is left: adding more
            // would never end. The page goes again and the rest stays put.
            if (rec->m_nArrangeMode == ARRANGE_BY_SIZE) NoteUnfit(*rec);
            RemoveAddedPage(g);
            // The current page returns to the value saved just before the removed page was added.
            m_doc.m_nCurrentPage = currentPageBefore;
            break;
        }
        addedPage = false;
        // Range mode: objects still waiting after the last page get a new page with this page's
        // settings, and the loop runs once more. Range 3..3 with objects left adds page 4, last
        // becomes 4 and g = 4 is arranged next; if page 4 takes nothing, the check above removes
        // it.
        if (g == last && !m_waiting.Empty()) {
            currentPageBefore = m_doc.m_nCurrentPage;
            AddPageAfterRange(last + 1, *rec);
            ++last;
            addedPage = true;
        }
    }
    PutBack();
    // Each unfit size adds a line of width and height to one decimal, such as "50.0 x 70.0 mm".
    if (!m_unfitSizes.empty()) {
        QString text = CQuillaneDoc::NoFitMessage();
        text += QStringLiteral("\r");
        for (const auto& [w, h] : m_unfitSizes)
            text += QStringLiteral("\r%1 x %2 mm").arg(double(w), 0, 'f', 1).arg(double(h), 0, 'f', 1);
        CDocument::ReportMessage(text, MB_ICONEXCLAMATION);
    }
    return true;
}

void CArranger::NoteUnfit(const CPageLayout& rec) {
    const std::pair<float, float> size{rec.m_fCellWidth, rec.m_fCellHeight};
    // Sizes are compared exactly, so each distinct float pair is listed once.
    if (std::find(m_unfitSizes.begin(), m_unfitSizes.end(), size) == m_unfitSizes.end()) m_unfitSizes.push_back(size);
}

void CArranger::ContactSheet(int g, CPageLayout& rec) {
    // All cells share one size; GridCellRect supplies only each cell's position.
    const float cw = rec.GridCellWidth(m_W, m_margins), ch = rec.GridCellHeight(m_H, m_margins);
    // Only cells both in the grid and in the record's cell list are filled: a 3 x 4 grid with 10
    // stored cells fills 10.
    const int n = std::min(rec.m_nRows * rec.m_nCols, rec.GetCellCount());
    for (int i = 0; i < n; ++i) {
        CLayoutCell& cell = *rec.GetCell(i);
        const CFloatRect r = rec.GridCellRect(i, m_W, m_H, m_margins);
        // All-pages mode leaves skip marks as they are. Range mode rewrites them: once no pictures
        // wait, each remaining picture cell is marked skipped, otherwise the mark is cleared.
        if (m_all) {
            if (cell.skipped) continue;
        } else if (m_waiting.NoPictures() && !cell.captionCell) {
            cell.skipped = 1;
            continue;
        } else {
            cell.skipped = 0;
        }
        ObjPtr obj;
        // A caption cell takes the next non-picture object; when none waits, a new empty text box
        // is made and then sized to the cell by PlaceAt.
        if (cell.captionCell) {
            if (!m_waiting.NoOthers()) {
                // In all-pages mode meeting an object of a later page ends this page's filling.
                if (m_all && m_waiting.HeadOther()->m_nPage != g) return;
                obj = m_waiting.TakeOther();
            } else {
                const int x = int(r.left), y = int(r.top);
                auto text = std::make_unique<CDrawText>(CRect(x, y, x + 1, y + 1));
                text->m_pDocument = &m_doc;
                text->m_nPage = g;
                if (m_newTextBoxes) m_newTextBoxes->push_back(text.get());
                m_pageTextBoxes.push_back(text.get());
                obj = std::move(text);
            }
        } else {
            // Only all-pages mode gets here with no pictures left; the cell stays empty.
            if (m_waiting.NoPictures()) continue;
            if (m_all && m_waiting.HeadPicture()->m_nPage != g) return;
            obj = m_waiting.TakePicture();
            // Range mode sets the picture's caption from the cell; all-pages mode keeps the
            // picture's own setting.
            if (!m_all) static_cast<CDrawImage*>(obj.get())->m_bHasCaption = cell.captionOn != 0 ? 1 : 0;
        }
        // Range mode moves the object onto page g; in all-pages mode it is already there.
        if (!m_all) obj->m_nPage = g;
        PlaceAt(*obj, r.left, r.top, cw, ch);
        Keep(std::move(obj));
    }
}

void CArranger::Manual(int g) {
    const float W = m_W, H = m_H;
    // Takes from the head as many objects as the waiting list holds on page g and only pulls each
    // back inside the page's bottom and right edges.
    for (int n = m_waiting.CountOnPage(g); n > 0 && !m_waiting.Empty(); --n) {
        ObjPtr obj = m_waiting.Take();
        CFloatRect& f = obj->m_rcfPage;
        // An object past the bottom moves up keeping its height but not above 0: H = 100 with top
        // 90, bottom 120 gives 70 to 100; a 150-high object gets top 0 and is cut to 100. The
        // right edge works the same way.
        if (f.bottom > H) {
            const float top = H - (f.bottom - f.top);
            f.top = top > 0 ? top : 0.0f;
            f.bottom = H;
            obj->m_rcfPlaced.top = f.top;
            obj->m_rcfPlaced.bottom = f.bottom;
            obj->m_rcPage.top = RoundHalfUp(f.top);
            obj->m_rcPage.bottom = RoundHalfUp(f.bottom);
        }
        if (f.right > W) {
            const float left = W - (f.right - f.left);
            f.left = left > 0 ? left : 0.0f;
            f.right = W;
            obj->m_rcfPlaced.left = f.left;
            obj->m_rcfPlaced.right = f.right;
            obj->m_rcPage.left = RoundHalfUp(f.left);
            obj->m_rcPage.right = RoundHalfUp(f.right);
        }
        Keep(std::move(obj));
    }
}

bool CArranger::PlaceNextSized(int g, float x, float y, float w, float h) {
    CDrawObj* head = m_waiting.Head();
    // With nothing waiting it reports success; PackBySize then stops on its `more` check.
    if (!head) return true;
    if (m_all && head->m_nPage != g) return false;
    ObjPtr obj = m_waiting.Take();
    if (!m_all) obj->m_nPage = g;
    // By Size pages show no captions.
    if (auto* picture = dynamic_cast<CDrawImage*>(obj.get())) picture->m_bHasCaption = 0;
    PlaceAt(*obj, x, y, w, h);
    Keep(std::move(obj));
    return true;
}

void CArranger::BySize(int g, CPageLayout& rec) {
    CBySizePacking in;
    in.pageWidth = m_W;
    in.pageHeight = m_H;
    in.margins = m_margins;
    in.cellWidth = rec.SizeCellWidth();
    in.cellHeight = rec.SizeCellHeight();
    in.spacingX = rec.SizeColSpacing();
    in.spacingY = rec.SizeRowSpacing();
    in.savingMode = rec.m_nSavingMode != 0;
    // PackBySize asks `more` before each cell and stops when PlaceNextSized returns false or the
    // page is full.
    PackBySize(
        in, [this] { return !m_waiting.Empty(); },
        [this, g](float x, float y, float w, float h) { return PlaceNextSized(g, x, y, w, h); });
}

void CArranger::AddPageAfterRange(int p, const CPageLayout& rec) {
    // Every record and document object from p up moves to the next number before the new record
    // takes p; waiting objects are not renumbered, because range mode gives each its page when it
    // is placed.
    ++m_doc.m_nPageCount;
    for (auto& r : m_doc.PageLayouts())
        if (r->m_nPage >= p) ++r->m_nPage;
    for (auto& o : m_doc.Objects())
        if (o->m_nPage >= p) ++o->m_nPage;
    auto page = std::make_unique<CPageLayout>();
    page->CopySettingsFrom(rec);
    page->m_nPage = p;
    m_doc.m_nCurrentPage = p;
    // When only non-picture objects remain, the first `others` cells become caption cells so each
    // can take one: 2 waiting texts on a 6-cell page give caption cells 0 and 1. Otherwise all
    // cells show captions when m_bAllCaptionCells is set, or copy cell k of `rec` when it has one.
    const bool onlyOthers = m_waiting.NoPictures() && !m_waiting.NoOthers();
    const int others = int(m_waiting.OthersSize());
    for (int k = 0; k < page->GetCellCount(); ++k) {
        CLayoutCell& cell = *page->GetCell(k);
        if (onlyOthers) {
            cell.captionCell = k < others ? 1 : 0;
            cell.captionOn = 0;
        } else if (m_doc.m_bAllCaptionCells) {
            cell.captionCell = 0;
            cell.captionOn = 1;
        } else if (const CLayoutCell* from = rec.GetCell(k)) {
            cell.captionCell = from->captionCell;
            cell.captionOn = from->captionOn;
        }
        cell.skipped = m_all ? 0 : 1;
    }
    m_doc.PageLayouts().push_back(std::move(page));
}

void CArranger::RemoveAddedPage(int p) {
    // Text boxes made for its caption cells go with it.
    if (!m_pageTextBoxes.empty()) {
        auto made = [this](const CDrawObj* o) {
            return std::find(m_pageTextBoxes.begin(), m_pageTextBoxes.end(), o) != m_pageTextBoxes.end();
        };
        if (m_newTextBoxes)
            m_newTextBoxes->erase(std::remove_if(m_newTextBoxes->begin(), m_newTextBoxes->end(), made),
                                  m_newTextBoxes->end());
        // Dropping them from m_placed destroys them, since m_placed owns them.
        m_placed.erase(std::remove_if(m_placed.begin(), m_placed.end(), [&](const ObjPtr& o) { return made(o.get()); }),
                       m_placed.end());
    }
    auto& records = m_doc.PageLayouts();
    auto it = std::find_if(records.begin(), records.end(), [p](const auto& r) { return r->m_nPage == p; });
    if (it != records.end()) records.erase(it);
    // Records and document objects after p move down one, undoing AddPageAfterRange's renumbering.
    for (auto& r : records)
        if (r->m_nPage > p) --r->m_nPage;
    for (auto& o : m_doc.Objects())
        if (o->m_nPage > p) --o->m_nPage;
    --m_doc.m_nPageCount;
}

void CArranger::InsertPageAt(int g, const CPageLayout& rec) {
    ++m_doc.m_nPageCount;
    // Records and waiting objects from g up shift by one, but objects already in m_placed keep
    // their number. They stay with the new record on page g while the old record and its remaining
    // objects become page g + 1.
    for (auto& r : m_doc.PageLayouts())
        if (r->m_nPage >= g) ++r->m_nPage;
    m_waiting.RaisePagesFrom(g);
    auto page = std::make_unique<CPageLayout>();
    page->CopySettingsFrom(rec);
    page->m_nPage = g;
    // A grid page keeps the cells its objects were placed in; a By Size
    // page has no cells to keep.
    if (rec.m_nArrangeMode == ARRANGE_CONTACT_SHEET) page->m_cells = rec.m_cells;
    m_doc.PageLayouts().push_back(std::move(page));
}

}  // namespace

void CQuillaneDoc::ArrangeObjects(int recalc, int scope, std::vector<CDrawObj*>* newTextBoxes) {
    const bool all = scope == ARRANGE_SCOPE_ALL;
    const int first = all ? 1 : m_nArrangeFirstPage;
    const int last = all ? m_nPageCount : m_nArrangeLastPage;
    CArranger arranger(*this, all, newTextBoxes);
    // Nothing is recalculated when the document has no layout records.
    if (!arranger.Run(first, last)) return;
    RecalcView(recalc != 0);
}

// Returns 0 when any contact-sheet grid would not fit the proposed page and margins, or when an
// object on a By Size page is wider or taller than the area inside the margins; otherwise 1.
// Objects on pages with no record or with another mode are not checked.
int CQuillaneDoc::ObjectsFitPage(float pageWidth, float pageHeight, float left, float top, float right,
                                 float bottom) const {
    const float w = pageWidth - left - right, h = pageHeight - top - bottom;
    const CMarginsF margins{left, top, right, bottom};
    for (const auto& rec : m_pageLayouts)
        if (rec->m_nArrangeMode == ARRANGE_CONTACT_SHEET && !rec->GridFits(pageWidth, pageHeight, margins)) return 0;
    for (const auto& obj : m_objects) {
        const CPageLayout* rec = FindPageLayout(obj->m_nPage);
        if (!rec || rec->m_nArrangeMode != ARRANGE_BY_SIZE) continue;
        if (obj->m_rcfPage.Width() > w || obj->m_rcfPage.Height() > h) return 0;
    }
    return 1;
}

// Each margin must be non-negative and the margins must leave some page: width 210 with left 100
// and right 110 fails, since 210 is not below 210.
bool CQuillaneDoc::MarginsLeavePage(float pageWidth, float pageHeight, const CMarginsF& m) {
    return m.left >= 0 && m.top >= 0 && m.right >= 0 && m.bottom >= 0 && m.left + m.right < pageWidth &&
           m.top + m.bottom < pageHeight;
}

QString CQuillaneDoc::NoFitMessage() {
    return QCoreApplication::translate("CQuillaneDoc",
                                       "Page size can't fit to object dimension!Please try to use other options.");
}

// Walks forward from `start` while each page's record matches the previous one in columns, rows,
// spacings, mode and per-cell caption settings, and returns the last matching page. A page with a
// skipped cell ends the flow at itself when it matches, or before it when it does not. Pages with
// no record are passed over.
int CQuillaneDoc::GetFlowEndPage(int start) const {
    int result = start;
    const CPageLayout* prev = nullptr;
    for (int p = start; p <= m_nPageCount; ++p) {
        const CPageLayout* s = nullptr;
        for (const auto& r : m_pageLayouts)
            if (r->m_nPage == p) {
                s = r.get();
                break;
            }
        if (!s) continue;
        bool same = !prev || (s->m_nCols == prev->m_nCols && s->m_fColSpacing == prev->m_fColSpacing &&
                              s->m_nArrangeMode == prev->m_nArrangeMode && s->m_nRows == prev->m_nRows &&
                              s->m_fRowSpacing == prev->m_fRowSpacing);
        bool marked = false;
        for (int i = 0; i < s->GetCellCount(); ++i) {
            const CLayoutCell& c = *s->GetCell(i);
            if (c.skipped) marked = true;
            if (prev) {
                // A cell index the previous record lacks counts as a difference.
                const CLayoutCell* pc = prev->GetCell(i);
                if (!pc || pc->captionCell != c.captionCell || pc->captionOn != c.captionOn) same = false;
            }
            if (marked && !same) return result;
        }
        if (!same) return result;
        result = p;
        prev = s;
        if (marked) return result;
    }
    return result;
}

}  // namespace quillane
