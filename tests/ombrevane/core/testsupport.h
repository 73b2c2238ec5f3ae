#pragma once
// Shared pieces of the batch program's core tests: a design page double, a
// progress window double and small generated pictures.

#include "ombrevane/core/designpage.h"
#include "ombrevane/core/drawobj.h"
#include "ombrevane/core/exportwindow.h"
#include "platform/image/imagesave.h"
#include "platform/image/ximage.h"
#include "tests/support/pictures.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QStringList>

#include <functional>

namespace omb_test {

inline ombrevane::CExportWindow& SeamHost() {
    static ombrevane::CExportWindow host;
    return host;
}

struct FakePage : ombrevane::IDesignPage {
    CRect picture{10, 20, 1010, 520};  // a 1000 x 500 sample at zoom 1
    float zoom = 1.0f;
    bool hasSample = true;
    CSize sample{1000, 500};
    CRect canvas{5, 46, 805, 646};
    bool panel = true;
    mutable int spinX = -12345, spinY = -12345;

    CRect GetPictureRect() const override { return picture; }
    float GetZoom() const override { return zoom; }
    bool HasSample() const override { return hasSample; }
    CSize GetSampleSize() const override { return hasSample ? sample : CSize(); }
    CRect GetCanvasRect() const override { return canvas; }
    bool HasPropsPanel(const ombrevane::CDrawObj&) const override { return panel; }
    void SetPanelOffsets(const ombrevane::CDrawObj&, int x, int y) const override {
        spinX = x;
        spinY = y;
    }
};

// A w x h 24-bit picture filled with one colour.
inline CxImage MakePicture(int w, int h, COLORREF colour) {
    return Make24(w, h, [colour](int, int) { return colour; });
}

inline bool WritePicture(const QString& path, int w, int h, COLORREF colour, ImageFormat format) {
    CxImage img = MakePicture(w, h, colour);
    return ximage::SaveFormat(img, path, format);
}

// Draws texts of other sizes and turns with the painter's own text drawing
// on the calling thread, as a design page or an earlier test would have.
inline void DrawOtherTexts() {
    QImage scratch(400, 200, QImage::Format_RGB32);
    scratch.fill(Qt::white);
    QPainter p(&scratch);
    for (int px : {9, 13, 24, 31, 40, 57}) {
        QFont f(QStringLiteral("Arial"));
        f.setPixelSize(px);
        p.setFont(f);
        p.drawText(QPointF(3.3 + px, 20.7 + px), QStringLiteral("WWW .,;il Quick jumps 0123"));
        p.save();
        p.scale(0.37, 0.37);
        p.rotate(7.5);
        p.drawText(QPointF(10.1, 60.6), QStringLiteral("Sample Ombrevane Mark"));
        p.restore();
    }
}

}  // namespace omb_test
