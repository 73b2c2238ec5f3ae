/*
 * Shows the document's pages in a widget and handles them. Page rectangles come from a
 * CPageGeometry built fresh from the document and zoom on each query. The selection is a list of
 * objects kept in step with repaints. Undoable commands are kept as a pending command until the
 * undo history takes them. A timer asks a background render worker for the next render whenever it
 * is idle, and its completion is posted back to this thread. Pictures far from view give their
 * pixels back. Each paint is composed off screen, and the status texts are published after the
 * paint.
 */
#include "quillane/layout/pagelayoutwnd.h"

#include "quillane/document/commands/layoutcommand.h"
#include "quillane/document/drawimage.h"
#include "quillane/document/drawobj.h"
#include "quillane/document/pagelayout.h"
#include "quillane/document/quillanedoc.h"
#include "quillane/document/rendermutex.h"
#include "quillane/document/undo/undomanager.h"
#include "quillane/layout/dialogs/addimagesdlg.h"
#include "quillane/layout/dialogs/layoutdlg.h"
#include "quillane/layout/pagecommands.h"
#include "quillane/layout/pageruler.h"
#include "quillane/layout/pageview.h"
#include "quillane/layout/pictureplacement.h"
#include "quillane/layout/syscolors.h"
#include "quillane/layout/tools/pageselecttool.h"
#include "quillane/layout/tools/pageshapetool.h"
#include "quillane/render/headerfooterpainter.h"
#include "quillane/render/renderworker.h"

#include "common/thumbs/thumblistitem.h"
#include "platform/geometry/geometry.h"
#include "platform/image/memorybudget.h"
#include "platform/image/ximage.h"
#include "platform/print/devmode.h"
#include "platform/print/printerservice.h"

#include <QApplication>
#include <QImage>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <vector>

