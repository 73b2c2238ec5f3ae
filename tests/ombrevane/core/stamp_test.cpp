/*
 * Tests how watermark objects are burnt into pictures. OutputRect maps an object's anchored
 * distances to a pixel rectangle on an image of a given size; ApplyWatermarks and CWatermarkStamp
 * draw the objects onto a CxImage; DrawTextObject and the blur kernel render text with shadow,
 * emboss and gradient. Pictures come from MakePicture and are checked pixel by pixel through
 * ColorAt, or through the dark-pixel statistics that FindInk gathers. A CWatermarkStamp can be
 * applied to several pictures, reusing its text layers, and can draw rows in bands after Begin;
 * the tests require both routes to give the same pixels as a whole-picture stamp. Other tests
 * cover threads, depth conversion, keyed transparency and hostile values.
 */
#include "ombrevane/core/drawimage.h"
#include "ombrevane/core/drawtext.h"
#include "ombrevane/core/watermarkstamp.h"
#include "platform/image/imagesave.h"
#include "testsupport.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QTemporaryDir>
#include <QTransform>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <thread>

using namespace ombrevane;
using omb_test::MakePicture;

namespace {

// Built with the RGB macro so they compare directly with ColorAt results.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);

// Builds a picture object from a solid red pw × ph image, placed in pixel units so its rectangle
// comes from the anchored distances with no percentage.
std::unique_ptr<CDrawImage> RedImageObject(int pw, int ph, AnchoredRect ar, int anchor = AnchorTopLeft) {
    auto o = std::make_unique<CDrawImage>();
    QImage pic(pw, ph, QImage::Format_ARGB32);
    pic.fill(QColor(255, 0, 0));
    o->SetImage(pic);
    o->m_rcAnchored = ar;
    o->m_nAnchor = anchor;
    o->m_nHUnit = o->m_nVUnit = UnitPixels;
    return o;
}

// A black text object at opacity 255 in pixel units, with the given font height.
std::unique_ptr<CDrawText> TextObject(const QString& text, AnchoredRect ar, int height = -40) {
    auto t = std::make_unique<CDrawText>();
    t->m_strText = text;
    t->m_rcAnchored = ar;
    t->m_nHUnit = t->m_nVUnit = UnitPixels;
    t->m_font.SetHeight(height);
    t->m_crText = 0;
    t->m_nOpacity = 255;
    return t;
}

// Bounding box and count of pixels darker than `threshold` in every channel sum.
struct Ink {
    // Starts empty, with minimums at INT32_MAX and maximums at −1, so the first dark pixel sets
    // all four.
    int minX = INT32_MAX, minY = INT32_MAX, maxX = -1, maxY = -1;
    long count = 0;
    double sumY = 0;
    // Average row of the dark pixels, or 0 when none were found.
    double CentreY() const { return count ? sumY / double(count) : 0; }
};

Ink FindInk(const CxImage& img, int threshold = 600) {
    Ink ink;
    for (int y = 0; y < int(img.GetHeight()); ++y)
        for (int x = 0; x < int(img.GetWidth()); ++x) {
            const COLORREF c = ColorAt(img, x, y);
            // With the default threshold of 600, a pixel counts when its three channels sum to
            // less than 600, so white (765) never counts and pure red (255) always does.
            if (GetRValue(c) + GetGValue(c) + GetBValue(c) < threshold) {
                ink.minX = std::min(ink.minX, x);
                ink.maxX = std::max(ink.maxX, x);
                ink.minY = std::min(ink.minY, y);
                ink.maxY = std::max(ink.maxY, y);
                ++ink.count;
                ink.sumY += y;
            }
        }
    return ink;
}

// Starts from a white w × h picture and fails the calling test if ApplyWatermarks reports failure,
// returning the image either way.
CxImage Stamp(int w, int h, const std::vector<const CDrawObj*>& objects) {
    CxImage img = MakePicture(w, h, kWhite);
    EXPECT_TRUE(ApplyWatermarks(img, objects));
    return img;
}

}  // namespace

