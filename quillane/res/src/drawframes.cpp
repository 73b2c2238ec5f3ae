// Draws Quillane's photo frames: pictures with a transparent opening that
// the page stretches over a picture's cell. The PNGs it writes are kept in
// quillane/res/frame and installed beside the program; run it again after a
// change here:
//   g++ -std=c++20 -fPIC drawframes.cpp -o /tmp/drawframes $(pkg-config --cflags --libs Qt6Gui)
//   QT_QPA_PLATFORM=offscreen /tmp/drawframes ../frame

#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <cstdio>
#include <functional>

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

// Clears the opening inside `path` so the picture shows through.
void Open(QPainter& p, const QPainterPath& path) {
    p.save();
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.fillPath(path, Qt::transparent);
    p.restore();
}

QPainterPath Rect(qreal inset) {
    QPainterPath path;
    path.addRect(QRectF(inset, inset, kWidth - 2 * inset, kHeight - 2 * inset));
    return path;
}

// Wood: planks of warm brown with grain and mitred corners.
void Wood(QPainter& p) {
    const qreal b = 56;
    QLinearGradient g(0, 0, 0, b);
    g.setColorAt(0, QColor(120, 72, 36));
    g.setColorAt(0.5, QColor(160, 102, 52));
    g.setColorAt(1, QColor(104, 60, 28));
    p.fillRect(QRect(0, 0, kWidth, kHeight), QColor(140, 88, 44));
    p.setPen(QPen(QColor(96, 56, 26, 120), 1.5));
    for (int i = 0; i < 18; ++i) {
        const qreal y = 4 + i * 3.0;
        p.drawLine(QPointF(0, y), QPointF(kWidth, y + std::sin(i) * 2));
        p.drawLine(QPointF(0, kHeight - y), QPointF(kWidth, kHeight - y + std::cos(i) * 2));
        p.drawLine(QPointF(y, 0), QPointF(y + std::sin(i) * 2, kHeight));
        p.drawLine(QPointF(kWidth - y, 0), QPointF(kWidth - y + std::cos(i) * 2, kHeight));
    }
    p.setPen(QPen(QColor(70, 40, 18), 2));
    p.drawLine(QPointF(0, 0), QPointF(b, b));
    p.drawLine(QPointF(kWidth, 0), QPointF(kWidth - b, b));
    p.drawLine(QPointF(0, kHeight), QPointF(b, kHeight - b));
    p.drawLine(QPointF(kWidth, kHeight), QPointF(kWidth - b, kHeight - b));
    p.setPen(QPen(QColor(60, 34, 14), 4));
    p.drawRect(QRectF(b, b, kWidth - 2 * b, kHeight - 2 * b));
    Open(p, Rect(b + 2));
}

// Gold: a moulded gilt frame with a bevel light on top and left.
void Gold(QPainter& p) {
    const qreal b = 48;
    for (int i = 0; i < int(b); ++i) {
        const qreal t = i / b;
        const int v = int(150 + 90 * std::sin(t * 3.14159 * 2.2));
        p.setPen(QColor(std::min(255, v + 50), std::min(255, int(v * 0.82) + 10), int(v * 0.3)));
        p.drawRect(QRectF(i, i, kWidth - 1 - 2 * i, kHeight - 1 - 2 * i));
    }
    p.setPen(QPen(QColor(110, 80, 10), 3));
    p.drawRect(QRectF(b, b, kWidth - 2 * b, kHeight - 2 * b));
    Open(p, Rect(b + 1));
}

// Instant photo: a white card with a wide bottom edge.
void Instant(QPainter& p) {
    p.fillRect(QRect(0, 0, kWidth, kHeight), QColor(250, 250, 246));
    p.setPen(QPen(QColor(200, 200, 196), 2));
    p.drawRect(QRectF(1, 1, kWidth - 2, kHeight - 2));
    QPainterPath path;
    path.addRect(QRectF(40, 36, kWidth - 80, kHeight - 36 - 130));
    p.setPen(QPen(QColor(210, 210, 205), 2));
    p.drawPath(path);
    Open(p, path);
}

// Film: a strip of film with sprocket holes along the top and bottom.
void Film(QPainter& p) {
    p.fillRect(QRect(0, 0, kWidth, kHeight), QColor(24, 24, 24));
    p.setBrush(QColor(235, 235, 230));
    p.setPen(Qt::NoPen);
    for (int x = 14; x < kWidth - 20; x += 44) {
        p.drawRoundedRect(QRectF(x, 14, 24, 30), 4, 4);
        p.drawRoundedRect(QRectF(x, kHeight - 44, 24, 30), 4, 4);
    }
    QPainterPath path;
    path.addRoundedRect(QRectF(20, 60, kWidth - 40, kHeight - 120), 10, 10);
    Open(p, path);
}

// Soft edge: white fading in from the edges to an oval opening.
void Soft(QPainter& p) {
    QImage alpha(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < kHeight; ++y) {
        auto* line = reinterpret_cast<QRgb*>(alpha.scanLine(y));
        for (int x = 0; x < kWidth; ++x) {
            const double dx = (x - kWidth / 2.0) / (kWidth * 0.46), dy = (y - kHeight / 2.0) / (kHeight * 0.44);
            const double d = std::sqrt(dx * dx + dy * dy);
            const int a = int(std::clamp((d - 0.78) / 0.22, 0.0, 1.0) * 255);
            line[x] = qPremultiply(qRgba(255, 255, 255, a));
        }
    }
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(0, 0, alpha);
}

// Stamp: a postage stamp's perforated white edge.
void Stamp(QPainter& p) {
    p.fillRect(QRect(0, 0, kWidth, kHeight), QColor(252, 250, 240));
    for (int x = 0; x <= kWidth; x += 32) {
        Open(p, [&] {
            QPainterPath c;
            c.addEllipse(QPointF(x, 0), 11, 11);
            c.addEllipse(QPointF(x, kHeight), 11, 11);
            return c;
        }());
    }
    for (int y = 0; y <= kHeight; y += 32) {
        Open(p, [&] {
            QPainterPath c;
            c.addEllipse(QPointF(0, y), 11, 11);
            c.addEllipse(QPointF(kWidth, y), 11, 11);
            return c;
        }());
    }
    p.setPen(QPen(QColor(180, 40, 40), 3));
    p.drawRect(QRectF(34, 34, kWidth - 68, kHeight - 68));
    Open(p, Rect(40));
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    const std::pair<const char*, std::function<void(QPainter&)>> frames[] = {
        {"wood.png", Wood}, {"gold.png", Gold}, {"instant.png", Instant},
        {"film.png", Film}, {"soft.png", Soft}, {"stamp.png", Stamp},
    };
    for (const auto& [name, draw] : frames) {
        QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            draw(p);
        }
        const QString path = dir + QLatin1Char('/') + QLatin1String(name);
        if (!image.convertToFormat(QImage::Format_ARGB32).save(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