namespace quillane {

namespace {

QColor Q(COLORREF c) { return ToQColor(c); }

// Empty rectangles are skipped, so a sheet or printable area that collapses at a small zoom paints
// nothing.
void FillRect(QPainter* dc, const CRect& r, const QBrush& brush) {
    if (!r.IsRectEmpty()) dc->fillRect(r.ToQRect(), brush);
}

}  // namespace

CPageLayoutWnd::CPageLayoutWnd(IPageView* view, CQuillaneDoc* doc, QWidget* parent)
    : QWidget(parent), m_pView(view), m_pDoc(doc), m_pRenderTimer(new QTimer(this)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAcceptDrops(true);
    // The worker only posts: the completion runs here, on this window's
    // thread, and is dropped when the window is gone.
    m_pRenderer = std::make_unique<CRenderWorker>([this] {
        QMetaObject::invokeMethod(
            this, [this] { OnRenderDone(); }, Qt::QueuedConnection);
    });
    // The worker exists and runs before the timer below can fire and ask it for work.
    StartRenderThread();
    // Render requests come from this timer, and only while no render is in flight, so requests
    // never queue up behind a slow render.
    connect(m_pRenderTimer, &QTimer::timeout, this, [this] {
        if (!m_pRenderer->IsInFlight()) RequestNextRender();
    });
    m_pRenderTimer->start(kRenderTimerMs);
    m_pSelectTool = std::make_unique<CPageSelectTool>();
    m_pShapeTool = std::make_unique<CPageShapeTool>();
    AddToolCommands();
    // Tool commands go into m_commands first; the page handlers then see this window only as its
    // IPageCommandWindow.
    AddPageCommands(*this, m_commands);
}

CPageLayoutWnd::~CPageLayoutWnd() {
    // Their loaders stop before the window they place into goes.
    m_placements.clear();
    m_commands.Leave();
    // The timer stops before the worker does, so a last timeout cannot ask a stopped worker for a
    // render.
    m_pRenderTimer->stop();
    StopRenderThread();
}

// Only the select and text-box shapes have tools; any other shape gives null.
CPageTool* CPageLayoutWnd::FindTool(int shape) const {
    if (shape == kShapeSelect) return m_pSelectTool.get();
    if (shape == kShapeTextBox) return m_pShapeTool.get();
    return nullptr;
}

// ----------------------------------------------------------------- geometry

CPageGeometry CPageLayoutWnd::Geometry() const {
    // Without a document the geometry carries only the zoom.
    if (!m_pDoc) {
        CPageGeometry none;
        none.zoom = m_fZoom;
        return none;
    }
    return CPageGeometry::FromDocument(*m_pDoc, m_fZoom);
}

// The page queries below each build the geometry anew, so they always follow the current scroll
// and zoom.
int CPageLayoutWnd::GetPageTop(int page) const { return Geometry().GetPageTop(page); }

CRect CPageLayoutWnd::GetPageRect(int page) const { return Geometry().GetPageRect(page); }

int CPageLayoutWnd::NextVisiblePageRect(CRect* out, int previous) const {
    return Geometry().NextVisiblePageRect(out, ClientRect(), previous);
}

bool CPageLayoutWnd::IsPageVisible(int page) const { return Geometry().IsPageVisible(page, ClientRect()); }

int CPageLayoutWnd::PageFromPoint(int x, int y) const { return Geometry().PageFromPoint(CPoint(x, y), ClientRect()); }

int CPageLayoutWnd::FindPageForRect(CRect* rect) const { return Geometry().FindPageForRect(rect, ClientRect()); }

// The pointer form may adjust the rectangle, so it works on a copy; `pageRect` is written only
// when a page was found, and page 0 means none.
int CPageLayoutWnd::FindPageForRect(const CRect& rect, CRect* pageRect) const {
    CRect r = rect;
    const int page = FindPageForRect(&r);
    if (page && pageRect) *pageRect = r;
    return page;
}

int CPageLayoutWnd::PageFromPoint(const CPoint& pt, CRect* pageRect) const {
    return Geometry().PageFromPoint(pt, ClientRect(), pageRect);
}

// Null without a document; otherwise the document's lookup, which falls back to the last record.
CPageLayout* CPageLayoutWnd::GetPageLayout(int page) const { return m_pDoc ? m_pDoc->FindPageLayout(page) : nullptr; }

// Scales only, with no offset: at zoom 2, 100 client pixels become 50 document units. A zoom that
// is not positive gives the identity, so nothing divides by zero.
QTransform CPageLayoutWnd::ClientToDocTransform() const {
    const double z = EffectiveZoom();
    return z > 0 ? QTransform::fromScale(1.0 / z, 1.0 / z) : QTransform();
}

// ----------------------------------------------------------------- invalidation and selection

void CPageLayoutWnd::InvalidateRect(const CRect& rect) {
    // Normalized, then clipped to the client area grown by one pixel on each side, so a frame
    // lying on the window's border still repaints; nothing outside the window is asked for.
    CRect r = rect.Normalized();
    r.IntersectRect(r, CRect(-1, -1, width() + 1, height() + 1));
    if (!r.IsRectEmpty()) update(r.ToQRect());
}

void CPageLayoutWnd::InvalidateObject(CDrawObj* obj) {
    if (!obj) return;
    CRect r = obj->m_rcWindow.Normalized();
    // While editing, a 100x50 selected object grows by 4+5 on each axis, then 1 on each side, and
    // repaints 111x61.
    if (m_bEditing && IsSelected(obj)) r.InflateRect(4, 5, 5, 4);  // room for the handles
    r.InflateRect(1, 1);
    InvalidateRect(r);
}

// Hint 0 repaints the window, 1 one object, 2 a list (the selection when none is given), and 3
// also drops the listed objects from the selection.
void CPageLayoutWnd::OnUpdate(int hint, CDrawObj* object, const QList<CDrawObj*>* list) {
    switch (hint) {
    case 0: update(); break;
    case 1: InvalidateObject(object); break;
    case 2:
    case 3: {
        // When the list is the selection itself, hint 3 only repaints: nothing is removed from it.
        const bool isSelection = !list || list == &m_selection;
        const QList<CDrawObj*> objects = list ? *list : m_selection;
        // The loop walks a copy, so removing from m_selection inside it does not disturb the walk.
        for (CDrawObj* obj : objects) {
            InvalidateObject(obj);
            if (hint == 3 && !isSelection) m_selection.removeAll(obj);
        }
        break;
    }
    default: break;
    }
}

bool CPageLayoutWnd::IsSelected(const CDrawObj* obj) const {
    return std::find(m_selection.begin(), m_selection.end(), obj) != m_selection.end();
}

void CPageLayoutWnd::Deselect(CDrawObj* obj) {
    // An object that was not selected causes no repaint and no signal.
    if (!m_selection.removeAll(obj)) return;
    InvalidateObject(obj);
    emit selectionChanged();
}

void CPageLayoutWnd::ClearSelection() {
    m_selection.clear();
    // The whole window repaints, since the dropped handles may be on any visible page.
    update();
    emit selectionChanged();
}

std::vector<CDrawObj*> CPageLayoutWnd::GetSelection() const {
    return std::vector<CDrawObj*>(m_selection.begin(), m_selection.end());
}

void CPageLayoutWnd::SetSelection(const std::vector<CDrawObj*>& objects) {
    // The old selection repaints before it is replaced and the new one after, so both sets of
    // handles are redrawn. Nulls and duplicates are dropped, order is kept, and the signal is
    // always sent.
    OnUpdate(2, nullptr);
    m_selection.clear();
    for (CDrawObj* obj : objects)
        if (obj && !m_selection.contains(obj)) m_selection.append(obj);
    OnUpdate(2, nullptr);
    emit selectionChanged();
}

void CPageLayoutWnd::Select(CDrawObj* obj, bool add) {
    // Without `add` the old selection repaints and is cleared first; the signal is sent even when
    // `obj` is null or was already selected.
    if (!add) {
        OnUpdate(2, nullptr);
        m_selection.clear();
    }
    if (obj && !m_selection.contains(obj)) m_selection.append(obj);
    emit selectionChanged();
}

// ----------------------------------------------------------------- the undoable commands

bool CPageLayoutWnd::IsPendingCommandOpen() const {
    if (!m_pPendingCommand) return false;
    // While the window still owns the command the pointer is live, and the command is open until
    // it is closed.
    if (m_pPendingCommand == m_pOwnedCommand.get()) return !m_pPendingCommand->IsClosed();
    // Handed over: the history frees a command when it drops the redo side
    // or its oldest entries, so the pointer is only compared. Only the newest
    // command of the undo side can still be open.
    const CUndoStack* stack = g_pUndoManager && m_pDoc ? g_pUndoManager->FindStack(m_pDoc) : nullptr;
    return stack && stack->PeekUndo() == m_pPendingCommand && !m_pPendingCommand->IsClosed();
}

void CPageLayoutWnd::ClearPendingCommand() {
    // An open command is closed before it is forgotten; an owned command that never ran is
    // destroyed by the reset.
    if (IsPendingCommandOpen()) m_pPendingCommand->Close();
    m_pPendingCommand = nullptr;
    m_pOwnedCommand.reset();
}

// The previous command is closed first; the returned pointer stays owned by the window until the
// command has run and the history took it.
CLayoutCommand* CPageLayoutWnd::SetPendingCommand(std::unique_ptr<CLayoutCommand> command) {
    ClearPendingCommand();
    m_pOwnedCommand = std::move(command);
    m_pPendingCommand = m_pOwnedCommand.get();
    return m_pPendingCommand;
}

void CPageLayoutWnd::DoPendingCommand() {
    // Only a command not yet handed over is run: a handed-over one was done.
    if (!m_pOwnedCommand || m_pOwnedCommand->IsDone()) return;
    m_pOwnedCommand->Do();
    // The history owns it now; without one the window keeps it until the
    // next command replaces it.
    if (m_pOwnedCommand->IsOwnedByStack()) static_cast<void>(m_pOwnedCommand.release());
    // Sent only when a command actually ran here.
    emit documentChanged();
}

// The command is pending before `change` runs, so what `change` does is recorded in it; then it
// runs and goes to the history. With no `change` the command simply runs.
void CPageLayoutWnd::RunCommand(std::unique_ptr<CLayoutCommand> command, const std::function<void()>& change) {
    SetPendingCommand(std::move(command));
    if (change) change();
    DoPendingCommand();
}

// ----------------------------------------------------------------- scrolling

void CPageLayoutWnd::ScrollToPage(int page) {
    // The page's top at the current zoom; with a view the view scrolls, otherwise the document's
    // scroll offset is set and the window repaints.
    const int offset = GetPageTop(page);
    if (m_pView) {
        m_pView->ScrollToOffset(offset);
    } else if (m_pDoc) {
        m_pDoc->m_nVScroll = offset;
        update();
    }
}

// ----------------------------------------------------------------- the start-up wizard

void CPageLayoutWnd::StartStartupWizard() {
    // Each try waits kStartupWizardMs; while a modal window is open it schedules itself again, as
    // many times as it takes.
    QTimer::singleShot(kStartupWizardMs, this, [this] {
        // A message or the tip of the day comes first; the wizard follows
        // once it is answered.
        if (QApplication::activeModalWidget()) return StartStartupWizard();
        // A nonzero stored no-wizard setting, or no document, ends it without asking.
        if (CLayoutDlg::StoredNoWizard() != 0 || !m_pDoc) return;
        // The Layout dialog comes first, with reason 0; the picture dialog follows whatever it
        // answered.
        ChangePageLayout(*this, 0);
        CAddImagesDlg dlg(this, m_browserFolder ? m_browserFolder() : QString());
        // Cancelling or choosing no folder ends the wizard.
        if (dlg.exec() != QDialog::Accepted || dlg.Folder().isEmpty()) return;
        // The browser shows the chosen pictures' folder (not the one last
        // clicked in the tree) and selects them; they go onto the page only
        // once its layout is chosen, from the dialog's choice itself.
        if (m_addImagesToBrowser) m_addImagesToBrowser(dlg.ChosenFolder(), dlg.ChosenFiles(), false);
        // The default layout is read after the dialogs, because the Layout dialog above may have
        // chosen it.
        const CPageLayout* def = m_pDoc ? m_pDoc->GetDefaultLayout() : nullptr;
        if (def && def->m_bNotChosen == 0) PlaceChosenPictures(dlg.TakeChosenItems());
    });
}

void CPageLayoutWnd::PlaceChosenPictures(std::vector<std::unique_ptr<CThumbListItem>> items) {
    // An empty list starts no placement; the cell size is the browser's, else 90x109.
    if (items.empty()) return;
    const CSize cell = m_browserCellSize ? m_browserCellSize() : CSize(90, 109);
    auto placement = std::make_unique<CPicturePlacement>(
        std::move(items), cell, [this](const std::vector<CSelectedThumb>& thumbs) { AddListSelectionToPage(thumbs); });
    CPicturePlacement* raw = placement.get();
    connect(raw, &CPicturePlacement::progressChanged, this, [this](const QString& text) { ShowStatusMessage(text); });
    // Removal waits for a zero-delay timer, so the placement is not destroyed while its own
    // finished signal is still being emitted.
    connect(raw, &CPicturePlacement::finished, this, [this, raw] {
        // Gone once its signal has returned.
        QTimer::singleShot(
            0, this, [this, raw] { std::erase_if(m_placements, [raw](const auto& p) { return p.get() == raw; }); });
    });
    // The window owns each placement until it finishes; the destructor clears them before anything
    // else.
    m_placements.push_back(std::move(placement));
    // The first progress text shows at once, before any progressChanged arrives.
    ShowStatusMessage(raw->ProgressText());
}

void CPageLayoutWnd::ScrollToObject(CDrawObj* obj) {
    if (!obj) return;
    // The object's top at the zoom plus 10 pixels, added to its page's top: page top 1200, zoom
    // 0.5, top 300 gives 1200 + 150 + 10 = 1360.
    const int offset = GetPageTop(obj->m_nPage) + TruncToInt(EffectiveZoom() * double(obj->m_rcfPage.top)) + 10;
    if (m_pView) {
        m_pView->ScrollToOffset(offset);
    } else if (m_pDoc) {
        m_pDoc->m_nVScroll = offset;
        update();
    }
}

// ----------------------------------------------------------------- rendering

void CPageLayoutWnd::StartRenderThread() { m_pRenderer->Start(); }

void CPageLayoutWnd::StopRenderThread() { m_pRenderer->Stop(); }

void CPageLayoutWnd::PauseRender() { m_pRenderer->Pause(); }

void CPageLayoutWnd::ResumeRender() { m_pRenderer->Resume(); }

void CPageLayoutWnd::RequestNextRender() {
    // Pictures far from view give their pixels back before each request; the worker gets the
    // geometry, the client area and the screen's pixel ratio to render in device pixels.
    GiveBackPicturesOutOfView();
    m_pRenderer->RequestNextRender(m_pDoc, {Geometry(), ClientRect(), float(devicePixelRatioF())});
}

void CPageLayoutWnd::GiveBackPicturesOutOfView() {
    if (!m_pDoc) return;
    // A window height above and below count as near: the renderer's idle
    // workers render there too, and a page scrolled back to shows at once.
    // The pages found are those of a window three heights tall whose top is
    // a height above.
    const CRect client = ClientRect();
    // A height of at least 1 keeps the band from vanishing in a collapsed window. At height 600
    // and scroll 5000, the geometry starts at 4400 and the band is 1800 tall, covering 4400 to
    // 6200: the view plus 600 on each side.
    const int height = std::max(client.Height(), 1);
    const CRect band(client.left, client.top, client.right, client.bottom + 2 * height);
    CPageGeometry geometry = Geometry();
    geometry.vScroll -= height;
    std::vector<int> near;
    for (int page = geometry.NextVisiblePageRect(nullptr, band, 0); page != 0;
         page = geometry.NextVisiblePageRect(nullptr, band, page))
        near.push_back(page);
    // An unchanged set of near pages ends here, so the walk over all objects runs only when
    // scrolling brought other pages near. The lookups below need m_nearPages in ascending order.
    if (near == m_nearPages) return;
    m_nearPages = std::move(near);
    // A selected picture keeps its pixels: a dialog may be reading them.
    std::vector<const CDrawObj*> selected(m_selection.begin(), m_selection.end());
    // Sorted so that pointers can be looked up by binary search.
    std::sort(selected.begin(), selected.end());
    bool given = false;
    for (const auto& obj : m_pDoc->GetObjects()) {
        if (std::binary_search(m_nearPages.begin(), m_nearPages.end(), obj->m_nPage) ||
            std::binary_search(selected.begin(), selected.end(), obj.get()))
            continue;
        // The call comes before `||`, so every far picture gives back, not only those up to the
        // first that did.
        if (auto* picture = dynamic_cast<CDrawImage*>(obj.get())) given = picture->GiveBackPicture() || given;
    }
    // The allocator keeps what was freed for the next allocation; a page
    // scrolled away gives it back to the system.
    if (given) ReturnFreedMemory();
}

void CPageLayoutWnd::OnRenderDone() {
    // The resized flag goes in and comes back as the worker leaves it; a returned region repaints
    // one pixel wider, and no region repaints nothing.
    bool resized = m_bResized != 0;
    const std::optional<CRect> repaint = m_pRenderer->OnRenderDone(
        m_pDoc, {Geometry(), ClientRect(), float(devicePixelRatioF())}, &resized);
    m_bResized = resized ? 1 : 0;
    if (repaint) {
        CRect r = *repaint;
        r.InflateRect(1, 1);
        InvalidateRect(r);
    }
}

void CPageLayoutWnd::InvalidateRenderCache(CQuillaneDoc* doc, bool drop) {
    // A null document is ignored; `drop` goes to the worker's cache, and the whole window
    // repaints.
    if (!doc) return;
    CRenderWorker::InvalidateRenderCache(doc, drop);
    update();
}

// ----------------------------------------------------------------- painting

void CPageLayoutWnd::paintEvent(QPaintEvent* event) {
    // Each frame is composed off screen, in the screen's own pixels so that
    // a scaled desktop gets sharp lines and text, and copied in one go.
    const qreal ratio = devicePixelRatioF();
    // The frame is the widget's size in device pixels: 800x600 at a ratio of 1.5 is 1200x900.
    QImage frame((QSizeF(size()) * ratio).toSize(), QImage::Format_RGB32);
    // A frame that could not be made, or has no size, paints nothing.
    if (frame.isNull()) return;
    frame.setDevicePixelRatio(ratio);
    {
        QPainter p(&frame);
        // Only the damaged region is drawn; the frame's pixel ratio lets OnDraw work in widget
        // coordinates.
        p.setClipRect(event->rect());
        OnDraw(&p);
    }
    QPainter out(this);
    const QRect r = event->rect();
    // Only the damaged rectangle is copied, its source scaled to device pixels.
    out.drawImage(QRectF(r), frame, QRectF(QPointF(r.topLeft()) * ratio, QSizeF(r.size()) * ratio));
    out.end();
    // The status panes learn what the frame shows once the paint is over:
    // a status pane repainted from inside this paint takes the window's
    // backing store from under it on a scaled screen.
    if (!m_bStatusQueued) {
        m_bStatusQueued = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_bStatusQueued = false;
                // The document is checked when the queued call runs, not when it was queued.
                if (m_pDoc) PublishStatusTexts();
            },
            Qt::QueuedConnection);
    }
}

