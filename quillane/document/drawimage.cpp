#include "quillane/document/drawimage.h"

#include "platform/fileio/filenames.h"
#include "platform/image/drawing.h"
#include "platform/image/ops/resample.h"
#include "platform/image/ximage.h"
#include "platform/image/ximagebmp.h"
#include "quillane/document/archivecontext.h"
#include "quillane/document/packedpicture.h"
#include "quillane/document/pagewindow.h"
#include "quillane/document/picturerenderer.h"
#include "quillane/document/quillanedoc.h"
#include "quillane/document/rendermutex.h"

#include <QBrush>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <optional>

namespace quillane {

IMPLEMENT_SERIAL(CDrawImage, CDrawRect, 0)

namespace {

// Caption of a new picture: the word "Text", centred, 9 points.
const char kDefaultCaptionRtf[] =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}}\\viewkind4\\uc1\\pard\\qc"
    "\\lang2052\\f0\\fs18 Text\\par }";

// Longest path a record may hold (the longest path the file system takes).
constexpr qsizetype kMaxPathLength = 32767;

// The longest side of what a rendering leaves behind on a page out of view:
// the size of a thumbnail placed from the browser.
constexpr int64_t kStandInSide = 160;

// value + 0.5 truncated toward zero, as page coordinates are rounded.
int RoundCoordinate(double v) { return CPictureRenderer::ClampToInt(v + 0.5); }

float UsableZoom(float zoom) {
    if (zoom == -1.0f || !std::isfinite(zoom) || zoom <= 0.0f) return 1.0f;
    return zoom;
}

// The painter's whole device in its logical coordinates (the client area of
// the window being painted).
CRect DeviceRect(QPainter* p) {
    const QPaintDevice* dev = p->device();
    if (!dev) return CRect();
    const QRect r(0, 0, dev->width(), dev->height());
    bool invertible = false;
    const QTransform inv = p->deviceTransform().inverted(&invertible);
    return CRect::FromQRect(invertible ? inv.mapRect(r) : r);
}

// Render revisions, unique in the process.
uint64_t NextRenderRevision() {
    static std::atomic<uint64_t> s_next{0};
    return ++s_next;
}

// Copies of the records, which the list's owner may change or free while a
// renderer replays the copies.
ImageEditOpList DetachedEdits(const ImageEditOpList& ops) {
    ImageEditOpList copy;
    copy.reserve(ops.size());
    for (const ImageEditOpPtr& op : ops)
        if (op) copy.push_back(std::make_shared<ImageEditOp>(*op));
    return copy;
}

// The edit records in the form of the layout file being read or written
// (the version of its document; the newest form without one): the one place
// where the record form follows the file's version. Storing a record that
// the 16-bit form of an older version cannot hold fails the save rather
// than write another value.
void SerializeEditRecords(CArchive& ar, ImageEditOpList& ops) {
    const double version = ArchiveFileVersion(ar);
    if (ar.IsStoring() && !ImageEditOp::HasWideParameters(version) && !ImageEditsFitNarrowForm(ops))
        throw CArchiveException(CArchiveException::genericException,
                                QStringLiteral("a picture edit needs a layout file of version %1")
                                    .arg(QLatin1String(ImageEditOp::kWideParametersVersionText)));
    SerializeImageEdits(ar, ops, version);
}

QString ReadPath(CArchive& ar) {
    QString s;
    ar >> s;
    if (s.size() > kMaxPathLength)
        throw CArchiveException(CArchiveException::badIndex,
                                QStringLiteral("picture path of %1 characters").arg(s.size()));
    return s;
}

}  // namespace

// ------------------------------------------------------------------ placement

