/*
 * Carries out the page layout window's arrange commands on its selection: align, make same size,
 * space, center, size to content and stacking order. AddCommands registers each command with an
 * enabling rule that is evaluated fresh against the current selection. Running a command builds a
 * short-lived CArrangeOperations over the window. Each geometry operation first hands RunCommand
 * an undo command built from the untouched selection. It then edits the float page rectangles,
 * copies them through Sync, marks the document modified and repaints. Stacking changes are left
 * entirely to their commands.
 */
#include "quillane/layout/arrangeoperations.h"

#include "quillane/document/commandids.h"
#include "quillane/document/commandregistry.h"
#include "quillane/document/commands/makesamesizecommand.h"
#include "quillane/document/commands/moveobjectscommand.h"
#include "quillane/document/commands/movestepcommand.h"
#include "quillane/document/commands/movetoendcommand.h"
#include "quillane/document/drawimage.h"
#include "quillane/document/pagelayout.h"
#include "quillane/document/quillanedoc.h"
#include "quillane/layout/pagecommandwindow.h"

#include "platform/geometry/geometry.h"
#include "platform/image/ximage.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace quillane {

namespace {

// Pages are numbered from 1 and laid out m_nPagesPerRow to a row; with 3 per row, page 5 is column
// 1, row 1. A count below 1 is treated as 1.
int PageColumn(const CQuillaneDoc& doc, int page) { return (page - 1) % std::max(doc.m_nPagesPerRow, 1); }

int PageRow(const CQuillaneDoc& doc, int page) { return (page - 1) / std::max(doc.m_nPagesPerRow, 1); }

// A page without a record counts as Manual.
bool IsManualPage(const CQuillaneDoc& doc, int page) {
    // This differs from HasManualRecord only for a page without a record: here that page counts as
    // manual, there it does not.
    const CPageLayout* rec = FindExactPageLayoutIn(doc.PageLayouts(), page);
    return !rec || rec->m_nArrangeMode == ARRANGE_MANUAL;
}

bool HasManualRecord(const CQuillaneDoc& doc, int page) {
    const CPageLayout* rec = FindExactPageLayoutIn(doc.PageLayouts(), page);
    return rec && rec->m_nArrangeMode == ARRANGE_MANUAL;
}

}  // namespace

CArrangeOperations::CArrangeOperations(IPageCommandWindow& wnd) : m_wnd(wnd) {}

CQuillaneDoc& CArrangeOperations::Doc() const { return *m_wnd.GetLayoutDoc(); }

std::vector<CDrawObj*> CArrangeOperations::Selection() const { return m_wnd.GetSelection(); }

// The float rectangle leads: the integer page rectangle is its rounding and the placed rectangle
// an exact copy.
void CArrangeOperations::Sync(CDrawObj& obj) {
    obj.m_rcPage = obj.m_rcfPage.Rounded();
    obj.m_rcfPlaced = obj.m_rcfPage;
}

