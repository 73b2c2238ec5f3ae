#include "ombrevane/ui/batchsettingspage.h"
#include "ombrevane/ui/examplepicture.h"
#include "ombrevane/ui/richtips.h"

#include "common/textfont.h"
#include "ombrevane/core/drawimage.h"
#include "ombrevane/core/drawtext.h"
#include "ombrevane/ui/panels/imagepropspanel.h"
#include "ombrevane/ui/panels/textpropspanel.h"
#include "ombrevane/ui/tools/canvastool.h"
#include "platform/ui/messagebox.h"
#include "platform/widgets/richtooltip.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadialGradient>
#include <QRadioButton>
#include <QRegion>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace ombrevane {

const int kZoomSteps[kZoomStepCount] = {6,   7,   8,   9,   10,  11,   12,   13,   14,   15,   16,   17,
                                        18,  19,  20,  25,  33,  50,   66,   100,  150,  200,  300,  400,
                                        500, 600, 700, 800, 900, 1000, 1100, 1200, 1300, 1400, 1500, 1600};

namespace {

// The zoom of a step: the float nearest to its percentage x 0.01, so that a
// step shows as its own percentage and compares equal to a fit onto it.
float StepZoom(int index) { return float(kZoomSteps[std::clamp(index, 0, kZoomStepCount - 1)]) / 100.0f; }

// The zoom's percentage, truncated; a zoom a float rounding below a whole
// percentage (0.1f lies under 0.1 x 100 as a product) counts as that one.
int ZoomPercent(float zoom) { return int(std::floor(double(zoom) * 100.0 + 1e-3)); }

// Template sizes of the controls that the layout moves without resizing.
constexpr int kButtonW = 75;
constexpr int kButtonH = 22;
constexpr int kCanvasLeft = 5;
constexpr int kCanvasTop = 46;
constexpr int kBarExtent = 16;
constexpr int kFrameTop = 30;
constexpr int kRotateBoxW = 322;
constexpr int kRotateBoxH = 44;
constexpr int kResolutionW = 200;

// A text object drawn once at the zoom, unturned, and reused while nothing
// but its place or its angle changes: a drag then only blits it.
QByteArray TextLayerKey(const CDrawText& t, int hw, int hh, float zoom) {
    QByteArray key;
    QDataStream s(&key, QIODevice::WriteOnly);
    const auto lf = LogFontToBytes(t.m_font.GetLogFont());
    s.writeRawData(reinterpret_cast<const char*>(lf.data()), int(lf.size()));
    s << t.m_strText << quint32(t.m_crText) << qint32(t.m_nAlign) << qint32(t.m_nOpacity) << qint32(t.m_bGradient)
      << quint32(t.m_crGradientFrom) << quint32(t.m_crGradientTo) << t.m_fGradientAngle << qint32(t.m_bEmboss)
      << quint8(t.m_nEmbossOpacity) << t.m_fEmbossOffset << t.m_fEmbossWidth << quint32(t.m_crEmbossLight)
      << quint32(t.m_crEmbossDark) << t.m_dShadowAngle << qint32(t.m_nShadowRadius) << t.m_fShadowDistance
      << quint8(t.m_nShadowOpacity) << qint32(t.m_bShadow) << qint32(hw) << qint32(hh) << zoom;
    return key;
}

// Largest text layer kept (pixels); a larger text is drawn directly.
constexpr qint64 kMaxLayerPixels = 8ll * 1024 * 1024;

}  // namespace

struct CBatchSettingsPage::TextLayer {
    QByteArray key;
    QImage image;   // premultiplied ARGB, unturned
    QPoint origin;  // where the layer's top-left lies relative to the object's centre
};

// ------------------------------------------------------------------ example picture

QString CBatchSettingsPage::ExamplePicturePath() {
    // Beside the program, in the build tree as in an installation; a
    // packaging that keeps data apart finds it in the program's share folder.
    const QDir dir(QCoreApplication::applicationDirPath());
    const QString beside = dir.filePath(QStringLiteral("example.png"));
    if (QFileInfo::exists(beside)) return beside;
    const QString shared = QDir::cleanPath(dir.filePath(QStringLiteral("../share/ombrevane/example.png")));
    if (QFileInfo::exists(shared)) return shared;
    return beside;
}

QImage CBatchSettingsPage::ExamplePicture() {
    static const QImage picture = DrawExamplePicture();
    return picture;
}

CxImage CBatchSettingsPage::ExampleSample() {
    CxImage img;
    if (img.LoadFormat(ExamplePicturePath(), ImageFormat::Unknown, false) && img.IsValid()) return img;
    img = CxImage();
    img.FromQImage(ExamplePicture().convertToFormat(QImage::Format_RGB888));
    return img;
}