TEST(OutputRect, AnchorsUnitsAndRoundingFollowTheTable) {
    struct Case {
        int anchor, hUnit, vUnit;
        AnchoredRect ar;
        float hp, vp;
        int w, h;
        CRect image, text;
    };
    // Worked examples: top-right in pixels on 3000 gives 3000 − 110 = 2890 and 3000 − 10 = 2990.
    // Bottom-right in percent on 1000 × 500 gives right 1000 − 10 % = 900, left 900 − 100 = 800,
    // bottom 500 − 10 % = 450 and top 450 − 60 = 390.
    const Case cases[] = {
        // Percent 50 on 1000 pixels: 499.99999 -> 500 for pictures, 499 for text.
        {0, 0, 0, {0, 0, 100, 30}, 50, 10, 1000, 200, {500, 20, 600, 50}, {499, 19, 599, 49}},
        // 5 % of the width stays 5 %: 50 pixels on 1000, 100 on 2000; the size stays.
        {0, 0, 1, {0, 0, 100, 30}, 5, 0, 2000, 200, {100, 0, 200, 30}, {99, 0, 199, 30}},
        // Top-right in pixels keeps its distance from the right edge.
        {1, 1, 1, {110, 10, 10, 40}, 0, 0, 3000, 100, {2890, 10, 2990, 40}, {2890, 10, 2990, 40}},
        // Fractions: top-left with vertical pixels rounds the vertical coordinates of text too.
        {0, 1, 1, {10.6f, 10.6f, 20.4f, 20.5f}, 0, 0, 100, 100, {11, 11, 20, 21}, {10, 11, 20, 21}},
        {2, 1, 1, {10.6f, 10.6f, 20.4f, 0.5f}, 0, 0, 100, 100, {11, 89, 20, 100}, {10, 89, 20, 99}},
        {3, 1, 1, {50.6f, 50.6f, 10.4f, 10.4f}, 0, 0, 500, 500, {449, 449, 490, 490}, {449, 449, 489, 489}},
        // Bottom anchors in percent measure up from the bottom edge.
        {3, 0, 0, {100, 60, 0, 0}, 10, 10, 1000, 500, {800, 390, 900, 450}, {800, 390, 900, 450}},
    };
    for (const Case& c : cases) {
        CDrawImage o;
        o.m_nAnchor = c.anchor;
        o.m_nHUnit = c.hUnit;
        o.m_nVUnit = c.vUnit;
        o.m_rcAnchored = c.ar;
        o.m_fHPercent = c.hp;
        o.m_fVPercent = c.vp;
        EXPECT_EQ(OutputRect(o, c.w, c.h, OutputRounding::Image), c.image) << c.anchor << " " << c.w;
        EXPECT_EQ(OutputRect(o, c.w, c.h, OutputRounding::Text), c.text) << c.anchor << " " << c.w;
    }
    // A hostile distance gives a bounded rectangle, not undefined behaviour.
    CDrawImage o;
    o.m_nHUnit = o.m_nVUnit = UnitPixels;
    // Distances of ±1e30 and NaN are clamped: the NaN top comes out as 0, and the huge left and
    // right stay on their own side of 0.
    o.m_rcAnchored = {-1e30f, std::nanf(""), 1e30f, 5};
    const CRect r = OutputRect(o, 10, 10, OutputRounding::Image);
    EXPECT_EQ(r.top, 0);
    EXPECT_LT(r.left, 0);
    EXPECT_GT(r.right, 0);
}

TEST(Stamp, PictureObjectsLandOnExactPixelsAndAreClipped) {
    // Covers pixels 20..29 by 10..19, since end coordinates are exclusive.
    auto inside = RedImageObject(10, 10, {20, 10, 30, 20});
    // From the bottom-right of 64 × 48, left = 64 − 5 = 59 and top = 48 − 5 = 43. Right and bottom
    // at −5 lie 5 past the edges, so only 59..63 by 43..47 is drawn.
    auto corner = RedImageObject(10, 10, {5, 5, -5, -5}, AnchorBottomRight);  // half outside
    CxImage out = Stamp(64, 48, {inside.get(), corner.get()});
    // The output is 24 bits per pixel whatever was drawn.
    ASSERT_EQ(out.GetBpp(), 24u);
    EXPECT_EQ(ColorAt(out, 20, 10), kRed);
    EXPECT_EQ(ColorAt(out, 29, 19), kRed);
    EXPECT_EQ(ColorAt(out, 19, 10), kWhite);
    EXPECT_EQ(ColorAt(out, 30, 19), kWhite);
    EXPECT_EQ(ColorAt(out, 20, 20), kWhite);
    EXPECT_EQ(ColorAt(out, 20, 9), kWhite);
    EXPECT_EQ(ColorAt(out, 63, 47), kRed);
    EXPECT_EQ(ColorAt(out, 59, 43), kRed);
    EXPECT_EQ(ColorAt(out, 58, 43), kWhite);
}

