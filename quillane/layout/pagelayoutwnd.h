#pragma once
// The page layout window: the editing surface of the page view. It shows all
// pages of the layout as white sheets in rows on a grey background at the
// view's zoom, with their margins, header, footer and objects, composed off
// screen and copied in one go. Pictures are drawn from renderings that a
// background worker builds at the shown size, visible pages first.
//
// The view writes the zoom, the document the scroll offsets and pages per
// row; the window only reads them.

#include "quillane/document/commandregistry.h"
#include "quillane/layout/tools/pagetool.h"
#include "quillane/layout/tools/pagetoolhost.h"
#include "quillane/render/pagegeometry.h"

#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QTransform>
#include <QWidget>

#include <functional>

#include <memory>
#include <optional>
#include <vector>

class QCursor;
class QTimer;

class QMimeData;
class CThumbListItem;

namespace quillane {

class CDrawObj;
class CPicturePlacement;
class IBrowserList;
class CLayoutCommand;
class CPageRuler;
class CPageSelectTool;
class CPageShapeTool;
class CQuillaneDoc;
class CRenderWorker;
class IPageView;
struct CPageLayout;
struct CSelectedThumb;

class CPageLayoutWnd : public QWidget, public IPageToolHost {
    Q_OBJECT
public:
    static constexpr int kRenderTimerMs = 500;

    // The window of `view` over `doc` (either may be null in tests that use
    // the window alone; the document can be given later).
    CPageLayoutWnd(IPageView* view, CQuillaneDoc* doc, QWidget* parent = nullptr);
    ~CPageLayoutWnd() override;

    void SetDocument(CQuillaneDoc* doc) { m_pDoc = doc; }
    CQuillaneDoc* GetLayoutDoc() const override { return m_pDoc; }
    IPageView* GetParentView() const override { return m_pView; }

    // --- IPageWindow ---------------------------------------------------------
    float GetZoom() const override { return m_fZoom; }
    int FindPageForRect(const CRect& rect, CRect* pageRect) const override;
    int PageFromPoint(const CPoint& pt, CRect* pageRect) const override;
    void InvalidateObj(CDrawObj* obj) override { InvalidateObject(obj); }
    void InvalidateRect(const CRect& rect) override;
    void InvalidateAll() override { update(); }
    bool HasFocus() const override { return hasFocus(); }
    bool IsEditingEnabled() const override { return m_bEditing != 0; }
    bool IsSelected(const CDrawObj* obj) const override;
    void Deselect(CDrawObj* obj) override;
    void ClearSelection() override;
    // Closes the pending command when it is still open, and forgets it.
    void ClearPendingCommand() override;
    void PauseRender() override;
    void ResumeRender() override;
    bool IsAutoArrange() const override { return m_bAutoArrange != 0; }
    int GetRenderMode() const override { return m_nRenderMode; }
    // The selection in selection order; a new selection keeps its order
    // (without repeats or nulls) and both the old and the new selected
    // objects are repainted.
    std::vector<CDrawObj*> GetSelection() const override;
    void SetSelection(const std::vector<CDrawObj*>& objects) override;
    // Without `add` the selection is repainted and emptied; obj (when not
    // null and not selected) is then appended, not repainted.
    void Select(CDrawObj* obj, bool add) override;
    void SetFocus() override { setFocus(Qt::OtherFocusReason); }
    QWidget* DialogParent() override { return this; }
    // The view scrolls so that the page's top gap (or the object's top less
    // 10 pixels) stays visible at the top.
    void ScrollToPage(int page) override;
    void ScrollToObject(CDrawObj* obj) override;
    int GetScrollImageMode() const override { return m_nScrollImageMode; }
    void SetScrollImageMode(int mode) override { m_nScrollImageMode = mode; }

    // --- the undoable commands -------------------------------------------------
    // Every change of the pages is made by one protocol: ClearPendingCommand,
    // construct the command for this window (it takes its snapshot), make it
    // the pending command here, and DoPendingCommand, which hands it to the
    // document's undo history. The window holds the command until then; the
    // history owns it after, and the window keeps only the pointer.
    CLayoutCommand* SetPendingCommand(std::unique_ptr<CLayoutCommand> command) override;
    void DoPendingCommand() override;
    // The whole protocol in one call, for every caller: the pending command
    // is closed, `command` (constructed by the caller, so it has taken its
    // snapshot) becomes the pending command, `change` makes the change it
    // records, and its Do hands it to the history. Nothing is returned, so
    // no caller keeps a pointer the history may free.
    void RunCommand(std::unique_ptr<CLayoutCommand> command, const std::function<void()>& change = {}) override;
    // The newest command this window made (null at start and after
    // ClearPendingCommand). Once handed over it may since have been freed by
    // the history: compare it, never follow it.
    const CLayoutCommand* GetPendingCommand() const { return m_pPendingCommand; }

