#include "common/thumbs/thumbobj.h"

#include "common/thumbs/pathitem.h"

#include "platform/fileio/filenames.h"
#include "platform/image/drawing.h"
#include "platform/image/exiforientation.h"
#include "platform/image/imageerror.h"
#include "platform/image/memorybudget.h"
#include "platform/image/ops/alpha.h"
#include "platform/image/ops/resample.h"
#include "platform/image/picturesource.h"
#include "platform/image/ximage.h"
#include "platform/image/ximagebmp.h"

#include <QFile>
#include <QPaintDevice>
#include <QPainter>

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <utility>

IMPLEMENT_SERIAL(CThumbObj, CObject, 0)

namespace {

std::atomic<int> g_thumbWidth{70};
std::atomic<int> g_thumbHeight{65};

// w x h fitted into mw x mh keeping the aspect ratio, never enlarged
// (integer arithmetic, truncating; at least one pixel each way).
CSize FitSize(int64_t w, int64_t h, int mw, int mh) {
    if (w <= mw && h <= mh) return CSize(int(w), int(h));
    int64_t nw, nh;
    if (double(mh) / mw >= double(h) / double(w)) {
        nw = std::min<int64_t>(w, mw);
        nh = h * nw / w;
    } else {
        nh = std::min<int64_t>(h, mh);
        nw = w * nh / h;
    }
    return CSize(int(std::max<int64_t>(1, nw)), int(std::max<int64_t>(1, nh)));
}

// Turns a thumbnail made of a file that a camera stored on its side
// upright, as the file's orientation asks; its recorded full size turns
// with it (the tooltip shows the picture as it is seen).
void StandUpright(CxImage& image, int orientation) {
    const std::vector<ImageEditOp> turns = OrientationEdits(orientation);
    if (turns.empty() || !image.IsValid()) return;
    const unsigned long w = image.GetOrignWidth(), h = image.GetOrignHeight();
    if (!ReplayImageEdits(image, turns, 1.0f, ImageEditOp::kRenderExact)) return;
    const bool swap = ximage::OrientationSwapsSides(orientation);
    image.SetOrignWidth(swap ? h : w);
    image.SetOrignHeight(swap ? w : h);
}

// Brings a picture to its thumbnail size with its clear parts on white, the
// list's paper: the list draws thumbnails opaque and their record keeps no
// transparency, so a logo's clear background would else show the black (or
// whatever colour) its pixels hold there, format by format. A clear colour
// of a colour table becomes white in the table before resampling turns the
// table into colours; an alpha channel is merged over white once the
// picture is small.
bool FitOnPaper(CxImage& image, CSize fit) {
    const long clear = image.GetTransIndex();
    if (image.IsIndexed() && clear >= 0 && uint32_t(clear) < image.GetNumColors()) {
        image.SetPaletteColor(uint8_t(clear), RGBQUAD{255, 255, 255, 0});
        image.SetTransIndex(-1);
    }
    if ((fit.cx != int(image.GetWidth()) || fit.cy != int(image.GetHeight())) &&
        !ximage::Resample(image, fit.cx, fit.cy, RS_BILINEAR))
        return false;
    if (!image.AlphaIsValid()) return true;
    const RGBQUAD key = image.GetTransColor();
    image.SetTransColor(RGBQUAD{255, 255, 255, 0});
    const bool ok = ximage::AlphaStrip(image);
    image.SetTransColor(key);
    return ok;
}

// Thumbnails are small; a stored side beyond this is no thumbnail.
constexpr int64_t kMaxStoredSide = 4096;

// The vertical resolution the file stores; 0 when it stores none (shown
// as 72 DPI), not the image library's default.
int StoredResolution(const CxImage& image) { return image.HasResolution() ? int(image.GetYDPI()) : 0; }

// The picture fitted into mw x mh (never enlarged; at least one pixel each
// way), or null when that cannot be made.
void FitInto(std::unique_ptr<CxImageBMP>& image, int mw, int mh) {
    if (!image) return;
    const int64_t w = image->GetWidth(), h = image->GetHeight();
    if (w > 0 && h > 0) FitOnPaper(*image, FitSize(w, h, mw, mh));
    if (!image->IsValid()) image.reset();
}

// Whether the header promises more decoding work for a thumbnail than
// kHeavyThumbnailWork: a JPEG is decoded at an eighth of each side, the
// other formats read every pixel. False where no header told (only a
// decode would).
bool HeavyDecode(const CxPictureHeader& head) {
    const int64_t pixels = int64_t(head.width) * int64_t(head.height);
    return (head.reduction == CxReduction::JpegScale ? pixels / 64 : pixels) > kHeavyThumbnailWork;
}

// The file decoded and fitted into mw x mh, standing upright, with its
// clear parts on white; null when it yields no picture, and then the
// reason, in a user's words, in *failure.
// A decode of the whole picture stores the file's resolution in
// *resolution. The thumbnail and its sharp copy are both made here, so the
// two show the very same picture. With `putOffHeavy`, a file whose header
// promises more decoding work than kHeavyThumbnailWork is left undecoded
// and *heavy set (the header is read from the open the decode would use).
std::unique_ptr<CxImageBMP> MakeFitted(const QString& path, int mw, int mh, int* resolution, QString* failure,
                                       const CStop* cancel = nullptr, QString* warning = nullptr,
                                       bool putOffHeavy = false, bool* heavy = nullptr) {
    // What the decode takes, drawn from the budget every pool shares and
    // given back once the decoded picture is gone.
    CxMemoryReservation held;
    auto image = std::make_unique<CxImageBMP>();
    std::unique_ptr<CxImageBMP> made;
    // The file is opened once, and read as what its content says it is: a
    // picture saved under the wrong extension still decodes. Its header
    // (where the codec has a header reader) tells the orientation and the
    // work before the decode.
    CxPictureSource source;
    CxPictureHeader head;
    if (source.Open(path)) source.HeaderOnly(head);
    if (putOffHeavy && HeavyDecode(head)) {
        *heavy = true;
        return nullptr;
    }
    // The decode ends at its next row once `cancel` is raised.
    auto load = [&](CxDecodeOptions options) {
        options.stop = cancel;
        return source.Decode(*image, options);
    };
    const int orientation = head.orientation;
    const bool swap = ximage::OrientationSwapsSides(orientation);
    const bool tiff = source.Format() == ImageFormat::Tif;
    CxDecodeWarning cutShort = CxDecodeWarning::None;  // what the decode could not read
    const CxCodec* codec = source.Codec();
    const bool reduced = codec && codec->reducesWhileReading;
    // Where the codec reduces while it reads, decoded at the smallest
    // reduction that still covers the box (JPEG scales while decoding, or
    // gives the thumbnail a camera stored in it; PNG, TIFF and BMP reduce
    // their rows as they read them, but for interlaced and run-length
    // rows; JPEG 2000 decodes a lower resolution level; WMF draws at the
    // size), then brought to the size the full picture fits the box at once
    // upright; the picture keeps its full size in its header. The other
    // formats are decoded whole and then fitted.
    CxDecodeOptions options;
    if (reduced) {
        options = CxPictureSource::ReducedTo(QSize(mw, mh), swap);
        options.embeddedThumbnail = true;
    }
    held = CxMemoryBudget::Shared().Reserve(source.DecodeCost(options), cancel);
    if (!held.Granted()) {
        if (failure) *failure = ImageErrorForUser(CxImageError::Cancelled);
        return nullptr;
    }
    if (reduced) {
        if (load(options)) {
            cutShort = image->GetDecodeWarningKind();
            // Scans show the resolution they were made at, as before.
            if (tiff) *resolution = StoredResolution(*image);
            const int64_t w = image->GetOrignWidth() ? int64_t(image->GetOrignWidth()) : image->GetWidth();
            const int64_t h = image->GetOrignHeight() ? int64_t(image->GetOrignHeight()) : image->GetHeight();
            CSize fit = swap ? FitSize(h, w, mw, mh) : FitSize(w, h, mw, mh);
            if (swap) std::swap(fit.cx, fit.cy);
            if (FitOnPaper(*image, fit)) {
                image->SetOrignWidth(uint32_t(w));
                image->SetOrignHeight(uint32_t(h));
                StandUpright(*image, orientation);
                made = std::move(image);
            }
        }
    } else if (load(options)) {
        cutShort = image->GetDecodeWarningKind();
        *resolution = StoredResolution(*image);
        made = std::move(image);
        FitInto(made, mw, mh);
        if (made && orientation != 1) {
            StandUpright(*made, orientation);
            FitInto(made, mw, mh);
        }
    }
    // A picture that could not be made leaves no image; the list shows the
    // file with the reason (too large, damaged, unreadable, not a picture
    // under its extension) in place of the thumbnail.
    if (made && !made->IsValid()) made.reset();
    if (warning) *warning = made ? DecodeWarningForUser(cutShort) : QString();
    if (failure) {
        // A picture the decode refused keeps its reason in `image`; one it
        // made was moved out of it, which leaves it null.
        // NOLINTNEXTLINE(bugprone-use-after-move)
        const CxImageBMP* refused = made ? nullptr : image.get();
        *failure = made ? QString() : refused ? ImageErrorForUser(*refused) : ImageErrorForUser(CxImageError::None);
    }
    return made;
}

}  // namespace

