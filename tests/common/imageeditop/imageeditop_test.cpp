// Picture edit records: replay of every operation code at full and half
// scale, the archive form (16-bit and 32-bit), free-rotation encoding, the
// octree quantizer and red-eye removal. Rows count from the TOP here.

#include "common/imageeditop.h"

#include "platform/archive/archive.h"
#include "platform/image/ops/colour.h"
#include "platform/image/ops/depth.h"
#include "platform/image/ops/filters.h"
#include "platform/image/ops/octreequantizer.h"
#include "platform/image/ops/pixelops.h"
#include "platform/image/ops/redeye.h"
#include "platform/image/ops/transform.h"
#include "platform/image/picturesource.h"
#include "platform/image/ximage.h"
#include "platform/sync/stop.h"
#include "tests/support/archivebytes.h"
#include "tests/support/orientationcases.h"
#include "tests/support/pictures.h"
#include "tests/support/scratchdir.h"

#include <QRegion>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// The fourth byte is 0 so that pixels read back compare equal with ==.
RGBQUAD Rgb(int r, int g, int b) { return MakeRGBQuad(r, g, b, 0); }
// Example: (10,7) gives (50,21,17). In the default 40 x 30 picture every pixel has its own colour,
// since 5x and 3y stay below 256, so a moved pixel can be traced to its source.
RGBQUAD Distinct(int x, int y) { return Rgb((x * 5) % 256, (y * 3) % 256, (x + y) % 256); }
// Ten colours that differ in their upper seven bits.
RGBQUAD Ten(int x, int y) {
    // Example: (2,1) gives i 3 and colour (72,190,150); the colour repeats every ten steps along
    // x+y.
    const int i = (x + y) % 10;
    return Rgb(i * 24, 250 - i * 20, (i * 50) % 256);
}
CxImage Distinct24(int w = 40, int h = 30) { return Make24(w, h, Distinct); }
// One bright pixel at (3,3) on a dark ground, for the filters and morphology codes.
CxImage Dot() {
    return Make24(7, 7, [](int x, int y) { return x == 3 && y == 3 ? Rgb(250, 250, 250) : Rgb(20, 40, 60); });
}
CxImage Grey24() {
    // Nearly grey: red and green rise with x, and blue carries an extra +y.
    return Make24(6, 4, [](int x, int y) { return Rgb(60 + x * 10, 60 + x * 10, 60 + x * 10 + y); });
}
CxImage Depth(uint32_t bpp) {
    CxImage img = Make24(12, 6, Ten);
    // The 12 x 6 picture of ten colours becomes the requested depth. 1 bit gets no palette, while
    // 4 and 8 bits get exactly the ten colours, so no colour changes.
    if (bpp < 24) {
        // 1-bit: black and white; 4 and 8 bits: the ten colours exactly.
        RGBQUAD pal[256] = {};
        for (int i = 0; i < 10; ++i) pal[i] = Ten(i, 0);
        EXPECT_TRUE(ximage::DecreaseBpp(img, bpp, false, bpp == 1 ? nullptr : pal, bpp == 1 ? 0 : 10));
    }
    return img;
}

// Same depth, size and colours.
bool Same(const CxImage& a, const CxImage& b) { return a.GetBpp() == b.GetBpp() && SamePixels(a, b); }

// Nine equal weights make a 3 x 3 box, applied below with 3 and 9.
const long kBlur[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1};

// ------------------------------------------------------------------- replay table

struct ReplayCase {
    const char* name;
    // The operation code comes first, then up to four parameters.
    ImageEditOp rec;
    // Builds a fresh picture for every scale.
    std::function<CxImage()> source;
    // Checks the replayed picture against the source at scale s.
    std::function<void(const CxImage& out, const CxImage& src, float s)> check;
    // Most rows expect Done; rows that must leave the picture alone expect Unchanged or Refused.
    ImageEditOp::Result expected = ImageEditOp::Result::Done;
};

// Used for rows whose replay must leave depth and pixels as they were.
void Unchanged(const CxImage& out, const CxImage& src, float) { EXPECT_TRUE(Same(out, src)); }