    // --- page geometry (client coordinates, pages from 1, 0 = none) ----------
    CPageGeometry Geometry() const;
    CRect ClientRect() const override { return CRect(0, 0, width(), height()); }
    int GetPageTop(int page) const;
    CRect GetPageRect(int page) const override;
    // Makes `page` the current page: the rulers follow it and the frame is
    // told when it changed.
    void MakePageCurrent(int page) override;
    // The local files a drop from another program carries: the picture
    // files (readable ones, by their extension) and how many others.
    struct DroppedFiles {
        QStringList pictures;
        int others = 0;
    };
    static DroppedFiles SortDroppedFiles(const QMimeData* data);
    // A line in the main window's status bar.
    void ShowStatusMessage(const QString& text);
    // The part of the window page rectangle `r` inside the page margins.
    CRect MarginRect(const CRect& r) const;
    int NextVisiblePageRect(CRect* out, int previous) const;
    bool IsPageVisible(int page) const override;
    bool GetVisiblePageRect(CRect* out, int* page) const {
        return Geometry().GetVisiblePageRect(out, ClientRect(), page);
    }
    int PageFromPoint(int x, int y) const override;
    int FindPageForRect(CRect* rect) const;
    // The record of the page, else the last record, null without records.
    CPageLayout* GetPageLayout(int page) const override;

    // Client pixels to page units (and back): a pure scale by the zoom, kept
    // in floating point, so any zoom on any page size maps exactly.
    QTransform ClientToDocTransform() const;
    QPointF ClientToDoc(const QPointF& pt) const { return ClientToDocTransform().map(pt); }

    void InvalidateObject(CDrawObj* obj);
    // What a change asks to repaint: hint 0 the whole window, 1 one object,
    // 2 the objects of `list` (the selection when null), 3 the same and they
    // leave the selection (unless `list` is the selection itself).
    void OnUpdate(int hint, CDrawObj* object, const QList<CDrawObj*>* list = nullptr);

    // --- painting -------------------------------------------------------------
    // One frame of the client area onto `dc`.
    void OnDraw(QPainter* dc);

    // --- status texts -------------------------------------------------------------
    struct StatusTexts {
        int arrangeMode = -1;  // of the current page's layout record, -1 without
        QString position;
        QString size;
    };
    StatusTexts ComputeStatusTexts() const;
    // "(1600x1200x16M) (564.4,423.3 mm)" of a picture's size, depth and
    // horizontal resolution (72 when 1 or less).
    static QString ImageSizeText(double width, double height, int bpp, long xdpi);

    // --- background rendering ------------------------------------------------------
    void StartRenderThread();
    void StopRenderThread();
    void RequestNextRender();
    void OnRenderDone();
    // Pictures on pages that are no longer within a window height of the
    // window give back the pixels they read from the layout's records or
    // their renderings (CDrawImage::GiveBackPicture), and the allocator
    // hands the freed memory back; looked at when those pages change.
    void GiveBackPicturesOutOfView();
    // With drop, every picture loses its rendering and rendered flag and
    // every text box its cached rendering; then the window is repainted.
    void InvalidateRenderCache(CQuillaneDoc* doc, bool drop);
    CRenderWorker& RenderWorker() { return *m_pRenderer; }

    // Fields that the view, the tools and the commands read and write.
    float m_fZoom = 1.0f;
    int m_bResized = 0;
    int m_bAutoArrange = 1;
    int m_nRenderMode = 1;
    int m_bGrid = 1;
    int m_bEditing = 1;
    int m_nScrollImageMode = 0;
    QList<CDrawObj*> m_selection;  // not owned, the first is the first selected
    const QList<CDrawObj*>& Selection() const override { return m_selection; }

    // The window's commands: its tools and selection, and the page,
    // arrangement and picture commands that their handlers add beside their
    // methods (pagecommands.h). The main window joins them to its registry.
    CCommandSet& Commands() { return m_commands; }
    const CCommandSet& Commands() const { return m_commands; }

