// imgtool thumb IN OUT WIDTH HEIGHT: the browser's fast thumbnail path: a
// reduced-size decode where the codec allows it, then a fit inside the box
// that keeps the aspect ratio and never enlarges.

#include "tools/imgtool/imgtool.h"

#include "platform/image/imageerror.h"
#include "platform/image/ops/resample.h"
#include "platform/image/ximage.h"

#include <algorithm>

namespace imgtool {

int CmdThumb(const QStringList& args) {
    if (args.size() != 4) return Usage(QStringLiteral("thumb"));
    const int boxW = ParsePositive(args[2], 65535), boxH = ParsePositive(args[3], 65535);
    if (boxW < 0 || boxH < 0) return Usage(QStringLiteral("thumb"));
    CxImage img;
    QString error;
    if (!LoadPicture(args[0], img, &error, boxW, boxH)) return Fail(error);
    // Fit against the picture's full size so that a reduced decode gives the
    // same thumbnail size as a full one.
    const double W = double(img.GetOrignWidth() ? img.GetOrignWidth() : img.GetWidth());
    const double H = double(img.GetOrignHeight() ? img.GetOrignHeight() : img.GetHeight());
    long nw = long(img.GetWidth()), nh = long(img.GetHeight());
    if (W > boxW || H > boxH) {
        if (double(boxH) / boxW >= H / W) {
            nw = boxW;
            nh = long(nw * H / W);
        } else {
            nh = boxH;
            nw = long(nh * W / H);
        }
    } else {
        nw = long(W);
        nh = long(H);
    }
    nw = std::max(1L, nw);
    nh = std::max(1L, nh);
    if ((nw != long(img.GetWidth()) || nh != long(img.GetHeight())) && !ximage::Resample(img, nw, nh, RS_BILINEAR))
        return Fail(ImageErrorForUser(img));
    if (!SavePicture(args[1], img, &error)) return Fail(error);
    return Done(args[0], img);
}

}  // namespace imgtool