// One row per behaviour, each replayed at scale 1 and at 0.5. Some single-line rows also pin exact
// values: brightness -30 takes (100,20,200) to (70,0,170), clamping at 0; gamma 0 with brightness
// 10 only adds 10; balance (-20, 0, +30) takes (10,20,230) to (0,20,255).
std::vector<ReplayCase> ReplayCases() {
    using R = ImageEditOp::Result;
    return {
        {"marker", {0, 5, 5, 5, 5}, [] { return Distinct24(); }, Unchanged, R::Unchanged},
        {"crop",
         {1, 10, 20, 110, 220},
         [] { return Distinct24(120, 240); },
         [](const CxImage& out, const CxImage& src, float s) {
             // Coordinates are scaled and truncated. At 0.5 the crop is left 5, top 10, width
             // 55-5=50 and height 110-10=100.
             const int l = int(10 * s), t = int(20 * s);
             EXPECT_EQ(out.GetWidth(), uint32_t(110 * s) - uint32_t(l));
             EXPECT_EQ(out.GetHeight(), uint32_t(220 * s) - uint32_t(t));
             EXPECT_EQ(PixelAt(out, 0, 0), PixelAt(src, l, t));
         }},
        {"crop clipped",
         {1, -50, 20, 5000, 25},
         [] { return Distinct24(); },
         [](const CxImage& out, const CxImage& src, float s) {
             // Left -50 clips to 0 and right 5000 to the width, 40. At 0.5 the rows run from 10 to
             // 12 (25*0.5 truncates to 12), which leaves 2 rows.
             EXPECT_EQ(out.GetWidth(), 40u);
             EXPECT_EQ(out.GetHeight(), uint32_t(25 * s) - uint32_t(20 * s));
             EXPECT_EQ(PixelAt(out, 0, 0), PixelAt(src, 0, int(20 * s)));
         }},
        {"crop outside refused", {1, 500, 500, 900, 900}, [] { return Distinct24(); }, Unchanged, R::Refused},
        {"quarter right",
         {2, 9000},
         [] { return Distinct24(30, 20); },
         [](const CxImage& out, const CxImage& src, float) {
             // Code 9000 is a quarter turn to the right: 30 x 20 becomes 20 x 30, and the source's
             // top-left lands at the top-right, (19,0).
             ASSERT_EQ(out.GetWidth(), 20u);
             ASSERT_EQ(out.GetHeight(), 30u);
             EXPECT_EQ(PixelAt(out, 19, 0), PixelAt(src, 0, 0));
         }},
        {"half turn",
         {2, 18000},
         [] { return Distinct24(30, 20); },
         [](const CxImage& out, const CxImage& src, float) { EXPECT_EQ(PixelAt(out, 29, 19), PixelAt(src, 0, 0)); }},
        {"quarter left",
         {2, 27000},
         [] { return Distinct24(30, 20); },
         [](const CxImage& out, const CxImage& src, float) {
             // A quarter turn to the left sends the source's top-left to the bottom-left, (0,29).
             ASSERT_EQ(out.GetWidth(), 20u);
             EXPECT_EQ(PixelAt(out, 0, 29), PixelAt(src, 0, 0));
         }},
        {"no turn 0", {2, 0}, [] { return Distinct24(); }, Unchanged, R::Unchanged},
        {"no turn 36000", {2, 36000}, [] { return Distinct24(); }, Unchanged, R::Unchanged},
        {"free 45 white",
         {2, 45000, 255, 255, 255},
         [] { return Make24(20, 10, [](int, int) { return Rgb(0, 0, 0); }); },
         [](const CxImage& out, const CxImage&, float) {
             // The other three parameters fill the corners, here white. A 20 x 10 picture turned
             // 45 degrees is about 21.2 wide, and the result is 22. The corner (0,0) takes the
             // fill colour while the middle stays black.
             EXPECT_EQ(out.GetWidth(), 22u);
             EXPECT_EQ(PixelAt(out, 0, 0), Rgb(255, 255, 255));
             EXPECT_EQ(PixelAt(out, 11, 11), Rgb(0, 0, 0));
         }},
        {"flip",
         {3, 1, 0},
         [] { return Distinct24(); },
         [](const CxImage& out, const CxImage& src, float) { EXPECT_EQ(PixelAt(out, 3, 29), PixelAt(src, 3, 0)); }},
        {"mirror",
         {3, 0, 1},
         [] { return Distinct24(); },
         [](const CxImage& out, const CxImage& src, float) { EXPECT_EQ(PixelAt(out, 39, 2), PixelAt(src, 0, 2)); }},
        {"flip and mirror",
         {3, 1, 1},
         [] { return Distinct24(); },
         [](const CxImage& out, const CxImage& src, float) { EXPECT_EQ(PixelAt(out, 39, 29), PixelAt(src, 0, 0)); }},
        {"flip none", {3, 0, 0}, [] { return Distinct24(); }, Unchanged, R::Unchanged},
        {"colorize low bytes",
         {4, 0x100 + 170, 0x200 + 200},
         [] { return Grey24(); },
         [](const CxImage& out, const CxImage& src, float) {
             // Only the low bytes, 170 and 200, reach Colorize; the 0x100 and 0x200 above them
             // make no difference.
             CxImage ref(src);
             ximage::Colorize(ref, 170, 200, 1.0f);
             EXPECT_TRUE(Same(out, ref));
             EXPECT_GT(PixelAt(out, 0, 0).rgbBlue, PixelAt(out, 0, 0).rgbRed);
         }},
        {"levels neutral", {5, 0, 0, 100}, [] { return Distinct24(); }, Unchanged, R::Unchanged},
        {"levels gamma only",
         {5, 0, 0, 150},
         [] { return Distinct24(); },
         [](const CxImage& out, const CxImage& src, float) {
             // A third parameter of 150 means gamma 1.5, and 100 means 1.0, the neutral row above.
             CxImage ref(src);
             ximage::Gamma(ref, 1.5f);
             EXPECT_TRUE(Same(out, ref));
             EXPECT_FALSE(Same(out, src));
         }},
        {"levels negative brightness",
         {5, -30, 0, 100},
         [] { return Make24(2, 2, [](int, int) { return Rgb(100, 20, 200); }); },
         [](const CxImage& out, const CxImage&, float) { EXPECT_EQ(PixelAt(out, 1, 1), Rgb(70, 0, 170)); }},
        {"levels gamma 0",
         {5, 10, 0, 0},
         [] { return Make24(2, 2, [](int, int) { return Rgb(100, 20, 200); }); },
         [](const CxImage& out, const CxImage&, float) { EXPECT_EQ(PixelAt(out, 1, 1), Rgb(110, 30, 210)); }},
        {"balance",
         {6, -20, 0, 30},
         [] { return Make24(2, 2, [](int, int) { return Rgb(10, 20, 230); }); },
         [](const CxImage& out, const CxImage&, float) { EXPECT_EQ(PixelAt(out, 0, 0), Rgb(0, 20, 255)); }},
        {"balance none", {6, 0, 0, 0}, [] { return Distinct24(); }, Unchanged, R::Unchanged},
        {"greyscale",
         {7},
         [] { return Distinct24(); },
         [](const CxImage& out, const CxImage&, float) {
             // The 1-bit row below is already grey, so it stays as it is.
             EXPECT_EQ(out.GetBpp(), 8u);
             EXPECT_TRUE(out.IsGrayScale());
         }},
        {"greyscale of grey", {7}, [] { return Depth(1); }, Unchanged, R::Unchanged},
        {"black and white",
         {8},
         [] { return Distinct24(); },
         [](const CxImage& out, const CxImage&, float) { EXPECT_EQ(out.GetBpp(), 1u); }},
        {"black and white of 1 bit", {8}, [] { return Depth(1); }, Unchanged, R::Unchanged},
        {"16 colours of 8 bits",
         {9},
         [] { return Depth(8); },
         [](const CxImage& out, const CxImage& src, float) {
             // Ten colours fit in 16, so the reduction is exact.
             EXPECT_EQ(out.GetBpp(), 4u);
             for (int y = 0; y < 6; ++y)  // ten colours fit: every pixel keeps its colour
                 for (int x = 0; x < 12; ++x) EXPECT_EQ(PixelAt(out, x, y), PixelAt(src, x, y));
         }},
        {"16 colours of 1 bit",
         {9},
         [] { return Depth(1); },
         [](const CxImage& out, const CxImage& src, float) {
             // Raising 1 bit to 4 keeps black and white.
             EXPECT_EQ(out.GetBpp(), 4u);
             EXPECT_EQ(PixelAt(out, 5, 5), PixelAt(src, 5, 5));
         }},
        {"16 colours of 4 bits", {9}, [] { return Depth(4); }, Unchanged, R::Unchanged},
        {"256 colours of 24 bits",
         {10},
         [] { return Depth(24); },
         [](const CxImage& out, const CxImage& src, float) {
             // Only ten colours are present, so reducing 24 bits to 8 keeps every pixel; a 4-bit
             // source is raised to 8 the same way.
             EXPECT_EQ(out.GetBpp(), 8u);
             EXPECT_EQ(PixelAt(out, 7, 3), PixelAt(src, 7, 3));
         }},
        {"256 colours of 4 bits",
         {10},
         [] { return Depth(4); },
         [](const CxImage& out, const CxImage& src, float) {
             EXPECT_EQ(out.GetBpp(), 8u);
             EXPECT_EQ(PixelAt(out, 7, 3), PixelAt(src, 7, 3));
         }},
        {"true colour",
         {11},
         [] { return Depth(4); },
         [](const CxImage& out, const CxImage& src, float) {
             // Raising to 24 bits keeps every colour, and a 24-bit source stays as it is.
             EXPECT_EQ(out.GetBpp(), 24u);
             EXPECT_EQ(PixelAt(out, 7, 3), PixelAt(src, 7, 3));
         }},
        {"true colour of 24", {11}, [] { return Depth(24); }, Unchanged, R::Unchanged},
        {"noise",
         {12, 30},
         [] { return Grey24(); },
         [](const CxImage& out, const CxImage& src, float) {
             // A second Noise call on a copy gives the same picture, so replaying a noise record
             // is repeatable.
             CxImage again(src);
             ximage::Noise(again, 30);
             EXPECT_TRUE(Same(out, again));  // the same record, the same picture
             EXPECT_FALSE(Same(out, src));
         }},
        {"median",
         {13, 3},
         [] { return Dot(); },
         [](const CxImage& out, const CxImage&, float) { EXPECT_EQ(PixelAt(out, 3, 3), Rgb(20, 40, 60)); }},
        {"median 1", {13, 1}, [] { return Dot(); }, Unchanged, R::Unchanged},
        {"erode",
         {14},
         [] { return Dot(); },
         [](const CxImage& out, const CxImage&, float) { EXPECT_EQ(PixelAt(out, 3, 3), Rgb(20, 40, 60)); }},
        {"dilate",
         {15},
         [] { return Dot(); },
         [](const CxImage& out, const CxImage&, float) {
             // The dot grows only towards higher x and y: (4,4) turns bright while (2,2) stays
             // dark.
             EXPECT_EQ(PixelAt(out, 4, 4), Rgb(250, 250, 250));
             EXPECT_EQ(PixelAt(out, 2, 2), Rgb(20, 40, 60));
         }},
        {"blur 0", {16, 0}, [] { return Dot(); }, Unchanged, R::Unchanged},
        {"blur -3", {16, -3}, [] { return Dot(); }, Unchanged, R::Unchanged},
        {"blur 3",
         {16, 3},
         [] { return Dot(); },
         [](const CxImage& out, const CxImage& src, float) {
             // The parameter is a pass count: three box passes match and one does not. 0 and
             // negative counts leave the picture alone.
             CxImage ref(src);
             for (int i = 0; i < 3; ++i) ximage::Filter(ref, kBlur, 3, 9, 0);
             EXPECT_TRUE(Same(out, ref));
             CxImage once(src);
             ximage::Filter(once, kBlur, 3, 9, 0);
             EXPECT_FALSE(Same(out, once));
         }},
        {"soften",
         {17, 1},
         [] { return Dot(); },
         [](const CxImage& out, const CxImage&, float) { EXPECT_EQ(PixelAt(out, 3, 3), Rgb(135, 145, 155)); }},
        {"sharpen",
         {18, 1},
         [] { return Dot(); },
         [](const CxImage& out, const CxImage&, float) {
             // Sharpening pushes the dot to white and its darker neighbours further down:
             // (20,40,60) becomes (0,10,32). The soften row above gives (135,145,155) at the dot,
             // halfway between 250 and the ground.
             EXPECT_EQ(PixelAt(out, 3, 3), Rgb(255, 255, 255));
             EXPECT_EQ(PixelAt(out, 2, 2), Rgb(0, 10, 32));
         }},
        {"edge",
         {19, 1},
         [] { return Dot(); },
         [](const CxImage& out, const CxImage&, float) {
             // Flat areas give black and the lone dot white.
             EXPECT_EQ(PixelAt(out, 0, 0), Rgb(0, 0, 0));
             EXPECT_EQ(PixelAt(out, 3, 3), Rgb(255, 255, 255));
         }},
        {"emboss",
         {20, 1},
         [] { return Dot(); },
         [](const CxImage& out, const CxImage&, float) {
             // Flat areas map to mid-grey, 127.
             EXPECT_EQ(PixelAt(out, 0, 0), Rgb(127, 127, 127));
             EXPECT_EQ(PixelAt(out, 2, 2), Rgb(255, 255, 255));  // the dot at its bottom-right
             EXPECT_EQ(PixelAt(out, 4, 4), Rgb(0, 0, 0));
         }},
        {"transparent colour from the top row",
         {21, 0, 10, 0},
         [] { return Distinct24(40, 100); },
         [](const CxImage& out, const CxImage& src, float s) {
             // Sub-operation 0 takes the colour at the scaled point, counting rows from the top. A
             // 24-bit picture gets index 0 and that colour, and its pixels stay the same.
             EXPECT_EQ(out.GetTransIndex(), 0);
             EXPECT_EQ(out.GetTransColor(), PixelAt(src, int(10 * s), 0));
             EXPECT_TRUE(Same(out, src));
         }},
        {"transparent index of a paletted picture",
         {21, 0, 4, 2},
         [] { return Depth(8); },
         [](const CxImage& out, const CxImage& src, float s) {
             // GetPixelIndex counts rows from the bottom, hence height-1-y for the same pixel.
             const int x = int(4 * s), y = int(2 * s);
             EXPECT_EQ(out.GetTransIndex(), src.GetPixelIndex(x, long(src.GetHeight()) - 1 - y));
         }},
        {"transparent point outside",
         {21, 0, 10, 5000},
         [] { return Distinct24(); },
         [](const CxImage& out, const CxImage&, float) { EXPECT_EQ(out.GetTransIndex(), -1); },
         R::Refused},
        {"transparency cleared",
         {21, 1},
         [] {
             // Sub-operation 1 clears the transparency set here, back to -1.
             CxImage i = Distinct24();
             i.SetTransIndex(0);
             return i;
         },
         [](const CxImage& out, const CxImage&, float) { EXPECT_EQ(out.GetTransIndex(), -1); }},
        {"alpha create and opacity",
         {22, 0, 0x380},
         [] { return Distinct24(); },
         [](const CxImage& out, const CxImage&, float) {
             // Sub-operation 0 creates a fully opaque channel. Only the low byte of 0x380, 0x80,
             // becomes the maximum.
             EXPECT_TRUE(out.AlphaIsValid());
             EXPECT_EQ(out.AlphaGet(3, 3), 255);
             EXPECT_EQ(out.AlphaGetMax(), 0x80);
         }},
        {"alpha delete",
         {22, 1},
         [] {
             // Deleting the channel also puts the maximum back to 255.
             CxImage i = Distinct24();
             i.AlphaCreate();
             i.AlphaSetMax(10);
             return i;
         },
         [](const CxImage& out, const CxImage&, float) {
             EXPECT_FALSE(out.AlphaIsValid());
             EXPECT_EQ(out.AlphaGetMax(), 255);
         }},
        {"alpha strip over white",
         {22, 2},
         [] {
             // Alpha rows count from the bottom, so (0,1) here is PixelAt's (0,0) in this 2-row
             // picture. Stripping turns that transparent black pixel white and leaves the opaque
             // (1,1) black.
             CxImage i = Make24(2, 2, [](int, int) { return Rgb(0, 0, 0); });
             i.AlphaCreate();
             i.AlphaSet(0, 1, 0);
             return i;
         },
         [](const CxImage& out, const CxImage&, float) {
             EXPECT_FALSE(out.AlphaIsValid());
             EXPECT_EQ(PixelAt(out, 0, 0), Rgb(255, 255, 255));
             EXPECT_EQ(PixelAt(out, 1, 1), Rgb(0, 0, 0));
         }},
        {"alpha invert",
         {22, 3},
         [] {
             CxImage i = Distinct24();
             i.AlphaCreate();
             // Inverting gives 255-200 = 55.
             i.AlphaSet(0, 0, 200);
             return i;
         },
         [](const CxImage& out, const CxImage&, float) { EXPECT_EQ(out.AlphaGet(0, 0), 55); }},
        {"alpha invert without alpha", {22, 3}, [] { return Distinct24(); }, Unchanged, R::Unchanged},
        {"alpha from darkness",
         {22, 4},
         [] { return Make24(2, 1, [](int x, int) { return x ? Rgb(255, 255, 255) : Rgb(0, 0, 0); }); },
         [](const CxImage& out, const CxImage& src, float) {
             // Sub-operation 4 builds alpha from darkness and keeps the depth and colours.
             EXPECT_EQ(out.AlphaGet(0, 0), 255);  // dark becomes opaque
             EXPECT_EQ(out.AlphaGet(1, 0), 0);
             EXPECT_EQ(out.GetBpp(), 24u);
             EXPECT_EQ(PixelAt(out, 0, 0), PixelAt(src, 0, 0));
         }},
        {"alpha sub-operation 9", {22, 9}, [] { return Distinct24(); }, Unchanged, R::Unchanged},
        {"red eye",
         {23, 2, 2, 9, 9},
         [] { return Make24(20, 20, [](int, int) { return Rgb(200, 50, 40); }); },
         [](const CxImage& out, const CxImage&, float s) {
             // Both edges of the rectangle are included: lo and hi change, while hi+1 and lo-1 do
             // not. Red 200 becomes 45, the mean of green 50 and blue 40.
             const int lo = int(2 * s), hi = int(9 * s);
             EXPECT_EQ(PixelAt(out, lo, lo), Rgb(45, 50, 40));
             EXPECT_EQ(PixelAt(out, hi, hi), Rgb(45, 50, 40));
             EXPECT_EQ(PixelAt(out, hi + 1, hi), Rgb(200, 50, 40));
             EXPECT_EQ(PixelAt(out, lo, lo - 1), Rgb(200, 50, 40));
         }},
        {"red eye outside", {23, 100, 100, 150, 150}, [] { return Distinct24(); }, Unchanged, R::Refused},
        {"unknown op", {99, 1, 2, 3, 4}, [] { return Distinct24(); }, Unchanged, R::Unchanged},
        {"negative op", {-7, 1, 2, 3, 4}, [] { return Distinct24(); }, Unchanged, R::Unchanged},
    };
}