void CArrangeOperations::AddCommands(IPageCommandWindow& wnd, CCommandSet& commands) {
    // Every enable and run closure keeps this raw pointer, so the window must outlive the
    // registered commands.
    IPageCommandWindow* w = &wnd;
    // The rules, over the page window's selection.
    struct Selected {
        const CQuillaneDoc* doc;
        std::vector<CDrawObj*> sel;
        // Without a layout document the selection stays empty, so each rule that needs objects is
        // false.
        explicit Selected(const IPageCommandWindow& wnd)
            : doc(wnd.GetLayoutDoc()), sel(doc ? wnd.GetSelection() : std::vector<CDrawObj*>()) {}
        bool NoneOnGrid() const {
            return std::all_of(sel.begin(), sel.end(),
                               [this](const CDrawObj* o) { return IsManualPage(*doc, o->m_nPage); });
        }
        bool OnePage() const {
            return std::all_of(sel.begin(), sel.end(),
                               [this](const CDrawObj* o) { return o->m_nPage == sel.front()->m_nPage; });
        }
        // Every object in one page column (row).
        bool OnePlace(bool column) const {
            // NoneOnGrid rules out objects on pages whose arrange mode is not manual.
            if (sel.empty() || !NoneOnGrid()) return false;
            const auto place = [&](const CDrawObj* o) {
                return column ? PageColumn(*doc, o->m_nPage) : PageRow(*doc, o->m_nPage);
            };
            return std::all_of(sel.begin(), sel.end(),
                               [&](const CDrawObj* o) { return place(o) == place(sel.front()); });
        }
        bool CurrentManual() const { return doc && HasManualRecord(*doc, doc->m_nCurrentPage); }
        bool AllPictures() const {
            return std::all_of(sel.begin(), sel.end(),
                               [](const CDrawObj* o) { return dynamic_cast<const CDrawImage*>(o) != nullptr; });
        }
    };
    // Align and make-same need two or more objects, all on manual pages, though the pages may
    // differ.
    const auto twoFree = [w] {
        const Selected s(*w);
        return s.sel.size() > 1 && s.NoneOnGrid();
    };
    // Spacing needs two end objects plus at least one to move, all on a single page.
    const auto threeFreeOnOnePage = [w] {
        const Selected s(*w);
        return s.sel.size() > 2 && s.NoneOnGrid() && s.OnePage();
    };
    const auto oneColumn = [w] { return Selected(*w).OnePlace(true); };
    const auto oneRow = [w] { return Selected(*w).OnePlace(false); };
    // The stacking rules look at the current page's record, not the object's page, and need an
    // explicit Manual record there.
    const auto oneOnManualPage = [w] {
        const Selected s(*w);
        return s.sel.size() == 1 && s.CurrentManual();
    };
    const auto picturesOnManualPage = [w] {
        const Selected s(*w);
        return !s.sel.empty() && s.CurrentManual() && s.AllPictures();
    };
    // Each run makes a new CArrangeOperations over the window at the moment the command fires.
    const auto add = [&](int id, std::function<void(CArrangeOperations&)> run, std::function<bool()> enabled) {
        commands.Add(id,
                     [w, run = std::move(run)] {
                         CArrangeOperations ops(*w);
                         run(ops);
                     },
                     std::move(enabled), {});
    };
    for (const int id : {cmd::kAlignLeft, cmd::kAlignRight, cmd::kAlignTop, cmd::kAlignBottom})
        add(
            id, [id](CArrangeOperations& ops) { ops.Align(id); }, twoFree);
    add(
        cmd::kMakeSameWidth, [](CArrangeOperations& ops) { ops.MakeSame(true, false); }, twoFree);
    add(
        cmd::kMakeSameHeight, [](CArrangeOperations& ops) { ops.MakeSame(false, true); }, twoFree);
    add(
        cmd::kMakeSameSize, [](CArrangeOperations& ops) { ops.MakeSame(true, true); }, twoFree);
    add(
        cmd::kSpaceAcross, [](CArrangeOperations& ops) { ops.Space(true); }, threeFreeOnOnePage);
    add(
        cmd::kSpaceDown, [](CArrangeOperations& ops) { ops.Space(false); }, threeFreeOnOnePage);
    add(
        cmd::kCenterHorizontal, [](CArrangeOperations& ops) { ops.CenterGroup(true); }, oneColumn);
    add(
        cmd::kHorizCenter, [](CArrangeOperations& ops) { ops.CenterEach(true); }, oneColumn);
    add(
        cmd::kCenterVertical, [](CArrangeOperations& ops) { ops.CenterGroup(false); }, oneRow);
    add(
        cmd::kVertCenter, [](CArrangeOperations& ops) { ops.CenterEach(false); }, oneRow);
    add(
        cmd::kSizeToContent, [](CArrangeOperations& ops) { ops.SizeToContent(); }, picturesOnManualPage);
    add(
        cmd::kMoveBack, [](CArrangeOperations& ops) { ops.MoveStep(false); }, oneOnManualPage);
    add(
        cmd::kMoveForward, [](CArrangeOperations& ops) { ops.MoveStep(true); }, oneOnManualPage);
    add(
        cmd::kMoveToBack, [](CArrangeOperations& ops) { ops.MoveToEnd(false); }, oneOnManualPage);
    add(
        cmd::kMoveToFront, [](CArrangeOperations& ops) { ops.MoveToEnd(true); }, oneOnManualPage);
}