TEST(Stamp, TransparencyScalesThePictureAlpha) {
    for (int t : {0, 50, 100}) {
        auto o = RedImageObject(10, 10, {0, 0, 10, 10});
        o->m_nTransparency = t;
        CxImage out = Stamp(16, 16, {o.get()});
        const COLORREF c = ColorAt(out, 5, 5);
        EXPECT_EQ(GetRValue(c), 255) << t;
        // At t = 50, green and blue come out near 127: the object is half opaque and the white
        // background adds its share.
        const int expected = 255 * t / 100;  // white shows through
        EXPECT_NEAR(GetGValue(c), expected, 2) << t;
        EXPECT_NEAR(GetBValue(c), expected, 2) << t;
    }
}

TEST(Stamp, TurnedPictureObjectTurnsAboutItsCentre) {
    auto o = RedImageObject(20, 10, {10, 20, 30, 30});  // 20 x 10, centre (20, 25)
    o->m_nFitMode = FitStretch;
    o->m_fAngle = 90;
    CxImage out = Stamp(40, 50, {o.get()});
    // Turned 90 degrees about (20, 25), the 20 × 10 picture covers x 15..24 and y 15..34, so (20,
    // 17) and (20, 33) are red while (12, 25) and (27, 25) stay white.
    EXPECT_EQ(ColorAt(out, 20, 17), kRed);  // now 10 wide and 20 high
    EXPECT_EQ(ColorAt(out, 20, 33), kRed);
    EXPECT_EQ(ColorAt(out, 12, 25), kWhite);
    EXPECT_EQ(ColorAt(out, 27, 25), kWhite);
}

TEST(Stamp, SourcesOfAnyDepthComeOutAs24BitsWithoutAlphaAndUnchangedWithoutObjects) {
    CxImage pal;
    // An 8-bit palette picture filled with entry 3 and given an alpha plane, so both the palette
    // and the alpha are checked to be converted away.
    pal.Create(8, 4, 8);
    pal.SetPaletteColor(3, 10, 20, 30);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) pal.SetPixelIndex(x, y, 3);
    pal.AlphaCreate();
    ASSERT_TRUE(ApplyWatermarks(pal, {}));
    EXPECT_EQ(pal.GetBpp(), 24u);
    EXPECT_FALSE(pal.AlphaIsValid());
    EXPECT_EQ(ColorAt(pal, 7, 3), RGB(10, 20, 30));

    CxImage rgb = MakePicture(5, 5, RGB(1, 2, 3));
    rgb.SetXDPI(300);
    ASSERT_TRUE(ApplyWatermarks(rgb, {}));
    EXPECT_EQ(ColorAt(rgb, 4, 0), RGB(1, 2, 3));
    // The DPI set on the source does not survive; the result carries the DPI of a default CxImage.
    EXPECT_EQ(rgb.GetXDPI(), CxImage().GetXDPI());

    CxImage empty;
    // An image with no pixels makes ApplyWatermarks fail.
    EXPECT_FALSE(ApplyWatermarks(empty, {}));
}