// Each run works on a copy of a fresh source. The message from Replay is printed when the result
// differs from the expected one.
TEST(EditReplay, EveryOperationCodeAtFullAndHalfScale) {
    for (const ReplayCase& c : ReplayCases()) {
        for (float s : {1.0f, 0.5f}) {
            SCOPED_TRACE(testing::Message() << c.name << " at scale " << s);
            const CxImage src = c.source();
            CxImage img(src);
            // 777 checks that Replay keeps the full-size width header.
            img.SetOrignWidth(777);
            QString msg;
            EXPECT_EQ(c.rec.Replay(img, s, 1, &msg), c.expected) << msg.toStdString();
            c.check(img, src, s);
            EXPECT_EQ(img.GetOrignWidth(), 777u);  // the full-size header survives every edit
        }
    }
}

TEST(EditReplay, ExactPreparationTakesTheNearestPixel) {
    // A free rotation in render mode 2 uses no interpolation: only source
    // colours appear.
    const CxImage src = Make24(9, 9, [](int x, int) { return x < 4 ? Rgb(255, 0, 0) : Rgb(0, 0, 255); });
    CxImage exact(src), smooth(src);
    // 30000 is a free turn of 30 degrees with green fill. In exact mode only red, blue or green
    // appear, while the smooth mode produces some pixel that mixes red and blue.
    ImageEditOp rec(ImageEditOp::OpRotate, 30000, 0, 255, 0);
    ASSERT_EQ(rec.Replay(exact, 1.0f, ImageEditOp::kRenderExact), ImageEditOp::Result::Done);
    ASSERT_EQ(rec.Replay(smooth, 1.0f, 1), ImageEditOp::Result::Done);
    bool onlySource = true, mixed = false;
    for (int y = 0; y < int(exact.GetHeight()); ++y)
        for (int x = 0; x < int(exact.GetWidth()); ++x) {
            const RGBQUAD e = PixelAt(exact, x, y), m = PixelAt(smooth, x, y);
            onlySource &= e == Rgb(255, 0, 0) || e == Rgb(0, 0, 255) || e == Rgb(0, 255, 0);
            mixed |= m.rgbRed > 0 && m.rgbBlue > 0;
        }
    EXPECT_TRUE(onlySource);
    EXPECT_TRUE(mixed);
}