CSize GetThumbnailSize() { return CSize(g_thumbWidth.load(), g_thumbHeight.load()); }

void SetThumbnailSize(int width, int height) {
    g_thumbWidth = width;
    g_thumbHeight = height;
}

float FitRectCentered(const CRect& target, const CRect& source, CRect& out) {
    const float sw = float(source.right - source.left);
    const float sh = float(source.bottom - source.top);
    if (!(sw > 0.f) || !(sh > 0.f)) {
        const CPoint c = target.CenterPoint();
        out = CRect(c.x, c.y, c.x, c.y);
        return 0.f;
    }
    const float sx = float(target.right - target.left) / sw;
    const float sy = float(target.bottom - target.top) / sh;
    if (sx < sy) {
        const float hh = sx * sh;
        const int cy = (target.top + target.bottom) / 2;
        out = CRect(target.left, cy - int(std::trunc(hh * 0.5f)), target.right, cy - int(std::trunc(hh * -0.5f)));
        return sx;
    }
    const float ww = sw * sy;
    const int cx = (target.left + target.right) / 2;
    out = CRect(cx - int(std::trunc(ww * 0.5f)), target.top, cx - int(std::trunc(ww * -0.5f)), target.bottom);
    return sy;
}

FileStamp ReadFileStamp(const QString& path) {
    struct stat st {};
    if (path.isEmpty() || ::stat(fileio::EncodeName(path).constData(), &st) != 0) return FileStamp{};
    return FileStamp{int64_t(st.st_mtim.tv_sec) * 1000000000 + int64_t(st.st_mtim.tv_nsec), int64_t(st.st_size)};
}

