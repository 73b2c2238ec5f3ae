// Drawing a picture: blended/sampled Draw, the fast opaque Stretch1,
// DrawTrans with a key colour, and DrawStringEx.

#include "platform/image/drawing.h"

#include "platform/image/qimageconversion.h"
#include "platform/image/ximage.h"

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Clip box of the painter in its logical coordinates.
QRect ClipBox(QPainter* p) {
    // With a clip set, its bounding box is already in logical coordinates. Otherwise the whole
    // device is mapped back through the inverted device transform, and a transform that cannot be
    // inverted leaves the device rectangle as it is.
    if (p->hasClipping()) return p->clipBoundingRect().toAlignedRect();
    const QPaintDevice* dev = p->device();
    const QRect devRect(0, 0, dev ? dev->width() : 0, dev ? dev->height() : 0);
    bool invertible = false;
    const QTransform inv = p->deviceTransform().inverted(&invertible);
    return invertible ? inv.mapRect(devRect) : devRect;
}

// Narrows the painter's clip to `clip` for the lifetime of the object.
class ClipScope {
public:
    // Saving first means the destructor's restore also undoes whatever is set on the painter
    // meanwhile, such as the hints, composition mode and flip that Stretch1 applies, not just the
    // narrowed clip.
    ClipScope(QPainter* p, const CRect* clip) : m_p(p) {
        m_p->save();
        if (clip) m_p->setClipRect(clip->ToQRect(), Qt::IntersectClip);
    }
    ~ClipScope() { m_p->restore(); }
    ClipScope(const ClipScope&) = delete;
    ClipScope& operator=(const ClipScope&) = delete;

private:
    QPainter* m_p;
};

// Opaque upright image of the picture (alpha ignored).
QImage OpaqueImage(const CxImage& img) {
    // These depths have a view over the stored bottom-up rows, and mirroring it vertically makes
    // an upright copy. A picture with a valid alpha plane is converted through a copy made first;
    // any other is converted directly.
    if (img.GetBpp() == 24 || img.GetBpp() == 8) return ximage::MirroredView(img).mirrored(false, true);
    if (!img.AlphaIsValid()) return ximage::ToQImage(img);
    const CxImage copy(img, true, false, false);
    return ximage::ToQImage(copy);
}

// The device's pixels when the painter draws straight into a 32-bit image
// with a whole-pixel translation only; null otherwise.
QImage* DirectTarget(QPainter* p, QPoint* offset) {
    QPaintDevice* dev = p->device();
    if (!dev || dev->devType() != QInternal::Image) return nullptr;
    auto* img = static_cast<QImage*>(dev);
    if (img->format() != QImage::Format_RGB32 && img->format() != QImage::Format_ARGB32) return nullptr;
    const QTransform t = p->deviceTransform();
    // Any scale, rotation or fractional shift returns null, because Draw writes logical pixel (x,
    // y) straight into device pixel (x + dx, y + dy) of the returned scan lines.
    if (t.type() > QTransform::TxTranslate) return nullptr;
    if (t.dx() != std::floor(t.dx()) || t.dy() != std::floor(t.dy())) return nullptr;
    *offset = QPoint(int(t.dx()), int(t.dy()));
    return img;
}

// The source pixel SampledOpaque takes for dot i of `dest` (from its first
// one), over n source pixels: the one dot i falls in, as Draw takes it.
long SampledIndex(int i, double f, long n) { return std::clamp(long(std::floor(i * f)), 0L, n - 1); }

}  // namespace

