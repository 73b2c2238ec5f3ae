/*
 * The editor's canvas: a scroll area that draws the picture Image() returns at a zoom taken from a
 * fixed table of steps, pans it with the mouse, and runs crop and red-eye selections and
 * transparency picking. Zoom is held twice: m_fZoom is the factor used for drawing and for mapping
 * between screen and picture, and m_fZoomIndex is a place in the step table, where a half value
 * marks a fitted zoom lying between two steps. ImageRect places the scaled picture in the
 * viewport, and ToPicture inverts that mapping. A drag follows a screen rectangle in m_rcTrack;
 * the release turns it into the picture-space selection, and then UpdatePanel and the Changed
 * signal inform the editor dialog. Crops and red-eye fixes are appended to m_history, and its Undo
 * and Redo end any selection mode.
 */
#include "quillane/editor/imageeditwnd.h"

#include "platform/geometry/geometry.h"
#include "platform/image/drawing.h"
#include "platform/image/ximage.h"
#include "quillane/editor/dialogs/cropmodedlg.h"
#include "quillane/editor/imageeditordlg.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace quillane {

namespace {

// Zoom percentages in ascending order; index 19 holds 100 %, which ActualSize relies on.
constexpr int kSteps[CImageEditWnd::kZoomSteps] = {6,   7,   8,   9,   10,  11,   12,   13,   14,   15,   16,   17,
                                                   18,  19,  20,  25,  33,  50,   66,   100,  150,  200,  300,  400,
                                                   500, 600, 700, 800, 900, 1000, 1100, 1200, 1300, 1400, 1500, 1600};

}  // namespace

// An index outside the table is clamped to its ends, so -1 gives 6 % and any index past the end
// gives 1600 %.
int CImageEditWnd::ZoomStep(int index) { return kSteps[std::clamp(index, 0, kZoomSteps - 1)]; }

CImageEditWnd::CImageEditWnd(CImageEditorDlg* editor, QWidget* parent)
    : QAbstractScrollArea(parent), m_pEditor(editor) {
    setObjectName(QStringLiteral("ImageCanvas"));
    setAccessibleName(tr("Picture"));
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setMouseTracking(true);
    horizontalScrollBar()->setSingleStep(10);
    verticalScrollBar()->setSingleStep(5);
}

CImageEditWnd::~CImageEditWnd() = default;

// ---------------------------------------------------------------- zoom

float CImageEditWnd::FitZoom(int w, int h, int cw, int ch) {
    // Any size that is zero or negative gives 1.0, so no division by zero can happen.
    if (w <= 0 || h <= 0 || cw <= 0 || ch <= 0) return 1.0f;
    // The side that is tighter decides; a fit never enlarges.
    if (double(ch) / cw >= double(h) / w) return w > cw ? float(cw) / float(w) : 1.0f;
    // Reached when the height is the tighter side. For example, 1000x2000 in an 800x600 canvas:
    // 600/800 is less than 2000/1000, so the zoom is 600/2000 = 0.3.
    return h > ch ? float(ch) / float(h) : 1.0f;
}

// Finds the first step strictly above `zoom` at index i and returns i - 0.5, between that step and
// the one below it. For example, 0.4 finds 50 % at index 17 and gives 16.5; an exact 1.0 finds 150
// % and gives 19.5. A zoom below 6 % gives -0.5, and a zoom that no step exceeds keeps `previous`.
float CImageEditWnd::FitIndex(float zoom, float previous) {
    for (int i = 0; i < kZoomSteps; ++i)
        if (float(kSteps[i]) * 0.01f > zoom) return float(i - 1) + 0.5f;
    return previous;
}

void CImageEditWnd::ZoomIn() {
    // From a half index the first move is 0.5, so 16.5 zooms in to 17 (50 %) or out to 16 (33 %);
    // from a whole index each move is one step. The index is capped at both ends of the table.
    const bool whole = m_fZoomIndex == std::floor(m_fZoomIndex);
    m_fZoomIndex = std::min(m_fZoomIndex + (whole ? 1.0f : 0.5f), float(kZoomSteps - 1));
    SetZoomKeepingCentre(float(ZoomStep(int(std::trunc(m_fZoomIndex)))) * 0.01f);
}