void CPageLayoutWnd::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // The current page's frame takes its focused colour.
    update();
}

void CPageLayoutWnd::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    // The current page's frame changes colour.
    update();
}

void CPageLayoutWnd::wheelEvent(QWheelEvent* event) {
    // Without a view the wheel gets default handling; otherwise the view gets the vertical delta
    // and the position, and the event is accepted so it goes no further.
    if (!m_pView) return QWidget::wheelEvent(event);
    const QPoint at = event->position().toPoint();
    m_pView->OnMouseWheel(event->angleDelta().y(), CPoint(at.x(), at.y()));
    event->accept();
}

// The background fills first. Each page draws its sheet, margin marks, header and footer, objects,
// then ruler lines, so the lines stay visible over pictures. Tool and drag feedback go over all
// pages at the end.
void CPageLayoutWnd::OnDraw(QPainter* dc) {
    const CRect client = ClientRect();
    dc->fillRect(client.ToQRect(), Q(kColorBtnShadow));
    CQuillaneDoc* doc = m_pDoc;
    if (!doc) return;
    // The rulers follow whatever moved the pages (scrolling by a tool, a
    // change of the current page) before their lines are drawn here.
    if (m_pView) m_pView->UpdateRulers();
    CRect r;
    for (int p = NextVisiblePageRect(&r, 0); p; p = NextVisiblePageRect(&r, p)) {
        DrawPageSheet(dc, r, p);
        DrawMarginMarks(dc, r, p);
        CHeaderFooterPainter::Draw(dc, *doc, r, p, EffectiveZoom());
        doc->DrawPage(dc, this, p, r);
        DrawRulerLines(dc, r, p);
    }
    DrawToolFeedback(dc);
    DrawDragFeedback(dc);
}

