#include "ombrevane/ui/batchsettingspage.h"
#include "ombrevane/ui/examplepicture.h"
#include "ombrevane/ui/richtips.h"

#include "ombrevane/core/drawimage.h"
#include "ombrevane/core/drawtext.h"
#include "ombrevane/ui/panels/imagepropspanel.h"
#include "ombrevane/ui/panels/textpropspanel.h"
#include "ombrevane/ui/tools/canvastool.h"
#include "platform/image/picturesource.h"
#include "platform/image/qimageconversion.h"
#include "platform/ui/messagebox.h"
#include "platform/widgets/richtooltip.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace ombrevane {

namespace {

// Template sizes of the controls that the layout moves without resizing.
constexpr int kButtonW = 75;
constexpr int kButtonH = 22;
constexpr int kCanvasTop = 46;
constexpr int kFrameTop = 30;
constexpr int kRotateBoxW = 322;
constexpr int kRotateBoxH = 44;
constexpr int kResolutionW = 200;
// What a frameless line edit adds to its text's width: its own margin on
// either side and the cursor.
constexpr int kReadoutPadding = 6;

// The width the read-out `edit` needs to show `text` whole.
int ReadoutWidth(const QLineEdit* edit, const QString& text) {
    return edit->fontMetrics().horizontalAdvance(text) + kReadoutPadding;
}

}  // namespace

// ------------------------------------------------------------------ construction

CBatchSettingsPage::CBatchSettingsPage(QWidget* parent) : QWidget(parent) {
    CCanvasTool::CreateTools();
    CCanvasTool::c_currentKind = ToolSelect;
    // First, so that every control of the page lies over it.
    m_canvas = new CDesignCanvas(this);
    m_canvas->setObjectName(QStringLiteral("canvas"));

    auto button = [this](const QString& text, const char* name, auto slot) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        // The template size, or wider when the caption needs it.
        b->resize(std::max(kButtonW, b->fontMetrics().horizontalAdvance(text) + 14), kButtonH);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    m_previous = button(tr("Previous"), "previous", &CBatchSettingsPage::SelectPrevImage);
    m_next = button(tr("Next"), "next", &CBatchSettingsPage::SelectNextImage);
    m_view = button(tr("View"), "view", [this] {
        if (m_canvas->HasPicture()) emit ViewRequested();
    });
    m_addText = button(tr("Add Text"), "addText", &CBatchSettingsPage::OnAddText);
    m_addImage = button(tr("Add Image"), "addImage", &CBatchSettingsPage::OnAddImage);
    m_delete = button(tr("Delete"), "delete", &CBatchSettingsPage::OnDelete);
    m_zoomIn = button(tr("Zoom In"), "zoomIn", [this] { m_canvas->OnZoomIn(); });
    m_zoomOut = button(tr("Zoom Out"), "zoomOut", [this] { m_canvas->OnZoomOut(); });
    m_fitWindow = button(tr("Fit Window"), "fitWindow", [this] { m_canvas->OnFitWindow(); });
    m_actualSize = button(tr("Actual Size"), "actualSize", [this] { m_canvas->OnActualSize(); });

    m_resolutionLabel = new QLabel(tr("Resolution:"), this);
    m_resolutionLabel->setObjectName(QStringLiteral("resolutionLabel"));
    m_resolutionLabel->resize(m_resolutionLabel->sizeHint());
    m_resolution = new QLineEdit(this);
    m_resolution->setObjectName(QStringLiteral("resolution"));
    m_resolution->setReadOnly(true);
    m_resolution->setFrame(false);
    m_resolution->resize(200, 12);
    m_zoomEdit = new QLineEdit(this);
    m_zoomEdit->setObjectName(QStringLiteral("zoom"));
    m_zoomEdit->setReadOnly(true);
    m_zoomEdit->setFrame(false);
    m_zoomEdit->resize(70, 12);

    m_frame = new QGroupBox(tr("Text Properties"), this);
    m_frame->setObjectName(QStringLiteral("propertyFrame"));
    m_frame->resize(kRotateBoxW, 400);
    m_frame->move(0, kFrameTop);

    m_rotateBox = new QGroupBox(tr("Rotate image"), this);
    m_rotateBox->resize(kRotateBoxW, kRotateBoxH);
    const QString captions[4] = {QStringLiteral("0°"), QStringLiteral("-90°"), QStringLiteral("90°"),
                                 QStringLiteral("180°")};
    for (int i = 0; i < 4; ++i) {
        m_rotate[i] = new QRadioButton(captions[i], m_rotateBox);
        m_rotate[i]->setObjectName(QStringLiteral("rotate%1").arg(i));
        m_rotate[i]->resize(m_rotate[i]->sizeHint());
        // A turn is taken as its radio is set, by a click, a key or an
        // assistive tool alike; a press on the radio already set shows the
        // sample again all the same.
        connect(m_rotate[i], &QRadioButton::pressed, this, [this] { m_turnSet = false; });
        connect(m_rotate[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (!on || m_showingTurn) return;
            m_turnSet = true;
            OnRotate(i);
        });
        connect(m_rotate[i], &QRadioButton::clicked, this, [this, i] {
            if (!m_turnSet) OnRotate(i);
        });
    }
    ShowTurn(QuarterTurn::None);
    static const char* const tipBodies[] = {
        QT_TR_NOOP("Restore original image."), QT_TR_NOOP("Rotate image counterclockwise."),
        QT_TR_NOOP("Rotate image clockwise."), QT_TR_NOOP("Rotate image by 180 degree.")};
    const auto tip = &TipMarkup;
    const QString tipIcon = TipIcon();
    m_tooltip = CreateTipWindow(this);
    for (int i = 0; i < 4; ++i) m_tooltip->AddTool(m_rotate[i], tip(tr("Rotate Image"), tr(tipBodies[i])), tipIcon);
    m_tooltip->AddTool(m_previous,
                       tip(tr("Previous image"), tr("Display previous image in selected image list,<br>so easy "
                                                    "to see textbox position relative to the image.")),
                       tipIcon);
    m_tooltip->AddTool(m_next,
                       tip(tr("Next image"), tr("Display next image in selected image list,<br>so easy to see "
                                                "textbox position relative to the image.")),
                       tipIcon);
    m_tooltip->AddTool(m_view, tip(tr("View image"), tr("View the image with full screen mode in the image list.")),
                       tipIcon);

    m_textPanel = new CTextPropsPanel(m_canvas, this);
    m_textPanel->setObjectName(QStringLiteral("textPanel"));
    m_imagePanel = new CImagePropsPanel(m_canvas, this);
    m_imagePanel->setObjectName(QStringLiteral("imagePanel"));
    m_imagePanel->hide();
    m_canvas->SetPropsPanels({m_textPanel, m_imagePanel});
    connect(m_canvas, &CDesignCanvas::PropsEnabled, this, [this](bool enable) {
        EnableTextProps(enable);
        EnableImageProps(enable);
    });
    connect(m_canvas, &CDesignCanvas::ObjectChosen, this, &CBatchSettingsPage::ShowPanelFor);
    // A sample whose size only its decode told is laid out when it comes.
    connect(m_canvas, &CDesignCanvas::SampleSizeChanged, this, &CBatchSettingsPage::LayOutSample);
    connect(m_canvas, &CDesignCanvas::ZoomShown, this, [this](int percent) {
        m_zoomEdit->setText(QString::asprintf("[%d%%]", percent));
        PlaceReadouts();
    });

    resize(800, 600);
    LayOut();
    ShowExampleSample();
}

