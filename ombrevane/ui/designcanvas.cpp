#include "ombrevane/ui/designcanvas.h"

#include "common/backgroundjob.h"
#include "common/textfont.h"
#include "ombrevane/core/drawimage.h"
#include "ombrevane/core/drawtext.h"
#include "ombrevane/ui/panels/propspanel.h"
#include "ombrevane/ui/tools/canvastool.h"
#include "ombrevane/ui/viewpicture.h"
#include "platform/geometry/geometry.h"
#include "platform/image/memorybudget.h"
#include "platform/image/qimageconversion.h"

#include <QDataStream>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QScrollBar>
#include <QTransform>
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

constexpr int kCanvasLeft = 5;
constexpr int kBarExtent = 16;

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

// The least a sample is decoded for, should the canvas have no size yet.
constexpr QSize kMinDecodeBox(640, 480);

// Largest text layer kept (pixels); a larger text is drawn directly.
constexpr qint64 kMaxLayerPixels = 8ll * 1024 * 1024;

}  // namespace

struct CDesignCanvas::Decoded {
    QImage pixels;  // RGB32, turned; null when the file gave none
    QSize full;
    QString failure;
};

struct CDesignCanvas::TextLayer {
    QByteArray key;
    QImage image;   // premultiplied ARGB, unturned
    QPoint origin;  // where the layer's top-left lies relative to the object's centre
};

CDesignCanvas::CDesignCanvas(QWidget* parent)
    : QWidget(parent), m_sampleJob(std::make_unique<CBackgroundJob>()), m_partJob(std::make_unique<CBackgroundJob>()) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    m_hbar = new QScrollBar(Qt::Horizontal, this);
    m_vbar = new QScrollBar(Qt::Vertical, this);
    m_hbar->hide();
    m_vbar->hide();
    connect(m_hbar, &QScrollBar::actionTriggered, this, [this](int action) { OnScroll(true, action); });
    connect(m_vbar, &QScrollBar::actionTriggered, this, [this](int action) { OnScroll(false, action); });
    // A part in view is decoded once the thumb is let go, not at every step
    // of its drag.
    for (QScrollBar* bar : {m_hbar, m_vbar})
        connect(bar, &QScrollBar::sliderReleased, this, [this] {
            EnsureDetail();
            InvalidateCanvas();
        });
}

CDesignCanvas::~CDesignCanvas() = default;

std::vector<const CDrawObj*> CDesignCanvas::Objects() const {
    std::vector<const CDrawObj*> out;
    out.reserve(m_objects.size());
    for (const auto& o : m_objects) out.push_back(o.get());
    return out;
}

// ------------------------------------------------------------------ picture and panels

void CDesignCanvas::ShowPicture(const CxImage& picture) {
    m_sampleJob->Cancel();
    m_samplePath.clear();
    m_turn = QuarterTurn::None;
    m_asked = QSize();
    m_failure.clear();
    m_held = picture.IsValid() ? ximage::ToQImage(picture).convertToFormat(QImage::Format_RGB32) : QImage();
    m_full = m_held.size();
    m_scaled = QImage();
    DropPart();
    m_noParts = false;
}

bool CDesignCanvas::ShowFile(const QString& path, QuarterTurn turn) {
    // What a decode of the last file still makes is never shown.
    m_sampleJob->Cancel();
    m_held = QImage();
    m_scaled = QImage();
    DropPart();
    m_noParts = false;
    m_full = QSize();
    m_asked = QSize();
    m_failure.clear();
    m_samplePath = path;
    m_turn = turn;
    // The design is laid out in the size the header tells, at once.
    const ViewHeader head = ReadViewHeader(path, turn);
    if (!head.failure.isEmpty()) {
        m_failure = head.failure;
        return false;
    }
    m_full = head.full;
    // Fitted, the picture lies within the canvas; a zoom asks for more as
    // it goes (EnsureDetail).
    const QSize canvas(std::max(m_canvas.Width(), kMinDecodeBox.width()),
                       std::max(m_canvas.Height(), kMinDecodeBox.height()));
    m_inShowFile = true;
    DecodeSample((QSizeF(canvas) * devicePixelRatioF()).toSize());
    m_inShowFile = false;
    return m_failure.isEmpty();
}

bool CDesignCanvas::IsDecoding() const { return m_sampleJob->Busy() || m_partJob->Busy(); }