// A GIF or 8-bit PNG logo keyed by a transparent palette entry (no alpha
// plane): the keyed pixels leave the photo as it was, on the design page and
// in the export, and the others cover it.
TEST(Stamp, KeyedLogoLeavesItsTransparentColourUnstamped) {
    constexpr COLORREF kPhoto = RGB(40, 160, 90);
    CxImage logo;
    ASSERT_TRUE(logo.Create(8, 8, 8));
    logo.SetPaletteColor(0, 255, 0, 255);  // the key: magenta
    logo.SetPaletteColor(1, 0, 0, 255);
    logo.SetPaletteColor(2, 255, 0, 255);  // the key's colour, but not the key
    auto cross = [](int x, int y) { return x == 3 || y == 4; };
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) logo.SetPixelIndex(x, y, cross(x, 7 - y) ? 1 : (x == 7 && y == 7 ? 2 : 0));
    // Entry 0 is marked as the key both by index and by colour.
    logo.SetTransIndex(0);
    logo.SetTransColor(logo.GetPaletteColor(0));
    QTemporaryDir dir;
    for (const ImageFormat format : {ImageFormat::Gif, ImageFormat::Png}) {
        const QString path = dir.filePath(format == ImageFormat::Gif ? "logo.gif" : "logo.png");
        // For each format the logo is saved to a file and loaded again from it.
        ASSERT_TRUE(ximage::SaveFormat(logo, path, format));
        CDrawImage obj;
        ASSERT_TRUE(obj.LoadImageFile(path));
        obj.m_rcAnchored = {10, 12, 18, 20};
        obj.m_nHUnit = obj.m_nVUnit = UnitPixels;
        auto expected = [&](int x, int y) {  // logo pixel, counted from the top
            // Pixels on cross(x, y) are blue, the top-right corner has entry 2's magenta, and
            // every keyed pixel shows the photo.
            if (cross(x, y)) return RGB(0, 0, 255);
            return x == 7 && y == 0 ? RGB(255, 0, 255) : kPhoto;
        };

        CxImage photo = MakePicture(32, 32, kPhoto);
        ASSERT_TRUE(ApplyWatermarks(photo, {&obj}));
        // Output pixels are resampled through the picture's upside-down rows:
        // a level of rounding where clear and covered pixels meet.
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                const COLORREF got = ColorAt(photo, 10 + x, 12 + y), want = expected(x, y);
                // Allows a total channel difference of 3 per pixel for the rounding described
                // above.
                ASSERT_LE(std::abs(GetRValue(got) - GetRValue(want)) + std::abs(GetGValue(got) - GetGValue(want)) +
                              std::abs(GetBValue(got) - GetBValue(want)),
                          3)
                    << x << "," << y << " " << qPrintable(path);
            }
        // The pixel just left of the logo is untouched.
        EXPECT_EQ(ColorAt(photo, 9, 12), kPhoto);

        // The design page draws it with the same code.
        omb_test::FakePage page;
        QImage canvas(1100, 600, QImage::Format_RGB32);
        canvas.fill(QColor(40, 160, 90));
        QPainter p(&canvas);
        // Draws through the page's picture origin and zoom, so the test counts colours instead of
        // checking positions.
        obj.DrawContent(&p, &page);
        p.end();
        int covered = 0, keyed = 0;
        for (int y = 0; y < canvas.height(); ++y)
            for (int x = 0; x < canvas.width(); ++x) {
                const QRgb c = canvas.pixel(x, y);
                covered += c == qRgb(0, 0, 255);
                keyed += c == qRgb(255, 0, 255);
            }
        // The cross has 8 + 8 − 1 = 15 pixels, and a magenta count of 1 shows the keyed pixels
        // were left clear rather than painted in the key colour.
        EXPECT_EQ(covered, 15) << qPrintable(path);
        EXPECT_EQ(keyed, 1) << qPrintable(path);  // only the entry that merely shares the key's colour
    }
}

TEST(TextDrawing, AlignmentPlacesTheLinesInTheBox) {
    // "WWW" in a 300 × 60 box, drawn with m_nAlign 2, then 0, then 5.
    auto t = TextObject(QStringLiteral("WWW"), {0, 0, 300, 60});
    t->m_nAlign = 2;
    const Ink right = FindInk(Stamp(300, 60, {t.get()}));
    ASSERT_GT(right.count, 50);
    // Right-aligned ink reaches within 10 pixels of the right edge and stays in the right half.
    EXPECT_GT(right.maxX, 290);
    EXPECT_GT(right.minX, 150);
    t->m_nAlign = 0;
    const Ink left = FindInk(Stamp(300, 60, {t.get()}));
    EXPECT_LT(left.minX, 10);
    EXPECT_LT(left.maxX, 150);
    t->m_nAlign = 5;  // any other value centres
    const Ink mid = FindInk(Stamp(300, 60, {t.get()}));
    // Centred ink leaves left and right margins within 6 pixels of each other.
    EXPECT_NEAR(mid.minX, 299 - mid.maxX, 6);
    // Vertically centred.
    EXPECT_NEAR(mid.minY, 59 - mid.maxY, 8);
}

namespace {

// A paint device that counts what reaches its engine.
class RecordingEngine final : public QPaintEngine {
public:
    // Claims every feature, so QPainter hands paths, images and text items to this engine directly
    // instead of emulating them.
    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    // Counts each image, path and text item the painter hands over; the other calls are accepted
    // and ignored.
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override { ++images; }
    void drawPath(const QPainterPath&) override { ++paths; }
    void drawTextItem(const QPointF&, const QTextItem&) override { ++textItems; }
    Type type() const override { return User; }
    int paths = 0, images = 0, textItems = 0;
};

class RecordingDevice final : public QPaintDevice {
public:
    QPaintEngine* paintEngine() const override { return &engine; }
    // Reports a 400 × 200, 32-bit device at 96 DPI so a QPainter can begin on it; every other
    // metric is 0.
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmWidth: return 400;
        case PdmHeight: return 200;
        case PdmDepth: return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        default: return 0;
        }
    }
    // Mutable because paintEngine() is const yet must return a non-const engine pointer.
    mutable RecordingEngine engine;
};

}  // namespace

