#pragma once
// The page view: the right-hand pane of the main window. It draws nothing of
// the pages itself; it places its five children (two scroll bars, two rulers
// and the page layout window), turns the zoom mode into a zoom factor, owns
// the scroll ranges and writes the scroll offsets the page layout window
// draws with, and keeps the rulers in step with the current page.

#include "quillane/document/commandregistry.h"
#include "quillane/document/docgeometry.h"
#include "quillane/document/documentview.h"
#include "quillane/layout/pageview.h"

#include "platform/geometry/geometry.h"

#include <QWidget>

class QScrollBar;

namespace quillane {

class CPageLayoutWnd;
class CPageRuler;
class CQuillaneDoc;

class CQuillaneView : public QWidget, public IDocumentView, public IPageView {
    Q_OBJECT
public:
    enum ZoomMode {
        ZOOM_FIT_WIDTH = 0,
        ZOOM_FIT_PAGE = 1,
        ZOOM_ACTUAL_WIDTH = 2,
        ZOOM_TWO_PAGES = 3,
        ZOOM_THREE_PAGES = 4,
        ZOOM_FOUR_PAGES = 5
    };
    static constexpr int kRulerThickness = 16;
    static constexpr int kScrollBarThickness = 16;
    static constexpr int kVScrollLine = 10;
    static constexpr int kHScrollLine = 5;
    static constexpr int kWheelStep = 80;

    // Registers itself as the document's view; the document must outlive
    // the view.
    explicit CQuillaneView(quillane::CQuillaneDoc& doc, QWidget* parent = nullptr);
    ~CQuillaneView() override;

    CQuillaneDoc& GetDocument() const { return m_doc; }
    CPageLayoutWnd* GetLayoutWnd() const { return m_pLayoutWnd; }
    QScrollBar* GetVertScrollBar() const { return m_pVScroll; }
    QScrollBar* GetHorzScrollBar() const { return m_pHScroll; }

    // --- IDocumentView -------------------------------------------------------------
    IPageWindow* GetPageWindow() override;
    int GetZoomMode() const override { return m_nZoomMode; }
    void SetZoomMode(int mode) override { m_nZoomMode = mode; }
    void RecalcPageLayout(bool flush) override;
    void UpdateRulers() override;
    void ShowPageOptions(CQuillaneDoc& doc) override;
    void ShowHeaderFooter(CQuillaneDoc& doc, int header) override;
    std::optional<QString> PromptSaveFileName(const QString& proposedName) override;
    // A layout file name ends in ".qlx": a name without it gets it.
    static QString WithLayoutExtension(const QString& name);

    // --- IPageView ----------------------------------------------------------------
    CPageRuler* GetHorzRuler() const override { return m_pHorzRuler; }
    CPageRuler* GetVertRuler() const override { return m_pVertRuler; }
    int VerticalExtent() const override { return m_nVExtent; }
    void ScrollToOffset(int offset) override;
    void ScrollByPages(int count, int target) override;
    void OnMouseWheel(int delta, const CPoint& wndPoint) override;
    void ShowPosition(const CPoint& wndPoint) override;

    // The view-mode commands: renders paused around the change of pages per
    // row and zoom mode, then the layout recomputed with flushing.
    void SetViewMode(int mode);
    // 16 shows the rulers, 0 hides them.
    int GetRulerThickness() const { return m_nRulerThickness; }
    void SetRulerThickness(int thickness);
    // The view's commands: the paper, orientation and margin commands,
    // Print Setup, the page colour and Print.
    CCommandSet& Commands() { return m_commands; }
    // File > Print: the Print dialog over the document, then the job.
    void PrintLayout();

    // Scroll state (pixels; the units are pixels per scroll-bar position).
    int HorizontalExtent() const { return m_nHExtent; }
    int VerticalUnit() const { return m_nVUnit; }
    // The unit and the scroll-bar limit for a vertical extent: the range
    // stays within 32,767 positions.
    static int VerticalUnitFor(int extent) { return extent / 32767 + 1; }
    static int VerticalLimitFor(int extent, int unit) { return (extent + unit - 1) / unit + 1; }

    // "(%.1f,%.1f) mm (%d/%d) page" of a point of the layout window, or
    // empty off the pages.
    QString PositionText(const CPoint& wndPoint) const;

signals:
    // The main window's position pane.
    void positionTextChanged(const QString& text);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void OnVScroll(int position);
    void OnHScroll(int position);
    void SetVerticalPosition(int position);
    // The end of a margin marker drag on `ruler`: one undoable change in
    // which the document's ruler markers go from `markersBefore` (as they
    // were when the drag began) to where the drag left them, the page margin
    // of that side takes the marker's position, the pages are arranged again
    // when the window arranges automatically, and the document is modified.
    void ApplyRulerMargin(const CPageRuler& ruler, int marker, const CMarginsF& markersBefore);

    CQuillaneDoc& m_doc;
    QScrollBar* m_pVScroll;
    QScrollBar* m_pHScroll;
    CPageRuler* m_pHorzRuler;
    CPageRuler* m_pVertRuler;
    CPageLayoutWnd* m_pLayoutWnd;
    int m_nVExtent = 0;
    int m_nHExtent = 0;
    int m_nVUnit = 1;
    int m_nHUnit = 1;
    int m_nZoomMode = 0;
    int m_nRulerThickness = kRulerThickness;
    int m_nScrollBarThickness = kScrollBarThickness;
    // Last, so that the commands leave the registry before anything they
    // use goes.
    CCommandSet m_commands;
};

}  // namespace quillane