namespace ximage {

// Returns 0 for an invalid or disabled picture, no painter or a zero size, and 1 otherwise, also
// when nothing falls inside the clip. A negative cx or cy takes the picture's own width or height.
long Draw(const CxImage& img, QPainter* painter, long x, long y, long cx, long cy, const CRect* clip, bool smooth) {
    if (!img.IsValid() || !painter || cx == 0 || cy == 0 || !img.IsEnabled()) return 0;
    const long w = long(img.GetWidth()), h = long(img.GetHeight());
    const long transIndex = img.GetTransIndex();
    const RGBQUAD* palette = img.GetPalette();
    const uint8_t* alphaPlane = img.AlphaGetPointer();
    if (cx < 0) cx = w;
    if (cy < 0) cy = h;

    ClipScope scope(painter, clip);
    const QRect dest{int(x), int(y), int(cx), int(cy)};
    const QRect visible = dest.intersected(ClipBox(painter));
    if (visible.isEmpty()) return 1;

    // A transparent index or an alpha plane sends the picture down the blended paths below; only
    // the others are copied or sampled opaquely.
    const bool transparent = transIndex >= 0 || alphaPlane != nullptr;
    const bool scaled = cx != w || cy != h;

    if (!transparent && !scaled) {
        // Unscaled opaque pictures are copied unchanged.
        const QImage src = OpaqueImage(img);
        painter->drawImage(visible.topLeft(), src, visible.translated(-dest.topLeft()));
        return 1;
    }

    // Source pixels per destination dot: a 100-wide picture drawn 200 wide gives fx 0.5, so dot 7
    // reads column 3.
    const double fx = double(w) / double(cx), fy = double(h) / double(cy);
    const RGBQUAD transColor = img.GetTransColor();
    const uint32_t numColors = img.GetNumColors();
    const int alphaMax = img.AlphaGetMax();
    const int vw = visible.width(), vh = visible.height();

    // Picture pixel for destination pixel (dx, dy) relative to the
    // destination's top-left corner; `skip` for the transparent colour.
    auto sample = [&](int dx, int dy, bool& skip, int& alpha) -> RGBQUAD {
        RGBQUAD c;
        skip = false;
        if (!scaled || !smooth) {
            const long sx = scaled ? std::min(w - 1, long(std::floor(dx * fx))) : dx;
            const long syTop = scaled ? std::min(h - 1, long(std::floor(dy * fy))) : dy;
            // Rows are stored bottom-up, so the row counted from the top is turned into a stored
            // row.
            const long sy = h - 1 - syTop;
            if (palette) {
                const uint8_t idx = img.BlindGetPixelIndex(sx, sy);
                // An index beyond the colour count reads as a zeroed colour rather than reading
                // past the palette.
                c = idx < numColors ? palette[idx] : RGBQUAD{};
                if (transIndex >= 0 && idx == transIndex) skip = true;
                if (alphaPlane) c.rgbReserved = alphaPlane[size_t(sy) * size_t(w) + size_t(sx)];
            } else {
                c = img.BlindGetPixelColor(sx, sy, true);
                if (transIndex >= 0 && c.rgbRed == transColor.rgbRed && c.rgbGreen == transColor.rgbGreen &&
                    c.rgbBlue == transColor.rgbBlue)
                    skip = true;
            }
            alpha = alphaPlane ? (alphaPlane[size_t(sy) * size_t(w) + size_t(sx)]) : 255;
        } else {
            // The half-pixel shift samples at dot centres: with fx 2, dot 10 asks for x 19.5,
            // halfway between columns 19 and 20.
            const float px = float(dx * fx - 0.5);
            const float pyTop = float(dy * fy - 0.5);
            c = img.GetPixelColorInterpolated(px, float(h - 1) - pyTop, IM_BILINEAR, OM_REPEAT, nullptr);
            if (transIndex >= 0 && c.rgbRed == transColor.rgbRed && c.rgbGreen == transColor.rgbGreen &&
                c.rgbBlue == transColor.rgbBlue)
                skip = true;
            alpha = alphaPlane ? c.rgbReserved : 255;
        }
        // Alpha is rescaled to the picture's alpha maximum: with maximum 127, a stored 255 becomes
        // 255 * 128 / 256 = 127; with maximum 255 it stays 255.
        alpha = alpha * (alphaMax + 1) / 256;
        return c;
    };

    if (!transparent) {
        // Scaled opaque picture: a 24-bit buffer of the visible part.
        if (!smooth && img.GetBpp() == 24 && !palette) {
            const QImage part = SampledOpaque(img, dest, visible);
            if (part.isNull()) return 0;
            painter->drawImage(visible.topLeft(), part);
            return 1;
        }
        // The other cases fill an opaque buffer of just the visible part, one sample per dot; skip
        // and alpha are ignored because nothing here is transparent.
        QImage buf(vw, vh, QImage::Format_RGB32);
        if (buf.isNull()) return 0;
        bool skip = false;
        int alpha = 255;
        for (int j = 0; j < vh; ++j) {
            auto* d = reinterpret_cast<QRgb*>(buf.scanLine(j));
            const int dy = visible.top() - dest.top() + j;
            for (int i = 0; i < vw; ++i) {
                const RGBQUAD c = sample(visible.left() - dest.left() + i, dy, skip, alpha);
                d[i] = qRgb(c.rgbRed, c.rgbGreen, c.rgbBlue);
            }
        }
        painter->drawImage(visible.topLeft(), buf);
        return 1;
    }

    // Blended: the destination's pixels mixed with each picture pixel.
    QPoint offset;
    if (QImage* target = DirectTarget(painter, &offset)) {
        // The visible rectangle is moved into device coordinates and cut to the image, so no write
        // lands outside its scan lines.
        const QRect devRect = visible.translated(offset).intersected(target->rect());
        for (int j = devRect.top(); j <= devRect.bottom(); ++j) {
            auto* d = reinterpret_cast<QRgb*>(target->scanLine(j));
            const int dy = j - offset.y() - dest.top();
            for (int i = devRect.left(); i <= devRect.right(); ++i) {
                bool skip = false;
                int a = 255;
                const RGBQUAD c = sample(i - offset.x() - dest.left(), dy, skip, a);
                // Transparent-colour and fully clear pixels leave the device pixel untouched;
                // fully opaque ones replace its colour but keep the device's own alpha byte.
                if (skip || a <= 0) continue;
                if (a >= 255) {
                    d[i] = qRgb(c.rgbRed, c.rgbGreen, c.rgbBlue) | (d[i] & 0xff000000u);
                    continue;
                }
                const QRgb o = d[i];
                // Mixed with weight a / 256: a = 128 over a device red of 200 with a source red of
                // 0 gives (200 * 127) / 256 = 99.
                const int r = (qRed(o) * (255 - a) + c.rgbRed * a) / 256;
                const int g = (qGreen(o) * (255 - a) + c.rgbGreen * a) / 256;
                const int b = (qBlue(o) * (255 - a) + c.rgbBlue * a) / 256;
                d[i] = (o & 0xff000000u) | (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b);
            }
        }
        return 1;
    }
    // Other devices (printers, pixmaps): the same mix done by the painter.
    QImage buf(vw, vh, QImage::Format_ARGB32);
    if (buf.isNull()) return 0;
    for (int j = 0; j < vh; ++j) {
        auto* d = reinterpret_cast<QRgb*>(buf.scanLine(j));
        const int dy = visible.top() - dest.top() + j;
        for (int i = 0; i < vw; ++i) {
            bool skip = false;
            int a = 255;
            const RGBQUAD c = sample(visible.left() - dest.left() + i, dy, skip, a);
            d[i] = skip ? 0u : qRgba(c.rgbRed, c.rgbGreen, c.rgbBlue, std::clamp(a, 0, 255));
        }
    }
    painter->drawImage(visible.topLeft(), buf);
    return 1;
}

QRect SampledSource(const QRect& dest, const QRect& part, long w, long h) {
    // Any empty rectangle, or a picture without size, gives an empty result.
    if (dest.isEmpty() || part.isEmpty() || w <= 0 || h <= 0) return QRect();
    const double fx = double(w) / double(dest.width()), fy = double(h) / double(dest.height());
    const int x0 = part.left() - dest.left(), y0 = part.top() - dest.top();
    // The corners are the source pixels of the part's first and last dots: a dest 200 wide over w
    // = 100, with part columns 50 to 99 of dest, gives source columns 25 to 49.
    return QRect(
        QPoint(int(SampledIndex(x0, fx, w)), int(SampledIndex(y0, fy, h))),
        QPoint(int(SampledIndex(x0 + part.width() - 1, fx, w)), int(SampledIndex(y0 + part.height() - 1, fy, h))));
}

// Nearest-samples `part` of `dest` from a 24-bit picture. Indices are worked out against `full`
// when it is valid, and the picture is taken as the rectangle of that full picture starting at
// `held`, so each index is shifted by `held`. A null image comes back when the needed source lies
// outside what the picture holds.
QImage SampledOpaque(const CxImage& img, const QRect& dest, const QRect& part, const QSize& full, const QPoint& held) {
    if (!img.IsValid() || img.GetBpp() != 24 || img.GetPalette() || dest.isEmpty() || part.isEmpty()) return QImage();
    const long ownW = long(img.GetWidth()), ownH = long(img.GetHeight());
    const long w = full.isValid() ? long(full.width()) : ownW, h = full.isValid() ? long(full.height()) : ownH;
    // The rows and columns read must lie in what this picture holds.
    const QRect source = SampledSource(dest, part, w, h);
    if (!QRect(held, QSize(int(ownW), int(ownH))).contains(source)) return QImage();
    const double fx = double(w) / double(dest.width()), fy = double(h) / double(dest.height());
    QImage out(part.width(), part.height(), QImage::Format_RGB32);
    if (out.isNull()) return out;
    // The source columns are worked out once, then filled a row at a time.
    std::vector<size_t> columns(static_cast<size_t>(part.width()));
    // Each entry is the byte offset of its source pixel within a stored row, at three bytes per
    // pixel.
    for (int i = 0; i < part.width(); ++i)
        columns[size_t(i)] = 3 * size_t(SampledIndex(part.left() - dest.left() + i, fx, w) - held.x());
    for (int j = 0; j < part.height(); ++j) {
        const long syTop = SampledIndex(part.top() - dest.top() + j, fy, h) - held.y();
        // Stored rows run bottom-up, hence the flip of the held row index.
        const uint8_t* s = img.GetBits(uint32_t(ownH - 1 - syTop));
        auto* d = reinterpret_cast<QRgb*>(out.scanLine(j));
        for (int i = 0; i < part.width(); ++i) {
            const uint8_t* p = s + columns[size_t(i)];
            // Stored pixels are in blue, green, red order.
            d[i] = qRgb(p[2], p[1], p[0]);
        }
    }
    return out;
}

long Draw(const CxImage& img, QPainter* painter, const CRect& dest, const CRect* clip) {
    return Draw(img, painter, dest.left, dest.top, dest.Width(), dest.Height(), clip, false);
}

// Draws with nearest sampling and the Source composition mode, which replaces the destination
// pixels instead of blending onto them. The scope restores the painter afterwards.
long Stretch1(const CxImage& img, QPainter* painter, long x, long y, long cx, long cy, const CRect* clip) {
    if (!img.IsValid() || !painter) return 0;
    ClipScope scope(painter, clip);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter->setCompositionMode(QPainter::CompositionMode_Source);
    const QRectF target{double(x), double(y), double(cx), double(cy)};
    if (img.GetBpp() == 24 || img.GetBpp() == 8) {
        // The stored rows, drawn mirrored: no copy of the picture.
        const QImage view = MirroredView(img);
        // Moving the origin to the target's bottom and flipping y makes the bottom-up stored rows
        // appear upright without a copy.
        painter->translate(target.left(), target.bottom());
        painter->scale(1.0, -1.0);
        painter->drawImage(QRectF(0, 0, target.width(), target.height()), view);
    } else {
        painter->drawImage(target, OpaqueImage(img));
    }
    return 1;
}

long Stretch1(const CxImage& img, QPainter* painter, const CRect& dest, const CRect* clip) {
    return Stretch1(img, painter, dest.left, dest.top, dest.Width(), dest.Height(), clip);
}

// Draws at the picture's own size at (x, y); cx and cy are not used. Returns 0 for an invalid
// picture or no painter, and 1 otherwise.
long DrawTrans(const CxImage& img, QPainter* painter, long x, long y, long /*cx*/, long /*cy*/, COLORREF transparent) {
    if (!img.IsValid() || !painter) return 0;
    const int w = int(img.GetWidth()), h = int(img.GetHeight());
    // The picture as the device sees it (colour tables resolved), with every
    // pixel of the key colour masked out.
    QImage masked(w, h, QImage::Format_ARGB32);
    if (masked.isNull()) return 0;
    const QRgb key = qRgb(GetRValue(transparent), GetGValue(transparent), GetBValue(transparent));
    for (int j = 0; j < h; ++j) {
        auto* d = reinterpret_cast<QRgb*>(masked.scanLine(j));
        const long ly = h - 1 - j;
        for (int i = 0; i < w; ++i) {
            const RGBQUAD c = img.BlindGetPixelColor(i, ly, false);
            const QRgb v = qRgb(c.rgbRed, c.rgbGreen, c.rgbBlue);
            // Only an exact RGB match with the key becomes a fully clear pixel, which source-over
            // then leaves undrawn.
            d[i] = v == key ? 0u : v;
        }
    }
    painter->save();
    painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter->drawImage(QPoint(int(x), int(y)), masked);
    painter->restore();
    return 1;
}

long DrawTrans(const CxImage& img, QPainter* painter, const CRect& dest, COLORREF transparent) {
    return DrawTrans(img, painter, dest.left, dest.top, dest.Width(), dest.Height(), transparent);
}

// Returns -1 without a valid picture or a description, 0 outside a GUI application, and 1
// otherwise, including when the box is empty or too large and nothing is drawn.
long DrawStringEx(CxImage& img, QPainter* /*painter*/, const CRect& rect, CXTEXTINFO* info, bool setAlpha) {
    if (!img.IsValid() || !info) return -1;
    // Fonts exist only inside a GUI application (the offscreen platform will
    // do); without one there is nothing to render the text with.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        img.SetLastError(QStringLiteral("DrawStringEx needs a GUI application for its fonts"));
        return 0;
    }