CThumbObj::CThumbObj() : CThumbObj(QString()) {}

CThumbObj::CThumbObj(const QString& path) : m_strPath(path), m_pImage(std::make_unique<CxImageBMP>()) {
    if (!path.isEmpty()) {
        const PathParts parts = SplitPath(path);
        m_strFileName = parts.fname + parts.ext;
        m_stamp = ReadFileStamp(path);
        m_mtime = m_stamp.size >= 0 ? m_stamp.Seconds() : 0;
    }
    const CSize size = GetThumbnailSize();
    m_nThumbWidth = size.cx;
    m_nThumbHeight = size.cy;
}

CThumbObj::~CThumbObj() = default;

std::unique_ptr<CThumbObj> CThumbObj::Copy() const {
    auto copy = std::make_unique<CThumbObj>();
    copy->m_strPath = m_strPath;
    copy->m_strFileName = m_strFileName;
    if (m_pImage) copy->m_pImage->Copy(*m_pImage);
    copy->m_editOps = m_editOps;
    copy->m_bLoaded = m_bLoaded;
    copy->m_bPutOff = m_bPutOff;
    copy->m_bHasThumbnail = m_bHasThumbnail;
    copy->m_mtime = m_mtime;
    copy->m_stamp = m_stamp;
    copy->m_nResolution = m_nResolution;
    copy->m_nThumbWidth = m_nThumbWidth;
    copy->m_nThumbHeight = m_nThumbHeight;
    copy->m_strFailure = m_strFailure;
    copy->m_strWarning = m_strWarning;
    return copy;
}

CxImage* CThumbObj::GetImage() const { return m_pImage.get(); }

void CThumbObj::SetImage(std::unique_ptr<CxImageBMP> image) {
    m_pImage = std::move(image);
    if (HasImage()) m_strFailure.clear();
    DropSharpImage();
}

bool CThumbObj::HasImage() const { return m_pImage && m_pImage->IsValid(); }

bool CThumbObj::IsStaleFor(const FileStamp& now) const {
    if (now.size < 0 || StoredTime(now.Seconds()) != StoredTime(m_mtime)) return true;
    return m_stamp.size >= 0 && m_stamp != now;
}

void CThumbObj::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_strFileName << m_strPath << int32_t(m_nResolution) << StoredTime(m_mtime);
        if (m_pImage)
            m_pImage->EncodeArchive(ar);
        else
            CxImageBMP().EncodeArchive(ar);
        return;
    }
    int32_t resolution = 0;
    uint32_t time = 0;
    ar >> m_strFileName >> m_strPath >> resolution >> time;
    m_nResolution = resolution;
    m_mtime = time;
    m_bLoaded = false;
    m_bHasThumbnail = false;
    m_editOps.clear();
    // The cache travels with the folder: only small plain pictures, refused
    // from their headers before anything is allocated.
    auto image = std::make_unique<CxImageBMP>();
    image->DecodeArchive(ar, CxImageBMP::RecordLimits{kMaxStoredSide, true, true});
    if (!image->IsValid())
        throw CArchiveException(CArchiveException::badIndex, QStringLiteral("thumbnail picture: contents"));
    m_pImage = std::move(image);
    m_strFailure.clear();
    m_strWarning.clear();
    DropSharpImage();
}