void CImageEditWnd::ZoomOut() {
    const bool whole = m_fZoomIndex == std::floor(m_fZoomIndex);
    m_fZoomIndex = std::max(m_fZoomIndex - (whole ? 1.0f : 0.5f), 0.0f);
    SetZoomKeepingCentre(float(ZoomStep(int(std::trunc(m_fZoomIndex)))) * 0.01f);
}

void CImageEditWnd::ActualSize() {
    // Index 19 is the 100 % step, so later ZoomIn and ZoomOut calls move from there.
    m_fZoomIndex = 19.0f;
    SetZoomKeepingCentre(1.0f);
}

void CImageEditWnd::SetZoomKeepingCentre(float zoom) {
    // Any explicit zoom stops later resizes from refitting the picture.
    m_bFitFollowsSize = false;
    // The picture point under the centre of the canvas stays there.
    const QPoint centre = viewport()->rect().center();
    // This point is read before m_fZoom changes, because ToPicture uses the old zoom and the old
    // scroll values.
    const QPointF at = ToPicture(centre);
    m_fZoom = zoom;
    // The ranges must be set before the values, or setValue would clamp them to the ranges of the
    // old zoom.
    LayoutScrollBars();
    // The scroll value is the picture point times the new zoom, minus the centre. For example,
    // point 500 at zoom 2 with centre 400 gives 600; ImageRect's x is then -600, so the point
    // lands at 400. When the picture fits, the range is 0 and the value is clamped there.
    horizontalScrollBar()->setValue(int(std::lround(at.x() * m_fZoom)) - centre.x());
    verticalScrollBar()->setValue(int(std::lround(at.y() * m_fZoom)) - centre.y());
    viewport()->update();
    emit Changed();
}

void CImageEditWnd::FitToWindow() {
    // With this flag set, resizeEvent refits the picture on every later size change.
    m_bFitFollowsSize = true;
    m_fZoom = FitZoom(int(Image().GetWidth()), int(Image().GetHeight()), viewport()->width(), viewport()->height());
    // Gives ZoomIn and ZoomOut a half index to step from, starting at the fitted zoom.
    m_fZoomIndex = FitIndex(m_fZoom, m_fZoomIndex);
    LayoutScrollBars();
    viewport()->update();
    emit Changed();
}

void CImageEditWnd::FitAndCenter() {
    // Twice: the second pass sees the area after the first showed or hid
    // the scroll bars.
    FitToWindow();
    FitToWindow();
    // When the picture fits, the maximum is 0 and ImageRect centres it instead.
    horizontalScrollBar()->setValue(horizontalScrollBar()->maximum() / 2);
    verticalScrollBar()->setValue(verticalScrollBar()->maximum() / 2);
}

void CImageEditWnd::LayoutScrollBars() {
    // The size is truncated to viewport pixels. Each range is how far the scaled picture overhangs
    // the viewport, and it is 0 when the picture fits.
    const int sw = TruncToInt(double(Image().GetWidth()) * m_fZoom),
              sh = TruncToInt(double(Image().GetHeight()) * m_fZoom);
    const QSize area = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, sw - area.width()));
    horizontalScrollBar()->setPageStep(area.width());
    verticalScrollBar()->setRange(0, std::max(0, sh - area.height()));
    verticalScrollBar()->setPageStep(area.height());
}

// The scaled size is rounded. Each axis is centred when it fits and otherwise shifted by its
// scroll value. For example, a 400-pixel-wide picture at 0.5 in an 800-pixel viewport gives w 200
// and x 300.
QRect CImageEditWnd::ImageRect() const {
    const int w = TruncToInt(double(Image().GetWidth()) * m_fZoom + 0.5),
              h = TruncToInt(double(Image().GetHeight()) * m_fZoom + 0.5);
    const QSize area = viewport()->size();
    const int x = w > area.width() ? -horizontalScrollBar()->value() : (area.width() - w) / 2;
    const int y = h > area.height() ? -verticalScrollBar()->value() : (area.height() - h) / 2;
    return QRect(x, y, w, h);
}