CBatchSettingsPage::~CBatchSettingsPage() {
    // The panels read the selection while they go.
    m_canvas->DropSelection();
    m_canvas->SetPropsPanels({});
    delete m_textPanel;
    delete m_imagePanel;
    m_textPanel = nullptr;
    m_imagePanel = nullptr;
}

// ------------------------------------------------------------------ sample

void CBatchSettingsPage::ShowExampleSample() {
    // "example.png", or the picture the program draws when it cannot be read.
    CxImage img;
    if (!ximage::Load(img, ExamplePicturePath()) || !img.IsValid()) {
        img = CxImage();
        ximage::FromQImage(img, ExamplePicture().convertToFormat(QImage::Format_RGB888));
    }
    ShowSample(img, ExamplePicturePath(), QStringLiteral("%1 x %2").arg(img.GetWidth()).arg(img.GetHeight()));
}

void CBatchSettingsPage::ShowSample(const CxImage& picture, const QString& path, const QString& resolution) {
    m_canvas->ShowPicture(picture);
    SampleShown(path, resolution);
}

void CBatchSettingsPage::ShowSampleFile(const QString& path, QuarterTurn turn, const QString& resolution) {
    m_canvas->ShowFile(path, turn);
    SampleShown(path, resolution);
}

void CBatchSettingsPage::SampleShown(const QString& path, const QString& resolution) {
    m_previewPath = path;
    ShowResolution(resolution);
    LayOutSample();
}

void CBatchSettingsPage::LayOutSample() {
    m_canvas->FitPreview();
    if (m_canvas->Selection().empty() && m_canvas->HasPicture()) {
        AddTextObject();
        if (CDrawObj* first = m_canvas->FirstObject()) m_canvas->Select(first, false);
    }
    m_canvas->InvalidateCanvas();
}

void CBatchSettingsPage::ShowTurn(QuarterTurn turn) {
    m_showingTurn = true;
    m_rotate[std::clamp(int(turn), 0, 3)]->setChecked(true);
    m_showingTurn = false;
}