void CArrangeOperations::Align(int id) {
    CQuillaneDoc& doc = Doc();
    const std::vector<CDrawObj*> sel = Selection();
    // The last selected object is the reference; being in the selection too, it aligns to itself
    // and stays put.
    const CDrawObj* ref = sel.back();
    const CFloatRect r = ref->m_rcfPage;
    // The undo command receives the selection before any rectangle changes.
    m_wnd.RunCommand(std::make_unique<CMoveObjectsCommand>(&doc, &m_wnd, sel));
    for (CDrawObj* s : sel) {
        CFloatRect& f = s->m_rcfPage;
        const bool horizontal = id == cmd::kAlignLeft || id == cmd::kAlignRight;
        switch (id) {
        case cmd::kAlignLeft:
            // Aligning left keeps the width: an object spanning 10..40 aligned to a reference left
            // edge of 100 becomes 100..130.
            f.right = f.right - f.left + r.left;
            f.left = r.left;
            break;
        case cmd::kAlignRight:
            f.left = r.right - (f.right - f.left);
            f.right = r.right;
            break;
        case cmd::kAlignTop:
            f.bottom = f.bottom - f.top + r.top;
            f.top = r.top;
            break;
        default:
            f.top = r.bottom - (f.bottom - f.top);
            f.bottom = r.bottom;
            break;
        }
        // An object of another page column (row) moves onto the page of the
        // reference, where its new position lies.
        if (horizontal ? PageColumn(doc, s->m_nPage) != PageColumn(doc, ref->m_nPage)
                       : PageRow(doc, s->m_nPage) != PageRow(doc, ref->m_nPage))
            s->m_nPage = ref->m_nPage;
        Sync(*s);
    }
    doc.SetModifiedFlag(true);
    m_wnd.InvalidateAll();
}

void CArrangeOperations::Space(bool across) {
    CQuillaneDoc& doc = Doc();
    const std::vector<CDrawObj*> sel = Selection();
    const float limit = across ? doc.m_fPageWidth : doc.m_fPageHeight;
    const auto lo = [across](const CDrawObj* o) { return across ? o->m_rcfPage.left : o->m_rcfPage.top; };
    const auto hi = [across](const CDrawObj* o) { return across ? o->m_rcfPage.right : o->m_rcfPage.bottom; };
    CDrawObj* a = nullptr;  // smallest far edge on the page
    CDrawObj* b = nullptr;  // largest near edge on the page
    // a has the smallest far edge among objects ending before the page's far edge; b has the
    // largest near edge among those starting after 0. Both stay put while the rest are spread
    // between them.
    for (CDrawObj* o : sel) {
        if (hi(o) < limit && (!a || hi(o) < hi(a))) a = o;
        if (lo(o) > 0 && (!b || lo(o) > lo(b))) b = o;
    }
    // With no such pair, or with both roles falling to one object, nothing is recorded or changed.
    if (!a || !b || a == b) return;
    std::vector<CDrawObj*> middle;
    float total = 0;
    for (CDrawObj* o : sel)
        if (o != a && o != b) {
            middle.push_back(o);
            total += hi(o) - lo(o);
        }
    // An exchange sort by the near edge that swaps only strictly larger
    // edges, so equal edges keep their selection order.
    for (size_t i = 0; i < middle.size(); ++i)
        for (size_t j = i + 1; j < middle.size(); ++j)
            if (lo(middle[i]) > lo(middle[j])) std::swap(middle[i], middle[j]);
    m_wnd.RunCommand(std::make_unique<CMoveObjectsCommand>(&doc, &m_wnd, sel));
    // For example, a ends at 10, b starts at 100, and the two middles are 20 and 30 long: total
    // 50, gap (100-10-50)/3 = 13.33. The first goes to 23.33..43.33, the second to 56.67..86.67,
    // leaving 13.33 before b.
    const float gap = (lo(b) - hi(a) - total) / float(middle.size() + 1);
    float prevEnd = hi(a);
    for (CDrawObj* t : middle) {
        CFloatRect& f = t->m_rcfPage;
        if (across) {
            f.right = f.right - f.left + prevEnd + gap;
            f.left = prevEnd + gap;
        } else {
            f.bottom = f.bottom - f.top + prevEnd + gap;
            f.top = prevEnd + gap;
        }
        prevEnd = hi(t);
        Sync(*t);
    }
    doc.SetModifiedFlag(true);
    m_wnd.InvalidateAll();
}

