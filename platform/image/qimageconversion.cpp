// Conversions between a picture and a QImage.

#include "platform/image/qimageconversion.h"

#include "platform/image/ximage.h"

#include <cstring>

namespace {

// Builds the QImage colour table from the picture's palette, with one entry for each of
// GetNumColors() colours. qRgb makes every entry opaque, so any fourth byte of a palette entry is
// dropped.
QList<QRgb> ColorTable(const CxImage& img) {
    QList<QRgb> table;
    table.reserve(int(img.GetNumColors()));
    for (uint32_t i = 0; i < img.GetNumColors(); ++i) {
        const RGBQUAD c = img.GetPalette()[i];
        table.append(qRgb(c.rgbRed, c.rgbGreen, c.rgbBlue));
    }
    return table;
}

}  // namespace

namespace ximage {

// Picks the output format in this order: an alpha plane gives ARGB32, 24 bits without alpha gives
// BGR888, and everything else gives Indexed8. Each path flips the rows, because QImage row y is
// stored row h - 1 - y.
QImage ToQImage(const CxImage& img) {
    if (!img.IsValid()) return QImage();
    const int w = int(img.GetWidth()), h = int(img.GetHeight());
    // The alpha plane holds one byte per pixel, w bytes per row, in stored row order, so stored
    // row ly begins at offset ly * w.
    if (const uint8_t* alpha = img.AlphaGetPointer()) {
        QImage out(w, h, QImage::Format_ARGB32);
        // A null QImage here means the allocation failed; it is returned as it is, so callers
        // should test isNull().
        if (out.isNull()) return out;
        for (int y = 0; y < h; ++y) {
            auto* d = reinterpret_cast<QRgb*>(out.scanLine(y));
            // Example: with h = 4, QImage row 0 takes stored row 3 and QImage row 3 takes stored
            // row 0.
            const int ly = h - 1 - y;
            const uint8_t* a = alpha + size_t(ly) * size_t(w);
            if (img.GetBpp() == 24) {
                const uint8_t* s = img.GetBits(uint32_t(ly));
                // Stored 24-bit pixels are blue, green, red, so s[2] is red.
                for (int x = 0; x < w; ++x, s += 3) d[x] = qRgba(s[2], s[1], s[0], a[x]);
            } else {
                for (int x = 0; x < w; ++x) {
                    // For depths other than 24, each pixel's colour is fetched one at a time and
                    // joined with its alpha byte.
                    const RGBQUAD c = img.BlindGetPixelColor(x, ly, false);
                    d[x] = qRgba(c.rgbRed, c.rgbGreen, c.rgbBlue, a[x]);
                }
            }
        }
        return out;
    }
    if (img.GetBpp() == 24) {
        QImage out(w, h, QImage::Format_BGR888);
        if (out.isNull()) return out;
        // Only the w * 3 pixel bytes of each row are copied, so any bytes past them in a stored
        // row are not carried over.
        const size_t n = size_t(w) * 3;
        for (int y = 0; y < h; ++y) std::memcpy(out.scanLine(y), img.GetBits(uint32_t(h - 1 - y)), n);
        return out;
    }
    QImage out(w, h, QImage::Format_Indexed8);
    if (out.isNull()) return out;
    out.setColorTable(ColorTable(img));
    for (int y = 0; y < h; ++y) {
        uchar* d = out.scanLine(y);
        const int ly = h - 1 - y;
        if (img.GetBpp() == 8) {
            // 8-bit rows already hold one index per byte and are copied whole; lower depths are
            // unpacked one pixel at a time.
            std::memcpy(d, img.GetBits(uint32_t(ly)), size_t(w));
        } else {
            for (int x = 0; x < w; ++x) d[x] = img.BlindGetPixelIndex(x, ly);
        }
    }
    return out;
}

// Wraps the stored rows directly, using GetEffWidth() as the stride. Row 0 of the result is the
// bottom stored row, so the image is upside down.
QImage MirroredView(const CxImage& img) {
    if (!img.IsValid()) return QImage();
    const int w = int(img.GetWidth()), h = int(img.GetHeight());
    const uchar* rows = img.GetBits(0);
    const auto stride = qsizetype(img.GetEffWidth());
    if (img.GetBpp() == 24) return QImage(rows, w, h, stride, QImage::Format_BGR888);
    if (img.GetBpp() == 8) {
        QImage view(rows, w, h, stride, QImage::Format_Indexed8);
        view.setColorTable(ColorTable(img));
        return view;
    }
    // Depths other than 8 and 24 have no matching QImage layout here, so a null image is returned.
    return QImage();
}

bool FromQImage(CxImage& img, const QImage& src) {
    if (src.isNull()) {
        img.SetLastError(QStringLiteral("FromQImage: empty image"));
        return false;
    }
    const int w = src.width(), h = src.height();
    // An Indexed8 source with no alpha keeps its indices; the 8-bit palette is filled from the
    // colour table.
    if (src.format() == QImage::Format_Indexed8 && src.colorCount() <= 256 && !src.hasAlphaChannel()) {
        if (!img.Create(uint32_t(w), uint32_t(h), 8)) return false;
        const QList<QRgb> table = src.colorTable();
        // All 256 palette entries are written. Indices past the end of the source table get black,
        // so with a 2-colour table, entries 2 to 255 become (0, 0, 0).
        for (int i = 0; i < 256; ++i) {
            const QRgb c = i < table.size() ? table[i] : 0;
            img.SetPaletteColor(uint8_t(i), uint8_t(qRed(c)), uint8_t(qGreen(c)), uint8_t(qBlue(c)), 0);
        }
        // QImage rows run from the top down and stored rows from the bottom up, so source row y
        // goes into stored row h - 1 - y.
        for (int y = 0; y < h; ++y) std::memcpy(img.GetBits(uint32_t(h - 1 - y)), src.constScanLine(y), size_t(w));
        return true;
    }
    if (src.hasAlphaChannel()) {
        // ARGB32 is not premultiplied, so qRed, qGreen and qBlue give the colour channels without
        // alpha folded in.
        const QImage argb = src.convertToFormat(QImage::Format_ARGB32);
        if (!img.Create(uint32_t(w), uint32_t(h), 24) || !img.AlphaCreate()) return false;
        for (int y = 0; y < h; ++y) {
            const auto* s = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
            uint8_t* d = img.GetBits(uint32_t(h - 1 - y));
            // Points at the start of the alpha row that matches the pixel row being written.
            uint8_t* a = img.AlphaGetPointer(0, h - 1 - y);
            for (int x = 0; x < w; ++x, d += 3) {
                d[0] = uint8_t(qBlue(s[x]));
                d[1] = uint8_t(qGreen(s[x]));
                d[2] = uint8_t(qRed(s[x]));
                a[x] = uint8_t(qAlpha(s[x]));
            }
        }
        return true;
    }
    // A source that is already BGR888 is used as it is instead of being converted again.
    const QImage bgr = src.format() == QImage::Format_BGR888 ? src : src.convertToFormat(QImage::Format_BGR888);
    if (!img.Create(uint32_t(w), uint32_t(h), 24)) return false;
    for (int y = 0; y < h; ++y) std::memcpy(img.GetBits(uint32_t(h - 1 - y)), bgr.constScanLine(y), size_t(w) * 3);
    return true;
}

}  // namespace ximage