TEST(EditReplay, ListReplayGoesOnPastRefusedRecordsAndGeometryOnlyPicksCropAndRotate) {
    // The first crop lies outside 40 x 30 and is refused. With the geometry-only flag, greyscale
    // is skipped, the turn makes 30 x 40 and the last crop gives 10 x 5; the refusal leaves one
    // note.
    ImageEditOpList ops = {std::make_shared<ImageEditOp>(ImageEditOp::OpCrop, 900, 900, 950, 950),
                           std::make_shared<ImageEditOp>(ImageEditOp::OpRotate, 9000),
                           std::make_shared<ImageEditOp>(ImageEditOp::OpGrayScale),
                           std::make_shared<ImageEditOp>(ImageEditOp::OpCrop, 0, 0, 10, 5)};
    CxImage img = Distinct24(40, 30);
    QString error;
    QStringList notes;
    EXPECT_TRUE(ReplayImageEdits(img, ops, 1.0f, 1, true, &error, &notes));
    EXPECT_EQ(notes.size(), 1);
    EXPECT_EQ(img.GetWidth(), 10u);
    EXPECT_EQ(img.GetHeight(), 5u);
    EXPECT_EQ(img.GetBpp(), 24u);  // greyscale skipped

    CxImage all = Distinct24(40, 30);
    // Without the flag greyscale runs too, giving 8 bpp.
    EXPECT_TRUE(ReplayImageEdits(all, ops, 1.0f, 1));
    EXPECT_EQ(all.GetBpp(), 8u);

    CxImage stopped = Distinct24(40, 30);
    CStop raised;
    // A stop raised beforehand makes the list return false with "Cancelled", before any record
    // changes the picture.
    raised.Raise();
    stopped.SetStop(&raised);
    EXPECT_FALSE(ReplayImageEdits(stopped, ops, 1.0f, 1, false, &error));
    EXPECT_EQ(error, QStringLiteral("Cancelled"));
    EXPECT_EQ(stopped.GetWidth(), 40u);
}