// The result is fractional, and for points off the picture it lies outside the picture's bounds.
QPointF CImageEditWnd::ToPicture(const QPoint& pt) const {
    const QRect r = ImageRect();
    return QPointF((pt.x() - r.left()) / double(m_fZoom), (pt.y() - r.top()) / double(m_fZoom));
}

// The size comes from QRect's width and height, which count both edge pixels.
QRectF CImageEditWnd::ToPicture(const QRect& s) const {
    const QRect r = ImageRect();
    return QRectF(QPointF((s.left() - r.left()) / double(m_fZoom), (s.top() - r.top()) / double(m_fZoom)),
                  QSizeF(s.width() / double(m_fZoom), s.height() / double(m_fZoom)));
}

void CImageEditWnd::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // A fitted picture fits the canvas's final size: the window manager
    // maximises the editor, and Full Screen changes it, after the first fit.
    if (m_bFitFollowsSize && !m_bRefitting && m_drag == kNoDrag) {
        // FitAndCenter can show or hide scroll bars, which resizes the viewport and re-enters this
        // handler; the flag stops that recursion. A refit is skipped during a drag, so m_rcTrack
        // keeps its meaning.
        m_bRefitting = true;
        FitAndCenter();
        m_bRefitting = false;
        return;
    }
    LayoutScrollBars();
}

// Only a repaint is needed, because paintEvent reads the scroll values through ImageRect.
void CImageEditWnd::scrollContentsBy(int, int) { viewport()->update(); }

void CImageEditWnd::wheelEvent(QWheelEvent* event) {
    // When the whole height is on screen the event is ignored and goes to the parent. Otherwise
    // each event scrolls 10 pixels, using only the sign of the delta.
    if (ImageRect().height() < viewport()->height()) return event->ignore();
    QScrollBar* bar = verticalScrollBar();
    bar->setValue(bar->value() + (event->angleDelta().y() > 0 ? -10 : 10));
    event->accept();
}

// ---------------------------------------------------------------- undo and redo

void CImageEditWnd::Undo() {
    // The picture may change size, so any selection is dropped and the ranges are recomputed; the
    // zoom stays.
    if (!CanUndo()) return;
    m_history.Undo();
    EndSelectionMode();
    LayoutScrollBars();
    emit Changed();
}

void CImageEditWnd::Redo() {
    if (!CanRedo()) return;
    m_history.Redo();
    EndSelectionMode();
    LayoutScrollBars();
    emit Changed();
}

// ---------------------------------------------------------------- painting

