// Draws Quillane's pictures: the toolbar strips, the menu icon strip, the
// status icons, the tip bulb, the splash picture and the program icon.
// The PNGs it writes are kept in quillane/res/icons; `make icons` draws them
// again after a change here or in the command table. Each command's glyph
// is drawn on a 24 x 24 grid and scaled to the strip's size; the strips
// take their commands from the table's bars and menu icon places.

#include "quillane/shell/commandtable.h"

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

namespace cmd = quillane::cmd;

// The palette every glyph, the splash and the strips draw from. kSky, kSun and kGrass make up the
// small landscape that stands for a picture; kGreen and kRed mark adding and removing.
const QColor kInk(40, 48, 64);
const QColor kPaper(255, 255, 255);
const QColor kBlue(52, 110, 200);
const QColor kSky(120, 180, 235);
const QColor kGrass(86, 160, 70);
const QColor kSun(250, 200, 40);
const QColor kRed(205, 50, 45);
const QColor kGreen(40, 150, 60);
const QColor kFolder(240, 190, 70);
const QColor kGrey(120, 126, 136);

// The outline pen used by most glyphs. Its width is in grid units, because the painter is already
// scaled when a glyph draws. Round caps and joins keep corners smooth after the 4x image is scaled
// down.
QPen Ink(qreal w = 1.2) { return QPen(kInk, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

// A sheet of paper with its top-right corner folded. The fold is 30% of the width, so a 14-wide
// page cuts 4.2 units off the corner. The outline follows the cut diagonal, and a light triangle
// is drawn over it as the turned-down flap.
void Page(QPainter& p, QRectF r) {
    const qreal f = r.width() * 0.3;
    QPainterPath path;
    path.moveTo(r.topLeft());
    path.lineTo(r.right() - f, r.top());
    path.lineTo(r.right(), r.top() + f);
    path.lineTo(r.bottomRight());
    path.lineTo(r.bottomLeft());
    path.closeSubpath();
    p.setPen(Ink());
    p.setBrush(kPaper);
    p.drawPath(path);
    p.setBrush(QColor(220, 226, 236));
    QPainterPath fold;
    fold.moveTo(r.right() - f, r.top());
    fold.lineTo(r.right() - f, r.top() + f);
    fold.lineTo(r.right(), r.top() + f);
    fold.closeSubpath();
    p.drawPath(fold);
}

// The landscape that stands for a picture. The sun has a radius of 22% of the height and sits 28%
// in from the right and 30% down. The hill is inset 0.6 from the frame corners so its fill stays
// inside. The outline is drawn again at the end, without a brush, so the sun and hill do not cover
// the border.
void Photo(QPainter& p, QRectF r) {
    p.setPen(Ink());
    p.setBrush(kSky);
    p.drawRect(r);
    p.setPen(Qt::NoPen);
    p.setBrush(kSun);
    const qreal s = r.height() * 0.22;
    p.drawEllipse(QPointF(r.right() - r.width() * 0.28, r.top() + r.height() * 0.3), s, s);
    p.setBrush(kGrass);
    QPainterPath hill;
    hill.moveTo(r.left() + 0.6, r.bottom() - 0.6);
    hill.lineTo(r.left() + r.width() * 0.38, r.top() + r.height() * 0.42);
    hill.lineTo(r.left() + r.width() * 0.62, r.top() + r.height() * 0.7);
    hill.lineTo(r.left() + r.width() * 0.78, r.top() + r.height() * 0.55);
    hill.lineTo(r.right() - 0.6, r.bottom() - 0.6);
    hill.closeSubpath();
    p.drawPath(hill);
    p.setPen(Ink());
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
}

// A folder drawn as a darker back with a tab, then a lighter front flap over it. The flap's top
// edge runs 8% of the width past the right side, which slants it as if the folder were open.
void Folder(QPainter& p, QRectF r) {
    p.setPen(Ink());
    p.setBrush(kFolder.darker(115));
    QPainterPath back;
    back.moveTo(r.left(), r.bottom());
    back.lineTo(r.left(), r.top());
    back.lineTo(r.left() + r.width() * 0.4, r.top());
    back.lineTo(r.left() + r.width() * 0.5, r.top() + r.height() * 0.18);
    back.lineTo(r.right(), r.top() + r.height() * 0.18);
    back.lineTo(r.right(), r.bottom());
    back.closeSubpath();
    p.drawPath(back);
    p.setBrush(kFolder);
    QPainterPath front;
    front.moveTo(r.left(), r.bottom());
    front.lineTo(r.left() + r.width() * 0.12, r.top() + r.height() * 0.38);
    front.lineTo(r.right() + r.width() * 0.08, r.top() + r.height() * 0.38);
    front.lineTo(r.right(), r.bottom());
    front.closeSubpath();
    p.drawPath(front);
}

// A round marker with a white bar of 5.2 units across. With `plus` set, a second bar crosses it to
// make a plus; otherwise it is a minus. Its outline is a darker shade of the fill.
void Badge(QPainter& p, QPointF c, bool plus, QColor colour) {
    p.setPen(QPen(colour.darker(140), 1));
    p.setBrush(colour);
    p.drawEllipse(c, 4.6, 4.6);
    p.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(c.x() - 2.6, c.y()), QPointF(c.x() + 2.6, c.y()));
    if (plus) p.drawLine(QPointF(c.x(), c.y() - 2.6), QPointF(c.x(), c.y() + 2.6));
}

// An arc with an arrowhead at its end. Angles are in degrees, counter-clockwise from three
// o'clock, as Qt's arcs take them; drawArc wants sixteenths, hence the factor 16. The tip's y is
// negated because screen y grows downward. The head points along the tangent: 90 degrees ahead of
// the end for a positive span and 90 behind for a negative one. With start 0 and span 200, the end
// is 200 degrees, and the tip of a radius-7 arc around (12,13) lands near (5.4,15.4).
void CurvedArrow(QPainter& p, QPointF c, qreal radius, qreal startDeg, qreal spanDeg, QColor colour) {
    QRectF box(c.x() - radius, c.y() - radius, 2 * radius, 2 * radius);
    p.setPen(QPen(colour, 2.4, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(box, int(startDeg * 16), int(spanDeg * 16));
    const qreal end = (startDeg + spanDeg) * M_PI / 180.0;
    const QPointF tip(c.x() + radius * std::cos(end), c.y() - radius * std::sin(end));
    const qreal dir = spanDeg > 0 ? end + M_PI / 2 : end - M_PI / 2;  // tangent
    const QPointF d(std::cos(dir), -std::sin(dir));
    const QPointF n(-d.y(), d.x());
    QPolygonF head;
    head << tip + d * 4.5 << tip + n * 3.6 << tip - n * 3.6;
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(head);
}

// A straight arrow. `from` and `to` must differ, because the unit direction d divides by their
// distance. The shaft stops 3 units short of `to` so its flat end stays under the head. The head
// is 5 long and 7 wide, with its point at `to`.
void Arrow(QPainter& p, QPointF from, QPointF to, QColor colour, qreal width = 2.2) {
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::FlatCap));
    const QPointF d = (to - from) / std::hypot(to.x() - from.x(), to.y() - from.y());
    p.drawLine(from, to - d * 3);
    const QPointF n(-d.y(), d.x());
    QPolygonF head;
    head << to << to - d * 5 + n * 3.5 << to - d * 5 - n * 3.5;
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(head);
}

// A framed sheet split into rows x cols cells, with a 1.5 gap around and between them. For 18 x 20
// with 3 rows and 2 columns, each cell is (18-4.5)/2 = 6.75 wide and (20-6)/3 ≈ 4.67 high.
void Grid(QPainter& p, QRectF r, int rows, int cols) {
    p.setPen(Ink(1));
    p.setBrush(kPaper);
    p.drawRect(r);
    const qreal gap = 1.5;
    const qreal cw = (r.width() - gap * (cols + 1)) / cols, ch = (r.height() - gap * (rows + 1)) / rows;
    p.setPen(Qt::NoPen);
    p.setBrush(kSky.darker(110));
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < cols; ++x)
            p.drawRect(QRectF(r.left() + gap + x * (cw + gap), r.top() + gap + y * (ch + gap), cw, ch));
}

