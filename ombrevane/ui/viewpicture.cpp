#include "ombrevane/ui/viewpicture.h"

#include "ombrevane/core/exportoptions.h"

#include "common/imageeditop.h"

#include "platform/image/exiforientation.h"
#include "platform/image/imageerror.h"
#include "platform/image/ximage.h"

#include <utility>

namespace ombrevane {

ViewPicture LoadViewPicture(const QString& path, QSize box, QuarterTurn turn, qint64 maxPixels) {
    ViewPicture out;
    auto image = std::make_unique<CxImage>();
    const bool turnSwaps = turn == QuarterTurn::Left || turn == QuarterTurn::Right;
    const bool cameraSwaps = ximage::OrientationSwapsSides(ximage::ReadFileOrientation(path));
    CxDecodeOptions options;
    if (!box.isEmpty()) {
        // The codec reduces the picture as the file holds it.
        const QSize asked = turnSwaps != cameraSwaps ? box.transposed() : box;
        options.maxWidth = uint32_t(asked.width());
        options.maxHeight = uint32_t(asked.height());
    }
    if (!image->LoadFormat(path, ImageFormat(int(GetImageTypeFromExt(path))), true, options) || !image->IsValid()) {
        out.failure = ImageErrorForUser(image->GetLastError());
        return out;
    }
    const QSize stored(int(image->GetOrignWidth() ? image->GetOrignWidth() : image->GetWidth()),
                       int(image->GetOrignHeight() ? image->GetOrignHeight() : image->GetHeight()));
    out.full = turnSwaps != cameraSwaps ? stored.transposed() : stored;
    // Shown as the list shows it, upright, and then turned: at the reduced
    // size.
    if (!TurnUprightAsRecorded(*image, path) || !ApplyTurn(*image, turn)) {
        out.failure = ImageErrorForUser(image->GetLastError());
        return out;
    }
    if (!box.isEmpty()) {
        const QSize fit = out.full.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
        const qint64 w = image->GetWidth(), h = image->GetHeight();
        if ((2 * fit.width() < w && 2 * fit.height() < h) || (maxPixels > 0 && w * h > maxPixels))
            image->Resample(fit.width(), fit.height(), RS_BILINEAR);
    }
    out.image = std::move(image);
    return out;
}

}  // namespace ombrevane
