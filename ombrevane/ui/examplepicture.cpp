/*
 * Paints a fixed 640 by 480 landscape with QPainter, finds where a copy of that picture would lie
 * on disk, and keeps one drawn copy for the whole process. DrawExamplePicture paints back to
 * front, so each later shape covers the earlier ones. ExamplePicturePath only looks for the file.
 * ExamplePicture draws the image on its first call and hands out that same image afterwards, for
 * callers whose file read failed.
 */
#include "ombrevane/ui/examplepicture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

QImage DrawExamplePicture() {
    QImage img(640, 480, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    QLinearGradient sky(0, 0, 0, 300);
    sky.setColorAt(0, QColor(70, 130, 200));
    sky.setColorAt(1, QColor(250, 210, 150));
    // The sky gradient runs from y 0 to 300 and pads with its last colour below that; the hills
    // cover that part anyway.
    p.fillRect(img.rect(), sky);
    QRadialGradient sun(QPointF(470, 150), 60);
    sun.setColorAt(0, QColor(255, 250, 220));
    sun.setColorAt(0.6, QColor(255, 220, 120));
    sun.setColorAt(1, QColor(255, 220, 120, 0));
    // From here on there is no pen, so the sun, hills and lake are filled without outlines.
    p.setPen(Qt::NoPen);
    p.setBrush(sun);
    p.drawEllipse(QPointF(470, 150), 60, 60);
    QPainterPath far;
    far.moveTo(0, 300);
    far.cubicTo(120, 200, 220, 230, 320, 270);
    far.cubicTo(420, 230, 540, 190, 640, 260);
    far.lineTo(640, 480);
    far.lineTo(0, 480);
    p.setBrush(QColor(90, 120, 150));
    p.drawPath(far);
    QPainterPath near;
    near.moveTo(0, 340);
    near.cubicTo(160, 280, 300, 330, 420, 320);
    near.cubicTo(520, 310, 580, 300, 640, 320);
    near.lineTo(640, 480);
    near.lineTo(0, 480);
    p.setBrush(QColor(70, 130, 70));
    p.drawPath(near);
    QLinearGradient lake(0, 380, 0, 480);
    lake.setColorAt(0, QColor(110, 160, 210));
    lake.setColorAt(1, QColor(40, 80, 140));
    p.setBrush(lake);
    p.drawEllipse(QRectF(120, 370, 420, 90));
    return img;
}

namespace ombrevane {

QString ExamplePicturePath() {
    // Beside the program, in the build tree as in an installation; a
    // packaging that keeps data apart finds it in the program's share folder.
    const QDir dir(QCoreApplication::applicationDirPath());
    QString beside = dir.filePath(QStringLiteral("example.png"));
    if (QFileInfo::exists(beside)) return beside;
    QString shared = QDir::cleanPath(dir.filePath(QStringLiteral("../share/ombrevane/example.png")));
    if (QFileInfo::exists(shared)) return shared;
    // When neither file exists, the path beside the program is still returned, so a read there
    // fails and the caller can fall back to ExamplePicture.
    return beside;
}

QImage ExamplePicture() {
    // A function-local static, so it is drawn once, on the first call, even when the first calls
    // come from several threads at once.
    static const QImage picture = DrawExamplePicture();
    return picture;
}

}  // namespace ombrevane
