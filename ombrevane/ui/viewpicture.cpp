#include "ombrevane/ui/viewpicture.h"

#include "ombrevane/core/exportoptions.h"

#include "common/imageeditop.h"

#include "platform/image/exiforientation.h"
#include "platform/image/imageerror.h"
#include "platform/image/picturesource.h"
#include "platform/image/ximage.h"

#include <utility>
#include <vector>

namespace ombrevane {

ViewPicture LoadViewPicture(const QString& path, QSize box, QuarterTurn turn, qint64 maxPixels) {
    ViewPicture out;
    auto image = std::make_unique<CxImage>();
    const bool turnSwaps = turn == QuarterTurn::Left || turn == QuarterTurn::Right;
    // One open: the orientation and the picture come from the same file.
    CxPictureSource source;
    CxPictureHeader head;
    if (!source.Open(path, ImageFormat(int(GetImageTypeFromExt(path))))) {
        out.failure = ImageErrorForUser(source.ErrorKind(), source.ErrorText());
        return out;
    }
    const CxCodec* codec = source.Codec();
    if (!codec || !codec->info || !codec->reducesWhileReading || !source.Header(head)) head = CxPictureHeader{};
    const bool cameraSwaps = ximage::OrientationSwapsSides(head.orientation);
    // The codec reduces the picture as the file holds it.
    if (!source.Decode(*image, CxPictureSource::ReducedTo(box, turnSwaps != cameraSwaps)) || !image->IsValid()) {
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
            image->Resample(fit.width(), fit.height(), RS_BILINEAR);
    }
    out.image = std::move(image);
    return out;
}

}  // namespace ombrevane