CRect CPageLayoutWnd::MarginRect(const CRect& r) const {
    const double z = EffectiveZoom();
    // Margins are page units, zoomed and rounded: at zoom 0.25 a left margin of 98 gives 24.5 +
    // 0.5, so 25 pixels. Without a document the rectangle is returned unchanged.
    auto m = [z](float v) { return TruncToInt(z * double(v) + 0.5); };
    CRect mg = r;
    if (m_pDoc)
        mg.DeflateRect(m(m_pDoc->m_margins.left), m(m_pDoc->m_margins.top), m(m_pDoc->m_margins.right),
                       m(m_pDoc->m_margins.bottom));
    return mg;
}

void CPageLayoutWnd::DrawPageSheet(QPainter* dc, const CRect& rIn, int page) const {
    const CRect r = rIn.Normalized();
    const double z = EffectiveZoom();
    // The shadow offset is 8 units at the zoom. At zoom 0.5 it is 4 pixels, the lower strip runs
    // from the sheet's bottom to 5 pixels below it, and the right strip starts 3 pixels below the
    // top.
    const double s = z * 8.0;
    dc->save();
    // Shadows below and to the right, dark at the sheet.
    const CRect below(TruncToInt(r.left + s), r.bottom + 1, TruncToInt(r.right + s), TruncToInt(r.bottom + z * 10.0));
    if (!below.IsRectEmpty()) {
        QLinearGradient g(0, below.top, 0, below.bottom);
        g.setColorAt(0, Q(kColorShadowDark));
        g.setColorAt(1, Q(kColorBtnShadow));
        dc->fillRect(below.ToQRect(), g);
    }
    const CRect right(r.right + 1, TruncToInt(r.top + z * 7.0), TruncToInt(r.right + s), TruncToInt(r.bottom + s));
    if (!right.IsRectEmpty()) {
        QLinearGradient g(right.left, 0, right.right, 0);
        g.setColorAt(0, Q(kColorShadowDark));
        g.setColorAt(1, Q(kColorBtnShadow));
        dc->fillRect(right.ToQRect(), g);
    }
    // The whole sheet takes the border colour first and the printable area is painted over it, so
    // the unprintable edges show as a band of that colour.
    FillRect(dc, r, Q(kColorSheetBorder));
    // The printable area (unprintable margins are millimetres).
    const CMarginsF& u = m_pDoc->m_printableMargins;
    // An edge moves inward by millimetres converted to page units and zoomed, rounded; the sign
    // turns it inward for the right and bottom.
    auto edge = [z](int e, double mm, int sign) { return TruncToInt(e + sign * z * mm * kPageUnitsPerMm + 0.5); };
    const CRect printable(edge(r.left, u.left, 1), edge(r.top, u.top, 1), edge(r.right, u.right, -1),
                          edge(r.bottom, u.bottom, -1));
    FillRect(dc, printable, ToQColor(m_pDoc->PageColor()));
    // The frame: the current page stands out, more so with the focus.
    dc->setBrush(Qt::NoBrush);
    QPen pen;
    pen.setJoinStyle(Qt::MiterJoin);
    if (page == m_pDoc->m_nCurrentPage) {
        pen.setWidth(2);
        pen.setColor(Q(hasFocus() ? kColorCurrentFocused : kColorCurrentUnfocused));
        dc->setPen(pen);
        // A 2-pixel outline just outside the sheet.
        dc->drawRect(QRectF(r.left - 1.0, r.top - 1.0, r.Width() + 2.0, r.Height() + 2.0));
    } else {
        pen.setWidth(1);
        pen.setColor(Q(kColorWindowFrame));
        dc->setPen(pen);
        dc->drawRect(QRect(r.left - 1, r.top - 1, r.Width() + 1, r.Height() + 1));
    }
    dc->restore();
}