void CDesignCanvas::DecodeSample(QSize box) {
    m_asked = box;
    const QString path = m_samplePath;
    const QuarterTurn turn = m_turn;
    m_sampleJob->Start<Decoded>(
        [path, box, turn](const CStop& stop) {
            Decoded out;
            // What the decode holds is reserved until the copy drawn is made.
            CxMemoryReservation held;
            ViewPicture picture = LoadViewPicture(path, box, turn, kMaxHeldPixels, &held, &stop);
            out.full = picture.full;
            out.failure = picture.failure;
            if (!picture.image || stop.Raised()) return out;
            // One copy at a time: the decoded picture goes before the copy
            // drawn is made of it.
            QImage pixels = ximage::ToQImage(*picture.image);
            picture.image.reset();
            out.pixels = std::move(pixels).convertToFormat(QImage::Format_RGB32);
            return out;
        },
        [this, path, turn](Decoded& got) { TakeDecoded(path, turn, got); });
}

void CDesignCanvas::TakeDecoded(const QString& path, QuarterTurn turn, Decoded& got) {
    if (path != m_samplePath) return;
    if (got.pixels.isNull()) {
        // A larger decode refused keeps the smaller picture on show.
        if (!m_held.isNull()) return;
        m_failure = got.failure;
        m_full = QSize();
        m_asked = QSize();
        InvalidateCanvas();
        emit SampleSizeChanged();
        return;
    }
    // The sample was turned while it was decoded.
    QSize full = got.full;
    if (const int degrees = (TurnDegrees(m_turn) - TurnDegrees(turn) + 360) % 360) {
        got.pixels = got.pixels.transformed(QTransform().rotate(degrees));
        if (degrees != 180) full.transpose();
    }
    m_held = std::move(got.pixels);
    m_scaled = QImage();
    const bool sized = full != m_full;
    m_full = full;
    if (sized) emit SampleSizeChanged();
    // A zoom since it was asked may ask for more (once the sample is laid
    // out: a decode that ends within ShowFile comes before its fit).
    if (!m_inShowFile) EnsureDetail();
    InvalidateCanvas();
}

void CDesignCanvas::SetTurn(QuarterTurn turn) {
    const int degrees = (TurnDegrees(turn) - TurnDegrees(m_turn) + 360) % 360;
    m_turn = turn;
    if (!degrees || !HasPicture()) return;
    if (!m_held.isNull()) m_held = m_held.transformed(QTransform().rotate(degrees));
    if (degrees != 180) {
        m_full.transpose();
        m_asked.transpose();
    }
    m_scaled = QImage();
    // The part in view is decoded again for the new layout.
    DropPart();
}

QSize CDesignCanvas::DetailWanted() const {
    const double scale = double(m_zoom) * devicePixelRatioF();
    QSize want(int(std::ceil(m_full.width() * scale)), int(std::ceil(m_full.height() * scale)));
    want = want.boundedTo(m_full);
    const double pixels = double(want.width()) * want.height();
    if (pixels > double(kMaxHeldPixels)) {
        const double shrink = std::sqrt(double(kMaxHeldPixels) / pixels);
        want = QSize(int(want.width() * shrink), int(want.height() * shrink));
    }
    return want.expandedTo(QSize(1, 1));
}

void CDesignCanvas::EnsureDetail() {
    if (m_samplePath.isEmpty() || !HasPicture()) return;
    // The first pixels come first: a larger decode asked before them could
    // be refused where they are not.
    if (m_held.isNull()) return;
    // A picture the zoom asks more pixels of than the canvas holds: the
    // part in view at the zoom, where the file gives one.
    const double scale = double(m_zoom) * devicePixelRatioF();
    const double asked = double(m_full.width()) * m_full.height() * std::min(1.0, scale * scale);
    if (asked > double(kMaxHeldPixels) && !m_noParts && EnsurePart(scale)) return;
    DropPart();
    const QSize want = DetailWanted();
    // Asked for already (the decoder may hand less at its own steps, or
    // refuse the larger size), or held already.
    if (want.width() <= m_asked.width() && want.height() <= m_asked.height()) return;
    if (want.width() <= m_held.width() && want.height() <= m_held.height()) return;
    // The smaller picture stays on show until the larger one comes; a
    // refusal keeps it.
    DecodeSample(want.expandedTo(m_asked));
}

