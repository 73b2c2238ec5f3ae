#include "quillane/document/drawimage.h"

#include "platform/fileio/filenames.h"
#include "platform/image/ximage.h"
#include "platform/image/ximagebmp.h"
#include "quillane/document/archivecontext.h"
#include "quillane/document/pagewindow.h"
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

// Rounds to int within a range that later arithmetic cannot overflow; not
// a number counts as 0.
constexpr double kCoordinateLimit = 1.0e9;
int ClampToInt(double v) {
    if (!(v == v)) return 0;
    return int(std::clamp(v, -kCoordinateLimit, kCoordinateLimit));
}
int64_t ClampCoordinate(int64_t v) {
    return std::clamp<int64_t>(v, -int64_t(kCoordinateLimit), int64_t(kCoordinateLimit));
}
// value + 0.5 truncated toward zero, as page coordinates are rounded.
int RoundCoordinate(double v) { return ClampToInt(v + 0.5); }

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

// A copy of a picture that is written as a picture record, keeping the
// source's full-size header (a plain copy describes the present size).
std::unique_ptr<CxImageBMP> RecordCopy(const CxImage& src) {
    auto copy = std::make_unique<CxImageBMP>();
    if (src.IsValid()) copy->Copy(src);
    copy->SetOrignHeader(src.GetOrignHeader());
    return copy;
}

bool HasGeometryEdits(const ImageEditOpList& ops) {
    return std::any_of(ops.begin(), ops.end(), [](const ImageEditOpPtr& p) { return p && p->ChangesGeometry(); });
}

// Whether every record that changes the picture's size is a quarter or half
// turn (no crop, no free rotation), and if so whether the turns swap its
// sides: the edited size then follows from the unedited one without a
// replay. Flips and colour edits keep the size.
bool OnlyQuarterTurns(const ImageEditOpList& ops, bool* swapsSides) {
    int turns = 0;
    for (const ImageEditOpPtr& p : ops) {
        if (!p || !p->ChangesGeometry()) continue;
        if (p->op != ImageEditOp::OpRotate) return false;
        const ImageEditOp::Rotation r = ImageEditOp::DecodeRotation(p->p1);
        if (!r.quarter) return false;
        turns += r.quarterTurns;
    }
    *swapsSides = turns % 2 != 0;
    return true;
}

// Whether the records only turn, flip or mark the picture: replayed after a
// reduced decode they give what they give after the full one, shrunk. The
// turns swap its sides as OnlyQuarterTurns says.
bool OnlyTurnsAndFlips(const ImageEditOpList& ops, bool* swapsSides) {
    return OnlyQuarterTurns(ops, swapsSides) && std::all_of(ops.begin(), ops.end(), [](const ImageEditOpPtr& p) {
               return !p || p->op == ImageEditOp::OpNone || p->op == ImageEditOp::OpRotate ||
                      p->op == ImageEditOp::OpFlip;
           });
}

bool DependsOnScale(const ImageEditOpList& ops) {
    return std::any_of(ops.begin(), ops.end(), [](const ImageEditOpPtr& p) { return p && p->DependsOnScale(); });
}

// The size that covers a target of tw x th with a fw x fh frame picture
// (aspect kept); (0, 0) without sizes.
CSize FrameCoverSize(int64_t fw, int64_t fh, int64_t tw, int64_t th) {
    if (fw <= 0 || fh <= 0 || tw <= 0 || th <= 0) return CSize();
    int64_t a = th, b = tw;
    if (a * fw >= fh * b)
        b = fw * a / fh;
    else
        a = fh * b / fw;
    return CSize(int(ClampCoordinate(b)), int(ClampCoordinate(a)));
}

// Resamples to (w, h) when that is a different, non-empty size. A picture
// that cannot be resampled (too large a result) stays as it is.
bool ResampleTo(CxImage& img, int64_t w, int64_t h, int mode) {
    if (!img.IsValid() || w <= 0 || h <= 0) return false;
    if (w == int64_t(img.GetWidth()) && h == int64_t(img.GetHeight())) return true;
    if (w > int64_t(CxImage::GetMaxWidth()) || h > int64_t(CxImage::GetMaxHeight())) return false;
    return img.Resample(long(w), long(h), mode);
}

