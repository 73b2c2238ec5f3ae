#pragma once
// The main dialog's "Batch Settings" page: the watermark designer. A canvas
// shows the sample picture at a zoom with the watermark objects over it;
// the canvas tools select, move, size and rotate them with the mouse; the
// text or picture panel on the right edits the selected objects. The page
// owns the object list, which is the watermark the export stamps.

#include "ombrevane/core/designpage.h"
#include "ombrevane/core/drawobj.h"
#include "ombrevane/ui/samplelist.h"
#include "ombrevane/ui/tools/canvashost.h"
#include "platform/image/ximage.h"

#include <QImage>
#include <QWidget>

#include <map>
#include <memory>
#include <vector>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class CRichToolTip;

namespace ombrevane {

class CDrawText;
class CImagePropsPanel;
class CTextPropsPanel;

// The zoom steps in percent; index 19 is 100 %.
constexpr int kZoomStepCount = 36;
extern const int kZoomSteps[kZoomStepCount];
constexpr int kZoomIndex100 = 19;

class CBatchSettingsPage : public QWidget, public IDesignPage, public ICanvasHost {
    Q_OBJECT
public:
    explicit CBatchSettingsPage(QWidget* parent = nullptr);
    ~CBatchSettingsPage() override;

    // The watermark objects in drawing order, as the export loop reads them.
    std::vector<const CDrawObj*> Objects() const;

    // ---- the sample picture
    // Shows a new sample (its quarter turn already applied to `picture`);
    // `unrotated` is the picture as loaded. Fits the zoom; with nothing
    // selected it adds a text object and selects the first object.
    void ShowSample(const CxImage& picture, const CxImage& unrotated, const QString& path, const QString& resolution);
    // The example picture as the sample.
    void ShowExampleSample();
    bool HasPreview() const { return m_preview.IsValid(); }
    const CxImage& Preview() const { return m_preview; }
    QString PreviewPath() const { return m_previewPath; }
    void SetSampleList(ISampleList* list) { m_sampleList = list; }

    // The example picture "example.png" beside the program, or the one the
    // program draws itself when that file cannot be read.
    static QString ExamplePicturePath();
    static QImage ExamplePicture();
    static CxImage ExampleSample();

    // ---- IDesignPage
    CRect GetPictureRect() const override { return m_pictureRect; }
    float GetZoom() const override { return m_zoom; }
    bool HasSample() const override { return HasPreview(); }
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

    // Repaints the canvas with every object placed anew.
    void InvalidateCanvas();

    // ---- zoom and layout
    void FitPreview();
    void FitToWindow();
    void SetActualSize();
    void UpdateCanvasLayout();
    void PlaceCanvas(int bar);
    float ZoomIndex() const { return m_zoomIndex; }
    CRect HoverRect() const { return m_hover; }

    // ---- commands
    void AddTextObject();
    void AddImageObject();
    void OnAddText();
    void OnAddImage();
    void OnDelete();
    void OnZoomIn();
    void OnZoomOut();
    // Zooms to the step at `index`; fitting leaves an index between two
    // steps (x.5), whose zoom is the step below it.
    void ZoomToStep(float index);
    void OnFitWindow();
    void OnActualSize();
    void OnRotate(int turn);  // 0 none, 1 counterclockwise, 2 clockwise, 3 half
    void SelectFirstImage();
    void SelectLastImage();
    void SelectNextImage();
    void SelectPrevImage();

    void EnableTextProps(bool enable);
    void EnableImageProps(bool enable);

    CTextPropsPanel* TextPanel() const { return m_textPanel; }
    CImagePropsPanel* ImagePanel() const { return m_imagePanel; }
    QScrollBar* HScrollBar() const { return m_hbar; }
    QScrollBar* VScrollBar() const { return m_vbar; }
    QGroupBox* PropertyFrame() const { return m_frame; }
    QLineEdit* ZoomEdit() const { return m_zoomEdit; }
    CRichToolTip* ToolTip() const { return m_tooltip; }
    // The rotation radios: 0 none, 1 counterclockwise, 2 clockwise, 3 half.
    QRadioButton* RotateRadio(int turn) const { return m_rotate[turn]; }

signals:
    // The View button: the sample in the full-screen viewer.
    void ViewRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void PlaceObject(int kind, CPoint at, CSize bump);
    struct TextLayer;

    void LayOut();
    void PlaceCanvasRect();
    float FitZoom() const;
    void SetIndexAfterFit();
    void RecalcPictureRect();
    void RefreshPositions();
    void OnScroll(bool horizontal, int action);
    void DrawPreview(QPainter& p);
    void DrawText(QPainter& p, CDrawText& text);
    void ShowPreviewImage();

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
    bool m_toolDrag = false;

    CxImage m_preview;
    CxImage m_unrotated;
    QString m_previewPath;
    QImage m_previewImage;  // the preview for drawing
    QImage m_scaled;        // the preview at the zoom, when smaller than itself
    ISampleList* m_sampleList = nullptr;
    std::map<const CDrawObj*, std::unique_ptr<TextLayer>> m_textLayers;

    QPushButton* m_previous = nullptr;
    QPushButton* m_next = nullptr;
    QPushButton* m_view = nullptr;
    QPushButton* m_addText = nullptr;
    QPushButton* m_addImage = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_zoomIn = nullptr;
    QPushButton* m_zoomOut = nullptr;
    QPushButton* m_fitWindow = nullptr;
    QPushButton* m_actualSize = nullptr;
    QLineEdit* m_zoomEdit = nullptr;
    QLabel* m_resolutionLabel = nullptr;
    QLineEdit* m_resolution = nullptr;
    QGroupBox* m_frame = nullptr;
    QGroupBox* m_rotateBox = nullptr;
    CRichToolTip* m_tooltip = nullptr;
    QRadioButton* m_rotate[4] = {};
    QScrollBar* m_hbar = nullptr;
    QScrollBar* m_vbar = nullptr;
    CTextPropsPanel* m_textPanel = nullptr;
    CImagePropsPanel* m_imagePanel = nullptr;
};

}  // namespace ombrevane