    // --- selection and input (pagelayoutwndinput.cpp) --------------------------
    // As Select, and the appended object is repainted; the result is `add`
    // for a null obj, else whether obj was selected before.
    int SelectAndInvalidate(CDrawObj* obj, bool add) override;
    // Every object that meets rect (client coordinates) joins the selection,
    // in list order; without `add` the selection is emptied first.
    void SelectInRect(CRect rect, bool add) override;
    void DeselectAndInvalidate(CDrawObj* obj) override;
    // Copies of the selected objects at their tracking rectangles join the
    // document (one undoable addition) and become the selection.
    void DuplicateSelection() override;
    void SelectAll() override;
    // One undoable deletion of the selection.
    void DeleteSelection() override;
    // Arms the text box tool and places a text box at (40, 40), or (50, 50)
    // when an object lies there.
    void InsertTextBox();
    // Limits a drag of obj by delta (dx, dy, changed in place) for the
    // pointer now at (x, y) and before at last; flags: 1 x limited, 2 x onto
    // a neighbouring page, 4 y limited, 8 y onto a neighbouring page, 16 y
    // held at a page edge while the pages scroll.
    int ConstrainMove(CDrawObj* obj, int* delta, const CPoint& last, int x, int y, bool multiPage) const override;
    // A move of a selection spread over pages, one of them arranged.
    bool IsMultiPageGridDrag() const;
    // The picture-properties command of a pan: made now, done later.
    void BeginPropertyCommand() override;
    void SetPendingScrollOffsets(float x, float y) override;
    // Asks the main window to run a command (the tools' keys and gestures
    // that belong to other windows' commands).
    void RequestCommand(int id) override { emit commandRequested(id); }
    // The Layout dialog for a page whose layout is not chosen yet, before
    // pictures are dropped on it: 0 when cancelled. Without a chooser the
    // page keeps the layout it has.
    int ChangePageLayoutForDrop() override;
    // Set by tests to stand in for the Layout dialog; empty: the dialog.
    std::function<int(int)> m_changePageLayout;
    // The browser's Add command: its selected thumbnails become new
    // pictures near the top-left corner of the current page's visible part,
    // as if dropped there, even over a picture.
    void AddListSelectionToPage(const std::vector<CSelectedThumb>& thumbs);
    // The browser's Replace command: its selected thumbnails go into the
    // selected pictures, starting with the first selected picture; nothing
    // when no picture is selected.
    void ReplaceSelectionFromList(const std::vector<CSelectedThumb>& thumbs);
    // The start-up wizard ("Options"/"Wizard" 0): the Layout dialog, then
    // the Add Images dialog, half a second from now and once no other modal
    // window (a message, the tip of the day) is up.
    void StartStartupWizard();
    static constexpr int kStartupWizardMs = 500;
    // Where the Add Images dialog's folder and chosen files go: the browser
    // opens the folder and selects the files; with `addToPage` it puts them
    // on the page once they are loaded. Returns how many of them it selected.
    std::function<int(const QString& folder, const QStringList& files, bool addToPage)> m_addImagesToBrowser;
    // The folder the browser shows, where the Add Images dialog starts.
    std::function<QString()> m_browserFolder;
    // The size of the browser's cells (what a picture added from it takes
    // on the page); none: 90 x 109.
    std::function<CSize()> m_browserCellSize;
    // The Add Images dialog's chosen pictures (with the thumbnails the
    // dialog had for them) go onto the page once all their thumbnails are
    // in; meanwhile the status bar says how many are ready.
    void PlaceChosenPictures(std::vector<std::unique_ptr<CThumbListItem>> items);
    // The placements on their way (oldest first).
    const std::vector<std::unique_ptr<CPicturePlacement>>& Placements() const { return m_placements; }

    // The window's own tools (select, text box) and the state they share:
    // input goes to the tool of the current shape.
    CPageToolState& ToolState() override { return m_toolState; }
    const CPageToolState& ToolState() const { return m_toolState; }
    CPageTool* FindTool(int shape) const;
    CPageTool* CurrentTool() const { return FindTool(m_toolState.currentShape); }