void CImageEditWnd::paintEvent(QPaintEvent*) {
    // Double-buffered: one off-screen image of the client size per paint.
    const QRect client = viewport()->rect();
    // The whole buffer is filled first. The checked background's brush origin is pinned at 0,0, so
    // the hatching stays fixed to the viewport while the picture scrolls.
    QImage buffer(client.size(), QImage::Format_RGB32);
    QPainter p(&buffer);
    if (m_nBackground == kBlue) {
        p.fillRect(client, QColor(0, 0, 255));
    } else {
        p.fillRect(client, Qt::white);
        p.setBrushOrigin(0, 0);
        p.fillRect(client, QBrush(QColor(0xBF, 0xBF, 0xBF), Qt::DiagCrossPattern));
    }
    CxImage& img = Image();
    if (img.IsValid()) {
        const QRect r = ImageRect();
        // CRect is built with exclusive right and bottom edges (left + width), hence the +1 on
        // QRect's inclusive right() and bottom() for the clip.
        const CRect dest(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
        const CRect clip(client.left(), client.top(), client.right() + 1, client.bottom() + 1);
        // Only a picture with neither a transparent index nor a valid alpha channel goes through
        // Stretch1; every other picture goes through Draw.
        if (img.GetTransIndex() < 0 && !img.AlphaIsValid())
            ximage::Stretch1(img, &p, dest, &clip);
        else
            ximage::Draw(img, &p, dest, &clip);
    }
    if (m_nMode != kModeNone && m_selection) {
        // During a move or resize the tracked rectangle is drawn, so the frame follows the pointer
        // before the selection itself changes.
        const QRect s = m_drag == kMove || m_drag == kSize ? m_rcTrack.normalized() : SelectionScreenRect();
        CCropRect::Draw(p, s);
    }
    p.end();
    // The finished buffer reaches the viewport in one draw.
    QPainter(viewport()).drawImage(0, 0, buffer);
}

// ---------------------------------------------------------------- modes and the selection

CRect CImageEditWnd::SelectionPixels() const { return m_selection ? m_selection->PixelRect() : CRect(); }

QRect CImageEditWnd::SelectionScreenRect() const {
    // Each edge is scaled and rounded on its own, then placed from ImageRect. QRect's two-point
    // form takes inclusive corners, hence the -1. For example, at zoom 2 a left edge of 10.3 lands
    // at 21 screen pixels in.
    if (!m_selection) return {};
    const QRect r = ImageRect();
    const QRectF f = m_selection->FloatRect();
    const int l = r.left() + TruncToInt(m_fZoom * f.left() + 0.5), t = r.top() + TruncToInt(m_fZoom * f.top() + 0.5);
    const int rr = r.left() + TruncToInt(m_fZoom * f.right() + 0.5),
              b = r.top() + TruncToInt(m_fZoom * f.bottom() + 0.5);
    return QRect(QPoint(l, t), QPoint(rr - 1, b - 1));
}

void CImageEditWnd::SetSelectionScreen(const QRect& screen) {
    // The rectangle is clipped to the picture before conversion, so the stored selection never
    // reaches past it. A selection is created when there is none.
    const QRect clipped = screen.normalized().intersected(ImageRect());
    if (!m_selection) m_selection.emplace();
    m_selection->SetFloatRect(ToPicture(clipped));
}

QRectF CImageEditWnd::MovedSelection(const QPoint& screenStep) const {
    // A moved selection keeps its size in picture pixels; only its place
    // follows the pointer, inside the picture.
    QRectF f = m_selection->FloatRect();
    const double W = Image().GetWidth(), H = Image().GetHeight();
    // The upper bound max(0, W - width) keeps the clamp valid when the selection is wider than the
    // picture. For example, W 100, width 40, left 50, and a 40-pixel step at zoom 2: 50 + 20 = 70,
    // clamped to 60.
    f.moveLeft(std::clamp(f.left() + screenStep.x() / double(m_fZoom), 0.0, std::max(0.0, W - f.width())));
    f.moveTop(std::clamp(f.top() + screenStep.y() / double(m_fZoom), 0.0, std::max(0.0, H - f.height())));
    return f;
}

QRectF CImageEditWnd::TrackedSelection(int drag) const {
    // Nothing moved: the selection keeps its exact rectangle (the screen
    // rectangle is rounded at any zoom but 100 %).
    if (m_selection && !m_bNewSelection && m_rcTrack == m_rcDown) return m_selection->FloatRect();
    // A move keeps the exact size through MovedSelection. A resize or a new selection is converted
    // from the screen, clipped to the picture.
    if (m_selection && drag == kMove) return MovedSelection(m_rcTrack.topLeft() - m_rcDown.topLeft());
    return ToPicture(m_rcTrack.normalized().intersected(ImageRect()));
}

void CImageEditWnd::BeginCrop() {
    if (!Image().IsValid()) return;
    // Fitting twice, as in FitAndCenter, lets the second pass see the scroll bars the first one
    // set.
    m_pEditor->ShowPanel(true);
    FitToWindow();
    FitToWindow();
    m_nMode = kModeCrop;
    // The first crop is inset 10 screen pixels on each side. A picture shown 20 pixels wide or
    // high, or less, makes the inset rectangle invalid, and the whole picture is used instead.
    const QRect inner = ImageRect().adjusted(10, 10, -10, -10);
    m_selection.emplace();
    SetSelectionScreen(inner.isValid() ? inner : ImageRect());
    // A ratio kept from an earlier crop is applied to the new rectangle at once.
    if (m_nPreset == kRatio) ShrinkToRatio();
    UpdatePanel();
    viewport()->update();
    emit Changed();
}

void CImageEditWnd::BeginRedEye() {
    if (!Image().IsValid()) return;
    m_pEditor->ShowPanel(true);
    m_nMode = kModeRedEye;
    const QPoint c = viewport()->rect().center();
    m_selection.emplace();
    // A 40x40 screen square around the viewport centre, clipped to the picture.
    SetSelectionScreen(QRect(c.x() - 20, c.y() - 20, 40, 40));
    UpdatePanel();
    viewport()->update();
    emit Changed();
}

void CImageEditWnd::ToggleTransparencyMode() {
    // Entering transparency mode from crop or red-eye hides the panel and drops the selection.
    // Leaving it touches neither.
    if (m_nMode == kModeTransparency) {
        m_nMode = kModeNone;
    } else {
        if (m_nMode != kModeNone) m_pEditor->ShowPanel(false);
        m_nMode = kModeTransparency;
        m_selection.reset();
    }
    viewport()->update();
    emit Changed();
}

void CImageEditWnd::EndSelectionMode() {
    m_nMode = kModeNone;
    m_selection.reset();
    // The drag is reset too, so a release after the mode has ended changes nothing.
    m_drag = kNoDrag;
    m_pEditor->ShowPanel(false);
    viewport()->update();
    emit Changed();
}

void CImageEditWnd::SetBackground(int background) {
    m_nBackground = background;
    viewport()->update();
}

void CImageEditWnd::SetPreset(int preset) {
    m_nPreset = preset;
    // The preset is stored in every case. Only the centring presets move the selection now; the
    // others only shape later drags.
    if (!m_selection || preset < kHorzCenter || preset > kBothCenter) return;
    // The selection moves to the middle of the picture along the axes the
    // preset centres.
    QRectF f = m_selection->FloatRect();
    const double W = Image().GetWidth(), H = Image().GetHeight();
    // The place is truncated. For example, W 100 and width 33 give left trunc(33.5) = 33.
    if (preset != kVertCenter) f.moveLeft(std::trunc((W - f.width()) / 2));
    if (preset != kHorzCenter) f.moveTop(std::trunc((H - f.height()) / 2));
    m_selection->SetFloatRect(f);
    UpdatePanel();
    viewport()->update();
    emit Changed();
}

void CImageEditWnd::SetSelectionRect(int left, int top, int width, int height) {
    if (!m_selection) return;
    // A typed rectangle switches to the free preset, so no ratio or fixed size changes it
    // afterwards.
    m_nPreset = kFree;
    // The selection stays on the picture; the panel then shows what is
    // kept and the status bar says why.
    const int pw = int(Image().GetWidth()), ph = int(Image().GetHeight());
    // For example, a 200x100 picture and (150,20) 80x50 keep 150,20 with width 50, and the message
    // reports it. A negative left or top becomes 0, and a width or height may end up 0.
    const int l = std::clamp(left, 0, std::max(0, pw - 1)), t = std::clamp(top, 0, std::max(0, ph - 1));
    const int w = std::clamp(width, 0, pw - l), h = std::clamp(height, 0, ph - t);
    m_selection->SetFloatRect(QRectF(l, t, w, h));
    if (l != left || t != top || w != width || h != height) {
        m_pEditor->ShowStatusMessage(tr("The selection is kept within the %1 x %2 picture: (%3,%4) %5 x %6.")
                                         .arg(pw)
                                         .arg(ph)
                                         .arg(l)
                                         .arg(t)
                                         .arg(w)
                                         .arg(h));
        UpdatePanel();
    }
    viewport()->update();
    emit Changed();
}

void CImageEditWnd::ShrinkToRatio() {
    // The top-left corner stays. A rectangle wider than the ratio loses width and keeps its
    // height; otherwise it loses height. For example, 300x100 at 4:3 becomes 133.3x100.
    if (!m_selection || m_nRatioW <= 0 || m_nRatioH <= 0) return;
    QRectF f = m_selection->FloatRect();
    if (f.width() <= 0 || f.height() <= 0) return;
    // The selection only shrinks.
    if (f.width() / f.height() >= double(m_nRatioW) / m_nRatioH)
        f.setWidth(f.height() * m_nRatioW / m_nRatioH);
    else
        f.setHeight(f.width() * m_nRatioH / m_nRatioW);
    m_selection->SetFloatRect(f);
}

void CImageEditWnd::SetCropRatio(int w, int h) {
    // A ratio with a zero or negative part is ignored. Without a selection the preset is still
    // set, and ShrinkToRatio returns at once.
    if (w <= 0 || h <= 0) return;
    m_nRatioW = w;
    m_nRatioH = h;
    m_nPreset = kRatio;
    ShrinkToRatio();
    UpdatePanel();
    viewport()->update();
    emit Changed();
}

void CImageEditWnd::SetFixedSize(int width, int height) {
    // The top-left corner stays unless the size would run past the right or bottom edge; then the
    // corner moves back. A size larger than the picture is cut to the picture. For example, W 100,
    // left 70, width 50: trunc(120) > 100, so left becomes 50.
    if (!m_selection || width <= 0 || height <= 0) return;
    m_nPreset = kFixedSize;
    const double W = Image().GetWidth(), H = Image().GetHeight();
    QRectF f = m_selection->FloatRect();
    double left = f.left(), top = f.top();
    if (std::trunc(left + width) > W) left = std::max(0.0, W - width);
    if (std::trunc(top + height) > H) top = std::max(0.0, H - height);
    m_selection->SetFloatRect(QRectF(left, top, std::min<double>(width, W), std::min<double>(height, H)));
    UpdatePanel();
    viewport()->update();
    emit Changed();
}

void CImageEditWnd::CustomizeCrop() {
    if (!m_selection || m_nMode != kModeCrop) return;
    const CRect r = m_selection->PixelRect();
    // The dialog opens in mode 1 when the preset is a ratio and in mode 0 otherwise, with the
    // current pixel size. On return, mode 1 means a ratio and any other mode a fixed size.
    CCropModeDlg dlg(m_nPreset == kRatio ? 1 : 0, int(r.Width()), int(r.Height()), m_nRatioW, m_nRatioH, this);
    if (dlg.exec() != QDialog::Accepted) return;
    if (dlg.Mode() == 1)
        SetCropRatio(dlg.RatioWidth(), dlg.RatioHeight());
    else
        SetFixedSize(dlg.PixelWidth(), dlg.PixelHeight());
}

void CImageEditWnd::UpdatePanel() {
    if (!m_selection) return;
    const CRect r = m_selection->PixelRect();
    // The crop flag tells the panel which of the two selection modes it shows.
    m_pEditor->UpdateSelectionPanel(int(r.left), int(r.top), int(r.Width()), int(r.Height()), m_nMode == kModeCrop);
}

void CImageEditWnd::ApplySelection() {
    if (!m_selection || (m_nMode != kModeCrop && m_nMode != kModeRedEye)) return;
    CRect r = m_selection->PixelRect();
    r.NormalizeRect();
    // A crop's right and bottom lie outside it; a red-eye fix takes its
    // edges as fixed pixels: both cover just the pixels selected.
    const int inside = m_nMode == kModeCrop ? 0 : 1;
    const ImageEditOp record(m_nMode == kModeCrop ? ImageEditOp::OpCrop : ImageEditOp::OpRedEye, int32_t(r.left),
                             int32_t(r.top), int32_t(r.right - inside), int32_t(r.bottom - inside));
    m_history.Run(record);
    // The view keeps its zoom and place. After a red-eye fix the mode and
    // the selection stay, so the other eye is a drag and a double click away.
    if (m_nMode == kModeCrop) EndSelectionMode();
    LayoutScrollBars();
    viewport()->update();
    emit Changed();
}

// ---------------------------------------------------------------- mouse

void CImageEditWnd::mousePressEvent(QMouseEvent* event) {
    // Any button but the left one goes to the base class.
    if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mousePressEvent(event);
    const QPoint pt = event->position().toPoint();
    m_ptDown = m_ptLast = pt;
    switch (m_nMode) {
    case kModeNone:
        // With no mode, a left press starts panning the picture.
        m_drag = kPan;
        viewport()->setCursor(Qt::ClosedHandCursor);
        break;
    case kModeTransparency:
        if (ImageRect().contains(pt)) {
            // The pixel under the pointer is found by truncation. Because the screen width is
            // rounded, a point on the last screen column can map one pixel past the picture, and
            // IsInside rejects it. The mode ends before the pick, so each pick is a single one.
            const long x = long(std::trunc((pt.x() - ImageRect().left()) / m_fZoom));
            const long y = long(std::trunc((pt.y() - ImageRect().top()) / m_fZoom));
            if (Image().IsInside(x, y)) {
                m_nMode = kModeNone;
                m_pEditor->SetTransparency(false, int(x), int(y));
            }
        }
        break;
    default: {
        const QRect sel = SelectionScreenRect();
        m_rcDown = sel;
        const int handle = m_selection ? CCropRect::HitHandle(sel, pt) : 0;
        m_bNewSelection = false;
        // A handle resizes the selection unless the preset is a fixed size. In that case a press
        // inside the selection moves it instead.
        if (handle && m_nPreset != kFixedSize) {
            m_drag = kSize;
            m_nHandle = handle;
            m_rcTrack = sel;
        } else if (m_selection && sel.contains(pt)) {
            m_drag = kMove;
            m_rcTrack = sel;
        } else if (ImageRect().contains(pt)) {
            // A press off the selection starts a new one.
            m_drag = kSize;
            // Handle 5 is the bottom-right corner, by the numbering the centring code in
            // mouseMoveEvent uses. The new selection grows from the press point.
            m_nHandle = 5;
            m_bNewSelection = true;
            m_rcTrack = QRect(pt, QSize(0, 0));
            m_selection.emplace();
            SetSelectionScreen(m_rcTrack);
        }
        break;
    }
    }
    viewport()->update();
}

void CImageEditWnd::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pt = event->position().toPoint();
    const QRect image = ImageRect();
    if (m_drag == kPan) {
        // The picture follows the pointer: the scroll values move opposite to the motion since the
        // last event.
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - (pt.x() - m_ptLast.x()));
        verticalScrollBar()->setValue(verticalScrollBar()->value() - (pt.y() - m_ptLast.y()));
    } else if (m_drag == kMove) {
        int dx = pt.x() - m_ptLast.x(), dy = pt.y() - m_ptLast.y();
        // A centring preset locks the axis it centres.
        if (m_nPreset == kHorzCenter || m_nPreset == kBothCenter) dx = 0;
        if (m_nPreset == kVertCenter || m_nPreset == kBothCenter) dy = 0;
        QRect moved = m_rcTrack.translated(dx, dy);
        // A moved selection never leaves the picture.
        moved.moveLeft(
            std::clamp(moved.left(), image.left(), std::max(image.left(), image.right() + 1 - moved.width())));
        moved.moveTop(std::clamp(moved.top(), image.top(), std::max(image.top(), image.bottom() + 1 - moved.height())));
        m_rcTrack = moved;
    } else if (m_drag == kSize) {
        // The pointer is clamped to the picture, including the position one past its right and
        // bottom edges, so a resize cannot leave the picture.
        const QPoint clamped(std::clamp(pt.x(), image.left(), image.right() + 1),
                             std::clamp(pt.y(), image.top(), image.bottom() + 1));
        const int dx = clamped.x() - m_ptLast.x(), dy = clamped.y() - m_ptLast.y();
        QRect r = CCropRect::MoveHandle(m_rcTrack, m_nHandle, clamped);
        int l = r.left(), t = r.top(), rr = r.left() + r.width(), b = r.top() + r.height();
        const int h = m_nHandle;
        // The centring presets grow the opposite edge alike.
        const bool horz = m_nPreset == kHorzCenter || m_nPreset == kBothCenter;
        const bool vert = m_nPreset == kVertCenter || m_nPreset == kBothCenter;
        // Moving one edge by dx moves the opposite edge by -dx, so the centre stays where it was.
        if (horz && (h == 1 || h == 7 || h == 8)) rr -= dx;
        if (horz && (h == 3 || h == 4 || h == 5)) l -= dx;
        if (vert && (h == 1 || h == 2 || h == 3)) b -= dy;
        if (vert && (h == 5 || h == 6 || h == 7)) t -= dy;
        // The top-left corner (1) derives the top from the width, and handles 4, 7 and 8 derive
        // the bottom from the width. Handles 2, 3, 5 and 6 derive the right from the height. For
        // example, at 4:3 with width 400, handle 4 sets b to t + 300.
        if (m_nPreset == kRatio && m_nRatioW > 0 && m_nRatioH > 0) {
            if (h == 1)
                t = TruncToInt(b - double(m_nRatioH) * (rr - l) / m_nRatioW);
            else if (h == 4 || h == 7 || h == 8)
                b = TruncToInt(t + double(m_nRatioH) * (rr - l) / m_nRatioW);
            else
                rr = TruncToInt(l + double(m_nRatioW) * (b - t) / m_nRatioH);
        }
        // rr and b are exclusive edges, and the two-point QRect takes inclusive corners, hence the
        // -1.
        m_rcTrack = QRect(QPoint(l, t), QPoint(rr - 1, b - 1));
    } else if (m_nMode == kModeTransparency) {
        viewport()->setCursor(image.contains(pt) ? Qt::CrossCursor : Qt::ArrowCursor);
    } else if (m_nMode == kModeCrop || m_nMode == kModeRedEye) {
        const QRect sel = SelectionScreenRect();
        const int handle = m_selection ? CCropRect::HitHandle(sel, pt) : 0;
        viewport()->setCursor(
            handle ? CCropRect::HandleCursor(handle)
                   : (sel.contains(pt) ? Qt::SizeAllCursor : (image.contains(pt) ? Qt::CrossCursor : Qt::ArrowCursor)));
    } else {
        viewport()->setCursor(Qt::OpenHandCursor);
    }
    // During a resize the clamped point is stored, so the next dx does not include pointer travel
    // outside the picture.
    m_ptLast = m_drag == kSize ? QPoint(std::clamp(pt.x(), image.left(), image.right() + 1),
                                        std::clamp(pt.y(), image.top(), image.bottom() + 1))
                               : pt;
    if (m_drag == kMove || m_drag == kSize) {
        // What the release will select.
        const CCropRect track(TrackedSelection(m_drag));
        // The ratio width sent is 0 when the preset is not a ratio.
        m_pEditor->ShowSelectionPosition(track.PixelRect(), m_nPreset == kRatio ? m_nRatioW : 0, m_nRatioH);
    }
    viewport()->update();
}