    // Normalise the description in place.
    if (info->align < 0 || info->align > 2) info->align = 1;
    if (info->b_round > 50) info->b_round = 10;
    if (!(info->b_opacity <= 1.0f) || !(info->b_opacity >= 0.0f)) info->b_opacity = 0.0f;

    QFont font;
    if (info->hasFont) {
        font.setFamily(info->lfont.face);
        if (info->lfont.height) font.setPixelSize(std::abs(info->lfont.height));
        font.setWeight(QFont::Weight(std::clamp(info->lfont.weight ? info->lfont.weight : 400, 100, 900)));
        font.setItalic(info->lfont.italic);
        font.setUnderline(info->lfont.underline);
        font.setStrikeOut(info->lfont.strikeOut);
    }
    font.setStyleStrategy(QFont::NoAntialias);

    QString text = info->text.left(4096);
    // Lines are counted by carriage returns before these become newlines, so \r\n counts once and
    // a lone \n does not count.
    const long lines = 1 + long(text.count(u'\r'));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');

    long width = std::abs(long(rect.right) - rect.left);
    long height = std::abs(long(rect.bottom) - rect.top);
    // Italic text gets half a line height of extra width: a 30-high box of 2 lines widens by 7.
    if (info->hasFont && info->lfont.italic) width += height / 2 / lines;
    const long textW = width, textH = height;
    long m = 0, inset = 0;
    if (info->opaque) {
        // The corner radius m is b_round percent of a line height, and the text is inset by m
        // times 1 - 1/√2. With height 60, one line and b_round 20: m = 12, inset = 3, and the box
        // grows by 60 / 3 + 6 in width and by 6 in height.
        m = (height / lines) * info->b_round / 100;
        inset = long(double(m) * 0.29289);
        width += height / lines / 3;
        width += 2 * inset;
        height += 2 * inset;
    }
    // Keep the work buffer bounded by the picture's own limits.
    if (width <= 0 || height <= 0 || !CxImage::CheckDimensions(uint64_t(width), uint64_t(height), 24)) return 1;

