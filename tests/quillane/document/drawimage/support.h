#pragma once
// Small pictures, files and painters shared by the picture object tests.

#include "platform/image/ximage.h"
#include "platform/image/ximagebmp.h"
#include "quillane/document/drawimage.h"
#include "tests/support/archivebytes.h"
#include "tests/support/guiapp.h"
#include "tests/support/pictures.h"

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QString>

#include <memory>

namespace pictest {

// Fonts (captions) need a QGuiApplication.
using ::EnsureGuiApplication;

// A 24-bit w x h picture, the left `split` columns in `left`, the rest in
// `right` (split = w: all `left`).
inline std::unique_ptr<CxImageBMP> Picture(int w, int h, COLORREF left, COLORREF right = 0, int split = -1) {
    auto img = std::make_unique<CxImageBMP>();
    if (split < 0) split = w;
    Fill24(*img, w, h, [&](int x, int) { return x < split ? left : right; });
    return img;
}

// Colour at (x, y) counted from the top-left corner.
inline COLORREF At(const CxImage& img, int x, int y) { return ColorAt(img, x, y); }
inline COLORREF At(const QImage& img, int x, int y) { return FromQColor(img.pixelColor(x, y)); }

// A white 32-bit canvas.
inline QImage Canvas(int w = 300, int h = 200) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    return img;
}

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);

}  // namespace pictest