void CImageEditWnd::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mouseReleaseEvent(event);
    // The drag ends first, so the repaint draws the stored selection rather than m_rcTrack.
    const Drag drag = std::exchange(m_drag, kNoDrag);
    if (drag == kPan) {
        viewport()->setCursor(Qt::OpenHandCursor);
    } else if (drag == kMove || drag == kSize) {
        if (m_bNewSelection && event->position().toPoint() == m_ptDown) {
            // A click without a drag leaves no selection.
            m_selection.reset();
        } else if (!m_bNewSelection && m_rcTrack == m_rcDown) {
        } else if (drag == kMove && m_selection) {
            // An unchanged rectangle takes the empty branch above and keeps the selection's exact
            // rectangle.
            m_selection->SetFloatRect(TrackedSelection(drag));
        } else {
            SetSelectionScreen(m_rcTrack);
            // Clipping in SetSelectionScreen can break the ratio, so a ratio resize is shrunk
            // again.
            if (drag == kSize && m_nPreset == kRatio) ShrinkToRatio();
        }
        m_bNewSelection = false;
        UpdatePanel();
        emit Changed();
    }
    viewport()->update();
}

void CImageEditWnd::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    // Ends any drag that the double click's first press started.
    m_drag = kNoDrag;
    const QPoint pt = event->position().toPoint();
    if ((m_nMode == kModeCrop || m_nMode == kModeRedEye) && m_selection && SelectionScreenRect().contains(pt)) {
        ApplySelection();
        return;
    }
    // Anywhere else a double click is the editor's OK.
    m_pEditor->OnOK();
}

void CImageEditWnd::contextMenuEvent(QContextMenuEvent* event) {
    // The event position is relative to the scroll area and is mapped to viewport coordinates,
    // which ImageRect uses. No menu opens off the picture, and in a selection mode none opens off
    // the selection either.
    const QPoint pt = viewport()->mapFrom(this, event->pos());
    if (!ImageRect().contains(pt)) return;
    QMenu menu(this);
    if (m_selection && m_nMode != kModeNone) {
        if (!SelectionScreenRect().contains(pt)) return;
        m_pEditor->FillSelectionMenu(&menu);
    } else {
        m_pEditor->FillCanvasMenu(&menu);
    }
    menu.exec(event->globalPos());
}

}  // namespace quillane