void CArrangeOperations::MakeSame(bool width, bool height) {
    CQuillaneDoc& doc = Doc();
    const std::vector<CDrawObj*> sel = Selection();
    // The size is taken from the last selected object.
    const CFloatRect ref = sel.back()->m_rcfPage;
    const float W = doc.m_fPageWidth, H = doc.m_fPageHeight;
    m_wnd.RunCommand(std::make_unique<CMakeSameSizeCommand>(&doc, &m_wnd, sel));
    for (CDrawObj* s : sel) {
        CFloatRect& f = s->m_rcfPage;
        // The new size, shifted back onto the page where it would pass its
        // right (bottom) edge.
        const auto resize = [](float& lo, float& hi, int& ilo, int& ihi, float& plo, float& phi, float size,
                               float limit) {
            // With a page 200 wide and a width of 50, a left edge of 170 gives 220, so the object
            // becomes 150..200; a left edge of 100 gives 100..150 with the left edge untouched.
            const float newHi = lo + size;
            if (newHi > limit) {
                lo = limit - size;
                hi = limit;
                ilo = RoundHalfUp(lo);
                ihi = RoundHalfUp(limit);
                plo = lo;
                phi = limit;
            } else {
                hi = newHi;
                ihi = RoundHalfUp(newHi);
                phi = newHi;
            }
        };
        // The edges go straight into the page, rounded and placed rectangles rather than through
        // Sync, so an unshifted near edge keeps its old rounded value.
        if (height)
            resize(f.top, f.bottom, s->m_rcPage.top, s->m_rcPage.bottom, s->m_rcfPlaced.top, s->m_rcfPlaced.bottom,
                   ref.Height(), H);
        if (width)
            resize(f.left, f.right, s->m_rcPage.left, s->m_rcPage.right, s->m_rcfPlaced.left, s->m_rcfPlaced.right,
                   ref.Width(), W);
        // Cached renderings are dropped because the size changed.
        if (auto* rect = dynamic_cast<CDrawRect*>(s)) rect->ClearRenderCache();
        if (auto* picture = dynamic_cast<CDrawImage*>(s)) picture->m_bRendered = 0;
    }
    doc.SetModifiedFlag(true);
    m_wnd.InvalidateAll();
}

void CArrangeOperations::CenterGroup(bool horizontal) {
    CQuillaneDoc& doc = Doc();
    const std::vector<CDrawObj*> sel = Selection();
    const float limit = horizontal ? doc.m_fPageWidth : doc.m_fPageHeight;
    const auto lo = [horizontal](const CDrawObj* o) { return horizontal ? o->m_rcfPage.left : o->m_rcfPage.top; };
    const auto hi = [horizontal](const CDrawObj* o) { return horizontal ? o->m_rcfPage.right : o->m_rcfPage.bottom; };
    const CDrawObj* p = nullptr;
    const CDrawObj* q = nullptr;
    // p has the smallest near edge among objects starting before the page's far edge; q has the
    // largest far edge among those ending after 0. Their span is centred as one block, keeping the
    // objects' relative positions.
    for (const CDrawObj* o : sel) {
        if (lo(o) < limit && (!p || lo(o) < lo(p))) p = o;
        if (hi(o) > 0 && (!q || hi(o) > hi(q))) q = o;
    }
    m_wnd.RunCommand(std::make_unique<CMoveObjectsCommand>(&doc, &m_wnd, sel));
    if (p && q) {
        // For example, with a page 200 wide and a span of 20..80, the span's centre is 50 and d =
        // 100 - 50 = 50, so every object moves 50 to the right.
        const float d = limit * 0.5f - (lo(p) + (hi(q) - lo(p)) * 0.5f);
        for (CDrawObj* o : sel) {
            (horizontal ? o->m_rcfPage.left : o->m_rcfPage.top) += d;
            (horizontal ? o->m_rcfPage.right : o->m_rcfPage.bottom) += d;
            Sync(*o);
        }
    }
    doc.SetModifiedFlag(true);
    m_wnd.InvalidateAll();
}

void CArrangeOperations::CenterEach(bool horizontal) {
    CQuillaneDoc& doc = Doc();
    const std::vector<CDrawObj*> sel = Selection();
    m_wnd.RunCommand(std::make_unique<CMoveObjectsCommand>(&doc, &m_wnd, sel));
    for (CDrawObj* o : sel) {
        CFloatRect& f = o->m_rcfPage;
        if (horizontal) {
            const float w = f.right - f.left;
            // For example, on a page 200 wide a 30-wide object gets its left edge at 85 and its
            // right at 115.
            f.left = (doc.m_fPageWidth - w) * 0.5f;
            f.right = w + f.left;
        } else {
            const float h = f.bottom - f.top;
            f.top = (doc.m_fPageHeight - h) * 0.5f;
            f.bottom = h + f.top;
        }
        Sync(*o);
    }
    doc.SetModifiedFlag(true);
    m_wnd.InvalidateAll();
}

