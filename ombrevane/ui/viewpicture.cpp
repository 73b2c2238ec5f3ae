#include "ombrevane/ui/viewpicture.h"

#include "common/imageeditop.h"

#include "platform/image/exiforientation.h"
#include "platform/image/imageerror.h"
#include "platform/image/memorybudget.h"
#include "platform/image/ops/resample.h"
#include "platform/image/picturesource.h"
#include "platform/image/qimageconversion.h"
#include "platform/image/ximage.h"
#include "platform/sync/stop.h"

#include <QTransform>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace ombrevane {

namespace {

// Opens `path` as the windows read it; false with the reason worded for a
// user.
bool OpenForView(CxPictureSource& source, const QString& path, QString& failure) {
    if (source.Open(path)) return true;
    failure = ImageErrorForUser(source);
    return false;
}

}  // namespace

ViewPicture LoadViewPicture(const QString& path, QSize box, QuarterTurn turn, qint64 maxPixels,
                            CxMemoryReservation* held, const CStop* stop) {
    ViewPicture out;
    auto image = std::make_unique<CxImage>();
    const bool turnSwaps = turn == QuarterTurn::Left || turn == QuarterTurn::Right;
    // One open: the orientation and the picture come from the same file.
    CxPictureSource source;
    CxPictureHeader head;
    if (!OpenForView(source, path, out.failure)) return out;
    // The orientation where the header tells it (1 where it records none).
    if (source.HeaderOnly(head) != CxHeaderAnswer::Read) head = CxPictureHeader{};
    const bool cameraSwaps = ximage::OrientationSwapsSides(head.orientation);
    // The codec reduces the picture as the file holds it.
    CxDecodeOptions options = CxPictureSource::ReducedTo(box, turnSwaps != cameraSwaps);
    options.stop = stop;
    if (held) {
        *held = CxMemoryBudget::Shared().Reserve(source.DecodeCost(options), stop);
        if (!held->Granted()) {
            out.failure = ImageErrorForUser(CxImageError::Cancelled);
            return out;
        }
    }
    if (!source.Decode(*image, options) || !image->IsValid()) {
        out.failure = ImageErrorForUser(*image);
        return out;
    }
    const QSize stored(int(image->GetOrignWidth() ? image->GetOrignWidth() : image->GetWidth()),
                       int(image->GetOrignHeight() ? image->GetOrignHeight() : image->GetHeight()));
    out.full = turnSwaps != cameraSwaps ? stored.transposed() : stored;
    // Shown as the list shows it, upright, and then turned: at the reduced
    // size.
    const std::vector<ImageEditOp> upright = OrientationEdits(head.orientation);
    if ((!upright.empty() && !ReplayImageEdits(*image, upright, 1.0f, ImageEditOp::kRenderExact)) ||
        !ApplyTurn(*image, turn)) {
        out.failure = ImageErrorForUser(*image);
        return out;
    }
    if (!box.isEmpty()) {
        const QSize fit = out.full.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
        const qint64 w = image->GetWidth(), h = image->GetHeight();
        if ((2 * fit.width() < w && 2 * fit.height() < h) || (maxPixels > 0 && w * h > maxPixels))
            ximage::Resample(*image, fit.width(), fit.height(), RS_BILINEAR);
    }
    out.image = std::move(image);
    return out;
}

ViewHeader ReadViewHeader(const QString& path, QuarterTurn turn) {
    ViewHeader out;
    CxPictureSource source;
    if (!OpenForView(source, path, out.failure)) return out;
    // Only a header reader answers without a decode; a header it refuses
    // is told by the decode, in its words.
    CxPictureHeader head;
    if (source.HeaderOnly(head) != CxHeaderAnswer::Read || head.width == 0 || head.height == 0) return out;
    // As LoadViewPicture stands it: the camera's orientation the header
    // records.
    const int orientation = head.orientation;
    const bool turnSwaps = turn == QuarterTurn::Left || turn == QuarterTurn::Right;
    const QSize stored(int(head.width), int(head.height));
    out.full = turnSwaps != ximage::OrientationSwapsSides(orientation) ? stored.transposed() : stored;
    out.stored = stored;
    out.bitsPerPixel = int(head.bpp);
    return out;
}