TEST(EditReplay, HostileParametersStayInsideThePicture) {
    const int32_t big = 2147483647, small = -2147483647 - 1;
    // Extreme parameters at scales up to 1e30 must still leave a valid picture.
    const ImageEditOp recs[] = {
        {1, small, small, big, big},
        {1, big, big, small, small},
        {2, big, big, big, big},
        {2, small},
        {5, small, big, small},
        {6, big, small, big},
        {12, big},
        {13, big},
        {16, big},
        {20, big},
        {21, 0, big, small},
        {21, 0, small, big},
        {22, big, big},
        {23, small, small, big, big},
        {23, big, big, big, big},
    };
    for (const ImageEditOp& r : recs) {
        for (float s : {1.0f, 0.5f, 1e30f}) {
            SCOPED_TRACE(testing::Message() << r.op << " " << r.p1 << " " << r.p2 << " scale " << s);
            CxImage img = Distinct24(6, 5);
            r.Replay(img, s, 1);
            EXPECT_TRUE(img.IsValid());
        }
    }
    // A picture without pixels is left alone by every code.
    CxImage empty;
    // For codes 0 to 23, a picture without pixels is never reported as Done.
    for (int32_t op = 0; op <= 23; ++op)
        EXPECT_NE(ImageEditOp(op, 1, 1, 1, 1).Replay(empty, 1.0f, 1), ImageEditOp::Result::Done);
}

// ------------------------------------------------------------------- rotation codes

TEST(EditRotation, FreeRotationsThatLookLikeTurnCodesAreEncodedApart) {
    // Free angles equal to the quarter-turn codes get 360000 added, so 9000 (9 degrees) becomes
    // 369000. Every other angle is stored as it is.
    EXPECT_EQ(ImageEditOp::EncodeFreeRotation(9000), 369000);
    EXPECT_EQ(ImageEditOp::EncodeFreeRotation(18000), 378000);
    EXPECT_EQ(ImageEditOp::EncodeFreeRotation(27000), 387000);
    EXPECT_EQ(ImageEditOp::EncodeFreeRotation(36000), 396000);
    EXPECT_EQ(ImageEditOp::EncodeFreeRotation(45000), 45000);
    EXPECT_EQ(ImageEditOp::EncodeFreeRotation(90000), 90000);
    EXPECT_EQ(ImageEditOp::EncodeFreeRotation(360000), 360000);

    // 369000 decodes back to a free 9 degrees, while a plain 9000 still reads as a quarter turn.
    const auto r9 = ImageEditOp::DecodeRotation(369000);
    EXPECT_FALSE(r9.quarter);
    EXPECT_FLOAT_EQ(r9.degrees, 9.0f);
    EXPECT_TRUE(ImageEditOp::DecodeRotation(9000).quarter);  // old records read as before
    EXPECT_FLOAT_EQ(ImageEditOp::DecodeRotation(90000).degrees, 90.0f);

    // 9 degrees as a free rotation grows the picture; the old code still turns.
    CxImage free9 = Distinct24(30, 20), code = Distinct24(30, 20);
    ImageEditOp(2, ImageEditOp::EncodeFreeRotation(9000)).Replay(free9, 1.0f, 1);
    ImageEditOp(2, 9000).Replay(code, 1.0f, 1);
    // A 30 x 20 picture at 9 degrees has bounds of about 32.8 x 24.5 (30cos9+20sin9,
    // 30sin9+20cos9), which gives 33 x 25.
    EXPECT_EQ(free9.GetWidth(), 33u);
    EXPECT_EQ(free9.GetHeight(), 25u);
    EXPECT_EQ(code.GetWidth(), 20u);
    // 90 degrees from the dialog (90000) is a free rotation that lands on a
    // right angle, done exactly.
    CxImage ninety = Distinct24(30, 20), right = Distinct24(30, 20);
    // 90000 is a free 90 degrees, and it matches RotateRight pixel for pixel.
    ImageEditOp(2, 90000).Replay(ninety, 1.0f, 1);
    ximage::RotateRight(right);
    EXPECT_TRUE(Same(ninety, right));
}

