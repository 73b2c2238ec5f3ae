#pragma once
// The image editor's canvas: the picture being edited (held by the edit
// history), shown zoomed and scrolled over a grid or blue background, with
// the crop, red-eye and transparency-pick modes and the selection they edit.

#include "quillane/document/imageedithistory.h"
#include "quillane/editor/croprect.h"

#include <QAbstractScrollArea>
#include <QString>

#include <memory>
#include <optional>

namespace quillane {

class CImageEditorDlg;

class CImageEditWnd : public QAbstractScrollArea {
    Q_OBJECT
public:
    // The zoom steps in percent; index 19 is 100 %.
    static constexpr int kZoomSteps = 36;
    static int ZoomStep(int index);

    enum Mode { kModeNone = 0, kModeCrop = 1, kModeTransparency = 2, kModeRedEye = 3 };
    enum Background { kGrid = 1, kBlue = 2 };
    enum Preset { kFree = 0, kHorzCenter = 1, kVertCenter = 2, kBothCenter = 3, kFixedSize = 4, kRatio = 5 };

    explicit CImageEditWnd(CImageEditorDlg* editor, QWidget* parent = nullptr);
    ~CImageEditWnd() override;

    CImageEditHistory& History() { return m_history; }
    const CImageEditHistory& History() const { return m_history; }
    CxImage& Image() const { return m_history.Image(); }

    // --- zoom and scrolling ------------------------------------------------------
    float Zoom() const { return m_fZoom; }
    float ZoomIndex() const { return m_fZoomIndex; }
    void ZoomIn();
    void ZoomOut();
    void ActualSize();
    void FitToWindow();
    void FitAndCenter();
    void LayoutScrollBars();
    // The zoom a w x h picture fits a cw x ch area at (never above 1), and
    // the zoom index it gives (a half index between the two steps).
    static float FitZoom(int w, int h, int cw, int ch);
    static float FitIndex(float zoom, float previous);
    // Where the picture is drawn in viewport coordinates.
    QRect ImageRect() const;

    // --- undo and redo ---------------------------------------------------------
    bool CanUndo() const { return m_history.CanUndo(); }
    bool CanRedo() const { return m_history.CanRedo(); }
    void Undo();
    void Redo();

    // --- modes and the selection -------------------------------------------------
    int GetMode() const { return m_nMode; }
    void BeginCrop();
    void BeginRedEye();
    void ToggleTransparencyMode();
    void EndSelectionMode();
    int GetBackground() const { return m_nBackground; }
    void SetBackground(int background);
    int GetPreset() const { return m_nPreset; }
    void SetPreset(int preset);
    bool HasSelection() const { return m_selection.has_value(); }
    // The selection in picture pixels (truncated).
    CRect SelectionPixels() const;
    // The selection on screen (viewport coordinates).
    QRect SelectionScreenRect() const;
    int RatioWidth() const { return m_nRatioW; }
    int RatioHeight() const { return m_nRatioH; }
    // The panel's requests.
    void SetSelectionRect(int left, int top, int width, int height);
    void SetCropRatio(int w, int h);
    // A crop of a fixed size: the selection takes it, moved left or up where
    // it would pass the picture's right or bottom edge; the handles no
    // longer resize it.
    void SetFixedSize(int width, int height);
    // "Customize": the crop mode dialog, then its size or ratio.
    void CustomizeCrop();
    // Crops to the selection (crop mode) or fixes red eyes inside it, as one
    // undoable step, then leaves the mode.
    void ApplySelection();

signals:
    // The picture, the zoom or the selection changed (the editor refreshes
    // its title, status bar and command states).
    void Changed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void SetZoomKeepingCentre(float zoom);
    QPointF ToPicture(const QPoint& pt) const;
    QRectF ToPicture(const QRect& r) const;
    void SetSelectionScreen(const QRect& screen);
    QRectF MovedSelection(const QPoint& screenStep) const;
    // The selection a drag of kind `drag` (Drag) gives when the button is
    // released now.
    QRectF TrackedSelection(int drag) const;
    void ShrinkToRatio();
    void UpdatePanel();

    CImageEditorDlg* m_pEditor;
    CImageEditHistory m_history;
    float m_fZoom = 1.0f;
    float m_fZoomIndex = 19.0f;
    // The last zoom was a fit: the picture is fitted again when the canvas
    // changes size, until the user zooms.
    bool m_bFitFollowsSize = false;
    bool m_bRefitting = false;
    int m_nMode = kModeNone;
    int m_nBackground = kGrid;
    int m_nPreset = kFree;
    int m_nRatioW = 1, m_nRatioH = 1;
    std::optional<CCropRect> m_selection;

    // Mouse state.
    enum Drag { kNoDrag, kPan, kMove, kSize };
    Drag m_drag = kNoDrag;
    int m_nHandle = 0;
    bool m_bNewSelection = false;
    QPoint m_ptDown, m_ptLast;
    QRect m_rcTrack;
    QRect m_rcDown;  // the selection on screen when the button went down
};

}  // namespace quillane