    // White text on black, opaque, no prefix processing.
    QImage rendered(int(width), int(height), QImage::Format_RGB32);
    if (rendered.isNull()) return 1;
    // With antialiasing off, every text pixel is pure white on black, so any non-zero blue below
    // marks a glyph pixel.
    rendered.fill(Qt::black);
    {
        QPainter tp(&rendered);
        tp.setFont(font);
        tp.setPen(Qt::white);
        const int align = info->align == 0 ? Qt::AlignLeft : info->align == 2 ? Qt::AlignRight : Qt::AlignHCenter;
        tp.drawText(QRect(0, 0, int(textW), int(textH)), align | Qt::AlignTop, text);
    }

    // Placement: left edge by the alignment, never left of the picture; the
    // box's top row is picture row `top` counted from the top.
    long left = rect.left;
    if (info->align == 1)
        left -= width / 2;
    else if (info->align == 2)
        left -= width;
    // Centred boxes start half their width left of rect.left and right-aligned ones a full width
    // left; a start left of 0 is moved to 0.
    if (left < 0) left = 0;
    const long H = long(img.GetHeight());
    // The picture's rows are stored bottom-up: with height 100 and rect.top 10, the box's top row
    // is stored row 89, and each row lower subtracts one.
    const long topRowLib = H - rect.top - 1;