void CBatchSettingsPage::ShowResolution(const QString& text) {
    // The tip holds the whole text, which the edit shows cut short when its
    // line has no room for it.
    m_resolution->setToolTip(text);
    PlaceReadouts();
}

void CBatchSettingsPage::PlaceReadouts() {
    // Side by side after the caption, up to the canvas's right edge: the zoom
    // as wide as its text, the resolution as wide as the template or its text
    // or as the rest of the line, its text then cut with an ellipsis. The
    // edit shows the start of its text (it would scroll to its end).
    const QString text = m_resolution->toolTip();
    const int x = m_resolutionLabel->x() + m_resolutionLabel->width() + 2;
    const int zoomW = ReadoutWidth(m_zoomEdit, m_zoomEdit->text());
    const int room = m_canvas->GetCanvasRect().right - x - 1 - zoomW;
    const int width = std::max(40, std::min(std::max(kResolutionW, ReadoutWidth(m_resolution, text)), room));
    const QString shown = m_resolution->fontMetrics().elidedText(text, Qt::ElideRight, width - kReadoutPadding);
    if (m_resolution->text() != shown) m_resolution->setText(shown);
    m_resolution->setCursorPosition(0);
    m_resolution->setGeometry(x, m_resolutionLabel->y(), width, m_resolutionLabel->height());
    m_zoomEdit->setGeometry(x + width + 1, m_resolutionLabel->y(), zoomW, m_resolutionLabel->height());
}

void CBatchSettingsPage::ShowPanelFor(CDrawObj* obj) {
    if (dynamic_cast<CDrawText*>(obj)) {
        m_textPanel->show();
        m_imagePanel->hide();
        m_textPanel->LoadFromObject(obj);
        m_frame->setTitle(tr("Text Properties"));
    } else if (dynamic_cast<CDrawImage*>(obj)) {
        m_textPanel->hide();
        m_imagePanel->show();
        m_imagePanel->LoadFromObject(obj);
        m_frame->setTitle(tr("Image Properties"));
    }
}

void CBatchSettingsPage::EnableTextProps(bool enable) {
    if (m_textPanel) m_textPanel->EnableControls(enable);
}

void CBatchSettingsPage::EnableImageProps(bool enable) {
    if (m_imagePanel) m_imagePanel->EnableControls(enable);
}

// ------------------------------------------------------------------ commands

void CBatchSettingsPage::AddTextObject() {
    m_canvas->PlaceObject(ToolText, CPoint(10, 70), CSize(10, 60));
    EnableTextProps(false);
    if (!m_canvas->Selection().empty()) m_canvas->Deselect(m_canvas->Selection().front());
}

void CBatchSettingsPage::AddImageObject() {
    m_canvas->PlaceObject(ToolImage, CPoint(20, 80), CSize(10, 10));
    EnableImageProps(false);
    if (!m_canvas->Selection().empty()) m_canvas->Deselect(m_canvas->Selection().front());
}

void CBatchSettingsPage::OnAddText() {
    AddTextObject();
    if (CDrawObj* last = m_canvas->LastObject()) m_canvas->Select(last, false);
}

void CBatchSettingsPage::OnAddImage() {
    AddImageObject();
    CDrawObj* last = m_canvas->LastObject();
    if (!last) return;
    if (auto* img = dynamic_cast<CDrawImage*>(last)) {
        const QString path = ExamplePicturePath();
        if (!img->LoadImageFile(path)) img->SetImage(ExamplePicture());  // the path stays
    }
    m_canvas->Select(last, false);
}

