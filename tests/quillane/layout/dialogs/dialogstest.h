#pragma once
// What the dialog tests share: a scratch folder with small pictures, and
// where grabs of the dialogs are left to be looked at.

#include <QColor>
#include <QDir>
#include <QImage>
#include <QString>
#include <QTemporaryDir>

namespace dialogstest {

// Grabs go to $QL_TEST_TMP (the temporary folder unless set).
inline QString GrabPath(const QString& name) {
    const QString root = qEnvironmentVariable("QL_TEST_TMP", QDir::tempPath());
    QDir().mkpath(root);
    return root + QLatin1Char('/') + name;
}

// A w x h PNG of one colour; with `frame`, a transparent opening inside a
// 10-pixel border.
inline bool WritePicture(const QString& path, int w, int h, QColor colour, bool frame = false) {
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(colour);
    if (frame)
        for (int y = 10; y < h - 10; ++y)
            for (int x = 10; x < w - 10; ++x) image.setPixel(x, y, qRgba(0, 0, 0, 0));
    return image.save(path);
}

}  // namespace dialogstest