// Glyph images cached by the painter depend on what the thread drew before;
// text objects must not: the same design stamps the same pixels on a fresh
// thread and on one that drew other texts first.
TEST(TextDrawing, PixelsDoNotDependOnWhatTheThreadDrewBefore) {
    auto caption = TextObject(QStringLiteral("Sample mark 2024"), {6, 6, 230, 40}, -24);
    caption->m_bShadow = 1;
    caption->m_bEmboss = 1;
    auto mark = TextObject(QStringLiteral("Ombrevane"), {10, 50, 300, 130}, -40);
    mark->m_fAngle = 15;
    mark->m_nOpacity = 200;
    // Stamps on a new thread and joins it before returning; with drawFirst, the thread first draws
    // other texts.
    auto stampOnThread = [&](bool drawFirst) {
        CxImage out;
        std::thread([&] {
            if (drawFirst) omb_test::DrawOtherTexts();
            out = Stamp(320, 140, {caption.get(), mark.get()});
        }).join();
        return out;
    };
    const CxImage fresh = stampOnThread(false);
    const CxImage after = stampOnThread(true);
    ASSERT_GT(FindInk(fresh).count, 100);
    ASSERT_EQ(fresh.GetSize(), after.GetSize());
    // Byte-for-byte comparison of both stamps over every row, padding included (GetEffWidth bytes
    // per row).
    EXPECT_EQ(std::memcmp(fresh.GetBits(0), after.GetBits(0), size_t(fresh.GetEffWidth()) * fresh.GetHeight()), 0);

    // Text reaches the paint engine as outlines only, never as text items
    // drawn from the thread's glyph cache.
    RecordingDevice device;
    QPainter p(&device);
    // The caption with shadow and emboss, then the turned mark without a shadow kernel.
    DrawTextObject(p, CRect(6, 6, 230, 40), *caption, BuildBlurKernel(caption->m_nShadowRadius));
    DrawTextObject(p, CRect(10, 50, 300, 130), *mark, BlurKernel{});
    p.end();
    EXPECT_EQ(device.engine.textItems, 0);
    EXPECT_GE(device.engine.paths, 3);   // emboss dark and light, plain fill
    EXPECT_EQ(device.engine.images, 1);  // the shadow
}

// Stamps draw each text once per text box size into a layer and lay it on
// every picture; the result must be what drawing straight onto the picture
// gives, at the same place, up to rounding.
TEST(Stamp, TextLayersMatchDrawingStraightOntoThePicture) {
    auto caption = TextObject(QStringLiteral("Sample mark"), {4, 6, 150, 40}, -24);
    caption->m_bShadow = 1;
    caption->m_bEmboss = 1;
    caption->m_crBack = RGB(200, 220, 255);
    auto corner = TextObject(QStringLiteral("Ombrevane"), {190, 70, 10, -20}, -40);  // partly below the picture
    corner->m_nAnchor = AnchorBottomRight;
    corner->m_fAngle = 15;
    corner->m_nOpacity = 180;
    const std::vector<const CDrawObj*> objects = {caption.get(), corner.get()};
    // One stamp object is reused for all three sizes, so it can keep text layers between them.
    CWatermarkStamp stamp(objects);
    // 240 × 120 comes twice, so the second pass uses layers made earlier.
    for (const CSize size : {CSize(240, 120), CSize(251, 97), CSize(240, 120)}) {
        CxImage layered = MakePicture(size.cx, size.cy, kWhite);
        ASSERT_TRUE(stamp.Apply(layered));
        CxImage straight = MakePicture(size.cx, size.cy, kWhite);
        {
            // Wraps the CxImage's own pixel rows without copying, with the padded row width as the
            // stride.
            QImage view(straight.GetBits(0), size.cx, size.cy, int(straight.GetEffWidth()), QImage::Format_BGR888);
            QPainter p(&view);
            // Flips y so drawing uses top-down coordinates on the bottom-up rows.
            p.setWorldTransform(QTransform(1, 0, 0, -1, 0, size.cy));
            for (const CDrawText* t : {caption.get(), corner.get()})
                DrawTextObject(p, OutputRect(*t, size.cx, size.cy, OutputRounding::Text), *t,
                               t->m_bShadow ? BuildBlurKernel(t->m_nShadowRadius) : BlurKernel{});
        }
        ASSERT_GT(FindInk(straight).count, 200);
        int worst = 0;
        for (int y = 0; y < size.cy; ++y)
            for (int x = 0; x < size.cx; ++x) {
                const COLORREF a = ColorAt(layered, x, y), b = ColorAt(straight, x, y);
                worst = std::max({worst, std::abs(GetRValue(a) - GetRValue(b)), std::abs(GetGValue(a) - GetGValue(b)),
                                  std::abs(GetBValue(a) - GetBValue(b))});
            }
        // Allows 2 per channel for rounding between the layer and the direct draw.
        EXPECT_LE(worst, 2) << size.cx << "x" << size.cy;
    }
    EXPECT_EQ(stamp.TextLayerCount(), 2u);  // one per object: the boxes keep their size
}