bool CDesignCanvas::EnsurePart(double scale) {
    RecalcPictureRect();
    const QRect target = m_pictureRect.ToQRect();
    const QRect visible = target.intersected(m_canvas.ToQRect().adjusted(1, 1, -1, -1));
    if (target.isEmpty() || visible.isEmpty()) return true;  // nothing of it in view
    // The picture's pixels in view, in its full size.
    const double fx = double(m_full.width()) / target.width(), fy = double(m_full.height()) / target.height();
    const QRect full(QPoint(0, 0), m_full);
    const QRect view = QRectF((visible.left() - target.left()) * fx, (visible.top() - target.top()) * fy,
                              visible.width() * fx, visible.height() * fy)
                           .toAlignedRect()
                           .intersected(full);
    scale = std::min(1.0, scale);
    if (!m_part.isNull() && m_partScale >= scale && m_partRect.contains(view)) return true;
    // On its way.
    if (m_partJob->Busy() && m_partComingScale >= scale && m_partComing.contains(view)) return true;
    // A quarter of the view more each way, so that a little scrolling
    // needs no new decode; only the view where that would pass what the
    // canvas holds.
    QRect part =
        view.adjusted(-view.width() / 4, -view.height() / 4, view.width() / 4, view.height() / 4).intersected(full);
    if (double(part.width()) * part.height() * scale * scale > double(kMaxHeldPixels)) part = view;
    // The part goes before the next one is made: one at a time. The
    // picture held shows meanwhile.
    DropPart();
    m_partComing = part;
    m_partComingScale = scale;
    const QString path = m_samplePath;
    const QuarterTurn turn = m_turn;
    m_partJob->Start<ViewPart>(
        [path, part, scale, turn](const CStop& stop) {
            // What the part holds is reserved until the copy handed over is
            // made of it.
            CxMemoryReservation held;
            return LoadViewPart(path, part, scale, turn, kMaxHeldPixels, &stop, &held);
        },
        [this, path, scale](ViewPart& got) {
            m_partComing = QRect();
            if (path != m_samplePath) return;
            if (got.pixels.isNull()) {
                // The file gives no part: the whole picture at the zoom.
                m_noParts = true;
                EnsureDetail();
            } else {
                m_part = std::move(got.pixels);
                m_partRect = got.rect;
                m_partScale = scale;
            }
            InvalidateCanvas();
        });
    return true;
}

void CDesignCanvas::DropPart() {
    m_partJob->Cancel();
    m_partComing = QRect();
    m_part = QImage();
    m_partRect = QRect();
    m_partScale = 0.0;
}

CSize CDesignCanvas::GetSampleSize() const {
    if (!HasPicture()) return CSize();
    return CSize(m_full.width(), m_full.height());
}

void CDesignCanvas::SetPropsPanels(std::vector<CPropsPanel*> panels) {
    for (CPropsPanel* panel : m_panels) disconnect(panel, nullptr, this, nullptr);
    m_panels = std::move(panels);
    for (CPropsPanel* panel : m_panels)
        connect(panel, &CPropsPanel::ObjectsEdited, this, &CDesignCanvas::InvalidateCanvas);
}

CPropsPanel* CDesignCanvas::PanelFor(const CDrawObj& obj) const {
    for (CPropsPanel* panel : m_panels)
        if (panel->Edits(&obj)) return panel;
    return nullptr;
}

void CDesignCanvas::SetMargins(int top, int rightReserve) {
    m_canvasTop = top;
    m_rightReserve = rightReserve;
    PlaceCanvasRect();
}

bool CDesignCanvas::HasPropsPanel(const CDrawObj& obj) const { return PanelFor(obj) != nullptr; }

void CDesignCanvas::SetPanelOffsets(const CDrawObj& obj, int x, int y) const {
    if (CPropsPanel* panel = PanelFor(obj)) panel->SetOffsetSpins(x, y);
}

// ------------------------------------------------------------------ objects and selection

CDrawObj* CDesignCanvas::AddObject(std::unique_ptr<CDrawObj> obj) {
    m_objects.push_back(std::move(obj));
    return m_objects.back().get();
}

