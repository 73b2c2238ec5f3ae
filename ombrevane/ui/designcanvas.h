#pragma once
// The Batch Settings page's design canvas: the sample picture at a zoom,
// scrolled by its bars, with the watermark objects over it. It owns the
// objects and the selection, hosts the canvas tools and keeps each text
// object drawn once at the zoom so a drag only blits it. It lies under the
// page's controls and shares the page's coordinates, so the rectangles the
// objects and tools compute with are the page's.

#include "ombrevane/core/batchrow.h"
#include "ombrevane/core/designpage.h"
#include "ombrevane/core/drawobj.h"
#include "ombrevane/ui/tools/canvashost.h"
#include "platform/image/ximage.h"

#include <QImage>
#include <QWidget>

#include <map>
#include <memory>
#include <vector>

class CBackgroundJob;
class QScrollBar;

namespace ombrevane {

class CDrawText;
class CPropsPanel;

// The zoom steps in percent; index 19 is 100 %.
constexpr int kZoomStepCount = 36;
extern const int kZoomSteps[kZoomStepCount];
constexpr int kZoomIndex100 = 19;

class CDesignCanvas : public QWidget, public IDesignPage, public ICanvasHost {
    Q_OBJECT
public:
    explicit CDesignCanvas(QWidget* parent = nullptr);
    ~CDesignCanvas() override;

    // The watermark objects in drawing order, as the export loop reads them.
    std::vector<const CDrawObj*> Objects() const;
    CDrawObj* FirstObject() const { return m_objects.empty() ? nullptr : m_objects.front().get(); }
    CDrawObj* LastObject() const { return m_objects.empty() ? nullptr : m_objects.back().get(); }

    // The sample picture (its quarter turn applied) the objects lie on,
    // held as it is.
    void ShowPicture(const CxImage& picture);
    // The sample picture from a file, turned by `turn`: the canvas holds it
    // at the size it draws it (decoded again when a zoom asks for more, up
    // to kMaxHeldPixels) and places the objects in its full size. The
    // pixels are decoded off the user-interface thread, under the shared
    // memory budget: the design is laid out at once in the size the file's
    // header tells, and the picture drawn under it once it is decoded (a
    // larger decode for a zoom keeps the smaller picture on show
    // meanwhile). Another file, or another decode, stops the one running,
    // whose pixels are never shown. A file that gives no picture leaves the
    // canvas without one, saying why: false when that is known at once.
    bool ShowFile(const QString& path, QuarterTurn turn);
    // Turns the sample held to `turn` (from the turn it was shown with).
    void SetTurn(QuarterTurn turn);
    // A sample is laid out: its size is known (its pixels may still come).
    bool HasPicture() const { return !m_full.isEmpty(); }
    // Pixels for the sample are being decoded.
    bool IsDecoding() const;
    // The pixels held: the sample at the size last drawn, or larger; null
    // until the first decode of a file ends.
    const QImage& Picture() const { return m_held; }
    // The file shown (empty for a picture given whole) and its turn.
    QString SamplePath() const { return m_samplePath; }
    QuarterTurn SampleTurn() const { return m_turn; }
    // Why the last file gave no picture (empty when it did).
    QString Failure() const { return m_failure; }
    // The most pixels a picture from a file is held at, however far the
    // zoom goes. A panorama the zoom asks more of is held whole at fewer,
    // and the part in view is decoded at the zoom beside it, where the file
    // allows (a JPEG coded sequentially); else it is drawn from them
    // enlarged.
    static constexpr qint64 kMaxHeldPixels = 16ll * 1024 * 1024;
    // The part in view decoded at the zoom (null: none) and what it covers,
    // in the picture's full size.
    const QImage& PartInView() const { return m_part; }
    QRect PartRect() const { return m_partRect; }

    // The panels that edit the selected objects (none while they go); the
    // canvas repaints as they change the objects.
    void SetPropsPanels(std::vector<CPropsPanel*> panels);
    // Where the canvas starts and how much of the right side the page keeps
    // for its property frame.
    void SetMargins(int top, int rightReserve);

    // ---- IDesignPage
    CRect GetPictureRect() const override { return m_pictureRect; }
    float GetZoom() const override { return m_zoom; }
    bool HasSample() const override { return HasPicture(); }
    CSize GetSampleSize() const override;
    CRect GetCanvasRect() const override { return m_canvas; }
    bool HasPropsPanel(const CDrawObj& obj) const override;
    void SetPanelOffsets(const CDrawObj& obj, int x, int y) const override;

    // ---- ICanvasHost
    const IDesignPage* DesignPage() const override { return this; }
    CDrawObj* AddObject(std::unique_ptr<CDrawObj> obj) override;
    const std::vector<CDrawObj*>& Selection() const override { return m_selection; }
    CDrawObj* ObjectAt(CPoint pt) const override;
    bool IsSelected(const CDrawObj* obj) const override;
    void Select(CDrawObj* obj, bool add) override;
    void Deselect(CDrawObj* obj) override;
    void SetToolCursor(Qt::CursorShape shape) override;