// Centres one piece of text in r. `size` is a pixel size in the painter's current units, so 21 on
// the 24 grid fills most of a glyph cell; it is truncated to a whole number.
void Letter(QPainter& p, QRectF r, const QString& text, QColor colour, qreal size, bool bold = true) {
    QFont f(QStringLiteral("DejaVu Serif"));
    f.setPixelSize(int(size));
    f.setBold(bold);
    p.setFont(f);
    p.setPen(colour);
    p.drawText(r, Qt::AlignCenter, text);
}

// Draws every rectangle with the same fill and a darker outline.
void Bars(QPainter& p, const QList<QRectF>& bars, QColor colour) {
    p.setPen(QPen(colour.darker(150), 1));
    p.setBrush(colour);
    for (const QRectF& b : bars) p.drawRect(b);
}

// A light bulb fitted to r. The glass is centred 38% down and has a radius of 36% of the width;
// its gradient's bright spot is shifted up and left. The base starts 0.85 radius below the centre,
// is as wide as one radius and is 22% of r high. Two thread lines are drawn 7% of the height
// apart. For r = (3,1,18,22), the centre is (12,9.36) and the radius 6.48.
void Bulb(QPainter& p, QRectF r) {
    const QPointF c(r.center().x(), r.top() + r.height() * 0.38);
    const qreal rad = r.width() * 0.36;
    QRadialGradient g(c - QPointF(rad * 0.3, rad * 0.3), rad * 1.4);
    g.setColorAt(0, QColor(255, 252, 200));
    g.setColorAt(1, kSun);
    p.setPen(Ink(1));
    p.setBrush(g);
    p.drawEllipse(c, rad, rad);
    p.setBrush(QColor(170, 170, 180));
    const qreal bw = rad * 1.0;
    p.drawRect(QRectF(c.x() - bw / 2, c.y() + rad * 0.85, bw, r.height() * 0.22));
    p.setPen(QPen(kInk, 0.8));
    for (int i = 1; i < 3; ++i) {
        const qreal y = c.y() + rad * 0.85 + i * r.height() * 0.07;
        p.drawLine(QPointF(c.x() - bw / 2, y), QPointF(c.x() + bw / 2, y));
    }
}