void CPageLayoutWnd::DrawMarginMarks(QPainter* dc, const CRect& rIn, int page) const {
    const CRect r = rIn.Normalized();
    const CRect m = MarginRect(r);
    // Marks reach 40 units at the zoom, rounded: 20 pixels at zoom 0.5.
    const int len = TruncToInt(40.0 * EffectiveZoom() + 0.5);
    const bool current = page == m_pDoc->m_nCurrentPage;
    const CPageRuler* h = Ruler(true);
    const CPageRuler* v = Ruler(false);
    // An edge is marked unless this is the current page and its ruler shows that marker; then the
    // ruler's line stands in its place. The vertical ruler gives top and bottom, the horizontal
    // one left and right.
    const bool top = !current || !v || v->Marker(1).hidden;
    const bool bottom = !current || !v || v->Marker(2).hidden;
    const bool left = !current || !h || h->Marker(1).hidden;
    const bool right = !current || !h || h->Marker(2).hidden;
    dc->save();
    dc->setPen(QPen(Q(kColorBtnFace), 0));
    auto hline = [&](int y, int x0, int x1) { dc->drawLine(x0, y, x1, y); };
    auto vline = [&](int x, int y0, int y1) { dc->drawLine(x, y0, x, y1); };
    // Each corner: one line outward along each edge, stopped at the sheet.
    if (top) {
        // The clamp stops a mark at the sheet: a margin at x 30 on a sheet starting at x 20 draws
        // from 30 to 20, not to 10.
        hline(m.top, m.left, std::max(r.left, m.left - len));
        hline(m.top, m.right, std::min(r.right, m.right + len));
    }
    if (bottom) {
        hline(m.bottom, m.left, std::max(r.left, m.left - len));
        hline(m.bottom, m.right, std::min(r.right, m.right + len));
    }
    if (left) {
        vline(m.left, m.top, std::max(r.top, m.top - len));
        vline(m.left, m.bottom, std::min(r.bottom, m.bottom + len));
    }
    if (right) {
        vline(m.right, m.top, std::max(r.top, m.top - len));
        vline(m.right, m.bottom, std::min(r.bottom, m.bottom + len));
    }
    dc->restore();
}