void CArrangeOperations::FitObjectToPicture(CDrawObj* obj, int mode) {
    auto* picture = dynamic_cast<CDrawImage*>(obj);
    const CxImage* held = picture ? picture->Picture() : nullptr;
    if (!held || !held->IsValid()) return;
    // The fitted rectangle is computed from the page rectangle and areas at the window's effective
    // zoom.
    const float z = m_wnd.EffectiveZoom();
    const CRect page = m_wnd.GetPageRect(picture->m_nPage);
    const CDrawImage::Areas areas = picture->CalcAreas(page, z);
    const CRect f = picture->CalcImageRect(int(held->GetWidth()), int(held->GetHeight()), areas.picture, mode, z);
    // The caption area's height is added below the picture rectangle, so the caption keeps its
    // room.
    const CRect target(f.left, f.top, f.right, f.bottom + areas.caption.Height());
    const int pageNumber = picture->m_nPage;
    picture->MoveTo(target, &m_wnd);
    // The page number is put back after MoveTo, so the object keeps its page whatever MoveTo sets.
    picture->m_nPage = pageNumber;
    picture->m_rcTrack = target;
}

void CArrangeOperations::SizeToContent() {
    CQuillaneDoc& doc = Doc();
    const std::vector<CDrawObj*> sel = Selection();
    m_wnd.RunCommand(std::make_unique<CMakeSameSizeCommand>(&doc, &m_wnd, sel));
    for (CDrawObj* o : sel) {
        auto* picture = dynamic_cast<CDrawImage*>(o);
        if (!picture) break;
        // Both the current and chosen fit modes become FIT_IMAGE, while the frame itself is fitted
        // with FIT_ACTUAL.
        picture->m_nFitMode = picture->m_nChosenFitMode = FIT_IMAGE;
        FitObjectToPicture(picture, FIT_ACTUAL);
        picture->m_bRendered = 0;
        picture->ClearRenderCache();
    }
    doc.SetModifiedFlag(true);
    m_wnd.InvalidateAll();
}

void CArrangeOperations::MoveStep(bool forward) {
    CQuillaneDoc& doc = Doc();
    CDrawObj* o = Selection().front();
    const auto& list = doc.GetObjects();
    // The position in the document's object list is the stacking order; a step command runs only
    // when the neighbour in that direction is on the same page.
    const auto it = std::find_if(list.begin(), list.end(), [o](const auto& p) { return p.get() == o; });
    if (it != list.end()) {
        const bool hasNeighbour = forward ? std::next(it) != list.end() : it != list.begin();
        const CDrawObj* neighbour = hasNeighbour ? (forward ? std::next(it) : std::prev(it))->get() : nullptr;
        if (neighbour && neighbour->m_nPage == o->m_nPage)
            m_wnd.RunCommand(std::make_unique<CMoveStepCommand>(&doc, &m_wnd, forward, o));
    }
    doc.SetModifiedFlag(true);
}

void CArrangeOperations::MoveToEnd(bool toFront) {
    CQuillaneDoc& doc = Doc();
    CDrawObj* o = Selection().front();
    const auto& list = doc.GetObjects();
    const auto samePage = [o](const auto& p) { return p->m_nPage == o->m_nPage; };
    // Finds the frontmost (last) or backmost (first) object of the selected object's page in the
    // list.
    const CDrawObj* end = toFront ? std::find_if(list.rbegin(), list.rend(), samePage)->get()
                                  : std::find_if(list.begin(), list.end(), samePage)->get();
    // An object already at that end records nothing and leaves the modified flag as it is.
    if (end == o) return;
    const auto it = std::find_if(list.begin(), list.end(), [o](const auto& p) { return p.get() == o; });
    if (it == list.end()) return;
    // The object after it in the list, or null at the end, goes to the command along with the
    // direction.
    CDrawObj* successor = std::next(it) != list.end() ? std::next(it)->get() : nullptr;
    m_wnd.RunCommand(std::make_unique<CMoveToEndCommand>(&doc, &m_wnd, toFront, successor, o));
    m_wnd.InvalidateObj(o);
    doc.SetModifiedFlag(true);
}

}  // namespace quillane