CRect CalcImageRect(int w, int h, const CRect& area, int fitMode, float zoom, float& panX, float& panY) {
    const int64_t W = std::abs(int64_t(area.right) - area.left);
    const int64_t H = std::abs(int64_t(area.bottom) - area.top);
    const int x0 = std::min(area.left, area.right), y0 = std::min(area.top, area.bottom);
    if (fitMode == FIT_STRETCH) {
        panX = panY = 0.0f;
        return area;
    }
    // A picture without pixels has no placement; its offsets stay.
    if (w <= 0 || h <= 0) return CRect(x0, y0, x0, y0);
    zoom = UsableZoom(zoom);

    int64_t dw, dh;
    if (H * w >= int64_t(h) * W) {  // H / W >= h / w: the area is relatively taller
        switch (fitMode) {
        case FIT_CROP:
            dw = w * H / h;
            dh = H;
            break;
        case FIT_ACTUAL:
            dw = (h < H && w < W) ? w : W;
            dh = h * dw / w;
            break;
        case FIT_IMAGE:
            dw = std::min<int64_t>(w, W);
            dh = h * dw / w;
            break;
        default:
            dw = W;
            dh = h * W / w;
            break;  // shrink to fit (and unknown modes)
        }
    } else {
        switch (fitMode) {
        case FIT_CROP:
            dw = W;
            dh = h * W / w;
            break;
        case FIT_ACTUAL:
            dh = (h < H && w < W) ? h : H;
            dw = w * dh / h;
            break;
        case FIT_IMAGE:
            dh = std::min<int64_t>(h, H);
            dw = w * dh / h;
            break;
        default:
            dw = w * H / h;
            dh = H;
            break;
        }
    }
    dw = CPictureRenderer::ClampCoordinate(dw);
    dh = CPictureRenderer::ClampCoordinate(dh);

    if (fitMode == FIT_CROP) {
        // Only the overflowing axis can pan, by at most the overflow.
        const double ox = double(W - dw) * 0.5, oy = double(H - dh) * 0.5;
        auto limit = [zoom](float pan, double overflow) {
            if (!std::isfinite(pan)) return 0.0f;
            const double lo = std::min(overflow, -overflow) / zoom, hi = std::max(overflow, -overflow) / zoom;
            return float(std::clamp(double(pan), lo, hi));
        };
        panX = limit(panX, ox);
        panY = limit(panY, oy);
    } else {
        panX = panY = 0.0f;
    }
    const double left = double(W - dw) * 0.5 + double(zoom) * double(panX) + x0;
    const double top = double(H - dh) * 0.5 + double(zoom) * double(panY) + y0;
    const int l = CPictureRenderer::ClampToInt(left), t = CPictureRenderer::ClampToInt(top);
    return CRect(l, t, int(CPictureRenderer::ClampCoordinate(l + dw)), int(CPictureRenderer::ClampCoordinate(t + dh)));
}

CSize CalcDisplayFitSize(int pw, int ph, int tw, int th, int fitMode) {
    if (pw <= 0 || ph <= 0 || tw <= 0 || th <= 0) return CSize();
    const int64_t w = pw, h = ph, TW = tw, TH = th;
    int64_t W, H;
    if (TH * w >= h * TW) {
        if (fitMode != FIT_CROP) {
            W = (h < TH && w < TW) ? w : TW;
            H = W * h / w;
        } else {
            H = TH;
            W = w * TH / h;
        }
    } else {
        if (fitMode != FIT_CROP) {
            H = (h < TH && w < TW) ? h : TH;
            W = w * H / h;
        } else {
            W = TW;
            H = h * TW / w;
        }
    }
    return CSize(int(CPictureRenderer::ClampCoordinate(W)), int(CPictureRenderer::ClampCoordinate(H)));
}

// ------------------------------------------------------------------ object

CDrawImage::CDrawImage() : m_nRenderRevision(NextRenderRevision()) {}

CDrawImage::CDrawImage(const CRect& rcWindow) : CDrawRect(rcWindow), m_nRenderRevision(NextRenderRevision()) {
    m_bOutline = 0;
    m_bFill = 0;
    m_outlinePen = LOGPEN{PS_NULL, CPoint(1, 1), 0};
    m_fillBrush = LOGBRUSH{BS_NULL, CLR_NONE_COLOR, 1};
    m_nFitMode = m_nChosenFitMode = FIT_CROP;
    SetNewTextBlock(kDefaultCaptionRtf);
}

CDrawImage::~CDrawImage() = default;

CDrawImage::Rendering::Rendering() = default;
CDrawImage::Rendering::~Rendering() = default;
CDrawImage::Rendering::Rendering(Rendering&&) noexcept = default;
CDrawImage::Rendering& CDrawImage::Rendering::operator=(Rendering&&) noexcept = default;

CRect CDrawImage::CalcImageRect(int width, int height, const CRect& area, int fitMode, float zoom) {
    return quillane::CalcImageRect(width, height, area, fitMode, zoom, m_fPanX, m_fPanY);
}

double CDrawImage::CaptionBandHeight() const {
    return m_bHasCaption ? double(m_fCaptionHeight) * kPageUnitsPerMm : 0.0;
}