const CPageRuler* CPageLayoutWnd::Ruler(bool horizontal) const {
    // No view means no rulers, and both queries give null.
    if (!m_pView) return nullptr;
    return horizontal ? m_pView->GetHorzRuler() : m_pView->GetVertRuler();
}

void CPageLayoutWnd::DrawRulerLines(QPainter* dc, const CRect& rIn, int page) const {
    const CRect r = rIn.Normalized();
    const CRect mg = MarginRect(r);
    const CRect client = ClientRect();
    const bool current = page == m_pDoc->m_nCurrentPage;
    QPen resting(Q(kColorBtnFace), 0, Qt::DotLine);
    QPen dragged(Q(kColorBtnText), 0, Qt::DotLine);
    dc->save();
    // The horizontal ruler, whose lines are vertical, is drawn first.
    for (int horizontal = 1; horizontal >= 0; --horizontal) {
        const CPageRuler* ruler = Ruler(horizontal != 0);
        if (!ruler) continue;
        // A line across the page (resting) or across the whole window
        // (dragged) at a position along the ruler.
        auto line = [&](int at, bool drag) {
            dc->setPen(drag ? dragged : resting);
            if (horizontal)
                dc->drawLine(at, drag ? client.top : r.top, at, drag ? client.bottom : r.bottom);
            else
                dc->drawLine(drag ? client.left : r.left, at, drag ? client.right : r.right, at);
        };
        for (int i = 1; i <= 2; ++i) {
            const RulerMarker& mk = ruler->Marker(i);
            if (mk.hidden) continue;
            // Marker 1 is placed by the right (or bottom) edge of its line rectangle, marker 2 by
            // the left (or top).
            const int at = horizontal ? (i == 1 ? mk.line.right : mk.line.left)
                                      : (i == 1 ? mk.line.bottom : mk.line.top);
            // A dragged marker keeps its resting line at the margin edge on the current page and
            // adds a window-tall dotted line where it is being dragged; a marker at rest draws
            // only on the current page.
            if (ruler->DraggedMarker() == &mk) {
                if (current) {
                    const int edge = horizontal ? (i == 1 ? mg.left : mg.right) : (i == 1 ? mg.top : mg.bottom);
                    line(edge, false);
                }
                line(at, true);
            } else if (current) {
                line(at, false);
            }
        }
        for (const auto& guide : ruler->Guides()) {
            if (guide->hidden) continue;
            // A guide's line lies 4 pixels inside its handle; a dragged guide draws across the
            // window on every page, a resting one only on the current page.
            const int at = horizontal ? guide->handle.left + 4 : guide->handle.bottom - 4;
            if (ruler->DraggedGuide() == guide.get())
                line(at, true);
            else if (current)
                line(at, false);
        }
    }
    dc->restore();
}