bool CThumbObj::MakeThumbnail() { return MakeThumbnail(nullptr); }

bool CThumbObj::MakeThumbnail(const CStop* cancel, bool putOffHeavy) {
    // Files whose name the codec table does not know are no picture.
    if (CxFormatOfName(m_strPath) == ImageFormat::Unknown) return false;
    m_pImage.reset();
    DropSharpImage();
    m_bPutOff = false;
    m_pImage = MakeFitted(m_strPath, m_nThumbWidth + kThumbnailMargin, m_nThumbHeight + kThumbnailMargin,
                          &m_nResolution, &m_strFailure, cancel, &m_strWarning, putOffHeavy, &m_bPutOff);
    m_bHasThumbnail = !m_bPutOff;
    return true;
}

std::unique_ptr<CxImageBMP> CThumbObj::MakeSharpImage(const QString& path, CSize box, const CStop* stop) {
    if (CxFormatOfName(path) == ImageFormat::Unknown) return nullptr;
    int resolution = 0;
    return MakeFitted(path, int(box.cx), int(box.cy), &resolution, nullptr, stop);
}

CSize CThumbObj::SharpBox(double ratio) const {
    return CSize(int(std::lround((m_nThumbWidth + kThumbnailMargin) * ratio)),
                 int(std::lround((m_nThumbHeight + kThumbnailMargin) * ratio)));
}

bool CThumbObj::WantsSharpImage(double ratio) const {
    if (ratio <= 1.0 || m_sharpRatio == ratio || !HasImage() || !m_editOps.empty()) return false;
    // A thumbnail that fills neither side of its box is the whole picture:
    // a larger one would show nothing more.
    return int(m_pImage->GetWidth()) >= m_nThumbWidth + kThumbnailMargin ||
           int(m_pImage->GetHeight()) >= m_nThumbHeight + kThumbnailMargin;
}

void CThumbObj::SetSharpImage(std::unique_ptr<CxImageBMP> image, double ratio) {
    // Kept only where it holds more than the thumbnail; the ratio is
    // remembered either way, so that it is not asked for again.
    const bool larger = image && image->IsValid() && HasImage() &&
                        (image->GetWidth() > m_pImage->GetWidth() || image->GetHeight() > m_pImage->GetHeight());
    m_pSharp = larger ? std::move(image) : nullptr;
    m_sharpRatio = ratio;
}

void CThumbObj::DropSharpImage() {
    m_pSharp.reset();
    m_sharpRatio = 0.0;
}

const CxImage* CThumbObj::GetSharpImage() const { return m_pSharp.get(); }

bool CThumbObj::LiesOnItsSide() const {
    if (!HasImage()) return false;
    if (CxFormatOfName(m_strPath) != ImageFormat::Jpg) return false;
    CxPictureSource source;
    CxPictureHeader head;
    if (!source.Open(m_strPath) || source.Format() != ImageFormat::Jpg ||
        source.HeaderOnly(head) != CxHeaderAnswer::Read)
        return false;
    if (!ximage::OrientationSwapsSides(head.orientation) || head.width == head.height) return false;
    return m_pImage->GetOrignWidth() == head.width && m_pImage->GetOrignHeight() == head.height;
}

ImageEditOpList CThumbObj::EditRecordsToExtend() const {
    if (!m_editOps.empty()) return m_editOps;
    ImageEditOpList records = OrientationEditList(m_strPath);
    if (records.empty()) records.push_back(std::make_shared<ImageEditOp>(ImageEditOp::OpNone));
    return records;
}

void CThumbObj::FitThumbnail() {
    // The sharp copy shows the picture as it was before.
    DropSharpImage();
    FitInto(m_pImage, m_nThumbWidth + kThumbnailMargin, m_nThumbHeight + kThumbnailMargin);
}

long CThumbObj::Draw(QPainter* painter, int left, int top, int right, int bottom) {
    if (!HasImage()) return 0;
    const int w = int(m_pImage->GetWidth()), h = int(m_pImage->GetHeight());
    CRect rc;
    if (w > right - left || h > bottom - top) {
        FitRectCentered(CRect(left, top, right, bottom), CRect(0, 0, w, h), rc);
    } else {
        rc = CRect(0, 0, w, h);
        rc.OffsetRect((left + right) / 2 - w / 2, (top + bottom) / 2 - h / 2);
    }
    m_rcDraw = rc;
    // The sharp copy fills the same place, a device pixel for each of its
    // pixels where the device has more than one per unit.
    const QPaintDevice* device = painter ? painter->device() : nullptr;
    if (m_pSharp && device && device->devicePixelRatioF() > 1.0) return ximage::Stretch1(*m_pSharp, painter, rc);
    return ximage::Stretch1(*m_pImage, painter, rc);
}