CDrawImage::Areas CDrawImage::CalcAreas(const CRect& page, float zoom) const {
    if (zoom == -1.0f) zoom = 1.0f;
    auto R = [zoom](double v) { return RoundCoordinate(double(zoom) * v); };
    const double c = CaptionBandHeight();
    const int l = R(m_rcfPage.left), t = R(m_rcfPage.top), r = R(m_rcfPage.right), b = R(m_rcfPage.bottom);
    const int bandTop = R(double(m_rcfPage.bottom) - c);
    Areas a{CRect(l, t, r, b), CRect(l, t, r, bandTop), CRect(l, bandTop, r, b)};
    a.object.OffsetRect(page.left, page.top);
    a.picture.OffsetRect(page.left, page.top);
    a.caption.OffsetRect(page.left, page.top);
    return a;
}

CDrawImage::StandIn CDrawImage::GetStandIn() const { return {m_pStoredImage, m_pPacked, m_nStoredEdits}; }

void CDrawImage::SetStandIn(StandIn standIn) {
    if (standIn.picture != m_pStoredImage || standIn.packed != m_pPacked) m_storedAt = QDateTime();
    // The held picture may be the record that goes: its pixels stay.
    if (standIn.packed != m_pPacked) {
        Picture();
        m_pUnpacked = nullptr;
    }
    m_pStoredImage = std::move(standIn.picture);
    m_pPacked = std::move(standIn.packed);
    m_nStoredEdits = standIn.edits;
}

CxImage* CDrawImage::Picture() const {
    CRenderLock lock(g_renderMutex);
    if (!m_pImage && m_pPacked) {
        m_pImage = m_pPacked->Unpack();
        m_pUnpacked = m_pImage.get();
    }
    return m_pImage.get();
}

bool CDrawImage::GiveBackPicture() {
    CRenderLock lock(g_renderMutex);
    // A picture a command put in its place waits to be rendered (and is
    // not this rendering, even at the same address).
    if (m_pImage && m_pImage.get() == m_pRendered && m_bRendered) return ShrinkRendering();
    if (!m_pPacked || !m_pImage || m_pImage.get() != m_pUnpacked || m_pImage.get() == m_pScaledImage) return false;
    // Only pixels the record gives back as they are: an edit shown on the
    // held picture in place stays.
    auto* held = dynamic_cast<CxImageBMP*>(m_pImage.get());
    if (!held || held->AlphaIsValid() || held->GetTransIndex() >= 0) return false;
    QByteArray record;
    {
        CArchive ar(&record);
        held->EncodeArchive(ar);
    }
    if (record != m_pPacked->Record()) {
        m_pUnpacked = nullptr;  // changed in place: it is no longer the record
        return false;
    }
    m_pImage.reset();
    m_pUnpacked = nullptr;
    return true;
}

bool CDrawImage::ShrinkRendering() {
    CxImage& held = *m_pImage;
    const int64_t w = held.GetWidth(), h = held.GetHeight();
    if (!held.IsValid() || std::max(w, h) <= kStandInSide) return false;
    // The nearest pixel, as for the picture an edit shows meanwhile: it is
    // made on the way out of view, and shown only until the next rendering.
    // The same scale both ways, so that it is drawn in the rendering's place
    // as a rendering for a scaled screen is (m_fPixelRatio).
    const double shrink = double(std::max(w, h)) / double(kStandInSide);
    const int64_t sw = std::max<int64_t>(1, std::llround(double(w) / shrink));
    const int64_t sh = std::max<int64_t>(1, std::llround(double(h) / shrink));
    auto standIn = std::make_unique<CxImage>();
    if (!ximage::Resample(held, long(sw), long(sh), RS_NEAREST, standIn.get()) || !standIn->IsValid()) return false;
    const float ratio = m_pImage.get() == m_pScaledImage ? m_fPixelRatio : 1.0f;
    m_pImage = std::move(standIn);
    m_pRendered = nullptr;
    m_pScaledImage = m_pImage.get();
    m_fPixelRatio = float(double(ratio) / shrink);
    m_bRendered = 0;
    return true;
}