std::unique_ptr<CDrawObj> CDesignCanvas::RemoveObject(CDrawObj* obj) {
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

void CDesignCanvas::ReplaceObjects(std::vector<std::unique_ptr<CDrawObj>> objects) {
    if (objects.empty()) return;
    DropSelection();
    m_textLayers.clear();
    m_hover = CRect();
    m_objects = std::move(objects);
    Select(m_objects.front().get(), false);
    InvalidateCanvas();
}

void CDesignCanvas::DeleteObject(CDrawObj* obj) {
    DropSelection();
    std::unique_ptr<CDrawObj> gone = RemoveObject(obj);
    gone.reset();
    m_hover = CRect();
    Select(m_objects.back().get(), false);
    InvalidateCanvas();
}

void CDesignCanvas::DropSelection() {
    // A drag the tools still hold must not reach objects that go.
    if (CCanvasTool* select = CCanvasTool::FindTool(ToolSelect)) select->OnCancel();
    m_selection.clear();
}

CDrawObj* CDesignCanvas::ObjectAt(CPoint pt) const {
    for (auto it = m_objects.rbegin(); it != m_objects.rend(); ++it)
        if ((*it)->HitTest(pt, false)) return it->get();
    return nullptr;
}

bool CDesignCanvas::IsSelected(const CDrawObj* obj) const {
    return std::find(m_selection.begin(), m_selection.end(), obj) != m_selection.end();
}

void CDesignCanvas::Select(CDrawObj* obj, bool add) {
    if (!add) m_selection.clear();
    if (!obj || IsSelected(obj)) {
        emit PropsEnabled(false);
        InvalidateCanvas();
        return;
    }
    m_selection.push_back(obj);
    InvalidateCanvas();
    emit PropsEnabled(true);
    emit ObjectChosen(obj);
}

void CDesignCanvas::Deselect(CDrawObj* obj) {
    if (IsSelected(obj)) {
        m_selection.erase(std::remove(m_selection.begin(), m_selection.end(), obj), m_selection.end());
        InvalidateCanvas();
    }
    emit PropsEnabled(false);
}

void CDesignCanvas::SetToolCursor(Qt::CursorShape shape) { setCursor(shape); }

void CDesignCanvas::RefreshPositions() {
    RecalcPictureRect();
    if (!HasPicture()) return;
    for (const auto& o : m_objects) o->m_position = o->CanvasRect(*this);
}

void CDesignCanvas::InvalidateCanvas() {
    RefreshPositions();
    update(m_canvas.ToQRect());
}

void CDesignCanvas::PlaceObject(int kind, CPoint at, CSize bump) {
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

void CDesignCanvas::OnZoomIn() {
    const bool half = m_zoomIndex != std::floor(m_zoomIndex);
    ZoomToStep(std::min(float(kZoomStepCount - 1), m_zoomIndex + (half ? 0.5f : 1.0f)));
}

void CDesignCanvas::OnZoomOut() {
    const bool half = m_zoomIndex != std::floor(m_zoomIndex);
    ZoomToStep(std::max(0.0f, m_zoomIndex - (half ? 0.5f : 1.0f)));
}

void CDesignCanvas::ZoomToStep(float index) {
    m_zoomIndex = index;
    m_refZoom = m_zoom;
    m_zoom = StepZoom(int(m_zoomIndex));
    UpdateCanvasLayout();
    m_refOffX = m_offX;
    m_refOffY = m_offY;
    InvalidateCanvas();
}

void CDesignCanvas::OnFitWindow() {
    // The second pass fits the canvas as the first left it, bars shown or hidden.
    FitToWindow();
    FitToWindow();
}

void CDesignCanvas::OnActualSize() {
    SetActualSize();
    repaint(m_canvas.ToQRect());
    SetActualSize();
}

// ------------------------------------------------------------------ zoom and layout

float CDesignCanvas::FitZoom() const {
    const int cw = m_canvas.Width(), ch = m_canvas.Height();
    const int w = m_full.width(), h = m_full.height();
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

void CDesignCanvas::SetIndexAfterFit() {
    for (int i = 0; i < kZoomStepCount; ++i) {
        if (StepZoom(i) > m_zoom) {
            m_zoomIndex = float(i) - 1.0f + 0.5f;
            return;
        }
    }
}

void CDesignCanvas::FitPreview() {
    if (!HasPicture()) return;
    m_zoom = FitZoom();
    const int w = m_full.width(), h = m_full.height();
    m_offX = RoundHalfUp((float(m_canvas.Width()) - float(w) * m_zoom) * 0.5f);
    m_offY = RoundHalfUp((float(m_canvas.Height()) - float(h) * m_zoom) * 0.5f);
    m_refOffX = m_offX;
    m_refOffY = m_offY;
    SetIndexAfterFit();
    m_refZoom = m_zoom;
    UpdateCanvasLayout();
    InvalidateCanvas();
}

void CDesignCanvas::FitToWindow() {
    if (!HasPicture()) return;
    m_refZoom = m_zoom;
    m_zoom = FitZoom();
    SetIndexAfterFit();
    UpdateCanvasLayout();
    m_refOffX = m_offX;
    m_refOffY = m_offY;
    InvalidateCanvas();
}

void CDesignCanvas::SetActualSize() {
    m_refZoom = m_zoom;
    m_zoomIndex = float(kZoomIndex100);
    m_zoom = 1.0f;
    UpdateCanvasLayout();
    m_refOffX = m_offX;
    m_refOffY = m_offY;
    InvalidateCanvas();
}

void CDesignCanvas::UpdateCanvasLayout() {
    if (!HasPicture()) return;
    const int w = m_full.width(), h = m_full.height();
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
            const int x = RoundHalfUp(float(m) * m_zoom / rz) - int((float(scaled) - o) * 0.5f) - m + refOff +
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
    EnsureDetail();
}

void CDesignCanvas::PlaceCanvasRect() {
    m_canvas.left = kCanvasLeft;
    m_canvas.top = m_canvasTop;
    m_canvas.bottom = height() - (m_hShown ? kBarExtent : 0);
    m_canvas.right = width() - m_rightReserve - (m_vShown ? 22 : 6);
}

void CDesignCanvas::PlaceCanvas(int bar) {
    PlaceCanvasRect();
    if (bar == 0)
        m_hbar->setGeometry(m_canvas.left, m_canvas.bottom, std::max(0, m_canvas.Width()), kBarExtent);
    else
        m_vbar->setGeometry(m_canvas.right, m_canvas.top, kBarExtent, std::max(0, m_canvas.Height()));
    emit ZoomShown(ZoomPercent(m_zoom));
}

void CDesignCanvas::RecalcPictureRect() {
    if (!HasPicture()) {
        m_pictureRect = CRect();
        return;
    }
    const int left = m_canvas.left + 1 + m_offX, top = m_canvas.top + 1 + m_offY;
    m_pictureRect = CRect(left, top, left + RoundHalfUp(float(m_full.width()) * m_zoom),
                          top + RoundHalfUp(float(m_full.height()) * m_zoom));
}

void CDesignCanvas::Relayout() {
    m_hbar->setGeometry(0, m_canvas.bottom, std::max(0, m_canvas.Width()), kBarExtent);
    m_vbar->setGeometry(m_canvas.right, m_canvas.top, kBarExtent, std::max(0, m_canvas.Height()));
    FitPreview();
    if (!HasPicture()) PlaceCanvas(0);
}

void CDesignCanvas::OnScroll(bool horizontal, int action) {
    QScrollBar* bar = horizontal ? m_hbar : m_vbar;
    if (!HasPicture()) return;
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
        const int W = RoundHalfUp(float(m_full.width()) * m_zoom);
        m_offX = -std::min(std::max(pos, 0), W - m_canvas.Width());
        m_refOffX = m_offX;
    } else {
        const int H = RoundHalfUp(float(m_full.height()) * m_zoom);
        m_offY = -std::min(std::max(pos, 0), H - m_canvas.Height());
        m_refOffY = m_offY;
    }
    if (!bar->isSliderDown()) EnsureDetail();
    InvalidateCanvas();
}

void CDesignCanvas::wheelEvent(QWheelEvent* event) {
    const CPoint pt(int(event->position().x()), int(event->position().y()));
    if (!m_canvas.PtInRect(pt) || !HasPicture()) {
        QWidget::wheelEvent(event);
        return;
    }
    event->accept();
    const int H = RoundHalfUp(float(m_full.height()) * m_zoom);
    const int ch = m_canvas.Height();
    if (H < ch) return;
    const int pos = std::clamp(m_vbar->value() + (event->angleDelta().y() <= 0 ? 10 : -10), 0, H - ch);
    m_vbar->setValue(pos);
    m_offY = -pos;
    m_refOffY = m_offY;
    EnsureDetail();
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

void CDesignCanvas::mousePressEvent(QMouseEvent* event) {
    const CPoint pt = EventPoint(event);
    if (event->button() != Qt::LeftButton || !m_canvas.PtInRect(pt)) return;
    CCanvasTool* tool = CCanvasTool::FindTool(CCanvasTool::c_currentKind);
    if (!tool) return;
    RefreshPositions();
    m_toolDrag = true;
    tool->OnLButtonDown(*this, MouseFlags(event), pt);
    InvalidateCanvas();
}

void CDesignCanvas::mouseMoveEvent(QMouseEvent* event) {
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

void CDesignCanvas::mouseReleaseEvent(QMouseEvent* event) {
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

void CDesignCanvas::paintEvent(QPaintEvent*) {
    if (m_canvas.IsRectEmpty()) return;
    QPainter p(this);
    const QRect canvas = m_canvas.ToQRect();
    p.setClipRect(canvas);

    // Sunken frame and the hatched interior (only where the picture does
    // not cover it).
    const QRect inner = canvas.adjusted(1, 1, -1, -1);
    RecalcPictureRect();
    QRegion hatch(inner);
    if (HasPicture()) hatch -= QRegion(m_pictureRect.ToQRect());
    p.save();
    p.setClipRegion(hatch, Qt::IntersectClip);
    p.fillRect(inner, Qt::white);
    const bool failed = !HasPicture() && !m_failure.isEmpty();
    p.setBrushOrigin(0, 0);
    if (!failed) p.fillRect(inner, QBrush(QColor(0xBF, 0xBF, 0xBF), Qt::DiagCrossPattern));
    p.restore();
    if (failed) {
        // Where the sample would lie: why there is none.
        p.setPen(Qt::black);
        p.drawText(inner.adjusted(20, 20, -20, -20), Qt::AlignCenter | Qt::TextWordWrap,
                   tr("The picture [%1] can't be shown:\n%2").arg(QFileInfo(m_samplePath).fileName(), m_failure));
    }
    p.setPen(palette().color(QPalette::Dark));
    p.drawLine(canvas.topLeft(), canvas.topRight());
    p.drawLine(canvas.topLeft(), canvas.bottomLeft());
    p.setPen(palette().color(QPalette::Light));
    p.drawLine(canvas.bottomLeft(), canvas.bottomRight());
    p.drawLine(canvas.topRight(), canvas.bottomRight());

    if (!HasPicture()) return;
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

void CDesignCanvas::DrawPreview(QPainter& p) {
    const QRect target = m_pictureRect.ToQRect();
    if (target.isEmpty()) return;
    const QRect visible = target.intersected(m_canvas.ToQRect());
    if (visible.isEmpty()) return;
    if (m_held.isNull()) {
        // Still being decoded: where it will lie, under the design.
        p.fillRect(visible, palette().color(QPalette::Midlight));
        return;
    }
    // The picture is drawn in the device's pixels: at a scale of 2 the copy
    // held for the canvas has twice the size of the picture's rectangle in
    // units, and each of its pixels is one on the screen.
    const QSize device = p.deviceTransform().mapRect(QRectF(target)).size().toSize().expandedTo(QSize(1, 1));
    const QImage* shown = &m_held;
    if (m_held.width() > device.width()) {
        // Reduced: a smooth copy at the zoom, made once per zoom.
        if (m_scaled.size() != device)
            m_scaled = m_held.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        shown = &m_scaled;
    }
    // Only the visible part is copied or stretched.
    const double sx = double(shown->width()) / target.width();
    const double sy = double(shown->height()) / target.height();
    const QRectF src((visible.left() - target.left()) * sx, (visible.top() - target.top()) * sy, visible.width() * sx,
                     visible.height() * sy);
    p.save();
    // Enlarged, the pixels are copied plainly; a copy held smaller than the
    // picture is smoothed: its blocks would not be the picture's pixels.
    p.setRenderHint(QPainter::SmoothPixmapTransform,
                    shown->width() < device.width() && m_held.width() < m_full.width());
    p.drawImage(QRectF(visible), *shown, src);
    // The part in view decoded at the zoom, over it.
    if (!m_part.isNull() && !m_partRect.isEmpty()) {
        const double fx = double(target.width()) / m_full.width(), fy = double(target.height()) / m_full.height();
        const QRectF partTarget(target.left() + m_partRect.left() * fx, target.top() + m_partRect.top() * fy,
                                m_partRect.width() * fx, m_partRect.height() * fy);
        const QRectF shownPart = partTarget.intersected(QRectF(visible));
        if (!shownPart.isEmpty()) {
            const double px = m_part.width() / partTarget.width(), py = m_part.height() / partTarget.height();
            const QRectF partSrc((shownPart.left() - partTarget.left()) * px, (shownPart.top() - partTarget.top()) * py,
                                 shownPart.width() * px, shownPart.height() * py);
            // Reduced, it is smoothed; enlarged, its pixels are the
            // picture's own.
            p.setRenderHint(QPainter::SmoothPixmapTransform,
                            m_part.width() > p.deviceTransform().mapRect(partTarget).width() + 0.5);
            p.drawImage(shownPart, m_part, partSrc);
        }
    }
    p.restore();
}

void CDesignCanvas::DrawText(QPainter& p, CDrawText& t) {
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