TEST(TextDrawing, OpacityZeroDrawsNothingButTheBackColour) {
    auto t = TextObject(QStringLiteral("Hello"), {10, 10, 110, 50});
    t->m_nOpacity = 0;
    t->m_bGradient = 1;
    t->m_bEmboss = 1;
    t->m_nEmbossOpacity = 0;
    t->m_crBack = RGB(0, 0, 255);
    t->m_fAngle = 30;  // the back colour stays axis-aligned
    CxImage out = Stamp(120, 60, {t.get()});
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 120; ++x) {
            const bool inBox = x >= 10 && x < 110 && y >= 10 && y < 50;
            // Every pixel in the 100 × 40 box is the back colour and everything else stays white,
            // so no text, gradient or emboss was drawn at opacity 0.
            ASSERT_EQ(ColorAt(out, x, y), inBox ? RGB(0, 0, 255) : kWhite) << x << "," << y;
        }
}

TEST(TextDrawing, ShadowSitsItsDistanceAlongItsAngle) {
    auto text = TextObject(QStringLiteral("IIII"), {20, 20, 180, 80});
    // A threshold of 500 finds the dark strokes; the shadow-only object draws just its shadow
    // because its own opacity is 0.
    const Ink plain = FindInk(Stamp(200, 120, {text.get()}), 500);
    auto shadowOnly = TextObject(QStringLiteral("IIII"), {20, 20, 180, 80});
    shadowOnly->m_nOpacity = 0;
    shadowOnly->m_bShadow = 1;
    shadowOnly->m_nShadowOpacity = 255;
    shadowOnly->m_nShadowRadius = 1;
    shadowOnly->m_dShadowAngle = 90;
    shadowOnly->m_fShadowDistance = 10;
    const Ink shadow = FindInk(Stamp(200, 120, {shadowOnly.get()}), 500);
    ASSERT_GT(plain.count, 20);
    ASSERT_GT(shadow.count, 20);
    // At 90 degrees and distance 10 the shadow's centre moves 10 rows in y, within 1.5 for the
    // blur, and its left edge stays put.
    EXPECT_NEAR(shadow.CentreY() - plain.CentreY(), 10.0, 1.5);
    EXPECT_NEAR(shadow.minX, plain.minX, 2);
}

TEST(TextDrawing, GradientShadesFromLeftToRightOfTheMeasuredText) {
    // Full-block characters form a solid bar, so colours can be sampled inside it.
    auto t = TextObject(QString(20, QChar(0x2588)), {0, 0, 400, 60}, -30);  // a bar of full blocks
    t->m_nAlign = 1;
    t->m_bGradient = 1;
    t->m_crGradientFrom = RGB(255, 0, 0);
    t->m_crGradientTo = RGB(0, 0, 255);
    CxImage out = Stamp(400, 60, {t.get()});
    const Ink ink = FindInk(out, 700);
    ASSERT_GT(ink.count, 100);
    const int y = (ink.minY + ink.maxY) / 2;
    // Samples 2 pixels in from each end of the ink on its middle row: the left end must be mostly
    // red and the right mostly blue.
    const COLORREF l = ColorAt(out, ink.minX + 2, y);
    const COLORREF r = ColorAt(out, ink.maxX - 2, y);
    EXPECT_GT(GetRValue(l), 200);
    EXPECT_LT(GetBValue(l), 60);
    EXPECT_GT(GetBValue(r), 200);
    EXPECT_LT(GetRValue(r), 60);
}