// ------------------------------------------------------------------- archive form

TEST(EditRecordArchive, WideRecordsKeepEverySignedValue) {
    ImageEditOpList ops = {
        std::make_shared<ImageEditOp>(5, -200, -150, 250), std::make_shared<ImageEditOp>(6, -255, 0, 255),
        std::make_shared<ImageEditOp>(2, 396000, 1, 2, 3), std::make_shared<ImageEditOp>(1, 70000, 0, 140000, -1)};
    const QByteArray bytes = ArchiveBytes([&](CArchive& ar) { SerializeImageEdits(ar, ops, 2.11); });
    // From 2.11 on, each record is five 32-bit values: a 4-byte count plus 20 bytes per record.
    ASSERT_EQ(bytes.size(), 4 + 4 * 20);
    EXPECT_EQ(bytes.mid(4, 8), QByteArray("\x05\x00\x00\x00\x38\xff\xff\xff", 8));  // 5, -200 little-endian
    CArchive in(bytes);
    ImageEditOpList back;
    SerializeImageEdits(in, back, 2.11);
    ASSERT_EQ(back.size(), ops.size());
    for (size_t i = 0; i < ops.size(); ++i) EXPECT_EQ(*back[i], *ops[i]);
    // Reading stops exactly at the end of the data.
    EXPECT_EQ(in.BytesLeft(), 0u);
}

TEST(EditRecordArchive, NarrowRecordsOfOlderFilesSignExtendOnlySignedParameters) {
    ImageEditOpList ops = {
        std::make_shared<ImageEditOp>(5, -20, -150, 150), std::make_shared<ImageEditOp>(6, -255, 7, -1),
        std::make_shared<ImageEditOp>(2, 36000, 255, 0, 255), std::make_shared<ImageEditOp>(1, 40000, 0, 70000, 65535)};
    const QByteArray bytes = ArchiveBytes([&](CArchive& ar) { SerializeImageEdits(ar, ops, 2.10); });
    // Before 2.11, each record is five 16-bit values, 10 bytes.
    ASSERT_EQ(bytes.size(), 4 + 4 * 10);
    EXPECT_EQ(bytes.mid(4, 4), QByteArray("\x05\x00\xec\xff", 4));  // 5, -20 as 16 bits
    CArchive in(bytes);
    ImageEditOpList back;
    SerializeImageEdits(in, back, 2.10);
    ASSERT_EQ(back.size(), 4u);
    EXPECT_EQ(*back[0], ImageEditOp(5, -20, -150, 150));
    EXPECT_EQ(*back[1], ImageEditOp(6, -255, 7, -1));
    EXPECT_EQ(*back[2], ImageEditOp(2, 36000, 255, 0, 255));
    // Whether a value is sign-extended depends on the operation: op 6's 65535 comes back as -1,
    // while op 1's 40000 and 65535 stay unsigned.
    EXPECT_EQ(*back[3], ImageEditOp(1, 40000, 0, 4464, 65535));  // 70000 keeps its low 16 bits

    EXPECT_FALSE(ImageEditOp::HasWideParameters(2.10));
    EXPECT_FALSE(ImageEditOp::HasWideParameters(1.55));
    // Wide parameters start at version 2.11.
    EXPECT_TRUE(ImageEditOp::HasWideParameters(2.11));
    EXPECT_TRUE(ImageEditOp::HasWideParameters(3.0));
}

TEST(EditRecordArchive, CountsBeyondTheDataAreRefused) {
    // -1, 5 and 1 << 30 are all impossible for one record of data. Each throws, and the list keeps
    // what it held before.
    for (int32_t count : {-1, 5, 1 << 30}) {
        const QByteArray bytes = ArchiveBytes([&](CArchive& ar) {
            ar << count;
            ImageEditOp(7).Serialize(ar, 2.11);
        });
        CArchive in(bytes);
        ImageEditOpList back = {std::make_shared<ImageEditOp>(3, 1)};
        EXPECT_THROW(SerializeImageEdits(in, back, 2.11), CArchiveException) << count;
        EXPECT_EQ(back.size(), 1u);
    }
    // A history longer than any editor writes is refused even when the
    // records are all there.
    {
        const QByteArray bytes = ArchiveBytes([&](CArchive& ar) {
            ar << int32_t(kMaxImageEdits + 1);
            for (int32_t i = 0; i <= kMaxImageEdits; ++i) ImageEditOp(7).Serialize(ar, 2.11);
        });
        CArchive in(bytes);
        ImageEditOpList back;
        EXPECT_THROW(SerializeImageEdits(in, back, 2.11), CArchiveException);
    }
    // A record cut short ends with the archive's end-of-file error.
    CArchive shortData(QByteArray("\x01\x00\x00\x00\x05\x00", 6));
    ImageEditOpList back;
    EXPECT_THROW(SerializeImageEdits(shortData, back, 2.10), CArchiveException);
}

// ------------------------------------------------------------------- octree quantizer

TEST(OctreeQuantizer, SmallPicturesGiveTheirOwnColours) {
    const CxImage img = Make24(12, 6, Ten);
    // At most 16 colours with 7 bits per channel. Ten leaves come out, with each of the ten
    // colours once.
    COctreeQuantizer q(16, 7);
    ASSERT_EQ(q.ProcessImage(img), 1);
    EXPECT_EQ(q.GetLeafCount(), 10u);
    RGBQUAD table[16] = {};
    ASSERT_EQ(q.GetColorTable(table), 10u);
    std::vector<bool> seen(10, false);
    for (int i = 0; i < 10; ++i) {
        bool found = false;
        for (int c = 0; c < 10; ++c)
            if (table[i] == Ten(c, 0)) {
                found = true;
                seen[size_t(c)] = true;
            }
        EXPECT_TRUE(found) << i;
    }
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 10);
    // Entries past the returned count stay zeroed.
    EXPECT_EQ(table[10], RGBQUAD{});  // the rest stays zeroed

    // The same colours from a paletted picture, through its colour table.
    for (uint32_t bpp : {4u, 8u}) {
        COctreeQuantizer qp(16, 7);
        ASSERT_EQ(qp.ProcessImage(Depth(bpp)), 1);
        RGBQUAD tp[16] = {};
        EXPECT_EQ(qp.GetColorTable(tp), 10u);
        // Paletted sources give the same table in the same order.
        EXPECT_TRUE(std::equal(tp, tp + 16, table));
    }
}