void CDrawImage::TakeEditedPicture(const CxImage& edited, const ImageEditOpList& records, const CRect& shownAt) {
    m_editOps = records;
    if (!edited.IsValid()) {
        m_bRendered = 0;
        return;
    }
    // Kept only until a rendering from the file replaces it.
    Picture();
    m_pPacked.reset();
    m_pUnpacked = nullptr;
    m_pStoredImage = CPictureRenderer::RecordCopy(edited);
    m_nStoredEdits = records.size();
    m_storedAt = QDateTime();
    m_bRendered = 0;
    const CRect T = shownAt.Normalized();
    if (T.IsRectEmpty()) return;
    // The rendering from the file takes a while for a large picture with
    // heavy edits: meanwhile the page shows the editor's result, shrunk as
    // that rendering will be, rather than the picture before the edits.
    const int64_t w = edited.GetWidth(), h = edited.GetHeight();
    const float scale = CPictureRenderer::ExactScale(w, h, T.Width(), T.Height(), m_nFitMode);
    std::unique_ptr<CxImageBMP> shown = CPictureRenderer::RecordCopy(edited);
    if (scale < 1.0f &&
        !CPictureRenderer::ResampleTo(*shown, std::max<int64_t>(1, std::llround(double(w) * scale)),
                                      std::max<int64_t>(1, std::llround(double(h) * scale)), RS_NEAREST))
        return;
    shown->SetOrignWidth((unsigned long)w);
    shown->SetOrignHeight((unsigned long)h);
    m_pImage = std::move(shown);
    m_pRendered = nullptr;
    m_pScaledImage = nullptr;
    m_fPixelRatio = 1.0f;
    m_fReplayScale = scale >= 1.0f ? 1.0f : scale;
}

std::unique_ptr<CDrawObj> CDrawImage::Clone() {
    auto clone = std::make_unique<CDrawImage>(m_rcWindow);
    m_rcWindow = m_rcStart;
    CopyRectTo(*clone);
    clone->m_strPath = m_strPath;
    clone->m_strName = m_strName;
    clone->m_strFramePath = m_strFramePath;
    clone->m_bRendered = m_bRendered;
    clone->m_bUseAlpha = m_bUseAlpha;
    clone->m_fCaptionHeight = m_fCaptionHeight;
    clone->m_nBorderSides = m_nBorderSides;
    clone->m_fReplayScale = m_fReplayScale;
    clone->m_bHasCaption = m_bHasCaption;
    // The copy's edits are its own: editing one picture leaves the other.
    clone->m_editOps = DetachedEdits(m_editOps);
    CRenderLock lock(g_renderMutex);
    if (m_pImage) clone->m_pImage = std::make_unique<CxImage>(*m_pImage);
    if (m_pFrameImage) clone->m_pFrameImage = std::make_unique<CxImage>(*m_pFrameImage);
    // The stored picture never changes once read, so the two may share it
    // (and its record).
    clone->m_pStoredImage = m_pStoredImage;
    clone->m_pPacked = m_pPacked;
    clone->m_nStoredEdits = m_nStoredEdits;
    clone->m_storedAt = m_storedAt;
    clone->m_bShowingStored = m_bShowingStored;
    return clone;
}

bool CDrawImage::IsShowingStoredPicture() const {
    CRenderLock lock(g_renderMutex);
    return m_bShowingStored;
}

// ------------------------------------------------------------------ drawing

void CDrawImage::Draw(QPainter* dc, IPageWindow* wnd, CRect page) { DrawWith(dc, wnd, page, nullptr); }

void CDrawImage::DrawPrinted(QPainter* dc, IPageWindow* wnd, CRect page, Rendering& rendering) {
    if (!IsPrinting(dc)) return;
    DrawWith(dc, wnd, page, &rendering);
}

CRect CDrawImage::PrintTarget(const QPainter* dc, CRect page) const { return PrintTargetAt(PrintZoom(dc), page); }

CRect CDrawImage::PrintTargetAt(float zoom, CRect page) const { return CalcAreas(page, zoom).picture.Normalized(); }