// ----------------------------------------------------------------- status texts

QString CPageLayoutWnd::ImageSizeText(double width, double height, int bpp, long xdpi) {
    // Colours are 2 to the bit depth, capped at 2 to the 62nd, with a negative depth counting as
    // 0. 8 bits gives "256", 16 bits "64K", 24 bits "16M".
    const long long c = bpp >= 62 ? (1LL << 62) : (1LL << std::max(bpp, 0));
    QString colours;
    if (c < 1024)
        colours = QString::asprintf("%lld", c);
    else if (c < 1048576)
        colours = QString::asprintf("%lldK", c >> 10);
    else
        colours = QString::asprintf("%lldM", c >> 20);
    const QString size = QString::asprintf("(%.0fx%.0fx", width, height) + colours + QLatin1Char(')');
    // A resolution of 1 or less counts as 72 dpi. 2480x3508 at 24 bits and 300 dpi gives
    // "(2480x3508x16M) (210.0,297.0 mm)".
    const double d = xdpi <= 1 ? 72.0 : double(xdpi);
    return size + QString::asprintf(" (%.1f,%.1f mm)", width / d * 25.4, height / d * 25.4);
}

CPageLayoutWnd::StatusTexts CPageLayoutWnd::ComputeStatusTexts() const {
    StatusTexts s;
    if (!m_pDoc) return s;
    // The arrange mode comes from the current page's record, and stays at its default without one.
    if (const CPageLayout* rec = m_pDoc->FindPageLayout(m_pDoc->m_nCurrentPage)) s.arrangeMode = rec->m_nArrangeMode;
    // One selected object shows its place and size in millimetres. Otherwise the texts show object
    // counts and the paper's name.
    if (m_selection.size() == 1) {
        const CDrawObj* obj = m_selection.front();
        const CFloatRect& f = obj->m_rcfPage;
        s.position = QString::asprintf("(%.1f,%.1f mm) (%.1f,%.1f mm)", f.left * kMmPerPageUnit, f.top * kMmPerPageUnit,
                                       (f.right - f.left) * kMmPerPageUnit, (f.bottom - f.top) * kMmPerPageUnit);
        if (const auto* picture = dynamic_cast<const CDrawImage*>(obj)) {
            // The picture is read under g_renderMutex.
            CRenderLock lock(g_renderMutex);
            // The picture's own size, not that of its rendering for the screen.
            if (const CxImage* img = picture->Picture(); img && img->IsValid()) {
                // The original size is used only when both its width and height are nonzero, and
                // the original bit depth only when that is nonzero too.
                const bool full = img->GetOrignWidth() && img->GetOrignHeight();
                s.size = ImageSizeText(full ? img->GetOrignWidth() : img->GetWidth(),
                                       full ? img->GetOrignHeight() : img->GetHeight(),
                                       int(full && img->GetOrignBpp() ? img->GetOrignBpp() : img->GetBpp()),
                                       img->HasResolution() ? img->GetXDPI() : 0);
            }
        }
    } else {
        s.position = tr("Total:[%1] Selected:[%2]").arg(m_pDoc->GetObjects().size()).arg(m_selection.size());
        s.size = CommonPaperName(m_pDoc->PaperDevMode().PaperSize(), m_pDoc->m_strPaperName);
    }
    return s;
}

void CPageLayoutWnd::PublishStatusTexts() {
    const StatusTexts s = ComputeStatusTexts();
    // The first publish sends all three texts; later ones send only what differs from the last
    // published set.
    const bool all = !m_bStatusPublished;
    if (all || s.arrangeMode != m_lastStatus.arrangeMode) emit statusIconChanged(s.arrangeMode);
    if (all || s.position != m_lastStatus.position) emit imagePositionTextChanged(s.position);
    if (all || s.size != m_lastStatus.size) emit imageSizeTextChanged(s.size);
    m_lastStatus = s;
    m_bStatusPublished = true;
}

}  // namespace quillane
