#pragma once
// The main dialog's "Batch Settings" page: the watermark designer. Its
// canvas shows the sample picture at a zoom with the watermark objects over
// it, and the canvas tools select, move, size and rotate them with the
// mouse; the text or picture panel on the right edits the selected objects.
// The canvas owns the object list, which is the watermark the export stamps.

#include "ombrevane/ui/designcanvas.h"
#include "ombrevane/ui/samplelist.h"
#include "platform/image/ximage.h"

#include <QWidget>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class CRichToolTip;

namespace ombrevane {

class CImagePropsPanel;
class CTextPropsPanel;

class CBatchSettingsPage : public QWidget {
    Q_OBJECT
public:
    explicit CBatchSettingsPage(QWidget* parent = nullptr);
    ~CBatchSettingsPage() override;

    // The canvas owns the watermark objects (in drawing order, as the
    // export loop reads them), the selection and the sample on show.
    CDesignCanvas* Canvas() const { return m_canvas; }

    // ---- the sample picture
    // Shows a new sample: a picture given whole (its quarter turn already
    // applied), or a file the canvas decodes at the size it shows it,
    // turned by `turn`. Fits the zoom; with nothing selected it adds a text
    // object and selects the first object.
    void ShowSample(const CxImage& picture, const QString& path, const QString& resolution);
    void ShowSampleFile(const QString& path, QuarterTurn turn, const QString& resolution);
    // The example picture as the sample.
    void ShowExampleSample();
    QString PreviewPath() const { return m_previewPath; }
    void SetSampleList(ISampleList* list) { m_sampleList = list; }
    // Sets the rotation radio to the sample's turn, without turning anything.
    void ShowTurn(QuarterTurn turn);
    // The sample's resolution read-out.
    void ShowResolution(const QString& text);

    // ---- commands
    void AddTextObject();
    void AddImageObject();
    void OnAddText();
    void OnAddImage();
    void OnDelete();
    void OnRotate(int turn);  // 0 none, 1 counterclockwise, 2 clockwise, 3 half
    void SelectFirstImage();
    void SelectLastImage();
    void SelectNextImage();
    void SelectPrevImage();

    void EnableTextProps(bool enable);
    void EnableImageProps(bool enable);

    CTextPropsPanel* TextPanel() const { return m_textPanel; }
    CImagePropsPanel* ImagePanel() const { return m_imagePanel; }
    QGroupBox* PropertyFrame() const { return m_frame; }
    QLineEdit* ZoomEdit() const { return m_zoomEdit; }
    CRichToolTip* ToolTip() const { return m_tooltip; }
    // The rotation radios: 0 none, 1 counterclockwise, 2 clockwise, 3 half.
    QRadioButton* RotateRadio(int turn) const { return m_rotate[turn]; }

signals:
    // The View button: the sample in the full-screen viewer.
    void ViewRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void LayOut();
    // Fits the sample the canvas took and names it.
    void SampleShown(const QString& path, const QString& resolution);
    // Fits the sample to the canvas and gives it a first text object.
    void LayOutSample();
    // Lays the resolution and zoom read-outs out on their line.
    void PlaceReadouts();
    // Shows the panel that edits a newly selected object.
    void ShowPanelFor(CDrawObj* obj);

    CDesignCanvas* m_canvas = nullptr;
    QString m_previewPath;
    ISampleList* m_sampleList = nullptr;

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
    bool m_showingTurn = false;  // the radio follows the sample
    bool m_turnSet = false;      // the press being handled set a radio
    CTextPropsPanel* m_textPanel = nullptr;
    CImagePropsPanel* m_imagePanel = nullptr;
};

}  // namespace ombrevane