void CDrawImage::DrawPicture(QPainter* dc, CxImage& img, bool printed, const CRect& B, const CRect& page, float zoom) {
    const bool printing = IsPrinting(dc);
    int w = int(img.GetWidth()), h = int(img.GetHeight());
    if (!printed && &img == m_pScaledImage && m_fPixelRatio > 0.0f && m_fPixelRatio != 1.0f) {
        // Made for a scaled screen, or the small copy a rendering left: as
        // large in the window as the rendering at 1:1.
        w = std::max(1, CPictureRenderer::ClampToInt(double(w) / m_fPixelRatio + 0.5));
        h = std::max(1, CPictureRenderer::ClampToInt(double(h) / m_fPixelRatio + 0.5));
    }
    CRect D;
    if (printing) {
        D = CPictureRenderer::PaperRect(w, h, img.GetXDPI(), img.GetYDPI(), B, m_nFitMode, zoom, m_fPanX, m_fPanY);
    } else {
        D = CalcImageRect(w, h, B, m_nFitMode, zoom);
        D.bottom += 1;
    }
    const bool hasTransparency = img.GetTransIndex() >= 0 || img.AlphaIsValid();
    const bool transparent = m_bUseAlpha && hasTransparency;
    auto stripForPrint = [&] {
        if (!m_bUseAlpha && hasTransparency) {
            img.AlphaDelete();
            img.SetTransIndex(-1);
        }
    };
    if (m_nFitMode == FIT_CROP) {
        if (transparent) {
            CRect overlap;
            if (overlap.IntersectRect(B, printing ? page : DeviceRect(dc))) ximage::Draw(img, dc, D, &B);
        } else if (printing) {
            stripForPrint();
            if (m_pDocument && m_pDocument->m_nPrintMode == 2)
                ximage::Stretch1(img, dc, D, &B);
            else
                ximage::Draw(img, dc, D, &B);
        } else {
            ximage::Stretch1(img, dc, D, &B);
        }
    } else {
        if (!transparent && printing) stripForPrint();
        ximage::Draw(img, dc, D, nullptr);
    }
}

void CDrawImage::DrawWith(QPainter* dc, IPageWindow* wnd, CRect page, Rendering* printed) {
    if (!dc) return;
    const bool printing = IsPrinting(dc);
    const float zoom = printing ? PrintZoom(dc) : (wnd ? wnd->EffectiveZoom() : 1.0f);
    const Areas areas = CalcAreas(page, zoom);
    if (!printing) m_rcWindow = areas.object;
    const CRect& B = areas.picture;
    const CRect& C = areas.caption;
    const int printMode = m_pDocument ? m_pDocument->m_nPrintMode : 0;

    dc->save();
    // An outline pen of an unknown style ends the drawing before anything is
    // drawn.
    if (!SelectFramePen(dc, int(m_outlinePen.lopnStyle), m_outlinePen.lopnColor, m_outlinePen.lopnWidth.x)) {
        dc->restore();
        return;
    }
    {
        CRenderLock lock(g_renderMutex);
        CxImage* img = printed ? printed->picture.get() : Picture();
        CxImage* frame = printed ? printed->frame.get() : m_pFrameImage.get();
        const QImage* drawn = printed && printing && !printed->drawn.isNull() ? &printed->drawn : nullptr;
        // Nothing is drawn for an object without pixels.
        if (!drawn && (!img || !img->IsValid() || img->GetWidth() == 0 || img->GetHeight() == 0)) {
            dc->restore();
            return;
        }
        const QBrush fill = MakeBrush(m_fillBrush);
        if (fill.style() != Qt::NoBrush && !B.IsRectEmpty()) dc->fillRect(B.ToQRect(), fill);
        if (drawn)
            dc->drawImage(QPoint(page.left + printed->drawnAt.left, page.top + printed->drawnAt.top), *drawn);
        else
            DrawPicture(dc, *img, printed != nullptr, B, page, zoom);
        if (frame) ximage::Draw(*frame, dc, B, nullptr);
    }

    // Outline sides around the picture area, with the outline pen.
    DrawFrameSides(dc, B, m_nBorderSides);

    // Caption below the picture area (empty without caption band).
    RenderText(dc, CRect(C.left, B.bottom + 1, C.right, C.bottom), wnd);

    // Caption frame: on screen its width is in pixels; on paper it is
    // converted with the printer's resolution unless printing for alpha.
    int frameWidth = m_nFrameWidth;
    if (printing && printMode != 2 && m_pDocument)
        frameWidth = CPictureRenderer::ClampToInt(double(m_nFrameWidth) * double(m_pDocument->m_nLogPixelsX) * 0.01);
    if (SelectFramePen(dc, m_nFrameStyle, m_crFrame, frameWidth)) DrawFrameSides(dc, C, m_nFrameSides);
    dc->restore();
}

// ------------------------------------------------------------------ rendering

bool CDrawImage::ReloadImage(IPageWindow* wnd, const CRect& target) {
    Rendering rendering = CPictureRenderer::Render(TakeRenderInputs(wnd, target));
    const bool fromFile = rendering.fromFile;
    // Nothing to rebuild from: the object keeps what it shows.
    if (!InstallRendering(std::move(rendering))) return false;
    return fromFile;
}