namespace {

// Where a stored picture of `stored` size goes once stood upright as its
// camera recorded it (`orientation`) and turned: a map from stored to
// shown coordinates, whose inverse takes a part shown back to the part of
// the file that holds it.
QTransform StoredToShown(QSize stored, int orientation, QuarterTurn turn) {
    QTransform upright;
    switch (orientation) {
    case 2: upright = QTransform::fromScale(-1, 1); break;
    case 3: upright.rotate(180); break;
    case 4: upright = QTransform::fromScale(1, -1); break;
    case 5: upright = QTransform(0, 1, 1, 0, 0, 0); break;  // across the diagonal
    case 6: upright.rotate(90); break;
    case 7: upright = QTransform(0, -1, -1, 0, 0, 0); break;  // across the other diagonal
    case 8: upright.rotate(-90); break;
    default: break;
    }
    QTransform turned = upright * QTransform().rotate(TurnDegrees(turn));
    // Turns about the origin leave the picture elsewhere: back to (0, 0).
    const QPointF corner = turned.mapRect(QRectF(QPointF(0, 0), QSizeF(stored))).topLeft();
    return turned * QTransform::fromTranslate(-corner.x(), -corner.y());
}

// Which rectangle of a w x h decode the part asks for, and which one the
// decoder made.
class PartRegion final : public CxDecodeRegion {
public:
    PartRegion(QRectF storedPart, QSize stored, qint64 maxPixels)
        : m_part(storedPart), m_stored(stored), m_maxPixels(maxPixels) {}
    QRect Needed(uint32_t w, uint32_t h, uint32_t, long, long) override {
        const double sx = double(w) / m_stored.width(), sy = double(h) / m_stored.height();
        const QRect needed = QRectF(m_part.left() * sx, m_part.top() * sy, m_part.width() * sx, m_part.height() * sy)
                                 .toAlignedRect()
                                 .intersected(QRect(0, 0, int(w), int(h)));
        // Too large a part is not made: nothing is asked, and the decode
        // stops below before it allocates (see LoadViewPart).
        if (needed.isEmpty() || qint64(needed.width()) * needed.height() > m_maxPixels) {
            m_refused = true;
            return QRect(0, 0, 1, 1);
        }
        return needed;
    }
    void Held(const QRect& held, uint32_t w, uint32_t h) override {
        m_held = held;
        m_decoded = QSize(int(w), int(h));
    }
    QRect m_held;
    QSize m_decoded;
    bool m_refused = false;

private:
    QRectF m_part;
    QSize m_stored;
    qint64 m_maxPixels;
};

}  // namespace

ViewPart LoadViewPart(const QString& path, const QRect& part, double scale, QuarterTurn turn, qint64 maxPixels,
                      const CStop* stop, CxMemoryReservation* held) {
    if (part.isEmpty() || !(scale > 0)) return {};
    // One open for the header and the part.
    CxPictureSource source;
    CxPictureHeader head;
    if (!source.Open(path) || source.Format() != ImageFormat::Jpg || source.HeaderOnly(head) != CxHeaderAnswer::Read ||
        !head.decodesParts)
        return {};
    const QSize stored(int(head.width), int(head.height));
    const QTransform toShown = StoredToShown(stored, head.orientation, turn);
    const QRectF storedPart = toShown.inverted().mapRect(QRectF(part)).intersected(QRectF(QPointF(0, 0), stored));
    if (storedPart.isEmpty()) return {};
    CxDecodeOptions options;
    scale = std::min(scale, 1.0);
    if (scale < 1.0) {
        // The codec reduces to the smallest of its steps that covers this.
        options.maxWidth = uint32_t(std::max(1.0, std::ceil(stored.width() * scale)));
        options.maxHeight = uint32_t(std::max(1.0, std::ceil(stored.height() * scale)));
    }
    PartRegion region(storedPart, stored, maxPixels);
    options.region = &region;
    options.stop = stop;
    if (held) {
        // The decode makes at most the part the region lets it keep (a
        // larger one is refused before it allocates), at 3 bytes a pixel,
        // and the copy handed over takes 4.
        const uint64_t most = uint64_t(std::max<qint64>(maxPixels, 0)) * 7;
        *held = CxMemoryBudget::Shared().Reserve(std::min(source.DecodeCost(options), most), stop);
        if (!held->Granted()) return {};
    }
    CxImage image;
    if (!source.Decode(image, options) || !image.IsValid() || region.m_refused || region.m_held.isEmpty()) return {};
    if (!TurnUpright(image, head.orientation) || !ApplyTurn(image, turn)) return {};
    ViewPart out;
    const double sx = double(stored.width()) / region.m_decoded.width();
    const double sy = double(stored.height()) / region.m_decoded.height();
    const QRectF made(region.m_held.left() * sx, region.m_held.top() * sy, region.m_held.width() * sx,
                      region.m_held.height() * sy);
    out.rect = toShown.mapRect(made).toAlignedRect();
    out.pixels = ximage::ToQImage(image).convertToFormat(QImage::Format_RGB32);
    return out;
}

}  // namespace ombrevane