TEST(TextDrawing, EmbossOutlinesTheTextWithoutFillingIt) {
    auto t = TextObject(QStringLiteral("O"), {0, 0, 120, 120}, -100);
    t->m_bEmboss = 1;
    t->m_nEmbossOpacity = 0;  // only the light outline
    t->m_crEmbossLight = 0;   // drawn black
    t->m_fEmbossWidth = 2;
    CxImage out = Stamp(120, 120, {t.get()});
    // A threshold of 400 counts only clearly dark pixels.
    const Ink ink = FindInk(out, 400);
    ASSERT_GT(ink.count, 50);
    // The middle of the "O" and the inside of its stroke stay white.
    EXPECT_EQ(ColorAt(out, (ink.minX + ink.maxX) / 2, (ink.minY + ink.maxY) / 2), kWhite);
    auto filled = TextObject(QStringLiteral("O"), {0, 0, 120, 120}, -100);
    // A plain filled "O" has more dark pixels than its outline alone.
    EXPECT_GT(FindInk(Stamp(120, 120, {filled.get()}), 400).count, ink.count);

    // Weight 700 outlines the bold face; 600 does not.
    LOGFONTA lf = t->m_font.GetLogFont();
    lf.lfWeight = 600;
    t->m_font.SetLogFont(lf);
    const long semi = FindInk(Stamp(120, 120, {t.get()}), 400).count;
    lf.lfWeight = 400;
    t->m_font.SetLogFont(lf);
    const long normal = FindInk(Stamp(120, 120, {t.get()}), 400).count;
    // A weight of 600 draws the same pixels as 400.
    EXPECT_EQ(semi, normal);
}

TEST(BlurKernel, WeightsSumAndSizeFollowTheRadius) {
    const BlurKernel k1 = BuildBlurKernel(1);
    EXPECT_EQ(k1.radius, 1);
    // Radius 1 gives a 3 × 3 kernel, symmetric about its centre, whose weights sum to 4 × 12 + 4 ×
    // 86 + 637 = 1029.
    EXPECT_EQ(k1.weights, (std::vector<int32_t>{12, 86, 12, 86, 637, 86, 12, 86, 12}));
    EXPECT_EQ(k1.sum, 1029);
    const BlurKernel k5 = BuildBlurKernel(5);
    // The kernel holds (2r + 1)² weights, so radius 5 gives 121 with the centre at index 60.
    ASSERT_EQ(k5.weights.size(), 121u);
    EXPECT_EQ(k5.weights[60], 25);  // centre: 1 / (2 pi 6.25) * 1000 + 0.5
    EXPECT_EQ(k5.weights[0], k5.weights[120]);
    EXPECT_EQ(BuildBlurKernel(0).weights.size(), 1u);
    // Negative radii clamp to 0, and radii over kMaxShadowRadius clamp to it.
    EXPECT_EQ(BuildBlurKernel(-3).radius, 0);
    EXPECT_EQ(BuildBlurKernel(1000).radius, kMaxShadowRadius);

    // The object's kernel follows a change of radius on the next paint.
    CDrawText t;
    t.m_nShadowRadius = 2;
    // EnsureBlurKernel rebuilds after m_nShadowRadius changes: 5 × 5 at radius 2, then 11 × 11 at
    // radius 5.
    EXPECT_EQ(t.EnsureBlurKernel().weights.size(), 25u);
    t.m_nShadowRadius = 5;
    EXPECT_EQ(t.EnsureBlurKernel().weights.size(), 121u);
}

TEST(BlurKernel, BlurSpreadsAlphaAndKeepsColourAndBorder) {
    QImage img(7, 7, QImage::Format_ARGB32);
    img.fill(qRgba(10, 20, 30, 0));
    img.setPixel(3, 3, qRgba(10, 20, 30, 255));
    img.setPixel(0, 3, qRgba(10, 20, 30, 200));
    BlurAlpha(img, BuildBlurKernel(1));
    // The lone opaque pixel spreads by the kernel: the centre keeps 255 × 637 / 1029 = 157, a side
    // neighbour gets 255 × 86 / 1029 = 21, and a diagonal one 255 × 12 / 1029 = 2.
    EXPECT_EQ(qAlpha(img.pixel(3, 3)), 255 * 637 / 1029);
    EXPECT_EQ(qAlpha(img.pixel(4, 3)), 255 * 86 / 1029);
    EXPECT_EQ(qAlpha(img.pixel(4, 4)), 255 * 12 / 1029);
    EXPECT_EQ(qAlpha(img.pixel(0, 3)), 200);              // border kept
    EXPECT_EQ(qAlpha(img.pixel(1, 3)), 200 * 86 / 1029);  // reached from the border
    EXPECT_EQ(qAlpha(img.pixel(5, 0)), 0);
    // Only alpha is blurred; the colour channels keep their values even where alpha was 0.
    EXPECT_EQ(qRed(img.pixel(4, 3)), 10);
    EXPECT_EQ(qBlue(img.pixel(4, 3)), 30);
}