// Exact preparation: learns the edited full size (crops and rotations
// replayed on a full copy), records it as the picture's full size, and
// resamples the unedited picture so that the edits replayed at the returned
// scale give the target size.
// The scale PrepareExact gives a picture of full size (ow, oh) for a target
// of (tw, th): crop to fit covers the target, the other modes fit inside it
// and never enlarge a picture smaller than it both ways.
float ExactScale(int64_t ow, int64_t oh, int64_t tw, int64_t th, int fitMode) {
    if (ow <= 0 || oh <= 0 || tw <= 0 || th <= 0) return 1.0f;
    const bool byWidth = (th * ow >= oh * tw) != (fitMode == FIT_CROP);
    if (fitMode != FIT_CROP && oh < th && ow < tw) return 1.0f;
    return byWidth ? float(tw) / float(ow) : float(th) / float(oh);
}

// The size a picture of present size (pw, ph) and edited full size (ow, oh)
// is resampled to for a target, and the scale the edits are then replayed
// at; nothing without sizes.
struct ExactSize {
    int64_t w = 0, h = 0;
    float scale = 1.0f;
};
std::optional<ExactSize> ExactPreparedSize(int64_t pw, int64_t ph, int64_t ow, int64_t oh, const CRect& target,
                                           int fitMode) {
    int64_t tw = target.Width(), th = target.Height();
    if (pw <= 0 || ph <= 0 || ow <= 0 || oh <= 0 || tw <= 0 || th <= 0) return std::nullopt;
    int64_t nw, nh;
    float scale;
    if (th * ow >= oh * tw) {  // th / tw >= oh / ow
        if (fitMode != FIT_CROP) {
            if (oh < th && ow < tw) tw = ow;
            nw = pw * tw / ow;
            nh = ph * tw / ow;
            scale = float(tw) / float(ow);
        } else {
            nw = th * pw / oh;
            nh = th * ph / oh;
            scale = float(th) / float(oh);
        }
    } else {
        if (fitMode != FIT_CROP) {
            if (oh < th && ow < tw) th = oh;
            nw = pw * th / oh;
            nh = ph * th / oh;
            scale = float(th) / float(oh);
        } else {
            nw = tw * pw / ow;
            nh = tw * ph / ow;
            scale = float(tw) / float(ow);
        }
    }
    return ExactSize{std::max<int64_t>(nw, 1), std::max<int64_t>(nh, 1), scale};
}

float PrepareExact(CxImage& pic, const ImageEditOpList& ops, const CRect& target, int fitMode) {
    const int64_t pw = pic.GetWidth(), ph = pic.GetHeight();
    int64_t ow = pw, oh = ph;
    bool swapsSides = false;
    if (OnlyQuarterTurns(ops, &swapsSides)) {
        // Turns only swap the sides: no full-size copy to learn that.
        if (swapsSides) std::swap(ow, oh);
    } else if (pic.IsValid() && HasGeometryEdits(ops)) {
        CxImage copy(pic);
        ReplayImageEdits(copy, ops, 1.0f, ImageEditOp::kRenderExact, true);
        if (copy.IsValid()) {
            ow = copy.GetWidth();
            oh = copy.GetHeight();
        }
    }
    pic.SetOrignWidth((unsigned long)ow);
    pic.SetOrignHeight((unsigned long)oh);

    if (!pic.IsValid()) return 1.0f;
    const std::optional<ExactSize> size = ExactPreparedSize(pw, ph, ow, oh, target, fitMode);
    if (!size || !ResampleTo(pic, size->w, size->h, RS_NEAREST)) return 1.0f;
    return size->scale;
}