TEST(OctreeQuantizer, SevenBitsMergeTheLowestBitAndReductionKeepsTheMaximum) {
    COctreeQuantizer q(16, 7);
    // With 7 bits the lowest bit is dropped, so 0 and 1 share one leaf; its entry is their
    // truncated mean, 0.
    q.AddColor(0, 0, 0);
    q.AddColor(1, 1, 1);
    EXPECT_EQ(q.GetLeafCount(), 1u);
    RGBQUAD t[16] = {};
    ASSERT_EQ(q.GetColorTable(t), 1u);
    EXPECT_EQ(t[0], Rgb(0, 0, 0));

    // Two halves of very different colours reduced to two entries.
    COctreeQuantizer two(2, 7);
    for (int i = 0; i < 20; ++i) two.AddColor(uint8_t(i), 0, 0);
    for (int i = 0; i < 20; ++i) two.AddColor(255, uint8_t(200 + i), 255);
    EXPECT_LE(two.GetLeafCount(), 2u);
    RGBQUAD tt[2] = {};
    ASSERT_EQ(two.GetColorTable(tt), 2u);
    // Entries are truncated means: reds 0 to 19 give 190/20, which is 9, and greens 200 to 219
    // give 209.
    EXPECT_EQ(tt[0], Rgb(9, 0, 0));
    EXPECT_EQ(tt[1], Rgb(255, 209, 255));

    // 256 at most from a picture of many colours.
    COctreeQuantizer many(256, 7);
    ASSERT_EQ(many.ProcessImage(Distinct24(64, 64)), 1);
    EXPECT_LE(many.GetLeafCount(), 256u);
    EXPECT_GT(many.GetLeafCount(), 16u);

    // A maximum of 0 cannot be met; the tree still ends.
    COctreeQuantizer none(0, 7);
    none.AddColor(1, 2, 3);
    none.AddColor(200, 2, 3);
    EXPECT_LE(none.GetLeafCount(), 1u);
}

TEST(OctreeQuantizer, RefusesOtherDepthsAndCapsColourBits) {
    // Only the supported depths are processed; 0, 16, 32 and 2 return 0 and add no colour.
    for (uint16_t bpp : {0, 16, 32, 2}) {
        BITMAPINFOHEADER h;
        h.biWidth = 1;
        h.biHeight = 1;
        h.biBitCount = bpp;
        COctreeQuantizer q(16, 7);
        EXPECT_EQ(q.ProcessImage(&h), 0) << bpp;
        EXPECT_EQ(q.GetLeafCount(), 0u);
    }
    // Colour bits above 8 or below 0 become 8; 3 is kept.
    EXPECT_EQ(COctreeQuantizer(16, 12).GetColorBits(), 8);
    EXPECT_EQ(COctreeQuantizer(16, -1).GetColorBits(), 8);
    EXPECT_EQ(COctreeQuantizer(16, 3).GetColorBits(), 3);
    // With 8 bits the two colours stay apart.
    COctreeQuantizer q8(16, 12);
    q8.AddColor(0, 0, 0);
    q8.AddColor(1, 1, 1);
    EXPECT_EQ(q8.GetLeafCount(), 2u);
}

// ------------------------------------------------------------------- red-eye

TEST(RedEye, FixRedEyesWorksOnExactlyTheSelectedRows) {
    // Column 5 is dull, not red, so it stays as it is even inside the rectangle. Red pixels inside
    // become the mean of green and blue, 45.
    const RGBQUAD red = Rgb(200, 50, 40), fixed = Rgb(45, 50, 40), dull = Rgb(40, 50, 40);
    struct Case {
        CRect r;
        int x0, y0, x1, y1;  // expected changed block, edges included (x0 > x1: none)
    };
    // Both edges are included. (-5,-5,1,100) clips to x 0-1 and y 0-5, while reversed rectangles
    // and those starting past the picture change nothing.
    const Case cases[] = {
        {{1, 1, 2, 2}, 1, 1, 2, 2},     {{0, 0, 0, 0}, 0, 0, 0, 0},  {{3, 4, 5, 5}, 3, 4, 5, 5},
        {{-5, -5, 1, 100}, 0, 0, 1, 5}, {{2, 2, 1, 4}, 1, 0, 0, -1}, {{2, 3, 4, 2}, 1, 0, 0, -1},
        {{6, 0, 9, 9}, 1, 0, 0, -1},    {{0, 6, 9, 9}, 1, 0, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.r.left << "," << c.r.top << "," << c.r.right << "," << c.r.bottom);
        CxImage img = Make24(6, 6, [&](int x, int) { return x == 5 ? dull : red; });
        ximage::FixRedEyes(img, c.r);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x) {
                const bool inside = x >= c.x0 && x <= c.x1 && y >= c.y0 && y <= c.y1;
                const RGBQUAD want = x == 5 ? dull : (inside ? fixed : red);
                EXPECT_EQ(PixelAt(img, x, y), want) << x << "," << y;
            }
    }
}