TEST(Stamp, HostileObjectsStayBounded) {
    // Huge and NaN distances, a font height of −2e9, 5000 characters, a NaN angle, a radius of
    // 2^30, an infinite shadow distance and a huge emboss width. The stamp must still finish and
    // return the picture at its size.
    auto t = TextObject(QString(5000, u'W'), {-1e30f, std::nanf(""), 1e30f, 1e9f}, -2000000000);
    t->m_fAngle = std::nanf("");
    t->m_bShadow = 1;
    t->m_nShadowRadius = 1 << 30;
    t->m_fShadowDistance = std::numeric_limits<float>::infinity();
    t->m_bEmboss = 1;
    t->m_fEmbossWidth = 1e30f;
    auto i = RedImageObject(3, 3, {0, 0, 1e20f, 1e20f});
    // An unknown fit mode and a negative transparency for the picture object.
    i->m_nFitMode = 77;
    i->m_nTransparency = -5;
    CxImage out = Stamp(32, 32, {t.get(), i.get()});
    EXPECT_EQ(out.GetWidth(), 32u);
    // The drawn text is cut to kMaxWatermarkChars characters.
    EXPECT_EQ(t->DrawnText().size(), kMaxWatermarkChars);
}

TEST(Stamp, BandsDrawnOneByOneGiveThePixelsOfTheWholePicture) {
    const auto text = TextObject(QStringLiteral("Banded text"), {10, 10, 260, 70});
    text->m_bShadow = text->m_bEmboss = 1;
    text->m_fAngle = 12;
    const auto back = TextObject(QStringLiteral("back"), {20, 30, 120, 5}, -18);
    back->m_nAnchor = AnchorBottomRight;
    back->m_crBack = RGB(0, 90, 0);
    const auto logo = RedImageObject(31, 17, {40, 60, 140, 120});
    logo->m_fAngle = 33;
    const auto scaled = RedImageObject(31, 17, {150, 20, 290, 160});
    scaled->m_nTransparency = 25;
    scaled->m_nFitMode = FitWhole;
    const auto plain = RedImageObject(31, 17, {120, 100, 151, 117});
    plain->m_nTransparency = 60;
    // Each object alone, then all four together; logo is kept out of these lists.
    const std::vector<const CDrawObj*> all{text.get(), back.get(), scaled.get(), plain.get()};
    for (const auto& objects :
         {std::vector<const CDrawObj*>{text.get()}, std::vector<const CDrawObj*>{back.get()},
          std::vector<const CDrawObj*>{scaled.get()}, std::vector<const CDrawObj*>{plain.get()}, all}) {
        const CWatermarkStamp stamp(objects);
        // DrawsInBands must accept each list for a 300 × 170 picture.
        ASSERT_TRUE(stamp.DrawsInBands(300, 170));
        const CxImage whole = Stamp(300, 170, objects);
        // Band heights of 1, of 13 (which does not divide 170) and of 64.
        for (uint32_t band : {1u, 13u, 64u}) {
            CxImage banded = MakePicture(300, 170, kWhite);
            // Begin prepares the picture once; DrawRows then draws only the rows it is given.
            ASSERT_TRUE(stamp.Begin(banded));
            // From the top, as a decoder delivers rows.
            for (uint32_t top = 0; top < banded.GetHeight(); top += band) {
                const uint32_t n = std::min(band, banded.GetHeight() - top);
                // Storage rows count from the bottom: with 170 rows and bands of 64, the calls
                // cover rows 106..169, then 42..105, then the last 42 rows, 0..41.
                stamp.DrawRows(banded, banded.GetHeight() - top - n, n);
            }
            int differ = 0, firstX = -1, firstY = -1;
            for (int y = 0; y < 170; ++y)
                for (int x = 0; x < 300; ++x)
                    if (ColorAt(banded, x, y) != ColorAt(whole, x, y) && differ++ == 0) {
                        firstX = x;
                        firstY = y;
                    }
            EXPECT_EQ(differ, 0) << "objects " << objects.size() << ", band " << band << ", first at " << firstX << ","
                                 << firstY;
        }
    }
    // A turned picture is drawn whole.
    EXPECT_FALSE(CWatermarkStamp({text.get(), logo.get()}).DrawsInBands(300, 170));
}