CDrawImage::RenderKey CDrawImage::CurrentRenderKey() const {
    const void* stored = m_pStoredImage ? static_cast<const void*>(m_pStoredImage.get()) : m_pPacked.get();
    RenderKey key{m_strPath, m_strFramePath, {}, m_nFitMode, m_nChosenFitMode, stored, m_nStoredEdits};
    key.ops.reserve(m_editOps.size());
    for (const ImageEditOpPtr& op : m_editOps)
        if (op) key.ops.push_back(*op);
    return key;
}

uint64_t CDrawImage::RenderRevision() const {
    CRenderLock lock(g_renderMutex);
    RenderKey key = CurrentRenderKey();
    if (!(key == m_renderKey)) {
        m_renderKey = std::move(key);
        m_nRenderRevision = NextRenderRevision();
    }
    return m_nRenderRevision;
}

CRect CDrawImage::RenderTargetAt(float zoom) const {
    CRect area = m_rcPage;
    if (m_bHasCaption)
        area.bottom = CPictureRenderer::ClampToInt(double(area.bottom) - double(m_fCaptionHeight) * kPageUnitsPerMm);
    const double z = zoom;
    return CRect(CPictureRenderer::ClampToInt(z * area.left), CPictureRenderer::ClampToInt(z * area.top),
                 CPictureRenderer::ClampToInt(z * area.right), CPictureRenderer::ClampToInt(z * area.bottom));
}

CDrawImage::RenderInputs CDrawImage::TakeRenderInputs(IPageWindow* wnd, const CRect& target) const {
    RenderInputs in;
    CRenderLock lock(g_renderMutex);
    in.path = m_strPath;
    in.framePath = m_strFramePath;
    in.ops = DetachedEdits(m_editOps);
    in.fitMode = m_nFitMode;
    in.printMode = m_pDocument ? m_pDocument->m_nPrintMode : 0;
    in.renderMode = wnd ? wnd->GetRenderMode() : ImageEditOp::kRenderExact;
    in.forWindow = wnd != nullptr;
    in.stored = m_pStoredImage;
    if (!m_pStoredImage) in.storedPacked = m_pPacked;
    in.storedEdits = m_nStoredEdits;
    const bool hasStored = m_pStoredImage || m_pPacked;
    // When the layout holding the stored picture was written (unknown for
    // a layout never saved).
    if (hasStored && !m_storedAt.isValid() && m_pDocument && !m_pDocument->GetPathName().isEmpty())
        m_storedAt = fileio::LastModified(m_pDocument->GetPathName());
    if (hasStored) in.storedAt = m_storedAt;
    in.target = target;
    in.panX = m_fPanX;
    in.panY = m_fPanY;
    in.revision = RenderRevision();
    return in;
}

bool CDrawImage::InstallRendering(Rendering&& rendering) {
    CRenderLock lock(g_renderMutex);
    if (!rendering.picture || rendering.revision != RenderRevision()) return false;
    m_pImage = std::move(rendering.picture);
    m_pUnpacked = nullptr;
    m_pRendered = m_pImage.get();
    m_pFrameImage = std::move(rendering.frame);
    m_pScaledImage = rendering.pixelRatio > 1.0f ? m_pImage.get() : nullptr;
    m_fPixelRatio = rendering.pixelRatio;
    m_fReplayScale = rendering.scale;
    m_bShowingStored = !rendering.fromFile;
    // Once the file serves again the stored copy is no longer needed; what
    // is shown (and saved) from now on is rebuilt from the file.
    if (rendering.fromFile) {
        // (A rendering made from the stored copy keeps it for other zooms.)
        if (!rendering.fromStored) {
            m_pStoredImage.reset();
            m_pPacked.reset();
            m_pUnpacked = nullptr;
        }
        // Dropping the stored copy is this object's own step, not a change
        // that makes a rendering stale.
        m_renderKey = CurrentRenderKey();
    }
    return true;
}

// ------------------------------------------------------------------ properties

void CDrawImage::OnEditProperties(IPageWindow* wnd) {
    CImagePropertiesExchange values = GetPropertiesExchange();
    if (!ImagePropertiesDialog().Run(values, wnd) || values.SameValues(GetPropertiesExchange())) return;
    ApplyPropertiesExchange(values);
    if (wnd) wnd->InvalidateAll();
    SetModified();
}