void CBatchSettingsPage::OnDelete() {
    if (AfxMessageBox(tr("Would delete the selected object, continue?"), MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    if (m_canvas->Selection().empty()) {
        AfxMessageBox(tr("You should select a object!"), MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (m_canvas->Objects().size() <= 1) {
        AfxMessageBox(tr("Can't delete all objects!"), MB_OK | MB_ICONINFORMATION);
        return;
    }
    m_canvas->DeleteObject(m_canvas->Selection().front());
}

void CBatchSettingsPage::OnRotate(int turn) {
    if (!m_sampleList) return;
    const int row = m_sampleList->CurrentRow();
    if (row < 0) return;
    const QuarterTurn quarter = QuarterTurn(std::clamp(turn, 0, 3));
    m_sampleList->SetRotated(row, quarter);
    // From the turn shown to this one, so a second press turns it once.
    m_canvas->SetTurn(quarter);
    m_canvas->FitToWindow();
    m_canvas->InvalidateCanvas();
}

void CBatchSettingsPage::SelectFirstImage() {
    if (m_sampleList && m_sampleList->RowCount() > 0) m_sampleList->SelectRow(0);
}

void CBatchSettingsPage::SelectLastImage() {
    if (m_sampleList && m_sampleList->RowCount() > 0) m_sampleList->SelectRow(m_sampleList->RowCount() - 1);
}

void CBatchSettingsPage::SelectNextImage() {
    if (!m_sampleList) return;
    const int r = m_sampleList->CurrentRow();
    if (r + 1 >= m_sampleList->RowCount()) return;
    m_sampleList->SelectRow(r + 1);
}

void CBatchSettingsPage::SelectPrevImage() {
    if (!m_sampleList) return;
    const int r = m_sampleList->CurrentRow();
    if (r <= 0) return;
    m_sampleList->SelectRow(r - 1);
}

void CBatchSettingsPage::LayOut() {
    m_canvas->setGeometry(rect());
    m_canvas->SetMargins(kCanvasTop, m_frame->width());
    const int top = 0;
    // The navigation buttons.
    m_previous->move(10, top);
    m_next->move(m_previous->x() + m_previous->width() + 5, top);
    m_view->move(m_next->x() + m_next->width() + 5, top);
    // Zoom buttons leftwards from the canvas's right edge.
    auto placeZoomButtons = [this](int y) {
        int right = m_canvas->GetCanvasRect().right - 10;
        for (QPushButton* b : {m_actualSize, m_fitWindow, m_zoomOut, m_zoomIn}) {
            b->move(right - b->width(), y);
            right = b->x() - 5;
        }
    };
    placeZoomButtons(top + 14);
    // Resolution and zoom read-outs under the navigation buttons (at least
    // one line of text high).
    const int lineH = std::max(12, fontMetrics().height());
    int readoutTop = m_previous->y() + m_previous->height() + 4;
    if (m_zoomIn->width() < kButtonW) {
        // Wide again: the template sizes.
        for (QPushButton* b : {m_zoomIn, m_zoomOut, m_fitWindow, m_actualSize})
            b->resize(std::max(kButtonW, b->fontMetrics().horizontalAdvance(b->text()) + 14), kButtonH);
        placeZoomButtons(top + 14);
    }
    if (m_zoomIn->x() < m_view->x() + m_view->width() + 5) {
        // Too narrow for both groups side by side: the zoom buttons take a
        // row of their own (from the left when even that is short, wrapping
        // onto a second row rather than reaching under the property frame's
        // title) and the canvas starts below the read-outs.
        for (QPushButton* b : {m_zoomIn, m_zoomOut, m_fitWindow, m_actualSize})
            b->resize(b->fontMetrics().horizontalAdvance(b->text()) + 12, kButtonH);
        placeZoomButtons(m_previous->y() + m_previous->height() + 3);
        if (m_zoomIn->x() < 5) {
            const int right = m_canvas->GetCanvasRect().right - 5;
            int x = 5;
            int y = m_zoomIn->y();
            for (QPushButton* b : {m_zoomIn, m_zoomOut, m_fitWindow, m_actualSize}) {
                if (x > 5 && x + b->width() > right) {
                    x = 5;
                    y += kButtonH + 3;
                }
                b->move(x, y);
                x += b->width() + 5;
            }
        }
        readoutTop = m_actualSize->y() + m_actualSize->height() + 4;
        m_canvas->SetMargins(std::max(kCanvasTop, readoutTop + lineH + 4), m_frame->width());
    }
    m_resolutionLabel->setGeometry(5, readoutTop, m_resolutionLabel->width(), lineH);
    PlaceReadouts();

    // The property frame beside the canvas (as placed without a vertical bar).
    const int frameLeft = width() - m_frame->width() - 6 + 5;
    const int frameBottom = height() - m_rotateBox->height() - 6;
    m_frame->setGeometry(frameLeft, kFrameTop, m_rotateBox->width(), std::max(0, frameBottom - kFrameTop));
    m_addText->move(frameLeft + 2, top + 4);
    m_addImage->move(m_addText->x() + m_addText->width() + 2, top + 4);
    m_delete->move(m_addImage->x() + m_addImage->width() + 6, top + 4);
    // The panels cover the frame's inside, below its caption.
    const int captionH = std::max(12, fontMetrics().height());
    for (QWidget* panel : {static_cast<QWidget*>(m_textPanel), static_cast<QWidget*>(m_imagePanel)}) {
        panel->setGeometry(frameLeft + 2, kFrameTop + captionH, m_frame->width() - 3,
                           std::max(0, m_frame->height() - captionH - 2));
        panel->raise();
    }
    m_rotateBox->move(frameLeft, m_frame->y() + m_frame->height() + 5);
    int x = 5;
    for (QRadioButton* r : m_rotate) {
        r->move(x, 16);
        x += r->width() + 5;
    }
    m_canvas->Relayout();
}

void CBatchSettingsPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayOut();
}

}  // namespace ombrevane