// Screen: the stored picture brought to the exact rendering's size, when it
// serves (see RenderInputs::storedMayServe). Its header holds the edited
// full size; a picture whose header does not match its proportions (stored
// by another program) does not serve. Null when it does not.
std::unique_ptr<CxImage> ServingStoredPicture(const CDrawImage::RenderInputs& in, const CRect& target, float* scale) {
    const CxImage* stored = in.stored.get();
    if (!in.storedMayServe || !stored || !stored->IsValid() || in.storedEdits != in.ops.size() ||
        !DependsOnScale(in.ops) || !in.storedAt.isValid())
        return nullptr;
    const int64_t ow = stored->GetOrignWidth(), oh = stored->GetOrignHeight();
    const int64_t sw = stored->GetWidth(), sh = stored->GetHeight();
    if (ow <= 0 || oh <= 0 ||
        std::abs(double(sw) / double(sh) - double(ow) / double(oh)) > 0.01 * double(ow) / double(oh))
        return nullptr;
    const std::optional<ExactSize> size = ExactPreparedSize(ow, oh, ow, oh, target, in.fitMode);
    if (!size || size->w > sw || size->h > sh) return nullptr;
    // Names that are not valid UTF-8 are looked up by their bytes.
    const QDateTime written = fileio::LastModified(in.path);
    if (!written.isValid() || written > in.storedAt) return nullptr;
    std::unique_ptr<CxImage> picture = RecordCopy(*stored);
    if (!ResampleTo(*picture, size->w, size->h, RS_NEAREST)) return nullptr;
    picture->SetOrignWidth((unsigned long)ow);
    picture->SetOrignHeight((unsigned long)oh);
    *scale = size->scale;
    return picture;
}

// Where a picture of w x h pixels at its own resolution is drawn on paper
// in its picture area B at a print zoom (printer dots per page unit): sized
// in page units from that resolution, placed by the fit mode and the pan
// offsets, which paper leaves as they are (they are limited for the
// screen's rendering). As on screen, it reaches one row below its place.
CRect PaperRect(int w, int h, long xdpi, long ydpi, const CRect& B, int fitMode, float zoom, float panX, float panY) {
    const double xres = xdpi <= 1 ? 72.0 : double(xdpi);
    const double yres = ydpi <= 1 ? 72.0 : double(ydpi);
    w = ClampToInt(double(w) / xres * 100.0 * zoom);
    h = ClampToInt(double(h) / yres * 100.0 * zoom);
    CRect D = CalcImageRect(w, h, B, fitMode, zoom, panX, panY);
    D.bottom += 1;
    return D;
}

// Paper: whether a picture prints from the part it puts down (below): an
// opaque picture of 24 bits. One with transparency or a palette is drawn
// from the picture itself.
bool PrintsAsDrawn(const CxImage& picture) {
    return picture.IsValid() && picture.GetBpp() == 24 && picture.GetTransIndex() < 0 && !picture.AlphaIsValid();
}

// Paper: where a picture of w x h pixels at its resolution is placed (D)
// and the part of that which is put down: cut to the picture area in crop
// to fit, else to the sheet. False when nothing is.
bool DrawnPlacement(int w, int h, long xdpi, long ydpi, const CDrawImage::RenderInputs& in, CRect& D, CRect& part) {
    const CRect B = in.target;
    D = PaperRect(w, h, xdpi, ydpi, B, in.fitMode, in.paperZoom, in.panX, in.panY);
    return part.IntersectRect(D, in.fitMode == FIT_CROP ? B : in.paperSheet);
}

// Paper: asked by the decoder of a picture without edits which of its
// pixels the drawn part reads (below), once it knows the size it decodes
// at; told which rectangle of that it made.
class DrawnRegion final : public CxDecodeRegion {
public:
    explicit DrawnRegion(const CDrawImage::RenderInputs& in) : m_in(in) {}
    QRect Needed(uint32_t w, uint32_t h, uint32_t bpp, long xdpi, long ydpi) override {
        CRect D, part;
        if (bpp != 24 || !DrawnPlacement(int(w), int(h), xdpi, ydpi, m_in, D, part)) return QRect();
        return CxImage::SampledSource(D.ToQRect(), part.ToQRect(), long(w), long(h));
    }
    void Held(const QRect& held, uint32_t w, uint32_t h) override {
        held_ = held;
        full_ = QSize(int(w), int(h));
    }
    // The rectangle decoded of a picture of full size; empty: all of it.
    QRect held_;
    QSize full_;

private:
    const CDrawImage::RenderInputs& m_in;
};