// One command's picture on the 24 x 24 grid.
void Glyph(QPainter& p, int id) {
    // Draws one command's picture on the 24 x 24 grid. Several ids share one case and so one
    // picture. An id with no case draws nothing, which leaves its cell empty in the strip.
    switch (id) {
    case cmd::kNew:
        Page(p, QRectF(5, 2, 14, 20));
        Badge(p, QPointF(18, 18), true, kGreen);
        break;        // New
    case cmd::kOpen:  // Open
        Folder(p, QRectF(2, 5, 19, 15));
        Arrow(p, QPointF(13, 13), QPointF(19, 3), kGreen);
        break;
    case cmd::kSave:  // Save
    case cmd::kSaveAs:
        p.setPen(Ink());
        p.setBrush(kBlue);
        p.drawRoundedRect(QRectF(3, 3, 18, 18), 2, 2);
        p.setBrush(kPaper);
        p.drawRect(QRectF(6.5, 3, 11, 7));
        p.setBrush(QColor(200, 205, 215));
        p.drawRect(QRectF(7, 14, 10, 7));
        if (id == 57604) Badge(p, QPointF(19, 19), true, kGreen);
        break;
    case cmd::kBrowseImages:  // Browse images
    case cmd::kListBrowseImages:
        Folder(p, QRectF(2, 6, 19, 15));
        Photo(p, QRectF(9, 3, 12, 9));
        break;
    case cmd::kAcquire:  // Acquire: a camera
        p.setPen(Ink());
        p.setBrush(QColor(90, 96, 110));
        p.drawRoundedRect(QRectF(2, 7, 20, 13), 2, 2);
        p.drawRect(QRectF(7, 4, 7, 3));
        p.setBrush(kSky.darker(120));
        p.drawEllipse(QPointF(12, 13.5), 4.5, 4.5);
        p.setBrush(kSun);
        p.drawRect(QRectF(17, 9, 3, 2));
        break;
    case cmd::kPageSetup:  // Page setup
        Page(p, QRectF(4, 2, 14, 20));
        p.setPen(QPen(kRed, 1, Qt::DashLine));
        p.drawRect(QRectF(7, 6, 8, 12));
        break;
    case cmd::kHeaderFooter:  // Header/footer
        Page(p, QRectF(4, 2, 16, 20));
        Bars(p, {QRectF(7, 5, 10, 2.5), QRectF(7, 17, 10, 2.5)}, kBlue);
        break;
    case cmd::kPrint:  // Print
        p.setPen(Ink());
        p.setBrush(kPaper);
        p.drawRect(QRectF(7, 2, 10, 8));
        p.setBrush(QColor(150, 156, 170));
        p.drawRoundedRect(QRectF(2, 9, 20, 9), 2, 2);
        p.setBrush(kPaper);
        p.drawRect(QRectF(6, 15, 12, 7));
        p.setPen(QPen(kGreen, 2));
        p.drawPoint(QPointF(18.5, 12));
        break;
    // Undo turns counter-clockwise through 200 degrees from three o'clock. Redo is its mirror: it
    // starts at nine o'clock with a negative span, so it runs clockwise.
    case cmd::kUndo: CurvedArrow(p, QPointF(12, 13), 7, 0, 200, kBlue); break;     // Undo
    case cmd::kRedo: CurvedArrow(p, QPointF(12, 13), 7, 180, -200, kBlue); break;  // Redo
    case cmd::kInsertPage:                                                         // Insert page
        Page(p, QRectF(8, 2, 13, 18));
        Arrow(p, QPointF(1, 12), QPointF(10, 12), kGreen);
        break;
    case cmd::kAddPage:
        Page(p, QRectF(4, 2, 14, 19));
        Badge(p, QPointF(18, 18), true, kGreen);
        break;  // Add page
    case cmd::kDeletePage:
        Page(p, QRectF(4, 2, 14, 19));
        Badge(p, QPointF(18, 18), false, kRed);
        break;              // Delete page
    case cmd::kManualMode:  // Manual mode: a free arrangement and the pointer
    case cmd::kManual:
        p.setPen(Ink(1));
        p.setBrush(kPaper);
        p.drawRect(QRectF(2, 2, 17, 20));
        Photo(p, QRectF(4, 4, 8, 6));
        Photo(p, QRectF(8, 12, 9, 7));
        {
            QPolygonF pointer;
            // The pointer is drawn last, with a black outline and a white fill, so it shows over
            // both photos.
            pointer << QPointF(15, 9) << QPointF(15, 22) << QPointF(18, 19) << QPointF(20.5, 23.5)
                    << QPointF(22.5, 22.5) << QPointF(20, 18) << QPointF(23.5, 18);
            p.setPen(QPen(Qt::black, 1));
            p.setBrush(Qt::white);
            p.drawPolygon(pointer);
        }
        break;
    // Three rows and two columns of cells; the same picture stands for automatic layout in the
    // status icons.
    case cmd::kChangeLayout: Grid(p, QRectF(3, 2, 18, 20), 3, 2); break;  // Change layout
    case cmd::kPageViews:                                                 // Page views
        Page(p, QRectF(2, 4, 11, 16));
        Page(p, QRectF(11, 4, 11, 16));
        break;
    case cmd::kHelp: Letter(p, QRectF(0, 0, 24, 24), QStringLiteral("?"), kBlue, 21); break;  // Help
    case cmd::kAddToPage:                                                                     // Add image(s) to page
        Page(p, QRectF(8, 2, 14, 20));
        Photo(p, QRectF(1, 8, 12, 9));
        Badge(p, QPointF(17, 18), true, kGreen);
        break;
    case cmd::kReplaceImages:  // Replace
        Photo(p, QRectF(1, 2, 13, 10));
        Photo(p, QRectF(10, 12, 13, 10));
        Arrow(p, QPointF(17, 4), QPointF(20, 10), kRed, 1.8);
        break;
    case cmd::kEmailImages:
    case cmd::kListEmail:  // E-mail
        p.setPen(Ink());
        p.setBrush(kPaper);
        p.drawRect(QRectF(2, 6, 20, 13));
        p.drawLine(QPointF(2, 6), QPointF(12, 14));
        p.drawLine(QPointF(22, 6), QPointF(12, 14));
        break;
    case cmd::kEditSelectedImage:
    case cmd::kEditSelected:
    case cmd::kEditImage:  // Edit image: picture and pencil
        Photo(p, QRectF(2, 3, 15, 12));
        p.setPen(QPen(kInk, 1));
        p.setBrush(kSun);
        {
            QPolygonF pencil;
            pencil << QPointF(11, 21) << QPointF(12, 17) << QPointF(20, 9) << QPointF(23, 12) << QPointF(15, 20);
            p.drawPolygon(pencil);
        }
        break;
    case cmd::kEditText:
    case cmd::kEditCaptionText:  // Edit text
        Letter(p, QRectF(0, 0, 16, 24), QStringLiteral("T"), kInk, 20);
        p.setPen(QPen(kInk, 1));
        p.setBrush(kSun);
        {
            QPolygonF pencil;
            pencil << QPointF(12, 22) << QPointF(13, 18) << QPointF(20, 11) << QPointF(23, 14) << QPointF(16, 21);
            p.drawPolygon(pencil);
        }
        break;
    case cmd::kInsertText:  // Insert text
        p.setPen(QPen(kBlue, 1, Qt::DashLine));
        p.setBrush(kPaper);
        p.drawRect(QRectF(2, 4, 20, 16));
        Letter(p, QRectF(2, 4, 20, 16), QStringLiteral("A"), kInk, 14);
        break;
    case cmd::kRotateLeft:
    case cmd::kViewRotateLeft:
    case cmd::kPageRotateLeft:  // Rotate left
        Photo(p, QRectF(8, 9, 13, 11));
        // Left rotation runs counter-clockwise through 150 degrees. The right rotation below
        // mirrors it, starting from nine o'clock with a negative span.
        CurvedArrow(p, QPointF(10, 10), 7, 0, 150, kBlue);
        break;
    case cmd::kRotate180:
    case cmd::kViewRotate180:
    case cmd::kPageRotate180:  // Rotate 180
        Photo(p, QRectF(6, 8, 12, 10));
        // A 300-degree span leaves only a short gap, so the arc reads as a half turn and more.
        CurvedArrow(p, QPointF(12, 12), 9, 20, 300, kBlue);
        break;
    case cmd::kRotateRight:
    case cmd::kViewRotateRight:
    case cmd::kPageRotateRight:  // Rotate right
        Photo(p, QRectF(3, 9, 13, 11));
        CurvedArrow(p, QPointF(14, 10), 7, 180, -150, kBlue);
        break;
    case cmd::kViewFlipHorizontal:
    case cmd::kPageFlipHorizontal:  // Flip horizontal
        Photo(p, QRectF(2, 5, 9, 14));
        Photo(p, QRectF(13, 5, 9, 14));
        p.setPen(QPen(kRed, 1.2, Qt::DashLine));
        p.drawLine(QPointF(12, 2), QPointF(12, 22));
        break;
    case cmd::kViewFlipVertical:
    case cmd::kPageFlipVertical:  // Flip vertical
        Photo(p, QRectF(4, 2, 16, 9));
        Photo(p, QRectF(4, 13, 16, 9));
        p.setPen(QPen(kRed, 1.2, Qt::DashLine));
        p.drawLine(QPointF(2, 12), QPointF(22, 12));
        break;
    case cmd::kCropToFit:  // Crop to fit
        Photo(p, QRectF(1, 5, 22, 14));
        p.setPen(QPen(kRed, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(6, 3, 12, 18));
        break;
    case cmd::kShrinkToFit:  // Shrink to fit
        p.setPen(QPen(kRed, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(2, 2, 20, 20));
        Photo(p, QRectF(4, 7, 16, 10));
        break;
    case cmd::kScrollImage:  // Scroll image
        Photo(p, QRectF(3, 3, 18, 18));
        Arrow(p, QPointF(12, 12), QPointF(21, 12), kInk, 1.6);
        Arrow(p, QPointF(12, 12), QPointF(3, 12), kInk, 1.6);
        Arrow(p, QPointF(12, 12), QPointF(12, 3), kInk, 1.6);
        Arrow(p, QPointF(12, 12), QPointF(12, 21), kInk, 1.6);
        break;
    case cmd::kImageCaption:  // Image caption
        Photo(p, QRectF(3, 2, 18, 13));
        Bars(p, {QRectF(5, 18, 14, 3)}, kInk);
        break;
    case cmd::kAlphaTransparency:  // Alpha / transparency: a chequerboard behind the picture
        // A 4 x 4 chequerboard of 5-unit squares covering (2,2) to (22,22). The parity of x + y
        // alternates grey and white.
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                p.fillRect(QRectF(2 + x * 5, 2 + y * 5, 5, 5), (x + y) % 2 ? QColor(200, 200, 200) : kPaper);
        // The picture is drawn at 60% opacity so the board shows through it. Opacity is set back
        // to full afterwards so nothing drawn later is faded.
        p.setOpacity(0.6);
        Photo(p, QRectF(7, 7, 15, 15));
        p.setOpacity(1);
        break;
    case cmd::kAddFrame:     // Add frame
    case cmd::kRemoveFrame:  // Remove frame
        p.setPen(Ink());
        p.setBrush(QColor(160, 110, 60));
        p.drawRect(QRectF(2, 2, 20, 20));
        Photo(p, QRectF(6, 6, 12, 12));
        if (id == 33087) Badge(p, QPointF(18, 18), false, kRed);
        break;
    case cmd::kSetDimensions:  // Set dimensions
        p.setPen(Ink(1));
        p.setBrush(QColor(250, 230, 150));
        p.drawRect(QRectF(2, 8, 20, 8));
        // Ruler ticks every 3 units from x = 4 to 19. Odd positions reach y 13 and even ones y 11,
        // so 4, 7, 10 give short, long, short.
        for (int x = 4; x < 22; x += 3) p.drawLine(QPointF(x, 8), QPointF(x, x % 2 ? 13 : 11));
        break;
    case cmd::kImageInfo:  // Image info
        p.setPen(QPen(kBlue.darker(130), 1));
        p.setBrush(kBlue);
        p.drawEllipse(QRectF(2, 2, 20, 20));
        Letter(p, QRectF(2, 2, 20, 20), QStringLiteral("i"), Qt::white, 16);
        break;
    case cmd::kAlignLeft:  // Align left
        p.setPen(QPen(kInk, 1.5));
        p.drawLine(QPointF(3, 2), QPointF(3, 22));
        Bars(p, {QRectF(5, 5, 14, 5), QRectF(5, 14, 9, 5)}, kSky);
        break;
    case cmd::kAlignRight:  // Align right
        p.setPen(QPen(kInk, 1.5));
        p.drawLine(QPointF(21, 2), QPointF(21, 22));
        Bars(p, {QRectF(5, 5, 14, 5), QRectF(10, 14, 9, 5)}, kSky);
        break;
    case cmd::kAlignTop:  // Align top
        p.setPen(QPen(kInk, 1.5));
        p.drawLine(QPointF(2, 3), QPointF(22, 3));
        Bars(p, {QRectF(5, 5, 5, 14), QRectF(14, 5, 5, 9)}, kSky);
        break;
    case cmd::kAlignBottom:  // Align bottom
        p.setPen(QPen(kInk, 1.5));
        p.drawLine(QPointF(2, 21), QPointF(22, 21));
        Bars(p, {QRectF(5, 5, 5, 14), QRectF(14, 10, 5, 9)}, kSky);
        break;
    case cmd::kCenterVertical:  // Centre vertically
        p.setPen(QPen(kRed, 1.2, Qt::DashLine));
        p.drawLine(QPointF(2, 12), QPointF(22, 12));
        Bars(p, {QRectF(4, 5, 6, 14), QRectF(14, 8, 6, 8)}, kSky);
        break;
    case cmd::kCenterHorizontal:  // Centre horizontally
        p.setPen(QPen(kRed, 1.2, Qt::DashLine));
        p.drawLine(QPointF(12, 2), QPointF(12, 22));
        Bars(p, {QRectF(5, 4, 14, 6), QRectF(8, 14, 8, 6)}, kSky);
        break;
    case cmd::kSpaceAcross:  // Space across
        Bars(p, {QRectF(2, 6, 5, 12), QRectF(9.5, 6, 5, 12), QRectF(17, 6, 5, 12)}, kSky);
        break;
    case cmd::kSpaceDown:  // Space down
        Bars(p, {QRectF(6, 2, 12, 5), QRectF(6, 9.5, 12, 5), QRectF(6, 17, 12, 5)}, kSky);
        break;
    case cmd::kMakeSameWidth:  // Same width
        Bars(p, {QRectF(4, 4, 16, 6), QRectF(4, 14, 16, 6)}, kSky);
        Arrow(p, QPointF(12, 12), QPointF(22, 12), kRed, 1.2);
        Arrow(p, QPointF(12, 12), QPointF(2, 12), kRed, 1.2);
        break;
    case cmd::kMakeSameHeight:  // Same height
        Bars(p, {QRectF(4, 4, 6, 16), QRectF(14, 4, 6, 16)}, kSky);
        Arrow(p, QPointF(12, 12), QPointF(12, 22), kRed, 1.2);
        Arrow(p, QPointF(12, 12), QPointF(12, 2), kRed, 1.2);
        break;
    case cmd::kMakeSameSize:  // Same size
        Bars(p, {QRectF(3, 3, 8, 8), QRectF(13, 13, 8, 8)}, kSky);
        Arrow(p, QPointF(11, 11), QPointF(15, 15), kRed, 1.2);
        break;
    case cmd::kMoveToFront:  // To front
    case cmd::kMoveForward:  // Forward
        // Draw order decides which square is on top. Here the grey square goes first and the blue
        // one covers it; the backward cases below reverse the order.
        Bars(p, {QRectF(8, 8, 13, 13)}, QColor(200, 205, 215));
        Bars(p, {QRectF(3, 3, 13, 13)}, kSky);
        if (id == 32780) Arrow(p, QPointF(20, 6), QPointF(20, 0.5), kGreen, 1.6);
        break;
    case cmd::kMoveToBack:  // To back
    case cmd::kMoveBack:    // Back
        Bars(p, {QRectF(3, 3, 13, 13)}, kSky);
        Bars(p, {QRectF(8, 8, 13, 13)}, QColor(200, 205, 215));
        if (id == 32779) Arrow(p, QPointF(4, 18), QPointF(4, 23.5), kRed, 1.6);
        break;
    case cmd::kSizeToContent:  // Size to content
        Photo(p, QRectF(5, 5, 14, 14));
        p.setPen(QPen(kRed, 1.2, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(2, 2, 20, 20));
        break;
    case cmd::kDeleteImage:  // Delete image
        Photo(p, QRectF(2, 3, 17, 14));
        Badge(p, QPointF(18, 18), false, kRed);
        break;
    case cmd::kRefresh:  // Refresh
        CurvedArrow(p, QPointF(12, 12), 8, 90, 270, kGreen);
        break;
    case cmd::kListClearAction:
    case cmd::kClearAction:  // Clear action
        Photo(p, QRectF(2, 3, 17, 14));
        CurvedArrow(p, QPointF(16, 16), 5, 0, 220, kRed);
        break;
    case cmd::kProperties:  // Properties
        Page(p, QRectF(4, 2, 15, 20));
        Bars(p, {QRectF(7, 8, 8, 1.5), QRectF(7, 12, 8, 1.5), QRectF(7, 16, 6, 1.5)}, kInk);
        break;
    case cmd::kExit:  // Exit: an open door
        p.setPen(Ink());
        p.setBrush(QColor(150, 100, 60));
        p.drawRect(QRectF(4, 2, 12, 20));
        Arrow(p, QPointF(10, 12), QPointF(22, 12), kRed);
        break;
    case cmd::kDelete:  // Delete: scissors
        p.setPen(QPen(kInk, 1.6));
        p.setBrush(Qt::NoBrush);
        p.drawLine(QPointF(7, 3), QPointF(15, 16));
        p.drawLine(QPointF(17, 3), QPointF(9, 16));
        p.drawEllipse(QPointF(7, 19), 3, 3);
        p.drawEllipse(QPointF(17, 19), 3, 3);
        break;
    case cmd::kInsertTextBox:  // Insert text box: a box with a badge
        Bars(p, {QRectF(3, 3, 14, 14)}, kSky);
        Badge(p, QPointF(18, 18), false, kRed);
        break;
    case cmd::kGoToPage:  // Go to page: a dashed box with a T
        p.setPen(QPen(kInk, 1, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(2, 4, 20, 16));
        Letter(p, QRectF(2, 4, 20, 16), QStringLiteral("T"), kBlue, 14);
        break;
    case cmd::kTipOfTheDay: Bulb(p, QRectF(3, 1, 18, 22)); break;  // Tip of the day
    case cmd::kAbout:                                              // About
        Photo(p, QRectF(2, 5, 18, 14));
        Letter(p, QRectF(10, 9, 14, 14), QStringLiteral("Q"), kRed, 12);
        break;
    case cmd::kHomePage:  // Home page: a globe
        p.setPen(QPen(kBlue.darker(130), 1.2));
        p.setBrush(kSky);
        p.drawEllipse(QRectF(2, 2, 20, 20));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(7, 2, 10, 20));
        p.drawLine(QPointF(2, 12), QPointF(22, 12));
        p.drawLine(QPointF(12, 2), QPointF(12, 22));
        break;
    default: break;
    }
}

// A strip of glyphs on the key colour, `size` pixels square each (height
// `h`), as the bars load them: the key colour at the bottom-left pixel is
// transparent, so edges are blended against a light bar colour first.
QImage Strip(const QList<int>& ids, int w, int h, QColor key, const std::function<QColor(QColor)>& look) {
    // The strip has no alpha channel. Every cell starts as the key colour, which the bars treat as
    // transparent, and a kNoCommand cell stays all key.
    QImage out(w * int(ids.size()), h, QImage::Format_RGB32);
    out.fill(key);
    for (int i = 0; i < ids.size(); ++i) {
        if (ids[i] == cmd::kNoCommand) continue;
        // Each glyph is drawn at four times the cell size and then scaled down smoothly, so its
        // edges get soft coverage. The scale maps the 24 grid onto 4w x 4h. For the 16 x 15 menu
        // cells this is 2.67 across and 2.5 down, so glyphs there are squashed slightly.
        QImage glyph(w * 4, h * 4, QImage::Format_ARGB32_Premultiplied);
        glyph.fill(Qt::transparent);
        {
            QPainter p(&glyph);
            p.setRenderHint(QPainter::Antialiasing);
            p.setRenderHint(QPainter::TextAntialiasing);
            p.scale(w * 4 / 24.0, h * 4 / 24.0);
            Glyph(p, ids[i]);
        }
        // Converting to non-premultiplied ARGB gives pixelColor the straight colour needed by the
        // blend below.
        glyph =
            glyph.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_ARGB32);
        const QColor bar(236, 236, 236);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const QColor c = glyph.pixelColor(x, y);
                // Pixels under alpha 40 of 255 stay key-coloured. Faint edge fringes then turn
                // transparent instead of leaving a pale halo.
                if (c.alpha() < 40) continue;
                const qreal a = c.alphaF();
                // The output cannot hold alpha, so each pixel is mixed with the bar's light grey
                // by its coverage. Ink (40,48,64) at alpha 0.5 becomes (138,142,150).
                QColor mixed(int(c.red() * a + bar.red() * (1 - a)), int(c.green() * a + bar.green() * (1 - a)),
                             int(c.blue() * a + bar.blue() * (1 - a)));
                // The look (normal, hot or disabled) is applied after the blend, so the blended
                // edges are tinted too.
                mixed = look(mixed);
                // A pixel that came out exactly the key colour would vanish when loaded, so it is
                // nudged slightly off the key.
                if (mixed == key) mixed = mixed.lighter(101);
                out.setPixelColor(i * w + x, y, mixed);
            }
        }
    }
    return out;
}