CImagePropertiesExchange CDrawImage::GetPropertiesExchange() const {
    CImagePropertiesExchange v;
    v.transparentBackground = m_bFill ? 0 : 1;
    v.outlineWeight = m_bOutline ? m_outlinePen.lopnWidth.x : 0;
    v.transparencySwitch = m_bUseAlpha != 0 ? 1 : 0;
    v.captionHeight = QString::asprintf("%.1f", double(m_fCaptionHeight));
    v.fitMode = m_nChosenFitMode;
    v.backColor = m_bFill && m_fillBrush.lbStyle != BS_NULL ? m_fillBrush.lbColor : CLR_NONE_COLOR;
    v.lineColor = m_bOutline ? m_outlinePen.lopnColor : CLR_NONE_COLOR;
    v.lineWeight = std::clamp(int(m_outlinePen.lopnWidth.x), 1, 10);
    v.lineStyle = int(m_outlinePen.lopnStyle);
    v.lineSides = m_nBorderSides;
    v.hasCaption = m_bHasCaption;
    v.object = m_rcPage;
    v.panX = m_fPanX;
    v.panY = m_fPanY;
    v.framePath = m_strFramePath;
    v.imagePath = m_strPath;
    for (const ImageEditOpPtr& op : m_editOps)
        if (op) v.imageEdits.push_back(*op);
    return v;
}

void CDrawImage::ApplyPropertiesExchange(const CImagePropertiesExchange& v) {
    m_bUseAlpha = v.transparencySwitch == 1 ? 1 : 0;
    m_bHasCaption = v.hasCaption ? 1 : 0;
    if (v.fitMode >= 0 && v.fitMode <= 4) m_nFitMode = m_nChosenFitMode = v.fitMode;
    m_fPanX = v.panX;
    m_fPanY = v.panY;
    // No back colour is no fill; an outline needs a weight and a colour.
    m_bFill = IsNoColor(v.backColor) || v.transparentBackground ? 0 : 1;
    if (!IsNoColor(v.backColor)) m_fillBrush = LOGBRUSH{BS_SOLID, v.backColor, 0};
    m_fillBrush.lbStyle = m_bFill ? BS_SOLID : BS_NULL;
    m_bOutline = v.outlineWeight != 0 && !IsNoColor(v.lineColor) ? 1 : 0;
    m_outlinePen.lopnStyle = unsigned(v.lineStyle);
    if (!IsNoColor(v.lineColor)) m_outlinePen.lopnColor = v.lineColor;
    // A weight that comes back as it was shown keeps the stored one.
    if (v.outlineWeight != 0 && v.outlineWeight != m_outlinePen.lopnWidth.x &&
        v.outlineWeight != std::clamp(int(m_outlinePen.lopnWidth.x), 1, 10)) {
        const int weight = std::clamp(v.outlineWeight, 1, 10);
        m_outlinePen.lopnWidth = CPoint(weight, weight);
    }
    m_nBorderSides = v.lineSides & 15;
    bool ok = false;
    const float caption = v.captionHeight.toFloat(&ok);
    // The height went out as "%.1f": coming back so, the stored one stays.
    if (ok && caption >= 0 && v.captionHeight != QString::asprintf("%.1f", double(m_fCaptionHeight)))
        m_fCaptionHeight = caption;
    SetFramePath(v.framePath);
    m_bRendered = 0;
    ClearRenderCache();
}

void CDrawImage::SetFramePath(const QString& path) {
    if (path != m_strFramePath) {
        CRenderLock lock(g_renderMutex);
        m_strFramePath = path;
        m_pFrameImage.reset();
    }
    m_bRendered = 0;
    ClearRenderCache();
}

// ------------------------------------------------------------------ archive

std::unique_ptr<CxImage> CDrawImage::PictureToStore() const {
    if (!m_bShowingStored) return nullptr;
    // A picture read back from the record is owned by nothing else: it is
    // edited as it comes, not copied again.
    std::unique_ptr<CxImage> pic;
    if (m_pStoredImage)
        pic = CPictureRenderer::RecordCopy(*m_pStoredImage);
    else if (m_pPacked)
        pic = m_pPacked->Unpack();
    if (!pic) return nullptr;
    const ImageEditOpList tail = CPictureRenderer::TailOf(m_editOps, m_nStoredEdits);
    if (!tail.empty()) ReplayImageEdits(*pic, tail, CPictureRenderer::StoredScale(*pic), ImageEditOp::kRenderExact);
    return pic;
}

std::optional<CDrawImage::RenderInputs> CDrawImage::StoreRenderInputs() const {
    CRenderLock lock(g_renderMutex);
    if (m_bShowingStored || m_strPath.isEmpty()) return std::nullopt;
    if (!m_pImage && !m_pPacked) return std::nullopt;
    if (m_pImage && !m_pImage->IsValid()) return std::nullopt;
    const PixelSize held = HeldSize();
    const CRect target = RenderTargetAt(1.0f).Normalized();
    if (target.IsRectEmpty() || (held.w >= target.Width() && held.h >= target.Height())) return std::nullopt;
    return TakeRenderInputs(nullptr, target);
}