// ------------------------------------------------------------------ construction

CBatchSettingsPage::CBatchSettingsPage(QWidget* parent) : QWidget(parent) {
    CCanvasTool::CreateTools();
    CCanvasTool::c_currentKind = ToolSelect;
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent, false);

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
        if (HasPreview()) emit ViewRequested();
    });
    m_addText = button(tr("Add Text"), "addText", &CBatchSettingsPage::OnAddText);
    m_addImage = button(tr("Add Image"), "addImage", &CBatchSettingsPage::OnAddImage);
    m_delete = button(tr("Delete"), "delete", &CBatchSettingsPage::OnDelete);
    m_zoomIn = button(tr("Zoom In"), "zoomIn", &CBatchSettingsPage::OnZoomIn);
    m_zoomOut = button(tr("Zoom Out"), "zoomOut", &CBatchSettingsPage::OnZoomOut);
    m_fitWindow = button(tr("Fit Window"), "fitWindow", &CBatchSettingsPage::OnFitWindow);
    m_actualSize = button(tr("Actual Size"), "actualSize", &CBatchSettingsPage::OnActualSize);

    m_resolutionLabel = new QLabel(tr("Resolution:"), this);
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
        connect(m_rotate[i], &QRadioButton::clicked, this, [this, i] { OnRotate(i); });
    }
    m_rotate[0]->setChecked(true);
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

    m_hbar = new QScrollBar(Qt::Horizontal, this);
    m_vbar = new QScrollBar(Qt::Vertical, this);
    m_hbar->hide();
    m_vbar->hide();
    connect(m_hbar, &QScrollBar::actionTriggered, this, [this](int action) { OnScroll(true, action); });
    connect(m_vbar, &QScrollBar::actionTriggered, this, [this](int action) { OnScroll(false, action); });

    m_textPanel = new CTextPropsPanel(this, this);
    m_textPanel->setObjectName(QStringLiteral("textPanel"));
    m_imagePanel = new CImagePropsPanel(this, this);
    m_imagePanel->setObjectName(QStringLiteral("imagePanel"));
    m_imagePanel->hide();

    resize(800, 600);
    LayOut();
    ShowExampleSample();
}

CBatchSettingsPage::~CBatchSettingsPage() {
    // A drag the tools still hold must not reach the objects once they are gone.
    if (CCanvasTool* select = CCanvasTool::FindTool(ToolSelect)) select->OnCancel();
    // The panels read the selection while they go.
    m_selection.clear();
    delete m_textPanel;
    delete m_imagePanel;
    m_textPanel = nullptr;
    m_imagePanel = nullptr;
}

std::vector<const CDrawObj*> CBatchSettingsPage::Objects() const {
    std::vector<const CDrawObj*> out;
    out.reserve(m_objects.size());
    for (const auto& o : m_objects) out.push_back(o.get());
    return out;
}

// ------------------------------------------------------------------ sample

void CBatchSettingsPage::ShowExampleSample() {
    const CxImage img = ExampleSample();
    ShowSample(img, img, ExamplePicturePath(), QStringLiteral("%1 x %2").arg(img.GetWidth()).arg(img.GetHeight()));
}

void CBatchSettingsPage::ShowSample(const CxImage& picture, const CxImage& unrotated, const QString& path,
                                    const QString& resolution) {
    m_preview.Copy(picture);
    m_unrotated.Copy(unrotated);
    m_previewPath = path;
    m_resolution->setText(resolution);
    ShowPreviewImage();
    FitPreview();
    if (m_selection.empty() && HasPreview()) {
        AddTextObject();
        if (!m_objects.empty()) Select(m_objects.front().get(), false);
    }
    InvalidateCanvas();
}

void CBatchSettingsPage::ShowPreviewImage() {
    m_previewImage = m_preview.IsValid() ? m_preview.ToQImage().convertToFormat(QImage::Format_RGB32) : QImage();
    m_scaled = QImage();
}

CSize CBatchSettingsPage::GetSampleSize() const {
    if (!HasPreview()) return CSize();
    return CSize(int(m_preview.GetWidth()), int(m_preview.GetHeight()));
}

// ------------------------------------------------------------------ panels

bool CBatchSettingsPage::HasPropsPanel(const CDrawObj& obj) const {
    if (dynamic_cast<const CDrawText*>(&obj)) return m_textPanel != nullptr;
    if (dynamic_cast<const CDrawImage*>(&obj)) return m_imagePanel != nullptr;
    return false;
}