// The unchanged look, used for the normal strips.
QColor Normal(QColor c) { return c; }
QColor Hot(QColor c) {
    // Under the mouse: a little brighter and warmer.
    return QColor(std::min(255, c.red() + 18), std::min(255, c.green() + 12), c.blue());
}
// Maps any colour to a grey between 150 and 240 by its luminance. Ink (40,48,64) has qGray 47 and
// becomes grey 166. The result is always grey, so it never equals the magenta tool key.
QColor Disabled(QColor c) {
    const int g = 150 + qGray(c.rgb()) * 90 / 255;
    return QColor(g, g, g);
}

// A failed write is only reported on stderr. Drawing carries on, and main still returns 0.
void Save(const QImage& img, const QString& path) {
    if (!img.save(path)) std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

// The 520 x 317 splash picture: a diagonal blue-to-teal gradient, three tilted prints on the right
// and the title text on the left.
QImage Splash() {
    QImage img(520, 317, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QLinearGradient bg(0, 0, 520, 317);
    bg.setColorAt(0, QColor(22, 44, 88));
    bg.setColorAt(1, QColor(30, 110, 130));
    p.fillRect(img.rect(), bg);
    // A fan of three prints.
    const QList<std::pair<qreal, QPointF>> prints = {
        {-14, QPointF(340, 170)}, {4, QPointF(390, 150)}, {18, QPointF(430, 175)}};
    // Each print gets its own transform between save and restore, so the next one starts from the
    // plain painter. The card is a white rectangle with a wide, translucent black outline as its
    // shadow.
    for (const auto& [angle, centre] : prints) {
        p.save();
        p.translate(centre);
        p.rotate(angle);
        p.scale(0.82, 0.82);
        p.setPen(QPen(QColor(0, 0, 0, 60), 6));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(-62, -80, 124, 150));
        // Scaling by 108/24 = 4.5 makes the 24-unit picture about 104 card units wide. Shifting it
        // by (-12,-15) sets it a little above the card's middle, which leaves white below it like
        // a print border.
        p.scale(108 / 24.0, 108 / 24.0);
        p.translate(-12, -15);
        p.setPen(Qt::NoPen);
        Photo(p, QRectF(0.5, 0, 23, 23));
        p.restore();
    }
    // The title and the text lines below it are laid out in fixed boxes starting at x 32 to 36,
    // left of the prints.
    QFont title(QStringLiteral("DejaVu Serif"));
    title.setPixelSize(52);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRect(32, 70, 300, 80), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Quillane"));
    QFont sub(QStringLiteral("DejaVu Sans"));
    sub.setPixelSize(20);
    p.setFont(sub);
    p.setPen(QColor(200, 225, 240));
    p.drawText(QRect(36, 150, 300, 30), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Photo layout"));
    sub.setPixelSize(15);
    p.setFont(sub);
    p.drawText(QRect(36, 182, 300, 24), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Version 2.10"));
    sub.setPixelSize(12);
    p.setFont(sub);
    p.setPen(QColor(170, 200, 220));
    p.drawText(QRect(36, 270, 460, 24), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Brenmoor"));
    return img;
}

// Drawn in a 48-unit space scaled to `size`, so every size shows the same picture. A rounded
// gradient square holds a white sheet, which holds four pictures in a 2 x 2 grid.
QImage ProgramIcon(int size) {
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 48.0, size / 48.0);
    QLinearGradient bg(0, 0, 48, 48);
    bg.setColorAt(0, QColor(40, 90, 170));
    bg.setColorAt(1, QColor(30, 130, 150));
    p.setPen(Qt::NoPen);
    p.setBrush(bg);
    p.drawRoundedRect(QRectF(1, 1, 46, 46), 9, 9);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(10, 6, 28, 36));
    // At half scale, the offsets of 25 and 33 put the pictures about 12.5 and 16.5 units apart.
    // They then span x from about 12.25 to 35.75 and y from 8.25 to 38.75, inside the sheet's 10
    // to 38 and 6 to 42.
    p.translate(12, 8);
    p.scale(0.5, 0.5);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) {
            p.save();
            p.translate(x * 25, y * 33);
            Photo(p, QRectF(0.5, 0.5, 22, 28));
            p.restore();
        }
    return img;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    // The output directory is the first argument, or the current directory when there is none.
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    // Magenta is the transparent key for the tool strips and status icons; the menu strip uses its
    // own grey key.
    const QColor toolKey(255, 0, 255);
    QList<int> std, ext, menu;
    // Ids of 0 in the bar lists are left out, so each strip holds only images, in bar order.
    for (int id : quillane::BarButtons(quillane::kStandardBar))
        if (id) std << id;
    for (int id : quillane::BarButtons(quillane::kExtendBar))
        if (id) ext << id;
    // The menu list is used as it is. A kNoCommand entry in it keeps its place as an empty,
    // key-coloured cell.
    menu = quillane::MenuIconCommands();

    Save(Strip(std, 24, 24, toolKey, Normal), out + "/toolbar_std.png");
    Save(Strip(std, 24, 24, toolKey, Hot), out + "/toolbar_std_hot.png");
    // The disabled strip is saved as an 8-bit palette image. It holds only greys and the key
    // colour.
    Save(Strip(std, 24, 24, toolKey, Disabled).convertToFormat(QImage::Format_Indexed8), out + "/toolbar_std_dis.png");
    // The extend strip is one pixel wider than its 28 images.
    auto widen = [&](const QImage& s) {
        // Appends one key-coloured column on the right; it is transparent once the strip is
        // loaded.
        QImage wide(s.width() + 1, s.height(), QImage::Format_RGB32);
        wide.fill(toolKey);
        QPainter(&wide).drawImage(0, 0, s);
        return wide;
    };
    Save(widen(Strip(ext, 16, 16, toolKey, Normal)), out + "/toolbar_ext.png");
    Save(widen(Strip(ext, 16, 16, toolKey, Hot)), out + "/toolbar_ext_hot.png");
    Save(widen(Strip(ext, 16, 16, toolKey, Disabled)).convertToFormat(QImage::Format_Indexed8),
         out + "/toolbar_ext_dis.png");
    // The menu strip's cells are 16 wide and 15 high on a silver-grey key, each glyph squashed to
    // fit as described in Strip.
    Save(Strip(menu, 16, 15, QColor(192, 192, 192), Normal), out + "/menuicons.png");

    // Status icons: manual layout (pointer over a free page), automatic
    // layout (a grid).
    Save(Strip({cmd::kManualMode}, 16, 16, toolKey, Normal), out + "/status_manual.png");
    // The status icons reuse the glyphs of these two commands, on the same magenta key.
    Save(Strip({cmd::kChangeLayout}, 16, 16, toolKey, Normal), out + "/status_auto.png");
    // The tip bulb keeps a real alpha channel instead of a key colour. It is drawn straight in
    // pixels, without the 24-grid scaling or the 4x downsampling.
    QImage bulb(26, 32, QImage::Format_ARGB32_Premultiplied);
    bulb.fill(Qt::transparent);
    {
        QPainter p(&bulb);
        p.setRenderHint(QPainter::Antialiasing);
        Bulb(p, QRectF(1, 1, 24, 30));
    }
    Save(bulb, out + "/tipbulb.png");
    Save(Splash(), out + "/splash.png");
    // The program icon is written at 256 and at 48 pixels from the same drawing.
    Save(ProgramIcon(256), out + "/quillane.png");
    Save(ProgramIcon(48), out + "/quillane-48.png");
    return 0;
}
