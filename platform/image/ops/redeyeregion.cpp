// Red-eye removal over a region. Kept apart from the other red-eye helpers
// because it is the only one that needs QtGui (QRegion): programs that never
// call it then link QtCore only, which keeps their start-up short.

#include "platform/image/ops/depth.h"
#include "platform/image/ops/pixelops.h"
#include "platform/image/ops/redeye.h"
#include "platform/image/ximage.h"

#include <QRegion>

#include <algorithm>

namespace ximage {

void RedEyesFix(CxImage& img, const QRegion& region, int brightness, int contrast, int tolerance) {
    if (!img.IsValid() || region.isEmpty()) return;
    const QRect qbox = region.boundingRect();
    const CRect box = CRect::FromQRect(qbox);  // right / bottom exclusive
    const long radius = (long(box.right) - long(box.left)) / 2;
    // Nothing to do for a neutral contrast, and no fade can be computed for
    // a region without width.
    if (contrast == 255 || radius <= 0) return;
    if (img.GetBpp() != 24 && !IncreaseBpp(img, 24)) return;

    const long long a = brightness, b = contrast;
    uint8_t L[256];
    for (long long i = 0; i < 256; ++i)
        L[i] = a <= 0 ? IntToByte(i - (i * (a < 0 ? -a : a)) / 256) : IntToByte(i + a * (255 - i) / 256);
    int G3[258];
    for (int n = 0; n < 258; ++n) G3[n] = n / 3;
    long long K[256];
    for (long long j = 0; j < 256; ++j) K[j] = (j * b) / 256;

    const long cx = box.left + radius, cy = box.top + radius;
    const long W = long(img.GetWidth()), H = long(img.GetHeight());
    for (const QRect& qr : region) {
        const long xs = std::max<long>(qr.x(), 0), xe = std::min<long>(long(qr.x()) + qr.width(), W);
        const long ys = std::max<long>(qr.y(), 0), ye = std::min<long>(long(qr.y()) + qr.height(), H);
        for (long k = ys; k < ye; ++k) {
            if (img.Cancelled()) return;
            uint8_t* row = img.GetBits(uint32_t(k));
            for (long x = xs; x < xe; ++x) {
                uint8_t* p = row + size_t(x) * 3;
                const int B0 = p[0], G0 = p[1], R0 = p[2];
                if (!ColorIsRed(R0, G0, B0, tolerance)) continue;
                const long d = TwoPointLen(int(cx), int(cy), int(x), int(k));
                // Beyond the radius the pixel stays as it is (no extrapolation).
                const long long pf = std::min<long long>((long long)d * 100 / radius, 100), qf = 100 - pf;
                int B1 = B0, G1 = G0, R1 = R0;
                if (a != 0) {
                    B1 = L[B0];
                    G1 = L[G0];
                    R1 = L[R0];
                }
                long long grey = (G3[R1] + G3[G1] + G3[B1]) & 255;
                grey = grey - K[grey];
                const long long B2 = IntToByte(grey + K[B1]), G2 = IntToByte(grey + K[G1]),
                                R2 = IntToByte(grey + K[R1]);
                p[0] = IntToByte((B0 * pf + B2 * qf) / 100);
                p[1] = IntToByte((G0 * pf + G2 * qf) / 100);
                p[2] = IntToByte((R2 * qf + R0 * pf) / 100);
            }
        }
    }
}

}  // namespace ximage