void CBatchSettingsPage::SetPanelOffsets(const CDrawObj& obj, int x, int y) const {
    if (dynamic_cast<const CDrawText*>(&obj) && m_textPanel)
        m_textPanel->SetOffsetSpins(x, y);
    else if (dynamic_cast<const CDrawImage*>(&obj) && m_imagePanel)
        m_imagePanel->SetOffsetSpins(x, y);
}

void CBatchSettingsPage::EnableTextProps(bool enable) {
    if (m_textPanel) m_textPanel->EnableControls(enable);
}

void CBatchSettingsPage::EnableImageProps(bool enable) {
    if (m_imagePanel) m_imagePanel->EnableControls(enable);
}

// ------------------------------------------------------------------ objects and selection

CDrawObj* CBatchSettingsPage::AddObject(std::unique_ptr<CDrawObj> obj) {
    m_objects.push_back(std::move(obj));
    return m_objects.back().get();
}

std::unique_ptr<CDrawObj> CBatchSettingsPage::RemoveObject(CDrawObj* obj) {
    m_selection.erase(std::remove(m_selection.begin(), m_selection.end(), obj), m_selection.end());
    m_textLayers.erase(obj);
    for (auto it = m_objects.begin(); it != m_objects.end(); ++it) {
        if (it->get() == obj) {
            std::unique_ptr<CDrawObj> out = std::move(*it);
            m_objects.erase(it);
            return out;
        }
    }
    return nullptr;
}

void CBatchSettingsPage::ReplaceObjects(std::vector<std::unique_ptr<CDrawObj>> objects) {
    if (objects.empty()) return;
    if (CCanvasTool* select = CCanvasTool::FindTool(ToolSelect)) select->OnCancel();
    m_selection.clear();
    m_textLayers.clear();
    m_hover = CRect();
    m_objects = std::move(objects);
    Select(m_objects.front().get(), false);
    InvalidateCanvas();
}

CDrawObj* CBatchSettingsPage::ObjectAt(CPoint pt) const {
    for (auto it = m_objects.rbegin(); it != m_objects.rend(); ++it)
        if ((*it)->HitTest(pt, false)) return it->get();
    return nullptr;
}

bool CBatchSettingsPage::IsSelected(const CDrawObj* obj) const {
    return std::find(m_selection.begin(), m_selection.end(), obj) != m_selection.end();
}