    // The mouse belongs to the window from a tool's press to its release.
    void SetCapture() override { m_bCapture = true; }
    void ReleaseCapture() override { m_bCapture = false; }
    bool HasCapture() const override { return m_bCapture; }
    void FocusForPress() override;
    void FocusAfterRelease() override;
    // The modifier keys as of the last input the window saw.
    bool IsCtrlHeld() const override { return m_modifiers.testFlag(Qt::ControlModifier); }
    bool IsShiftHeld() const override { return m_modifiers.testFlag(Qt::ShiftModifier); }
    void SetToolCursor(const QCursor& cursor) override;
    // The browser's list, whose drag (or Add or Replace command) comes
    // here: the one the main window links; none until it does.
    void SetThumbList(IBrowserList* list) { m_pThumbList = list; }
    IBrowserList* ThumbList() const;
    // A drag of the browser's thumbnails is over the window (from its
    // entering to its drop or leaving).
    bool IsDropPending() const override { return m_bThumbDrag; }
    // The hover mark follows the pointer.
    void UpdateHover(const CPoint& pt) override;
    // Timer 1: the pages scroll by the step while a drag is near an edge.
    void StartAutoScroll() override;
    void StopAutoScroll() override;
    void SetAutoScrollStep(int step) override { m_nAutoScrollStep = step; }
    void OnAutoScrollTimer();
    static void DrawFocusRect(QPainter* dc, const CRect& rect);
    int m_nAutoScrollStep = 0;

signals:
    // The selection changed, or a command changed the document: the main
    // window's commands are enabled afresh.
    void selectionChanged();
    void documentChanged();
    // A click on a page made it the current page.
    void currentPageChanged(int page);
    void statusIconChanged(int arrangeMode);
    void imagePositionTextChanged(const QString& text);
    void imageSizeTextChanged(const QString& text);
    // A tool or key asks for a command of the main window.
    void commandRequested(int id);
    // The context menu at a screen point, over an object or over the page.
    void contextMenuRequested(const QPoint& globalPos, bool onObject);

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // The wheel scrolls the view.
    void wheelEvent(QWheelEvent* event) override;
    // A click on a page makes it the current page; mouse and keys go to the
    // current tool.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    // Thumbnails dragged from the browser, and picture files dragged from
    // another program (a file manager, a viewer).
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void DrawPageSheet(QPainter* dc, const CRect& r, int page) const;
    void DrawMarginMarks(QPainter* dc, const CRect& r, int page) const;
    void DrawRulerLines(QPainter* dc, const CRect& r, int page) const;
    const CPageRuler* Ruler(bool horizontal) const;
    void PublishStatusTexts();
    // Input to the current tool (pagelayoutwndinput.cpp).
    unsigned MouseFlags(const QMouseEvent* event);
    void ButtonDown(unsigned flags, const CPoint& pt);
    void ButtonUp(unsigned flags, const CPoint& pt);
    bool CanDropAt(const CPoint& pt) const;
    // After an add or replace from the browser: the first selected object
    // scrolls into view and the pages are laid out afresh.
    void ShowDroppedSelection();
    void DrawToolFeedback(QPainter* dc);
    void DrawDragFeedback(QPainter* dc);
    // Whether the pending command is still open, looked up without following
    // a pointer that the undo history may have freed.
    bool IsPendingCommandOpen() const;
    // The select tool, text box, grid, Select All and Delete commands.
    void AddToolCommands();

    IPageView* m_pView;
    CQuillaneDoc* m_pDoc = nullptr;
    std::unique_ptr<CRenderWorker> m_pRenderer;
    // The pages GiveBackPicturesOutOfView last found near the window.
    std::vector<int> m_nearPages;
    QTimer* m_pRenderTimer;
    StatusTexts m_lastStatus;
    bool m_bStatusPublished = false;
    bool m_bStatusQueued = false;
    // The drag over the window carries the browser's thumbnails, or files
    // from another program.
    bool m_bThumbDrag = false;
    bool m_bFileDrag = false;
    // Picture files let go on a page, on their way through the browser: the
    // page and the point (page units) they go to once the browser holds
    // them selected.
    struct FileDrop {
        int page = 0;
        QPointF at;
        QStringList files;
        bool Matches(const std::vector<CSelectedThumb>& thumbs) const;
    };
    std::optional<FileDrop> m_fileDrop;
    std::vector<std::unique_ptr<CPicturePlacement>> m_placements;
    // Picture files from another program let go at a point on a page;
    // false when none can be placed (the status bar says why).
    bool DropFiles(const QMimeData* data, const QPoint& at);
    CLayoutCommand* m_pPendingCommand = nullptr;
    // The pending command until its Do hands it over (and for good when no
    // undo history takes it).
    std::unique_ptr<CLayoutCommand> m_pOwnedCommand;
    bool m_bCapture = false;
    Qt::KeyboardModifiers m_modifiers;
    QTimer* m_pAutoScrollTimer = nullptr;
    const CDrawObj* m_pHover = nullptr;
    IBrowserList* m_pThumbList = nullptr;  // not owned
    CPageToolState m_toolState;
    std::unique_ptr<CPageSelectTool> m_pSelectTool;
    std::unique_ptr<CPageShapeTool> m_pShapeTool;
    // Last, so that the commands leave the registry before anything they
    // use goes.
    CCommandSet m_commands;
};

}  // namespace quillane