    if (info->opaque) {
        const RGBQUAD bg = MakeRGBQuad(GetRValue(info->bcolor), GetGValue(info->bcolor), GetBValue(info->bcolor));
        const float op = info->b_opacity;
        auto outsideCorner = [&](long i, long j) {
            // A dot lies outside a rounded corner when it is inside an m by m corner square and
            // farther than m from that corner's arc centre: with m = 12, dot (0, 0) is 288 > 144
            // away, squared, and is skipped.
            if (m <= 0) return false;
            long cxr = -1, cyr = -1;
            if (i < m)
                cxr = m;
            else if (i >= width - m)
                cxr = width - m - 1;
            if (j < m)
                cyr = m;
            else if (j >= height - m)
                cyr = height - m - 1;
            if (cxr < 0 || cyr < 0) return false;
            const long dx = i - cxr, dy = j - cyr;
            return dx * dx + dy * dy > m * m;
        };
        for (long j = 0; j < height; ++j) {
            const long ly = topRowLib - j;
            if (ly < 0 || ly >= H) continue;
            for (long i = 0; i < width; ++i) {
                const long px = left + i;
                if (!img.IsInside(px, ly) || outsideCorner(i, j)) continue;
                // op weighs the existing pixel: 0.25 keeps a quarter of it and takes three
                // quarters of the box colour, while 0 or 1 writes the box colour outright.
                if (op > 0.0f && op < 1.0f) {
                    const RGBQUAD o = img.BlindGetPixelColor(px, ly, false);
                    RGBQUAD n;
                    n.rgbRed = uint8_t(o.rgbRed * op + bg.rgbRed * (1 - op));
                    n.rgbGreen = uint8_t(o.rgbGreen * op + bg.rgbGreen * (1 - op));
                    n.rgbBlue = uint8_t(o.rgbBlue * op + bg.rgbBlue * (1 - op));
                    img.BlindSetPixelColor(px, ly, n, false);
                } else {
                    img.BlindSetPixelColor(px, ly, bg, false);
                }
            }
        }
    }

    // The colour's top byte is passed as the text colour's alpha.
    const RGBQUAD fg = MakeRGBQuad(GetRValue(info->fcolor), GetGValue(info->fcolor), GetBValue(info->fcolor),
                                   int((info->fcolor >> 24) & 0xff));
    for (long j = 0; j < height; ++j) {
        const auto* s = reinterpret_cast<const QRgb*>(rendered.constScanLine(int(j)));
        // Glyph dots are shifted down and right by the inset so they keep clear of the rounded
        // corners; rows outside the picture are skipped.
        const long ly = topRowLib - j - inset;
        if (ly < 0 || ly >= H) continue;
        for (long i = 0; i < width; ++i)
            if (qBlue(s[i]) != 0) img.SetPixelColor(left + i + inset, ly, fg, setAlpha);
    }
    return 1;
}

}  // namespace ximage