    // Unlinks an object without destroying it.
    std::unique_ptr<CDrawObj> RemoveObject(CDrawObj* obj);
    // Puts a design kept from an earlier run in place of the objects and
    // selects its first object; an empty list changes nothing.
    void ReplaceObjects(std::vector<std::unique_ptr<CDrawObj>> objects);
    // Destroys an object and selects the last one left.
    void DeleteObject(CDrawObj* obj);
    // Ends a drag the tools hold and empties the selection, before the
    // objects or the panels that read it go.
    void DropSelection();
    // Places a new object as a click and a short drag of its tool at `at`
    // from the picture's corner, moved by `bump` when an object lies there.
    void PlaceObject(int kind, CPoint at, CSize bump);

    // Repaints the canvas with every object placed anew.
    void InvalidateCanvas();

    // ---- zoom and layout
    void FitPreview();
    void FitToWindow();
    void SetActualSize();
    void UpdateCanvasLayout();
    void PlaceCanvas(int bar);
    // Places the bars at the canvas's edges and fits the picture anew.
    void Relayout();
    float ZoomIndex() const { return m_zoomIndex; }
    CRect HoverRect() const { return m_hover; }
    QScrollBar* HScrollBar() const { return m_hbar; }
    QScrollBar* VScrollBar() const { return m_vbar; }

    void OnZoomIn();
    void OnZoomOut();
    // Zooms to the step at `index`; fitting leaves an index between two
    // steps (x.5), whose zoom is the step below it.
    void ZoomToStep(float index);
    void OnFitWindow();
    void OnActualSize();

signals:
    // The property panels are to accept input or not.
    void PropsEnabled(bool enable);
    // A newly selected object, for the panel that edits it.
    void ObjectChosen(CDrawObj* obj);
    // The zoom changed to `percent` (truncated).
    void ZoomShown(int percent);
    // A file's decode told a sample size other than the one laid out (its
    // header told none), or that the file gives no picture.
    void SampleSizeChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    struct TextLayer;

    void PlaceCanvasRect();
    float FitZoom() const;
    void SetIndexAfterFit();
    void RecalcPictureRect();
    void RefreshPositions();
    void OnScroll(bool horizontal, int action);
    void DrawPreview(QPainter& p);
    // The device pixels the whole picture covers at the zoom, within its
    // full size and kMaxHeldPixels.
    QSize DetailWanted() const;
    // Decodes the file again when the zoom asks for more than is held.
    void EnsureDetail();
    // Holds the part in view decoded for `scale` device pixels per picture
    // pixel, decoding it when what is held does not cover it; false when
    // the file gives no part.
    bool EnsurePart(double scale);
    void DropPart();
    // Starts decoding the file for a box of device pixels.
    void DecodeSample(QSize box);
    struct Decoded;
    // A decode of the file at `path`, turned by `turn`, ended.
    void TakeDecoded(const QString& path, QuarterTurn turn, Decoded& got);
    void DrawText(QPainter& p, CDrawText& text);
    CPropsPanel* PanelFor(const CDrawObj& obj) const;

    // Objects, in drawing order (owned), and the selection (not owned).
    std::vector<std::unique_ptr<CDrawObj>> m_objects;
    std::vector<CDrawObj*> m_selection;
    CRect m_pictureRect;
    CRect m_hover;
    float m_zoom = 1.0f;
    float m_refZoom = 1.0f;
    float m_zoomIndex = float(kZoomIndex100);
    int m_offX = 0, m_offY = 0;
    int m_refOffX = 0, m_refOffY = 0;
    bool m_hShown = false, m_vShown = false;
    CRect m_canvas;
    int m_canvasTop = 46;
    int m_rightReserve = 0;
    bool m_toolDrag = false;

    // The sample: its full size (turned), the one copy of its pixels held
    // (turned, for drawing) and, from a file, where it came from and the
    // largest size asked of the decoder.
    QSize m_full;
    QImage m_held;
    QImage m_scaled;  // the sample at the zoom, when smaller than held
    QString m_samplePath;
    QuarterTurn m_turn = QuarterTurn::None;
    QSize m_asked;
    QString m_failure;
    bool m_inShowFile = false;
    // The part in view of a picture too large to hold whole at the zoom:
    // its pixels, what it covers in the full size, and the device pixels
    // per picture pixel it was decoded for.
    QImage m_part;
    QRect m_partRect;
    double m_partScale = 0.0;
    bool m_noParts = false;  // the file gave no part: it is not asked again
    // The part a decode is making, and at what scale.
    QRect m_partComing;
    double m_partComingScale = 0.0;
    std::map<const CDrawObj*, std::unique_ptr<TextLayer>> m_textLayers;

    QScrollBar* m_hbar = nullptr;
    QScrollBar* m_vbar = nullptr;
    std::vector<CPropsPanel*> m_panels;
    // The decodes of the sample and of the part in view (last: they stop
    // before the rest goes).
    std::unique_ptr<CBackgroundJob> m_sampleJob;
    std::unique_ptr<CBackgroundJob> m_partJob;
};

}  // namespace ombrevane