// Paper: the part of an opaque picture that printing puts down, made where
// the picture is rendered so that drawing it is a plain copy. It is what
// the picture's draw gives on the sheet: the placement from PaperRect, cut
// to the picture area in crop to fit, else to the sheet, from the nearest
// pixels. A picture decoded in part (`region`) gives what the whole one
// would.
void MakeDrawnPicture(const CxImage& picture, const CDrawImage::RenderInputs& in, const DrawnRegion& region,
                      CDrawImage::Rendering& out) {
    if (!PrintsAsDrawn(picture)) return;
    const bool part = !region.held_.isEmpty();
    const QSize full = part ? region.full_ : QSize(int(picture.GetWidth()), int(picture.GetHeight()));
    CRect D, drawn;
    if (!DrawnPlacement(full.width(), full.height(), picture.GetXDPI(), picture.GetYDPI(), in, D, drawn)) return;
    out.drawn = part ? picture.SampledOpaque(D.ToQRect(), drawn.ToQRect(), full, region.held_.topLeft())
                     : picture.SampledOpaque(D.ToQRect(), drawn.ToQRect());
    if (!out.drawn.isNull()) out.drawnAt = drawn;
}

// No record that does anything.
bool NoEdits(const ImageEditOpList& ops) {
    return std::all_of(ops.begin(), ops.end(),
                       [](const ImageEditOpPtr& p) { return !p || p->op == ImageEditOp::OpNone; });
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

// Records past the first `skip` ones.
ImageEditOpList TailOf(const ImageEditOpList& ops, size_t skip) {
    if (ops.size() <= skip) return {};
    return ImageEditOpList(ops.begin() + std::ptrdiff_t(skip), ops.end());
}

// Scale of coordinates of edits onto a stored picture (rendered smaller than
// the full size its header records).
float StoredScale(const CxImage& stored) {
    const unsigned long full = stored.GetOrignWidth();
    if (full == 0 || !stored.IsValid()) return 1.0f;
    return float(stored.GetWidth()) / float(full);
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
    dw = ClampCoordinate(dw);
    dh = ClampCoordinate(dh);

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
    const int l = ClampToInt(left), t = ClampToInt(top);
    return CRect(l, t, int(ClampCoordinate(l + dw)), int(ClampCoordinate(t + dh)));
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
    return CSize(int(ClampCoordinate(W)), int(ClampCoordinate(H)));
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

CDrawImage::StandIn CDrawImage::GetStandIn() const { return {m_pStoredImage, m_nStoredEdits}; }

void CDrawImage::SetStandIn(StandIn standIn) {
    if (standIn.picture != m_pStoredImage) m_storedAt = QDateTime();
    m_pStoredImage = std::move(standIn.picture);
    m_nStoredEdits = standIn.edits;
}

void CDrawImage::TakeEditedPicture(const CxImage& edited, const ImageEditOpList& records, const CRect& shownAt) {
    m_editOps = records;
    if (!edited.IsValid()) {
        m_bRendered = 0;
        return;
    }
    // Kept only until a rendering from the file replaces it.
    m_pStoredImage = RecordCopy(edited);
    m_nStoredEdits = records.size();
    m_storedAt = QDateTime();
    m_bRendered = 0;
    const CRect T = shownAt.Normalized();
    if (T.IsRectEmpty()) return;
    // The rendering from the file takes a while for a large picture with
    // heavy edits: meanwhile the page shows the editor's result, shrunk as
    // that rendering will be, rather than the picture before the edits.
    const int64_t w = edited.GetWidth(), h = edited.GetHeight();
    const float scale = ExactScale(w, h, T.Width(), T.Height(), m_nFitMode);
    std::unique_ptr<CxImageBMP> shown = RecordCopy(edited);
    if (scale < 1.0f && !ResampleTo(*shown, std::max<int64_t>(1, std::llround(double(w) * scale)),
                                    std::max<int64_t>(1, std::llround(double(h) * scale)), RS_NEAREST))
        return;
    shown->SetOrignWidth((unsigned long)w);
    shown->SetOrignHeight((unsigned long)h);
    m_pImage = std::move(shown);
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
    // The stored picture never changes once read, so the two may share it.
    clone->m_pStoredImage = m_pStoredImage;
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
    if (!printed && &img == m_pScaledImage && m_fPixelRatio > 1.0f) {
        // Made for a scaled screen: as large in the window as at 1:1.
        w = std::max(1, ClampToInt(double(w) / m_fPixelRatio + 0.5));
        h = std::max(1, ClampToInt(double(h) / m_fPixelRatio + 0.5));
    }
    CRect D;
    if (printing) {
        D = PaperRect(w, h, img.GetXDPI(), img.GetYDPI(), B, m_nFitMode, zoom, m_fPanX, m_fPanY);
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
            if (overlap.IntersectRect(B, printing ? page : DeviceRect(dc))) img.Draw(dc, D, &B);
        } else if (printing) {
            stripForPrint();
            if (m_pDocument && m_pDocument->m_nPrintMode == 2)
                img.Stretch1(dc, D, &B);
            else
                img.Draw(dc, D, &B);
        } else {
            img.Stretch1(dc, D, &B);
        }
    } else {
        if (!transparent && printing) stripForPrint();
        img.Draw(dc, D, nullptr);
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
        CxImage* img = printed ? printed->picture.get() : m_pImage.get();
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
        if (frame) frame->Draw(dc, B, nullptr);
    }

    // Outline sides around the picture area, with the outline pen.
    DrawFrameSides(dc, B, m_nBorderSides);

    // Caption below the picture area (empty without caption band).
    RenderText(dc, CRect(C.left, B.bottom + 1, C.right, C.bottom), wnd);

    // Caption frame: on screen its width is in pixels; on paper it is
    // converted with the printer's resolution unless printing for alpha.
    int frameWidth = m_nFrameWidth;
    if (printing && printMode != 2 && m_pDocument)
        frameWidth = ClampToInt(double(m_nFrameWidth) * double(m_pDocument->m_nLogPixelsX) * 0.01);
    if (SelectFramePen(dc, m_nFrameStyle, m_crFrame, frameWidth)) DrawFrameSides(dc, C, m_nFrameSides);
    dc->restore();
}

// ------------------------------------------------------------------ rendering

bool CDrawImage::ReloadImage(IPageWindow* wnd, const CRect& target, int imageType) {
    Rendering rendering = Render(TakeRenderInputs(wnd, target, imageType));
    const bool fromFile = rendering.fromFile;
    // Nothing to rebuild from: the object keeps what it shows.
    if (!InstallRendering(std::move(rendering))) return false;
    return fromFile;
}

CDrawImage::RenderKey CDrawImage::CurrentRenderKey() const {
    RenderKey key{m_strPath, m_strFramePath, {}, m_nFitMode, m_nChosenFitMode, m_pStoredImage.get(), m_nStoredEdits};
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
    if (m_bHasCaption) area.bottom = ClampToInt(double(area.bottom) - double(m_fCaptionHeight) * kPageUnitsPerMm);
    const double z = zoom;
    return CRect(ClampToInt(z * area.left), ClampToInt(z * area.top), ClampToInt(z * area.right),
                 ClampToInt(z * area.bottom));
}

CDrawImage::RenderInputs CDrawImage::TakeRenderInputs(IPageWindow* wnd, const CRect& target, int imageType) const {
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
    in.storedEdits = m_nStoredEdits;
    // When the layout holding the stored picture was written (unknown for
    // a layout never saved).
    if (m_pStoredImage && !m_storedAt.isValid() && m_pDocument && !m_pDocument->GetPathName().isEmpty())
        m_storedAt = fileio::LastModified(m_pDocument->GetPathName());
    if (m_pStoredImage) in.storedAt = m_storedAt;
    in.target = target;
    in.imageType = imageType;
    in.panX = m_fPanX;
    in.panY = m_fPanY;
    in.revision = RenderRevision();
    return in;
}

CDrawImage::Rendering CDrawImage::Render(const RenderInputs& in) {
    Rendering out;
    out.revision = in.revision;
    const int mode = in.renderMode;
    const CRect T = in.target.Normalized();

    std::unique_ptr<CxImage> picture;
    DrawnRegion region(in);
    if (mode == ImageEditOp::kRenderExact && (picture = ServingStoredPicture(in, T, &out.scale))) {
        out.fromFile = out.fromStored = true;
    } else {
        picture = std::make_unique<CxImageBMP>();
        // Turns and flips act on whole pixels wherever they are replayed, so a
        // camera photo standing upright by its records decodes reduced too (for
        // the target's sides as the file holds them) and turns the small
        // picture.
        bool swapsSides = false;
        const bool reduced = in.reducedDecode && mode == ImageEditOp::kRenderExact &&
                             OnlyTurnsAndFlips(in.ops, &swapsSides) && T.Width() > 0 && T.Height() > 0 &&
                             (in.fitMode == FIT_CROP || in.fitMode == FIT_SHRINK || in.fitMode == FIT_STRETCH);
        CxDecodeOptions options;
        if (reduced) {
            const uint32_t tw = uint32_t(T.Width()), th = uint32_t(T.Height());
            options.maxWidth = swapsSides ? th : tw;
            options.maxHeight = swapsSides ? tw : th;
            // Crop to fit hides much of a picture on paper: the decoder
            // leaves out what the drawn part does not read.
            if (in.partDecode && in.paperZoom > 0.0f && NoEdits(in.ops)) options.region = &region;
        }
        out.fromFile = !in.path.isEmpty() && in.imageType >= 0 &&
                       picture->Load(in.path, uint32_t(in.imageType), options) && picture->IsValid();
        if (out.fromFile && mode == ImageEditOp::kRenderExact && DependsOnScale(in.ops)) {
            // Filters act on the picture's own pixels, as the editor showed
            // them; only the result is shrunk to the size it is drawn at, so
            // screen and paper look alike and the held picture stays small.
            ReplayImageEdits(*picture, in.ops, 1.0f, mode);
            out.scale = PrepareExact(*picture, {}, T, in.fitMode);
        } else if (out.fromFile) {
            // Paper drawn from a reduced decode is sampled once, from the
            // decoded pixels straight to the dots it covers (MakeDrawnPicture):
            // bringing it to the exact size first would sample it twice. A
            // picture its records turn is turned at that size, not the
            // decoder's.
            if (mode == ImageEditOp::kRenderExact &&
                !(reduced && in.paperZoom > 0.0f && !HasGeometryEdits(in.ops) && PrintsAsDrawn(*picture)))
                out.scale = PrepareExact(*picture, in.ops, T, in.fitMode);
            ReplayImageEdits(*picture, in.ops, out.scale, mode);
            if (mode != ImageEditOp::kRenderExact && in.forWindow && in.printMode != 0) {
                const CSize fit = CalcDisplayFitSize(int(picture->GetWidth()), int(picture->GetHeight()), T.Width(),
                                                     T.Height(), in.fitMode);
                ResampleTo(*picture, fit.cx, fit.cy, RS_BICUBIC);
            }
        } else if (in.stored && in.stored->IsValid()) {
            // The picture file is gone or unreadable: the picture stored in the
            // layout stands in for it, with the edits made since it was stored.
            picture = RecordCopy(*in.stored);
            out.scale = StoredScale(*in.stored);
            ReplayImageEdits(*picture, TailOf(in.ops, in.storedEdits), out.scale, mode);
        } else {
            return out;
        }
    }
    out.picture = std::move(picture);
    if (out.fromFile && mode == ImageEditOp::kRenderExact && in.pixelRatio > 1.0f) {
        // How much larger the picture came out than for the window's own
        // pixels: a picture smaller than its place is not enlarged for the
        // screen either.
        const int64_t ow = out.picture->GetOrignWidth(), oh = out.picture->GetOrignHeight();
        const float plain = ExactScale(ow, oh, int64_t(T.Width() / in.pixelRatio), int64_t(T.Height() / in.pixelRatio),
                                       in.fitMode);
        if (plain > 0.0f && out.scale > plain) out.pixelRatio = out.scale / plain;
    }

    if (!in.framePath.isEmpty()) {
        // A missing or unreadable frame file leaves an empty frame, which
        // draws nothing.
        out.frame = std::make_unique<CxImage>();
        out.frame->Load(in.framePath, uint32_t(CQuillaneDoc::GetImageType(in.framePath)));
        if (out.frame->IsValid()) {
            const CSize cover = FrameCoverSize(out.frame->GetWidth(), out.frame->GetHeight(), T.Width(), T.Height());
            if (mode == ImageEditOp::kRenderExact)
                ResampleTo(*out.frame, int64_t(cover.cx) * 2, int64_t(cover.cy) * 2, RS_NEAREST);
            else if (in.forWindow && in.printMode != 0)
                ResampleTo(*out.frame, cover.cx, cover.cy, RS_BICUBIC);
        }
    }
    if (in.paperZoom > 0.0f) {
        MakeDrawnPicture(*out.picture, in, region, out);
        if (out.drawn.isNull() && !region.held_.isEmpty()) {
            // A part of the picture that does not print as drawn is no
            // picture to draw: the whole one is.
            RenderInputs whole = in;
            whole.partDecode = false;
            return Render(whole);
        }
        // Only the part drawn is kept while the rendering waits its turn.
        if (!out.drawn.isNull()) out.picture.reset();
    }
    return out;
}

bool CDrawImage::InstallRendering(Rendering&& rendering) {
    CRenderLock lock(g_renderMutex);
    if (!rendering.picture || rendering.revision != RenderRevision()) return false;
    m_pImage = std::move(rendering.picture);
    m_pFrameImage = std::move(rendering.frame);
    m_pScaledImage = rendering.pixelRatio > 1.0f ? m_pImage.get() : nullptr;
    m_fPixelRatio = rendering.pixelRatio;
    m_fReplayScale = rendering.scale;
    m_bShowingStored = !rendering.fromFile;
    // Once the file serves again the stored copy is no longer needed; what
    // is shown (and saved) from now on is rebuilt from the file.
    if (rendering.fromFile) {
        // (A rendering made from the stored copy keeps it for other zooms.)
        if (!rendering.fromStored) m_pStoredImage.reset();
        // Dropping the stored copy is this object's own step, not a change
        // that makes a rendering stale.
        m_renderKey = CurrentRenderKey();
    }
    return true;
}

// ------------------------------------------------------------------ properties

void CDrawImage::OnEditProperties(IPageWindow* wnd) {
    CImagePropertiesExchange values = GetPropertiesExchange();
    if (!ImagePropertiesDialog().Run(values, wnd)) return;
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
    if (v.outlineWeight != 0) {
        const int weight = std::clamp(v.outlineWeight, 1, 10);
        m_outlinePen.lopnWidth = CPoint(weight, weight);
    }
    m_nBorderSides = v.lineSides & 15;
    bool ok = false;
    const float caption = v.captionHeight.toFloat(&ok);
    if (ok && caption >= 0) m_fCaptionHeight = caption;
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
    if (!m_bShowingStored || !m_pStoredImage) return nullptr;
    std::unique_ptr<CxImage> pic = RecordCopy(*m_pStoredImage);
    const ImageEditOpList tail = TailOf(m_editOps, m_nStoredEdits);
    if (!tail.empty()) ReplayImageEdits(*pic, tail, StoredScale(*m_pStoredImage), ImageEditOp::kRenderExact);
    return pic;
}

std::unique_ptr<CxImage> CDrawImage::LargerPictureToStore() const {
    if (m_bShowingStored || m_strPath.isEmpty() || !m_pImage || !m_pImage->IsValid()) return nullptr;
    const CRect target = RenderTargetAt(1.0f).Normalized();
    if (target.IsRectEmpty() ||
        (int64_t(m_pImage->GetWidth()) >= target.Width() && int64_t(m_pImage->GetHeight()) >= target.Height()))
        return nullptr;
    Rendering r = Render(TakeRenderInputs(nullptr, target, CQuillaneDoc::GetImageType(m_strPath)));
    if (!r.fromFile || !r.picture || !r.picture->IsValid() || r.picture->GetWidth() <= m_pImage->GetWidth())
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
            if (auto* bmp = dynamic_cast<CxImageBMP*>(pic))
                bmp->EncodeArchive(ar);
            else if (pic)
                RecordCopy(*pic)->EncodeArchive(ar);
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

    CRenderLock lock(g_renderMutex);
    m_pStoredImage = picture->IsValid() ? std::shared_ptr<const CxImage>(RecordCopy(*picture)) : nullptr;
    m_storedAt = QDateTime();
    m_pImage = std::move(picture);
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