CDrawImage::PixelSize CDrawImage::HeldSize() const {
    if (m_pImage) return {int64_t(m_pImage->GetWidth()), int64_t(m_pImage->GetHeight())};
    if (m_pPacked) return {int64_t(m_pPacked->Width()), int64_t(m_pPacked->Height())};
    return {0, 0};
}

void CDrawImage::SetStoreRendering(Rendering&& rendering) { m_storeRendering = std::move(rendering); }

std::unique_ptr<CxImage> CDrawImage::LargerPictureToStore() const {
    // A rendering made ahead by the save serves when the object has not
    // changed since (its inputs would be the same).
    std::optional<Rendering> ahead;
    ahead.swap(m_storeRendering);
    const std::optional<RenderInputs> in = StoreRenderInputs();
    if (!in) return nullptr;
    Rendering r = ahead && ahead->picture && ahead->revision == in->revision ? std::move(*ahead)
                                                                             : CPictureRenderer::Render(*in);
    if (!r.fromFile || !r.picture || !r.picture->IsValid() || int64_t(r.picture->GetWidth()) <= HeldSize().w)
        return nullptr;
    return std::move(r.picture);
}

void CDrawImage::Serialize(CArchive& ar) {
    CDrawRect::Serialize(ar);
    if (ar.IsStoring()) {
        {
            CRenderLock lock(g_renderMutex);
            std::unique_ptr<CxImage> own = PictureToStore();
            if (!own) own = LargerPictureToStore();
            CxImage* pic = own ? own.get() : m_pImage.get();
            if (!pic && m_pPacked)
                ar.Write(m_pPacked->Record().constData(), size_t(m_pPacked->Record().size()));
            else if (auto* bmp = dynamic_cast<CxImageBMP*>(pic))
                bmp->EncodeArchive(ar);
            else if (pic)
                CPictureRenderer::RecordCopy(*pic)->EncodeArchive(ar);
            else
                CxImageBMP().EncodeArchive(ar);
        }
        ar << m_strPath << m_strName;
        ar << int32_t(0) << int32_t(0);
        ar << int32_t(m_bRendered) << int32_t(m_bUseAlpha) << m_fCaptionHeight << int32_t(0) << int32_t(m_nBorderSides);
        ar << int32_t(m_bHasCaption);
        ar << m_strFramePath;
        SerializeEditRecords(ar, m_editOps);
        return;
    }

    auto picture = std::make_unique<CxImageBMP>();
    picture->DecodeArchive(ar);
    const QString path = ReadPath(ar);
    const QString name = ReadPath(ar);
    int32_t reserved1, reserved2, rendered, useAlpha, reserved3, borderSides;
    float captionHeight;
    ar >> reserved1 >> reserved2;
    ar >> rendered >> useAlpha >> captionHeight >> reserved3 >> borderSides;
    int32_t hasCaption = 1;
    if (ArchiveVersionAtLeast(ar, 1.5)) ar >> hasCaption;
    QString framePath;
    if (ArchiveVersionAtLeast(ar, 1.55)) framePath = ReadPath(ar);
    ImageEditOpList ops;
    SerializeEditRecords(ar, ops);

    // The picture is kept as its record until something needs its pixels:
    // the held picture and the stand-in both read it back from there.
    std::shared_ptr<const CPackedPicture> packed = CPackedPicture::Pack(*picture);
    CRenderLock lock(g_renderMutex);
    m_pStoredImage.reset();
    m_pPacked = std::move(packed);
    m_storedAt = QDateTime();
    m_pImage = m_pPacked ? nullptr : std::move(picture);
    m_pUnpacked = nullptr;
    m_pRendered = nullptr;
    m_storeRendering.reset();
    m_pFrameImage.reset();
    m_strPath = path;
    m_strName = name;
    m_strFramePath = framePath;
    m_bRendered = 0;
    m_bUseAlpha = useAlpha;
    m_fCaptionHeight = captionHeight;
    m_nBorderSides = borderSides;
    m_bHasCaption = hasCaption;
    m_editOps = std::move(ops);
    m_nStoredEdits = m_editOps.size();
    m_bShowingStored = false;
    m_fReplayScale = 1.0f;
    ClearRenderCache();
}

}  // namespace quillane