TEST(RedEye, PalettedPicturesAndColourTests) {
    CxImage pal = Make24(3, 3, [](int, int) { return Rgb(200, 50, 40); });
    RGBQUAD table[2] = {Rgb(200, 50, 40), Rgb(45, 50, 40)};
    ASSERT_TRUE(ximage::DecreaseBpp(pal, 8, false, table, 2));
    // Only pixel (0,0) changes even though every pixel shares one palette entry.
    ximage::FixRedEyes(pal, CRect(0, 0, 0, 0));
    EXPECT_EQ(PixelAt(pal, 0, 0), Rgb(45, 50, 40));
    EXPECT_EQ(PixelAt(pal, 1, 0), Rgb(200, 50, 40));

    const CxImage img = Make24(3, 1, [](int x, int) {
        return x == 0 ? Rgb(200, 60, 50) : x == 1 ? Rgb(200, 50, 50) : Rgb(200, 40, 60);
    });
    EXPECT_TRUE(ximage::CheckColorIsRed(img, 0, 0, 30));
    EXPECT_FALSE(ximage::CheckColorIsRed(img, 1, 0, 30));  // green equals blue
    EXPECT_TRUE(ximage::CheckColorIsRed(img, 2, 0, 30));
    // A threshold of 200 exceeds red's lead of 160 over green and 140 over blue.
    EXPECT_FALSE(ximage::CheckColorIsRed(img, 2, 0, 200));
    EXPECT_FALSE(ximage::CheckColorIsRed(img, 5, 0, 30));  // outside
    EXPECT_EQ(ximage::IntToByte(300), 255);
    EXPECT_EQ(ximage::IntToByte(-5), 0);
    EXPECT_EQ(ximage::IntToByte(77), 77);
    EXPECT_EQ(ximage::TwoPointLen(0, 0, 3, 4), 5);
    EXPECT_EQ(ximage::TwoPointLen(1, 1, 2, 2), 1);
    // The true distance is about twice INT_MAX; the result is capped at INT_MAX.
    EXPECT_EQ(ximage::TwoPointLen(-2147483647, 0, 2147483647, 0), 2147483647);
}

TEST(RedEye, RegionFixFadesFromTheCentre) {
    const auto red = [](int, int) { return Rgb(200, 50, 40); };
    // Neutral brightness and contrast: the centre becomes grey, the edge of
    // the radius stays as it was.
    CxImage img = Make24(11, 11, red);
    // At brightness 0 and contrast 0 the centre becomes the sum of the thirds: 66+16+13 = 95.
    ximage::RedEyesFix(img, QRegion(0, 0, 11, 11), 0, 0, 30);
    const int grey = 200 / 3 + 50 / 3 + 40 / 3;
    EXPECT_EQ(img.GetPixelColor(5, 5, false), Rgb(grey, grey, grey));
    EXPECT_EQ(img.GetPixelColor(0, 5, false), Rgb(200, 50, 40));
    EXPECT_EQ(img.GetPixelColor(0, 0, false), Rgb(200, 50, 40));  // beyond the radius
    const RGBQUAD mid = img.GetPixelColor(3, 5, false);
    // Between the centre and the edge the change is partial: red lies between 95 and 200.
    EXPECT_LT(mid.rgbRed, 200);
    EXPECT_GT(mid.rgbRed, grey);

    // Contrast 255 and a region without width change nothing; a paletted
    // picture is raised to 24 bits only when there is work.
    for (const QRegion& r : {QRegion(0, 0, 11, 11), QRegion(4, 0, 1, 11), QRegion()}) {
        CxImage same = Make24(11, 11, red);
        // Contrast 255 on the full region, a one-pixel-wide column and an empty region all leave
        // the picture as it was.
        ximage::RedEyesFix(same, r, 0, r.boundingRect().width() == 11 ? 255 : 0, 30);
        EXPECT_TRUE(Same(same, Make24(11, 11, red)));
    }
    CxImage pal = Make24(11, 11, red);
    ximage::DecreaseBpp(pal, 8, false);
    // Contrast 255 does no work, so the paletted picture keeps 8 bits; the next call does work and
    // raises it to 24.
    ximage::RedEyesFix(pal, QRegion(0, 0, 11, 11), 0, 255, 30);
    EXPECT_EQ(pal.GetBpp(), 8u);
    ximage::RedEyesFix(pal, QRegion(0, 0, 11, 11), -40, 20, 30);
    EXPECT_EQ(pal.GetBpp(), 24u);

    // Regions partly outside the picture and extreme values stay inside.
    CxImage edge = Make24(5, 5, red);
    // A region far larger than the picture, with the most extreme ints, must leave a valid
    // picture.
    ximage::RedEyesFix(edge, QRegion(-100, -100, 300, 300), -2147483647 - 1, 2147483647, -2147483647 - 1);
    EXPECT_TRUE(edge.IsValid());
}

}  // namespace

namespace {

// The records of each orientation stand the stored picture upright; a file
// gets them behind the op-0 marker, an upright or unreadable one none.
TEST(OrientationEdits, EachOrientationStandsThePictureUpright) {
    CScratchDir dir;
    for (const orientation::Case& c : orientation::Cases()) {
        CxImage img = orientation::StoredPicture();
        // Orientation 1 is already upright, so it needs no records.
        const std::vector<ImageEditOp> turns = OrientationEdits(c.orientation);
        EXPECT_EQ(turns.empty(), c.orientation == 1);
        ASSERT_TRUE(ReplayImageEdits(img, turns, 1.0f, ImageEditOp::kRenderExact));
        orientation::ExpectUpright(img, c);

        const QString path = dir.filePath(QStringLiteral("%1.jpg").arg(c.orientation));
        ASSERT_TRUE(orientation::WritePhoto(path, c.orientation));
        const ImageEditOpList list = OrientationEditList(path);
        std::vector<ImageEditOp> expected;
        // From the file, the records come behind an op-0 marker, and only when there are turns.
        if (!turns.empty()) expected.push_back(ImageEditOp(ImageEditOp::OpNone));
        expected.insert(expected.end(), turns.begin(), turns.end());
        ASSERT_EQ(list.size(), expected.size());
        for (size_t i = 0; i < list.size(); ++i) EXPECT_EQ(*list[i], expected[i]);

        CxPictureSource source;
        CxPictureHeader head;
        ASSERT_TRUE(source.Open(path) && source.HeaderOrDecode(head));
        CxImage loaded;
        ASSERT_TRUE(source.Decode(loaded)) << loaded.GetLastError().toStdString();
        // Decoding and turning by the header's orientation must give the same upright picture as
        // the records do.
        ASSERT_TRUE(TurnUpright(loaded, head.orientation));
        orientation::ExpectUpright(loaded, c);
    }
    // Orientation values outside the known cases give no records, and a missing file gives an
    // empty list.
    for (int odd : {0, 9, -1, 65535}) EXPECT_TRUE(OrientationEdits(odd).empty()) << odd;
    EXPECT_TRUE(OrientationEditList(dir.filePath(QStringLiteral("missing.jpg"))).empty());
}

}  // namespace