void CBatchSettingsPage::Select(CDrawObj* obj, bool add) {
    if (!add) m_selection.clear();
    if (!obj || IsSelected(obj)) {
        EnableTextProps(false);
        EnableImageProps(false);
        InvalidateCanvas();
        return;
    }
    m_selection.push_back(obj);
    InvalidateCanvas();
    EnableTextProps(true);
    EnableImageProps(true);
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

void CBatchSettingsPage::Deselect(CDrawObj* obj) {
    if (IsSelected(obj)) {
        m_selection.erase(std::remove(m_selection.begin(), m_selection.end(), obj), m_selection.end());
        InvalidateCanvas();
    }
    EnableTextProps(false);
    EnableImageProps(false);
}

void CBatchSettingsPage::SetToolCursor(Qt::CursorShape shape) { setCursor(shape); }

void CBatchSettingsPage::RefreshPositions() {
    RecalcPictureRect();
    if (!HasPreview()) return;
    for (const auto& o : m_objects) o->m_position = o->CanvasRect(*this);
}

void CBatchSettingsPage::InvalidateCanvas() {
    RefreshPositions();
    update(m_canvas.ToQRect());
}

// ------------------------------------------------------------------ commands

// A new object is placed as a click and a short drag of its tool at `at`
// from the picture's corner, moved by `bump` when an object lies there.
void CBatchSettingsPage::PlaceObject(int kind, CPoint at, CSize bump) {
    CCanvasTool::c_currentKind = kind;
    if (CCanvasTool* tool = CCanvasTool::FindTool(kind)) {
        RefreshPositions();
        CPoint p(m_pictureRect.left + at.x, m_pictureRect.top + at.y);
        if (ObjectAt(p)) p.Offset(bump.cx, bump.cy);
        tool->OnLButtonDown(*this, MK_LBUTTON, p);
        p.Offset(80, 20);
        tool->OnLButtonUp(*this, MK_LBUTTON, p);
    }
}

void CBatchSettingsPage::AddTextObject() {
    PlaceObject(ToolText, CPoint(10, 70), CSize(10, 60));
    EnableTextProps(false);
    if (!m_selection.empty()) Deselect(m_selection.front());
}

void CBatchSettingsPage::AddImageObject() {
    PlaceObject(ToolImage, CPoint(20, 80), CSize(10, 10));
    EnableImageProps(false);
    if (!m_selection.empty()) Deselect(m_selection.front());
}

void CBatchSettingsPage::OnAddText() {
    AddTextObject();
    if (!m_objects.empty()) Select(m_objects.back().get(), false);
}

void CBatchSettingsPage::OnAddImage() {
    AddImageObject();
    if (m_objects.empty()) return;
    if (auto* img = dynamic_cast<CDrawImage*>(m_objects.back().get())) {
        const QString path = ExamplePicturePath();
        if (!img->LoadImageFile(path)) img->SetImage(ExamplePicture());  // the path stays
    }
    Select(m_objects.back().get(), false);
}

void CBatchSettingsPage::OnDelete() {
    if (AfxMessageBox(tr("Would delete the selected object, continue?"), MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    if (m_selection.empty()) {
        AfxMessageBox(tr("You should select a object!"), MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (m_objects.size() <= 1) {
        AfxMessageBox(tr("Can't delete all objects!"), MB_OK | MB_ICONINFORMATION);
        return;
    }
    CDrawObj* victim = m_selection.front();
    if (CCanvasTool* select = CCanvasTool::FindTool(ToolSelect)) select->OnCancel();
    m_selection.clear();
    std::unique_ptr<CDrawObj> gone = RemoveObject(victim);
    gone.reset();
    m_hover = CRect();
    Select(m_objects.back().get(), false);
    InvalidateCanvas();
}

void CBatchSettingsPage::OnZoomIn() {
    const bool half = m_zoomIndex != std::floor(m_zoomIndex);
    ZoomToStep(std::min(float(kZoomStepCount - 1), m_zoomIndex + (half ? 0.5f : 1.0f)));
}

void CBatchSettingsPage::OnZoomOut() {
    const bool half = m_zoomIndex != std::floor(m_zoomIndex);
    ZoomToStep(std::max(0.0f, m_zoomIndex - (half ? 0.5f : 1.0f)));
}

void CBatchSettingsPage::ZoomToStep(float index) {
    m_zoomIndex = index;
    m_refZoom = m_zoom;
    m_zoom = StepZoom(int(m_zoomIndex));
    UpdateCanvasLayout();
    m_refOffX = m_offX;
    m_refOffY = m_offY;
    InvalidateCanvas();
}

void CBatchSettingsPage::OnFitWindow() {
    // The second pass fits the canvas as the first left it, bars shown or hidden.
    FitToWindow();
    FitToWindow();
}

void CBatchSettingsPage::OnActualSize() {
    SetActualSize();
    repaint(m_canvas.ToQRect());
    SetActualSize();
}

void CBatchSettingsPage::OnRotate(int turn) {
    if (!m_sampleList) return;
    const int row = m_sampleList->CurrentRow();
    if (row < 0) return;
    static const char* const turns[] = {"0", "-90", "90", "180"};
    m_sampleList->SetRotated(row, QLatin1String(turns[std::clamp(turn, 0, 3)]));
    // Always from the picture as loaded, so a second press turns it once.
    m_preview.Copy(m_unrotated);
    if (turn == 1) m_preview.RotateLeft();
    if (turn == 2) m_preview.RotateRight();
    if (turn == 3) m_preview.Rotate180();
    ShowPreviewImage();
    FitToWindow();
    InvalidateCanvas();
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

// ------------------------------------------------------------------ zoom and layout

float CBatchSettingsPage::FitZoom() const {
    const int cw = m_canvas.Width(), ch = m_canvas.Height();
    const int w = int(m_preview.GetWidth()), h = int(m_preview.GetHeight());
    // A canvas with no size has nothing to fit into: the zoom stays as it is
    // (and above 0) rather than becoming 0.
    if (cw <= 0 || ch <= 0 || w <= 0 || h <= 0) return m_zoom > 0.f ? m_zoom : 1.0f;
    float zoom;
    if (float(ch) / float(cw) < float(h) / float(w))
        zoom = ch < h ? float(ch) / float(h) : 1.0f;
    else
        zoom = cw < w ? float(cw) / float(w) : 1.0f;
    return zoom > 0.f && std::isfinite(zoom) ? zoom : 1.0f;
}

void CBatchSettingsPage::SetIndexAfterFit() {
    for (int i = 0; i < kZoomStepCount; ++i) {
        if (StepZoom(i) > m_zoom) {
            m_zoomIndex = float(i) - 1.0f + 0.5f;
            return;
        }
    }
}

void CBatchSettingsPage::FitPreview() {
    if (!HasPreview()) return;
    m_zoom = FitZoom();
    const int w = int(m_preview.GetWidth()), h = int(m_preview.GetHeight());
    m_offX = int((float(m_canvas.Width()) - float(w) * m_zoom) * 0.5f + 0.5f);
    m_offY = int((float(m_canvas.Height()) - float(h) * m_zoom) * 0.5f + 0.5f);
    m_refOffX = m_offX;
    m_refOffY = m_offY;
    SetIndexAfterFit();
    m_refZoom = m_zoom;
    UpdateCanvasLayout();
    InvalidateCanvas();
}

void CBatchSettingsPage::FitToWindow() {
    if (!HasPreview()) return;
    m_refZoom = m_zoom;
    m_zoom = FitZoom();
    SetIndexAfterFit();
    UpdateCanvasLayout();
    m_refOffX = m_offX;
    m_refOffY = m_offY;
    InvalidateCanvas();
}

void CBatchSettingsPage::SetActualSize() {
    m_refZoom = m_zoom;
    m_zoomIndex = float(kZoomIndex100);
    m_zoom = 1.0f;
    UpdateCanvasLayout();
    m_refOffX = m_offX;
    m_refOffY = m_offY;
    InvalidateCanvas();
}

void CBatchSettingsPage::UpdateCanvasLayout() {
    if (!HasPreview()) return;
    const int w = int(m_preview.GetWidth()), h = int(m_preview.GetHeight());
    const int W = int(float(w) * m_zoom), H = int(float(h) * m_zoom);
    const float rz = m_refZoom > 0.f ? m_refZoom : m_zoom;
    for (int pass = 0; pass < 2; ++pass) {
        const int cw = m_canvas.Width(), ch = m_canvas.Height();
        const int ccx = (m_canvas.left + m_canvas.right) / 2, ccy = (m_canvas.top + m_canvas.bottom) / 2;
        CPoint anchor(ccx, ccy);
        if (!m_selection.empty()) anchor = m_selection.front()->m_position.CenterPoint();

        // Keeps the picture point under the canvas centre in place (for a
        // centred picture its margin counts as no scrolling).
        auto axis = [&](int size, int scaled, int refOff, int centre, int anchorPos, float original) {
            const float o = original * rz;
            const int m = int(o * 0.5f) - size / 2 + refOff;
            const int x = int(float(m) * m_zoom / rz + 0.5f) - int((float(scaled) - o) * 0.5f) - m + refOff +
                          (centre - anchorPos);
            return std::clamp(x, size - scaled, 0);
        };

        // One axis: a scroll bar when the picture is larger than the canvas,
        // else the picture centred.
        auto fit = [&](int bar, QScrollBar* sb, bool& shown, int& off, int view, int full, int refOff, int centre,
                       int anchorPos, float size) {
            shown = view < full;
            PlaceCanvas(bar);
            sb->setVisible(shown);
            if (!shown) {
                off = (view - full) / 2;
                return;
            }
            off = axis(view, full, refOff, centre, anchorPos, size);
            sb->setRange(0, full - view);
            sb->setPageStep(100);
            sb->setValue(-off);
        };
        fit(0, m_hbar, m_hShown, m_offX, cw, W, m_refOffX, ccx, anchor.x, float(w));
        fit(1, m_vbar, m_vShown, m_offY, ch, H, m_refOffY, ccy, anchor.y, float(h));
    }
    RecalcPictureRect();
}

void CBatchSettingsPage::PlaceCanvasRect() {
    m_canvas.left = kCanvasLeft;
    m_canvas.top = m_canvasTop;
    m_canvas.bottom = height() - (m_hShown ? kBarExtent : 0);
    m_canvas.right = width() - m_frame->width() - (m_vShown ? 22 : 6);
}

void CBatchSettingsPage::PlaceCanvas(int bar) {
    PlaceCanvasRect();
    if (bar == 0)
        m_hbar->setGeometry(m_canvas.left, m_canvas.bottom, std::max(0, m_canvas.Width()), kBarExtent);
    else
        m_vbar->setGeometry(m_canvas.right, m_canvas.top, kBarExtent, std::max(0, m_canvas.Height()));
    m_zoomEdit->setText(QString::asprintf("[%d%%]", ZoomPercent(m_zoom)));
}

void CBatchSettingsPage::RecalcPictureRect() {
    if (!HasPreview()) {
        m_pictureRect = CRect();
        return;
    }
    const int left = m_canvas.left + 1 + m_offX, top = m_canvas.top + 1 + m_offY;
    m_pictureRect = CRect(left, top, left + int(float(m_preview.GetWidth()) * m_zoom + 0.5f),
                          top + int(float(m_preview.GetHeight()) * m_zoom + 0.5f));
}

void CBatchSettingsPage::LayOut() {
    PlaceCanvasRect();
    const int top = 0;
    // The navigation buttons.
    m_previous->move(10, top);
    m_next->move(m_previous->x() + m_previous->width() + 5, top);
    m_view->move(m_next->x() + m_next->width() + 5, top);
    // Zoom buttons leftwards from the canvas's right edge.
    auto placeZoomButtons = [this](int y) {
        int right = m_canvas.right - 10;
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
    m_canvasTop = kCanvasTop;
    if (m_zoomIn->width() < kButtonW) {
        // Wide again: the template sizes.
        for (QPushButton* b : {m_zoomIn, m_zoomOut, m_fitWindow, m_actualSize})
            b->resize(std::max(kButtonW, b->fontMetrics().horizontalAdvance(b->text()) + 14), kButtonH);
        placeZoomButtons(top + 14);
    }
    if (m_zoomIn->x() < m_view->x() + m_view->width() + 5) {
        // Too narrow for both groups side by side: the zoom buttons take a
        // row of their own (from the left when even that is short) and the
        // canvas starts below the read-outs.
        for (QPushButton* b : {m_zoomIn, m_zoomOut, m_fitWindow, m_actualSize})
            b->resize(b->fontMetrics().horizontalAdvance(b->text()) + 12, kButtonH);
        placeZoomButtons(m_previous->y() + m_previous->height() + 3);
        if (m_zoomIn->x() < 5) {
            int x = 5;
            for (QPushButton* b : {m_zoomIn, m_zoomOut, m_fitWindow, m_actualSize}) {
                b->move(x, b->y());
                x += b->width() + 5;
            }
        }
        readoutTop = m_zoomIn->y() + m_zoomIn->height() + 4;
        m_canvasTop = std::max(kCanvasTop, readoutTop + lineH + 4);
        PlaceCanvasRect();
    }
    m_resolutionLabel->setGeometry(5, readoutTop, m_resolutionLabel->width(), lineH);
    // The resolution text gives way before the read-outs reach past the canvas.
    const int resX = m_resolutionLabel->x() + m_resolutionLabel->width() + 2;
    const int resW = std::clamp(m_canvas.right - resX - 1 - m_zoomEdit->width(), 40, kResolutionW);
    m_resolution->setGeometry(resX, m_resolutionLabel->y(), resW, lineH);
    m_zoomEdit->setGeometry(m_resolution->x() + m_resolution->width() + 1, m_resolutionLabel->y(), m_zoomEdit->width(),
                            lineH);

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
    m_hbar->setGeometry(0, m_canvas.bottom, std::max(0, m_canvas.Width()), kBarExtent);
    m_vbar->setGeometry(m_canvas.right, m_canvas.top, kBarExtent, std::max(0, m_canvas.Height()));
    FitPreview();
    if (!HasPreview()) PlaceCanvas(0);
}

void CBatchSettingsPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayOut();
}

void CBatchSettingsPage::OnScroll(bool horizontal, int action) {
    QScrollBar* bar = horizontal ? m_hbar : m_vbar;
    if (!HasPreview()) return;
    const int line = horizontal ? 10 : 5;
    int pos = bar->value();
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
        if (pos > bar->minimum()) pos -= line;
        break;
    case QAbstractSlider::SliderSingleStepAdd:
        if (pos < bar->maximum()) pos += line;
        break;
    case QAbstractSlider::SliderPageStepSub: pos = std::max(bar->minimum(), pos - bar->pageStep()); break;
    case QAbstractSlider::SliderPageStepAdd: pos = std::min(bar->maximum(), pos + bar->pageStep()); break;
    case QAbstractSlider::SliderToMinimum: pos = bar->minimum(); break;
    case QAbstractSlider::SliderToMaximum: pos = bar->maximum(); break;
    case QAbstractSlider::SliderMove: pos = bar->sliderPosition(); break;
    default: return;
    }
    pos = std::clamp(pos, bar->minimum(), bar->maximum());
    bar->setSliderPosition(pos);
    if (horizontal) {
        const int W = int(float(m_preview.GetWidth()) * m_zoom + 0.5f);
        m_offX = -std::min(std::max(pos, 0), W - m_canvas.Width());
        m_refOffX = m_offX;
    } else {
        const int H = int(float(m_preview.GetHeight()) * m_zoom + 0.5f);
        m_offY = -std::min(std::max(pos, 0), H - m_canvas.Height());
        m_refOffY = m_offY;
    }
    InvalidateCanvas();
}

void CBatchSettingsPage::wheelEvent(QWheelEvent* event) {
    const CPoint pt(int(event->position().x()), int(event->position().y()));
    if (!m_canvas.PtInRect(pt) || !HasPreview()) {
        QWidget::wheelEvent(event);
        return;
    }
    event->accept();
    const int H = int(float(m_preview.GetHeight()) * m_zoom + 0.5f);
    const int ch = m_canvas.Height();
    if (H < ch) return;
    const int pos = std::clamp(m_vbar->value() + (event->angleDelta().y() <= 0 ? 10 : -10), 0, H - ch);
    m_vbar->setValue(pos);
    m_offY = -pos;
    m_refOffY = m_offY;
    InvalidateCanvas();
}

// ------------------------------------------------------------------ mouse

namespace {

unsigned MouseFlags(const QMouseEvent* e) {
    unsigned flags = 0;
    if (e->buttons() & Qt::LeftButton) flags |= MK_LBUTTON;
    if (e->modifiers() & Qt::ShiftModifier) flags |= MK_SHIFT;
    if (e->modifiers() & Qt::ControlModifier) flags |= MK_CONTROL;
    return flags;
}

CPoint EventPoint(const QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    return CPoint(p.x(), p.y());
}

}  // namespace

void CBatchSettingsPage::mousePressEvent(QMouseEvent* event) {
    const CPoint pt = EventPoint(event);
    if (event->button() != Qt::LeftButton || !m_canvas.PtInRect(pt)) return;
    CCanvasTool* tool = CCanvasTool::FindTool(CCanvasTool::c_currentKind);
    if (!tool) return;
    RefreshPositions();
    m_toolDrag = true;
    tool->OnLButtonDown(*this, MouseFlags(event), pt);
    InvalidateCanvas();
}

void CBatchSettingsPage::mouseMoveEvent(QMouseEvent* event) {
    const CPoint pt = EventPoint(event);
    // A drag goes on outside the canvas; plain moves count only inside it.
    if (!m_toolDrag && !m_canvas.PtInRect(pt)) return;
    if (CCanvasTool* tool = CCanvasTool::FindTool(CCanvasTool::c_currentKind))
        tool->OnMouseMove(*this, MouseFlags(event), pt);
    RefreshPositions();
    m_hover = CRect();
    if (m_canvas.PtInRect(pt)) {
        for (const auto& o : m_objects) {
            if (!IsSelected(o.get()) && o->HitTest(pt, false)) {
                m_hover = o->m_position;
                break;
            }
        }
    }
    InvalidateCanvas();
}

void CBatchSettingsPage::mouseReleaseEvent(QMouseEvent* event) {
    const CPoint pt = EventPoint(event);
    if (event->button() != Qt::LeftButton) return;
    // The button-up always ends a drag the canvas started.
    if (!m_toolDrag && !m_canvas.PtInRect(pt)) return;
    m_toolDrag = false;
    if (CCanvasTool* tool = CCanvasTool::FindTool(CCanvasTool::c_currentKind))
        tool->OnLButtonUp(*this, MouseFlags(event), pt);
    InvalidateCanvas();
}

// ------------------------------------------------------------------ painting

void CBatchSettingsPage::paintEvent(QPaintEvent*) {
    if (m_canvas.IsRectEmpty()) return;
    QPainter p(this);
    const QRect canvas = m_canvas.ToQRect();
    p.setClipRect(canvas);

    // Sunken frame and the hatched interior (only where the picture does
    // not cover it).
    const QRect inner = canvas.adjusted(1, 1, -1, -1);
    RecalcPictureRect();
    QRegion hatch(inner);
    if (HasPreview() && !m_previewImage.isNull()) hatch -= QRegion(m_pictureRect.ToQRect());
    p.save();
    p.setClipRegion(hatch, Qt::IntersectClip);
    p.fillRect(inner, Qt::white);
    p.setBrushOrigin(0, 0);
    p.fillRect(inner, QBrush(QColor(0xBF, 0xBF, 0xBF), Qt::DiagCrossPattern));
    p.restore();
    p.setPen(palette().color(QPalette::Dark));
    p.drawLine(canvas.topLeft(), canvas.topRight());
    p.drawLine(canvas.topLeft(), canvas.bottomLeft());
    p.setPen(palette().color(QPalette::Light));
    p.drawLine(canvas.bottomLeft(), canvas.bottomRight());
    p.drawLine(canvas.topRight(), canvas.bottomRight());

    if (!HasPreview()) return;
    p.setClipRect(inner);
    DrawPreview(p);

    float hoverAngle = 0.f;
    for (const auto& o : m_objects) {
        if (auto* t = dynamic_cast<CDrawText*>(o.get()))
            DrawText(p, *t);
        else if (auto* img = dynamic_cast<CDrawImage*>(o.get()))
            img->DrawContent(&p, this);
        if (IsSelected(o.get())) {
            o->DrawTracker(&p, 1);
            o->DrawRotateHandle(&p);
        }
        if (!m_hover.IsRectEmpty() && o->m_position == m_hover) hoverAngle = o->m_fAngle;
    }

    if (!m_hover.IsRectEmpty()) {
        p.save();
        p.setRenderHint(QPainter::Antialiasing, true);
        const CPoint c = m_hover.CenterPoint();
        p.translate(c.x, c.y);
        p.rotate(hoverAngle);
        const int hw = m_hover.Width() / 2, hh = m_hover.Height() / 2;
        p.setPen(QPen(QColor(0x77, 0x98, 0xEA), 2.0));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(-hw, -hh, 2 * hw, 2 * hh));
        p.restore();
    }
}

void CBatchSettingsPage::DrawPreview(QPainter& p) {
    const QRect target = m_pictureRect.ToQRect();
    if (target.isEmpty() || m_previewImage.isNull()) return;
    const QRect visible = target.intersected(m_canvas.ToQRect());
    if (visible.isEmpty()) return;
    if (target.size() == m_previewImage.size()) {
        p.drawImage(visible.topLeft(), m_previewImage, visible.translated(-target.topLeft()));
        return;
    }
    if (target.width() < m_previewImage.width()) {
        // Reduced: a smooth copy at the zoom, made once per zoom.
        if (m_scaled.size() != target.size())
            m_scaled = m_previewImage.scaled(target.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        p.drawImage(visible.topLeft(), m_scaled, visible.translated(-target.topLeft()));
        return;
    }
    // Enlarged: a plain copy of the pixels (only the visible part is
    // stretched).
    const double sx = double(m_previewImage.width()) / target.width();
    const double sy = double(m_previewImage.height()) / target.height();
    const QRectF src((visible.left() - target.left()) * sx, (visible.top() - target.top()) * sy, visible.width() * sx,
                     visible.height() * sy);
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.drawImage(QRectF(visible), m_previewImage, src);
    p.restore();
}

void CBatchSettingsPage::DrawText(QPainter& p, CDrawText& t) {
    const float zoom = EffectiveZoom(m_zoom);
    t.m_position = t.CanvasRect(*this);
    if (t.m_position.IsRectEmpty()) return;
    if (t.m_crBack != CLR_NONE_COLOR) p.fillRect(t.m_position.ToQRect(), ToQColor(t.m_crBack));

    CRect a(int(t.m_rcAnchored.left), int(t.m_rcAnchored.top), int(t.m_rcAnchored.right), int(t.m_rcAnchored.bottom));
    a.NormalizeRect();
    const int hw = a.Width() / 2, hh = a.Height() / 2;
    const QRectF layout(-hw, -hh, 2 * hw, 2 * hh);
    const CPoint c = t.m_position.CenterPoint();
    const BlurKernel& kernel = t.m_bShadow ? t.EnsureBlurKernel() : t.GetBlurKernel();

    std::unique_ptr<TextLayer>& layer = m_textLayers[&t];
    const QByteArray key = TextLayerKey(t, hw, hh, zoom);
    if (!layer || layer->key != key) {
        layer = std::make_unique<TextLayer>();
        layer->key = key;
        const QRectF bounds = t.PaintBounds(layout);
        if (!bounds.isEmpty()) {
            const int x0 = int(std::floor(bounds.left() * zoom)) - 2, y0 = int(std::floor(bounds.top() * zoom)) - 2;
            const int x1 = int(std::ceil(bounds.right() * zoom)) + 2, y1 = int(std::ceil(bounds.bottom() * zoom)) + 2;
            if (x1 > x0 && y1 > y0 && qint64(x1 - x0) * (y1 - y0) <= kMaxLayerPixels) {
                layer->image = QImage(x1 - x0, y1 - y0, QImage::Format_ARGB32_Premultiplied);
                layer->image.fill(Qt::transparent);
                layer->origin = QPoint(x0, y0);
                QPainter lp(&layer->image);
                const float angle = t.m_fAngle;
                t.m_fAngle = 0.f;
                t.PaintText(lp, QPointF(-x0, -y0), zoom, layout, kernel);
                t.m_fAngle = angle;
            }
        }
    }
    if (layer->image.isNull()) {
        // Too large to keep: drawn straight onto the canvas.
        if (!layer->key.isEmpty() && !t.PaintBounds(layout).isEmpty())
            t.PaintText(p, QPointF(c.x, c.y), zoom, layout, kernel);
        return;
    }
    p.save();
    p.translate(c.x, c.y);
    if (t.m_fAngle != 0.f && std::isfinite(t.m_fAngle)) {
        p.rotate(t.m_fAngle);
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    }
    p.drawImage(layer->origin, layer->image);
    p.restore();
}

}  // namespace ombrevane
