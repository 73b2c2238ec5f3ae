// Pixel operations of the raster class: geometry, colour, depth, filters,
// alpha, progress and cancelling. Pictures are tiny and built in code;
// coordinates in these tests count rows from the TOP (display order).

#include "platform/image/bandresampler.h"
#include "platform/image/ops/alpha.h"
#include "platform/image/ops/colour.h"
#include "platform/image/ops/depth.h"
#include "platform/image/ops/filters.h"
#include "platform/image/ops/pixelops.h"
#include "platform/image/ops/resample.h"
#include "platform/image/ops/transform.h"
#include "platform/image/ximage.h"
#include "platform/sync/stop.h"
#include "tests/support/pictures.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <cstring>
#include <functional>
#include <utility>
#include <vector>

namespace {

// Builds a colour with the fourth byte fixed at 0, so expected values compare with == against
// pixels read back from the pictures built below.
RGBQUAD Rgb(int r, int g, int b) { return MakeRGBQuad(r, g, b, 0); }

// A paletted picture whose pixel (x, y) has index idx(x, y); colour table
// entry i is a distinct colour.
CxImage MakeIndexed(int w, int h, uint32_t bpp, const std::function<int(int, int)>& idx) {
    CxImage img;
    // EXPECT rather than ASSERT, because a fatal gtest assertion cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(img.Create(uint32_t(w), uint32_t(h), bpp));
    // Entry i becomes (i*13, 255-i, i*7) cut to a byte; the green value 255-i alone keeps all 256
    // entries apart, even where i*13 wraps (i = 20 gives red 4).
    for (uint32_t i = 0; i < img.GetNumColors(); ++i)
        img.SetPaletteColor(uint8_t(i), uint8_t(i * 13), uint8_t(255 - i), uint8_t(i * 7));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.SetPixelIndex(x, h - 1 - y, uint8_t(idx(x, y)));
    return img;
}

// For x below 7 and y below 6, red (up to 241) and green (up to 252) stay under 256, so every
// pixel of the small test pictures gets its own colour.
RGBQUAD Distinct(int x, int y) { return Rgb(x * 40 + 1, y * 50 + 2, (x * 7 + y * 11) % 256); }

// ------------------------------------------------------------------- geometry

TEST(ImageOpsGeometry, QuarterTurnsMoveEveryPixelForEachDepth) {
    for (uint32_t bpp : {1u, 4u, 8u, 24u}) {
        SCOPED_TRACE(bpp);
        const int W = 5, H = 3;
        // For paletted depths the index is (x + 3y) mod 2^bpp, e.g. at 1 bit it alternates 0/1, so
        // every legal index of the depth appears.
        CxImage src = bpp == 24 ? Make24(W, H, Distinct)
                                : MakeIndexed(W, H, bpp, [bpp](int x, int y) { return (x + 3 * y) % (1 << bpp); });
        // An alpha plane is added so each turn is also checked to move the alpha bytes along with
        // the pixels.
        ASSERT_TRUE(src.AlphaCreate());
        // Alpha 10x+y is unique per pixel (0..42 for 5x3) and is written at library row H-1-y, the
        // same bottom-up flip as MakeIndexed.
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) src.AlphaSet(x, H - 1 - y, uint8_t(10 * x + y));

        // Each turn works on its own copy of the source, so one result cannot feed the next.
        CxImage right(src), left(src), half(src);
        ASSERT_TRUE(ximage::RotateRight(right));
        ASSERT_TRUE(ximage::RotateLeft(left));
        ASSERT_TRUE(ximage::Rotate180(half));
        ASSERT_EQ(right.GetWidth(), uint32_t(H));
        ASSERT_EQ(right.GetHeight(), uint32_t(W));
        EXPECT_EQ(right.GetBpp(), bpp);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                // Clockwise: the bottom-left corner comes to the top-left.
                EXPECT_EQ(PixelAt(right, H - 1 - y, x), PixelAt(src, x, y));
                EXPECT_EQ(PixelAt(left, y, W - 1 - x), PixelAt(src, x, y));
                EXPECT_EQ(PixelAt(half, W - 1 - x, H - 1 - y), PixelAt(src, x, y));
                // AlphaGet takes library coordinates; the turned picture is W high, so display row
                // x is library row W-1-x.
                EXPECT_EQ(right.AlphaGet(H - 1 - y, W - 1 - x), uint8_t(10 * x + y));
            }
        // Left undoes right; the full-size header stays.
        ASSERT_TRUE(ximage::RotateLeft(right));
        EXPECT_TRUE(SamePixels(right, src));
        // Rotate180 keeps the full-size width taken from the original picture.
        EXPECT_EQ(half.GetOrignWidth(), unsigned(W));
    }
}

TEST(ImageOpsGeometry, DestinationFormsLeaveTheSourceAlone) {
    CxImage src = Make24(4, 2, Distinct);
    CxImage dst;
    // With a destination pointer the result goes to dst and src keeps its 4x2 size.
    ASSERT_TRUE(ximage::RotateRight(src, &dst));
    EXPECT_EQ(src.GetWidth(), 4u);
    EXPECT_EQ(dst.GetWidth(), 2u);
    CxImage cropped;
    // Left and top are inclusive, right and bottom exclusive: 1..3 keeps columns 1 and 2, so
    // cropped (0,1) is source (1,1).
    ASSERT_TRUE(ximage::Crop(src, 1, 0, 3, 2, &cropped));
    EXPECT_EQ(src.GetWidth(), 4u);
    EXPECT_EQ(PixelAt(cropped, 0, 1), PixelAt(src, 1, 1));
}

TEST(ImageOpsGeometry, FreeRotationAtRightAnglesIsExact) {
    CxImage src = Make24(7, 4, Distinct);
    // 90.0004 is within the tolerance taken as an exact quarter turn; 450 and -270 both reduce to
    // 90 modulo 360.
    for (float angle : {90.0f, 90.0004f, 450.0f, -270.0f}) {
        CxImage a(src), b(src);
        // Bicubic is asked for, yet the result must equal RotateRight byte for byte, so no
        // interpolation may run at right angles.
        ASSERT_TRUE(ximage::Rotate2(a, angle, nullptr, IM_BICUBIC, OM_BACKGROUND));
        ASSERT_TRUE(ximage::RotateRight(b));
        EXPECT_TRUE(SamePixels(a, b)) << angle;
    }
    CxImage same(src);
    // A full turn must leave every pixel where it was.
    ASSERT_TRUE(ximage::Rotate2(same, 360.0f));
    EXPECT_TRUE(SamePixels(same, src));
}

TEST(ImageOpsGeometry, FreeRotationGrowsAndFillsCorners) {
    const RGBQUAD green = Rgb(0, 255, 0);
    for (int method : {IM_NEAREST, IM_BILINEAR, IM_BICUBIC}) {
        SCOPED_TRACE(method);
        CxImage img = Make24(20, 10, [](int, int) { return Rgb(200, 100, 50); });
        // OM_BACKGROUND with a colour: corners the source does not cover are painted with that
        // colour.
        ASSERT_TRUE(ximage::Rotate2(img, 45.0f, nullptr, method, OM_BACKGROUND, &green));
        // |20 cos 45| + |10 sin 45| = 21.2 -> 22 both ways.
        EXPECT_EQ(img.GetWidth(), 22u);
        EXPECT_EQ(img.GetHeight(), 22u);
        // Both opposite corners of the grown square lie outside the turned source, so they take
        // the background.
        EXPECT_EQ(PixelAt(img, 0, 0), green);
        EXPECT_EQ(PixelAt(img, 21, 21), green);
        // The source is one flat colour, so the centre matches exactly whatever the interpolation
        // method.
        EXPECT_EQ(PixelAt(img, 11, 11), Rgb(200, 100, 50));  // the inside keeps its colour
        // The full-size width stays at the source's 20 after rotation.
        EXPECT_EQ(img.GetOrignWidth(), 20u);
    }
}

TEST(ImageOpsGeometry, FreeRotationTurnsClockwise) {
    // A mark right of the centre goes below it after a clockwise turn.
    CxImage img = Make24(21, 21, [](int x, int y) { return (x >= 16 && y == 10) ? Rgb(255, 0, 0) : Rgb(0, 0, 0); });
    ASSERT_TRUE(ximage::Rotate2(img, 80.0f, nullptr, IM_NEAREST, OM_COLOR));
    // The turned picture is taken as square here, so c serves as the centre on both axes.
    const int c = int(img.GetWidth()) / 2;
    int below = 0, above = 0;
    for (int y = 0; y < int(img.GetHeight()); ++y)
        for (int x = c - 3; x <= c + 3; ++x)
            if (PixelAt(img, x, y).rgbRed == 255) (y > c ? below : above)++;
    EXPECT_GT(below, 3);
    // A counter-clockwise turn would put red above the centre, so none may appear there.
    EXPECT_EQ(above, 0);
}

TEST(ImageOpsGeometry, FreeRotationOfPalettedAndAlphaPictures) {
    CxImage pal = MakeIndexed(9, 5, 4, [](int x, int) { return x % 16; });
    // Transparent index 3 gives the corners a colour to take without adding a colour-table entry.
    pal.SetTransIndex(3);
    ASSERT_TRUE(pal.AlphaCreate());
    ASSERT_TRUE(ximage::Rotate2(pal, 30.0f, nullptr, IM_BICUBIC, OM_BACKGROUND));
    EXPECT_EQ(pal.GetBpp(), 4u);            // keeps its colour table
    // Library (0,0) is the bottom-left corner, which lies outside the turned source, so it takes
    // index 3 and alpha 0.
    EXPECT_EQ(pal.GetPixelIndex(0, 0), 3);  // corners take the transparent index
    EXPECT_EQ(pal.AlphaGet(0, 0), 0);
    const long cx = long(pal.GetWidth()) / 2, cy = long(pal.GetHeight()) / 2;
    EXPECT_EQ(pal.AlphaGet(cx, cy), 255);
}

TEST(ImageOpsGeometry, FreeRotationRefusesWhatCannotBeAllocated) {
    CxImage img = Make24(4, 4, Distinct);
    const uint32_t w = CxImage::GetMaxWidth(), h = CxImage::GetMaxHeight();
    const uint64_t bytes = CxImage::GetMaxBytes();
    // Limits of 5x5 are lower than the 6x6 a 45-degree turn of 4x4 needs (4*0.707*2 = 5.66,
    // rounded up), so the allocation is refused.
    CxImage::SetMaxDimensions(5, 5, bytes);
    EXPECT_FALSE(ximage::Rotate2(img, 45.0f));
    // The old limits are restored before the checks, so a failing EXPECT cannot leave other tests
    // with the small limits.
    CxImage::SetMaxDimensions(w, h, bytes);
    EXPECT_FALSE(img.GetLastError().isEmpty());
    // A refused rotation leaves the picture at its old size.
    EXPECT_EQ(img.GetWidth(), 4u);
    // NaN as an angle is refused as well.
    EXPECT_FALSE(ximage::Rotate2(img, std::numeric_limits<float>::quiet_NaN()));
}

TEST(ImageOpsGeometry, FlipAndMirrorCarryTheAlphaPlane) {
    for (uint32_t bpp : {1u, 4u, 24u}) {
        SCOPED_TRACE(bpp);
        CxImage src = bpp == 24 ? Make24(5, 3, Distinct)
                                : MakeIndexed(5, 3, bpp, [bpp](int x, int y) { return (x + y) % (1 << bpp); });
        ASSERT_TRUE(src.AlphaCreate());
        // Library row 2 of a 3-high picture is the display top row.
        src.AlphaSet(0, 2, 7);  // top-left
        CxImage f(src), m(src);
        ASSERT_TRUE(ximage::Flip(f));
        ASSERT_TRUE(ximage::Mirror(m));
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x) {
                EXPECT_EQ(PixelAt(f, x, 2 - y), PixelAt(src, x, y));
                EXPECT_EQ(PixelAt(m, 4 - x, y), PixelAt(src, x, y));
            }
        // After Flip the top row becomes library row 0, the bottom.
        EXPECT_EQ(f.AlphaGet(0, 0), 7);  // now bottom-left
        // After Mirror column 0 becomes column 4; the row is unchanged.
        EXPECT_EQ(m.AlphaGet(4, 2), 7);  // now top-right
    }
}

TEST(ImageOpsGeometry, CropClipsToThePictureAndRefusesEmptyRectangles) {
    const CxImage src = Make24(10, 8, Distinct);
    struct Case {
        long l, t, r, b;
        bool ok;
        uint32_t w, h;
        int sx, sy;  // source pixel of the result's top-left
    };
    // Rectangles reaching outside are clipped: (-5,-5,3,2) gives 3x2 from (0,0), (8,6,100,100)
    // gives 2x2 from (8,6). Zero width (5..5), inverted (6..2) and wholly outside rectangles fail
    // and leave the 10x8 picture whole.
    const Case cases[] = {
        {2, 1, 6, 4, true, 4, 3, 2, 1},       {-5, -5, 3, 2, true, 3, 2, 0, 0}, {8, 6, 100, 100, true, 2, 2, 8, 6},
        {0, 0, 10, 8, true, 10, 8, 0, 0},     {5, 5, 5, 7, false, 10, 8, 0, 0}, {6, 1, 2, 4, false, 10, 8, 0, 0},
        {20, 20, 30, 30, false, 10, 8, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.l << "," << c.t << "," << c.r << "," << c.b);
        CxImage img(src);
        EXPECT_EQ(ximage::Crop(img, c.l, c.t, c.r, c.b), c.ok);
        EXPECT_EQ(img.GetWidth(), c.w);
        EXPECT_EQ(img.GetHeight(), c.h);
        // On failure sx, sy are 0, so the unchanged picture is checked to keep its own top-left.
        EXPECT_EQ(PixelAt(img, 0, 0), PixelAt(src, c.sx, c.sy));
        // Cropping never changes the full-size width, whether it succeeds or fails.
        EXPECT_EQ(img.GetOrignWidth(), 10u);
    }
}

// ------------------------------------------------------------------- colour

TEST(ImageOpsColor, PerChannelMappingsOnTrueColourAndColourTables) {
    struct Case {
        const char* name;
        std::function<bool(CxImage&)> op;
        RGBQUAD in, out;
    };
    // Light +20 adds and clamps (250 gives 255); contrast +100 doubles the distance from 128 (100
    // gives 72, 200 gives 272, clamped to 255); -100000 clamps to 0; gamma 2 gives
    // 255*(64/255)^(1/2) = 127.7, rounded to 128; gamma 0 and -1, a zero shift and blend 0 leave
    // the colour.
    const Case cases[] = {
        {"light +20", [](CxImage& i) { return ximage::Light(i, 20, 0); }, Rgb(10, 100, 250), Rgb(30, 120, 255)},
        {"contrast +100", [](CxImage& i) { return ximage::Light(i, 0, 100); }, Rgb(100, 128, 200), Rgb(72, 128, 255)},
        {"brightness clamp", [](CxImage& i) { return ximage::Light(i, -100000, 0); }, Rgb(200, 255, 10), Rgb(0, 0, 0)},
        {"shift", [](CxImage& i) { return ximage::ShiftRGB(i, -20, 5, 300); }, Rgb(10, 100, 0), Rgb(0, 105, 255)},
        {"negative", [](CxImage& i) { return ximage::Negative(i); }, Rgb(0, 100, 255), Rgb(255, 155, 0)},
        {"gamma 2", [](CxImage& i) { return ximage::Gamma(i, 2.0f); }, Rgb(64, 0, 255), Rgb(128, 0, 255)},
        {"gamma 0", [](CxImage& i) { return ximage::Gamma(i, 0.0f); }, Rgb(64, 1, 2), Rgb(64, 1, 2)},
        {"gamma -1", [](CxImage& i) { return ximage::Gamma(i, -1.0f); }, Rgb(64, 1, 2), Rgb(64, 1, 2)},
        {"no shift", [](CxImage& i) { return ximage::ShiftRGB(i, 0, 0, 0); }, Rgb(64, 1, 2), Rgb(64, 1, 2)},
        {"colorize blend 0", [](CxImage& i) { return ximage::Colorize(i, 10, 200, 0.0f); }, Rgb(64, 1, 2),
         Rgb(64, 1, 2)},
        {"colorize red", [](CxImage& i) { return ximage::Colorize(i, 0, 255, 1.0f); }, Rgb(128, 128, 128),
         Rgb(255, 1, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The true-colour picture is 2x1 of the input colour; pixel (1,0) is the one checked.
        CxImage tc = Make24(2, 1, [&](int, int) { return c.in; });
        ASSERT_TRUE(c.op(tc));
        EXPECT_EQ(PixelAt(tc, 1, 0), c.out);
        // Every index is 5 and entry 5 holds the input, so on the paletted form the operation must
        // change the colour table while the depth stays 8.
        CxImage pal = MakeIndexed(2, 1, 8, [](int, int) { return 5; });
        pal.SetPaletteColor(5, c.in);
        ASSERT_TRUE(c.op(pal));
        EXPECT_EQ(pal.GetBpp(), 8u);
        EXPECT_EQ(PixelAt(pal, 1, 0), c.out);
    }
}

TEST(ImageOpsColor, GrayScaleMakesEightBitGreyAndKeepsTheTransparentColour) {
    CxImage img = Make24(3, 1, [](int x, int) {
        return x == 0 ? Rgb(255, 0, 0) : x == 1 ? Rgb(0, 255, 0) : Rgb(0, 0, 255);
    });
    img.SetTransIndex(0);
    img.SetTransColor(Rgb(0, 255, 0));
    // Grey is weighted 0.299, 0.587, 0.114: red 255 gives 76.2 -> 76, green 149.7 -> 150, blue
    // 29.07 -> 29.
    ASSERT_TRUE(ximage::GrayScale(img));
    EXPECT_EQ(img.GetBpp(), 8u);
    EXPECT_TRUE(img.IsGrayScale());
    EXPECT_EQ(PixelAt(img, 0, 0), Rgb(76, 76, 76));
    EXPECT_EQ(PixelAt(img, 1, 0), Rgb(150, 150, 150));
    EXPECT_EQ(PixelAt(img, 2, 0), Rgb(29, 29, 29));
    // The grey colour table maps index to level, so the transparent green now sits at index 150.
    EXPECT_EQ(img.GetTransIndex(), 150);  // the grey the transparent green became
}

// ------------------------------------------------------------------- depth

TEST(ImageOpsDepth, IncreaseKeepsColoursAndDecreaseMapsToThePalette) {
    CxImage four = MakeIndexed(5, 2, 4, [](int x, int y) { return (x + y * 5) % 16; });
    CxImage eight(four), tc(four);
    // Raising 4 bits to 8 or 24 must keep every displayed colour.
    ASSERT_TRUE(ximage::IncreaseBpp(eight, 8));
    ASSERT_TRUE(ximage::IncreaseBpp(tc, 24));
    EXPECT_EQ(eight.GetBpp(), 8u);
    EXPECT_EQ(tc.GetBpp(), 24u);
    EXPECT_TRUE(SamePixels(eight, four));
    EXPECT_TRUE(SamePixels(tc, four));
    // Asking for fewer bits than the picture has succeeds without change; 16 bits is refused.
    EXPECT_TRUE(ximage::IncreaseBpp(tc, 8));  // already deeper: left alone
    EXPECT_EQ(tc.GetBpp(), 24u);
    EXPECT_FALSE(ximage::IncreaseBpp(tc, 16));

    // Back to 4 bits with the picture's own colour table: exact, with and
    // without error diffusion.
    for (bool diffuse : {false, true}) {
        CxImage back(tc);
        // Every colour exists in the 16-entry table, so each nearest match has distance 0 and
        // diffusion has no error to carry, giving the 4-bit picture back exactly.
        ASSERT_TRUE(ximage::DecreaseBpp(back, 4, diffuse, four.GetPalette(), 16));
        EXPECT_EQ(back.GetBpp(), 4u);
        EXPECT_TRUE(SamePixels(back, four));
    }
}

TEST(ImageOpsDepth, BlackAndWhiteByLightnessAndDiffusedGrey) {
    CxImage img = Make24(4, 1, [](int x, int) { return x < 2 ? Rgb(127, 127, 127) : Rgb(0, 0, 255 - x); });
    img.SetTransIndex(0);
    img.SetTransColor(Rgb(200, 200, 200));
    // Without diffusion each pixel goes by its lightness: grey 127 turns black.
    ASSERT_TRUE(ximage::DecreaseBpp(img, 1, false));
    EXPECT_EQ(img.GetBpp(), 1u);
    EXPECT_EQ(PixelAt(img, 0, 0), Rgb(0, 0, 0));
    // The transparent light grey 200 maps to white, index 1 of the black-and-white table.
    EXPECT_EQ(img.GetTransIndex(), 1);  // light grey -> white

    // A mid grey diffused to black and white averages out to grey.
    CxImage grey = Make24(16, 16, [](int, int) { return Rgb(128, 128, 128); });
    ASSERT_TRUE(ximage::DecreaseBpp(grey, 1, true));
    int white = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) white += PixelAt(grey, x, y).rgbRed == 255;
    // 256 pixels of grey 128 diffused should come out about half white; 8 either way is allowed.
    EXPECT_NEAR(white, 128, 8);
}

TEST(ImageOpsDepth, NearestColourMatchesAFullSearch) {
    // Small tables search directly, larger ones through colour cells; both
    // must give the first of the nearest entries for every colour.
    uint32_t seed = 99;
    // A linear congruential step whose top byte is the value; the comma expression updates seed,
    // then yields the byte.
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u, uint8_t(seed >> 24); };
    // 2 and 16 entries take the direct search, 17 and 256 the colour cells, as the comment above
    // says.
    for (uint32_t count : {2u, 16u, 17u, 256u}) {
        SCOPED_TRACE(count);
        std::vector<RGBQUAD> pal(count);
        // Clearing the low nibble of red and forcing blue odd only spreads the entries; colours
        // may still repeat.
        for (RGBQUAD& c : pal) c = Rgb(next() & 0xf0, next(), next() | 1);
        // The strict < in the reference search keeps the first of equal entries, so index 0 must
        // beat the copy at count-1.
        pal[count - 1] = pal[0];  // a duplicate: the lower index must win
        CxNearestColor nearest(pal.data(), count);
        // Every colour twice, the second time from the lookups it remembers.
        const uint32_t colours = seed;
        for (int i = 0; i < 6000; ++i) {
            if (i == 3000) seed = colours;
            const uint8_t r = next(), g = next(), b = next();
            // The largest squared distance is 3*255^2 = 195075, well below 2^30.
            long best = 1L << 30;
            int want = 0;
            for (uint32_t j = 0; j < count; ++j) {
                const long dr = pal[j].rgbRed - r, dg = pal[j].rgbGreen - g, db = pal[j].rgbBlue - b;
                if (dr * dr + dg * dg + db * db < best) {
                    best = dr * dr + dg * dg + db * db;
                    want = int(j);
                }
            }
            ASSERT_EQ(nearest.Find(r, g, b), want) << int(r) << "," << int(g) << "," << int(b);
        }
    }
}

// ------------------------------------------------------------------- filters

TEST(ImageOpsFilter, KernelsOnFlatAndImpulsePictures) {
    const long blur[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
    const long sharpen[9] = {-1, -1, -1, -1, 15, -1, -1, -1, -1};
    const long emboss[9] = {-1, 0, 0, 0, 0, 0, 0, 0, 1};
    const long topOnly[9] = {0, 1, 0, 0, 0, 0, 0, 0, 0};
    CxImage flat = Make24(5, 5, [](int, int) { return Rgb(90, 90, 90); });
    CxImage b(flat), s(flat), e(flat);
    ASSERT_TRUE(ximage::Filter(b, blur, 3, 9, 0));
    // The sharpen kernel sums to 15-8 = 7, so divisor 7 leaves a flat picture unchanged, as blur
    // with divisor 9 does.
    ASSERT_TRUE(ximage::Filter(s, sharpen, 3, 7, 0));
    // Emboss sums to 0, so on a flat picture only the offset 127 remains.
    ASSERT_TRUE(ximage::Filter(e, emboss, 3, 0, 127));
    EXPECT_TRUE(SamePixels(b, flat));
    EXPECT_TRUE(SamePixels(s, flat));
    EXPECT_EQ(PixelAt(e, 2, 2), Rgb(127, 127, 127));

    CxImage impulse = Make24(5, 5, [](int x, int y) { return x == 2 && y == 2 ? Rgb(90, 180, 0) : Rgb(0, 0, 0); });
    CxImage bi(impulse), ti(impulse);
    ASSERT_TRUE(ximage::Filter(bi, blur, 3, 9, 0));
    // The impulse over 9 gives 90/9 = 10 and 180/9 = 20 on each neighbour; (0,0) is two pixels
    // away and stays black.
    EXPECT_EQ(PixelAt(bi, 1, 1), Rgb(10, 20, 0));
    EXPECT_EQ(PixelAt(bi, 0, 0), Rgb(0, 0, 0));
    // The kernel's first row looks at the row above: the mark moves down.
    ASSERT_TRUE(ximage::Filter(ti, topOnly, 3, 1, 0));
    EXPECT_EQ(PixelAt(ti, 2, 3), Rgb(90, 180, 0));
    EXPECT_EQ(PixelAt(ti, 2, 2), Rgb(0, 0, 0));
    // Unsupported sizes are refused.
    EXPECT_FALSE(ximage::Filter(ti, blur, 2, 1, 0));
    EXPECT_FALSE(ximage::Filter(ti, nullptr, 3, 1, 0));
}

TEST(ImageOpsFilter, MedianErodeDilate) {
    const auto dot = [](int x, int y) { return x == 2 && y == 2 ? Rgb(255, 255, 255) : Rgb(10, 20, 30); };
    CxImage m = Make24(5, 5, dot), e = Make24(5, 5, dot), d = Make24(5, 5, dot);
    // The single white pixel is outnumbered 8 to 1 in its 3x3 window, so the median removes it.
    ASSERT_TRUE(ximage::Median(m, 3));
    EXPECT_EQ(PixelAt(m, 2, 2), Rgb(10, 20, 30));
    ASSERT_TRUE(ximage::Erode(e, 2));
    EXPECT_EQ(PixelAt(e, 2, 2), Rgb(10, 20, 30));
    ASSERT_TRUE(ximage::Dilate(d, 3));
    // The 3x3 window around (1,1) includes the white (2,2); the one around (0,0) does not.
    EXPECT_EQ(PixelAt(d, 1, 1), Rgb(255, 255, 255));
    EXPECT_EQ(PixelAt(d, 0, 0), Rgb(10, 20, 30));
    // Sizes 0 and 1 change nothing; huge sizes are capped, not refused.
    for (long k : {0L, 1L, -4L}) {
        CxImage same = Make24(5, 5, dot);
        EXPECT_TRUE(ximage::Median(same, k));
        EXPECT_TRUE(SamePixels(same, Make24(5, 5, dot)));
    }
    CxImage big = Make24(5, 5, dot);
    // A huge window is capped and still succeeds.
    EXPECT_TRUE(ximage::Median(big, 1000000));
    // Paletted pictures keep their depth.
    CxImage pal = MakeIndexed(5, 5, 8, [](int x, int y) { return x == 2 && y == 2 ? 9 : 4; });
    ASSERT_TRUE(ximage::Median(pal, 3));
    EXPECT_EQ(pal.GetBpp(), 8u);
    // Median on paletted pixels keeps the depth and picks the common index 4.
    EXPECT_EQ(pal.GetPixelIndex(2, 2), 4);
}

TEST(ImageOpsFilter, NoiseIsReproducibleBySeed) {
    const auto grey = [](int, int) { return Rgb(128, 128, 128); };
    CxImage a = Make24(8, 8, grey), b = Make24(8, 8, grey), c = Make24(8, 8, grey);
    // Same seed twice gives the same noise; another seed gives different noise.
    ASSERT_TRUE(ximage::Noise(a, 40, 7));
    ASSERT_TRUE(ximage::Noise(b, 40, 7));
    ASSERT_TRUE(ximage::Noise(c, 40, 8));
    EXPECT_TRUE(SamePixels(a, b));
    EXPECT_FALSE(SamePixels(a, c));
    int changed = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const RGBQUAD p = PixelAt(a, x, y);
            // Red equals blue on every pixel, so one amount is added to every channel of a pixel
            // and grey stays grey.
            EXPECT_EQ(p.rgbRed, p.rgbBlue);
            EXPECT_LE(std::abs(p.rgbRed - 128), 40);
            changed += p.rgbRed != 128;
        }
    // More than half of the 64 pixels must have moved from 128.
    EXPECT_GT(changed, 32);
    CxImage z = Make24(8, 8, grey);
    // Level 0 and a negative level succeed and change nothing; the largest long is capped.
    EXPECT_TRUE(ximage::Noise(z, 0));
    EXPECT_TRUE(ximage::Noise(z, -5));
    EXPECT_TRUE(SamePixels(z, Make24(8, 8, grey)));
    EXPECT_TRUE(ximage::Noise(z, 2147483647L));  // capped
}

// ------------------------------------------------------------------- alpha

TEST(ImageOpsAlpha, StripInvertAndAlphaFromAPicture) {
    CxImage img = Make24(2, 1, [](int, int) { return Rgb(0, 0, 0); });
    ASSERT_TRUE(img.AlphaCreate());
    img.AlphaSet(0, 0, 0);
    img.AlphaSet(1, 0, 255);
    CxImage inv(img);
    // Inversion gives 255-a per pixel.
    ASSERT_TRUE(ximage::AlphaInvert(inv));
    EXPECT_EQ(inv.AlphaGet(0, 0), 255);
    EXPECT_EQ(inv.AlphaGet(1, 0), 0);

    img.SetTransColor(Rgb(255, 255, 255));
    // Stripping blends each pixel over the transparent colour by its alpha and drops the plane:
    // alpha 0 shows white, alpha 255 keeps black.
    ASSERT_TRUE(ximage::AlphaStrip(img));
    EXPECT_FALSE(img.AlphaIsValid());
    EXPECT_EQ(PixelAt(img, 0, 0), Rgb(255, 255, 255));  // transparent black over white
    EXPECT_EQ(PixelAt(img, 1, 0), Rgb(0, 0, 0));
    // With no plane left there is nothing to invert, so it fails.
    EXPECT_FALSE(ximage::AlphaInvert(img));  // nothing to invert

    // Half the maximum opacity without a plane.
    CxImage half = Make24(1, 1, [](int, int) { return Rgb(0, 0, 0); });
    // Without a plane the maximum alpha alone applies: black at 128 over white comes out 127, and
    // the maximum resets to 255.
    half.AlphaSetMax(128);
    half.SetTransColor(Rgb(255, 255, 255));
    ASSERT_TRUE(ximage::AlphaStrip(half));
    EXPECT_EQ(PixelAt(half, 0, 0), Rgb(127, 127, 127));
    EXPECT_EQ(half.AlphaGetMax(), 255);

    CxImage from = Make24(2, 1, [](int x, int) { return x ? Rgb(255, 255, 255) : Rgb(0, 0, 0); });
    CxImage target = Make24(2, 1, Distinct);
    // Alpha is taken from the other picture's level: black gives 0, white 255.
    ASSERT_TRUE(ximage::AlphaSet(target, from));
    EXPECT_EQ(target.AlphaGet(0, 0), 0);
    EXPECT_EQ(target.AlphaGet(1, 0), 255);
    // A picture of another size is refused.
    EXPECT_FALSE(ximage::AlphaSet(target, Make24(3, 1, Distinct)));
}

// ------------------------------------------------------------------- progress, stop, empty pictures

struct NamedOp {
    const char* name;
    std::function<bool(CxImage&)> run;
};

std::vector<NamedOp> AllOps() {
    // Static, because the captureless lambdas below can only name a local that has static storage.
    static const long blur[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
    return {
        {"RotateRight", [](CxImage& i) { return ximage::RotateRight(i); }},
        {"Rotate180", [](CxImage& i) { return ximage::Rotate180(i); }},
        {"Rotate2", [](CxImage& i) { return ximage::Rotate2(i, 33.0f); }},
        {"Flip", [](CxImage& i) { return ximage::Flip(i); }},
        {"Mirror", [](CxImage& i) { return ximage::Mirror(i); }},
        {"Crop", [](CxImage& i) { return ximage::Crop(i, 1, 1, 5, 5); }},
        {"Colorize", [](CxImage& i) { return ximage::Colorize(i, 30, 100); }},
        {"Light", [](CxImage& i) { return ximage::Light(i, 10, 10); }},
        {"Gamma", [](CxImage& i) { return ximage::Gamma(i, 1.5f); }},
        {"ShiftRGB", [](CxImage& i) { return ximage::ShiftRGB(i, 1, 2, 3); }},
        {"GrayScale", [](CxImage& i) { return ximage::GrayScale(i); }},
        {"Negative", [](CxImage& i) { return ximage::Negative(i); }},
        {"IncreaseBpp",
         [](CxImage& i) { return i.GetBpp() < 24 ? ximage::IncreaseBpp(i, 24) : ximage::DecreaseBpp(i, 8, true); }},
        {"DecreaseBpp", [](CxImage& i) { return ximage::DecreaseBpp(i, 4, true); }},
        {"Noise", [](CxImage& i) { return ximage::Noise(i, 20); }},
        {"Median", [](CxImage& i) { return ximage::Median(i, 3); }},
        {"Erode", [](CxImage& i) { return ximage::Erode(i, 2); }},
        {"Dilate", [](CxImage& i) { return ximage::Dilate(i, 2); }},
        {"Filter", [](CxImage& i) { return ximage::Filter(i, blur, 3, 9, 0); }},
        {"AlphaStrip", [](CxImage& i) { return ximage::AlphaStrip(i); }},
    };
}

TEST(ImageOpsRun, ProgressEndsAtTheRangeTopAndARaisedStopLeavesThePictureAlone) {
    for (uint32_t bpp : {8u, 24u}) {
        const CxImage src = bpp == 24 ? Make24(8, 6, Distinct)
                                      : MakeIndexed(8, 6, 8, [](int x, int y) { return x * 6 + y; });
        for (const NamedOp& op : AllOps()) {
            SCOPED_TRACE(testing::Message() << op.name << " bpp " << bpp);
            CxImage img(src);
            ASSERT_TRUE(img.AlphaCreate());
            img.AlphaSet(0, 0, 3);
            // Progress set to 20..60 and reset to 0; each operation must end exactly at the top of
            // the range.
            img.SetProgressRange(20, 60);
            img.SetProgress(0);
            ASSERT_TRUE(op.run(img));
            EXPECT_EQ(img.GetProgress(), 60);

            CxImage stopped(src);
            ASSERT_TRUE(stopped.AlphaCreate());
            stopped.AlphaSet(0, 0, 3);
            // A stop raised before the call makes the operation fail at once, and depth, pixels
            // and the alpha byte must be as before.
            CStop raised;
            raised.Raise();
            stopped.SetStop(&raised);
            EXPECT_FALSE(op.run(stopped));
            EXPECT_EQ(stopped.GetBpp(), bpp);
            EXPECT_TRUE(SamePixels(stopped, src));
            EXPECT_EQ(stopped.AlphaGet(0, 0), 3);

            CxImage empty;
            // An empty picture is refused by every operation.
            EXPECT_FALSE(op.run(empty));
        }
    }
}

// Large true-colour pictures filter in bands of rows side by side: the same
// bytes as one band gives (the process held to one processor), progress to
// the range top, and a raised stop that leaves the picture alone.
TEST(ImageOpsFilter, BandsGiveTheBytesOfOneBand) {
    // 301x1100 true colour is large enough to be split into bands of rows.
    const CxImage src = Make24(301, 1100, [](int x, int y) {
        return RGB((x * 7 + y * 3) % 256, (x / 9 * 40 + y / 13 * 17) % 256, (x * y) % 251);
    });
    static const long sharpen[9] = {-1, -1, -1, -1, 15, -1, -1, -1, -1};
    const std::vector<std::pair<const char*, std::function<bool(CxImage&)>>> ops = {
        {"Filter", [](CxImage& i) { return ximage::Filter(i, sharpen, 3, 7, 0); }},
        {"Median", [](CxImage& i) { return ximage::Median(i, 3); }},
        {"Dilate", [](CxImage& i) { return ximage::Dilate(i, 2); }},
    };
    cpu_set_t all, one;
    ASSERT_EQ(sched_getaffinity(0, sizeof(all), &all), 0);
    // With one processor the run would use one band and the comparison would prove nothing, so the
    // test is skipped.
    if (CPU_COUNT(&all) < 2) GTEST_SKIP() << "one processor: one band";
    CPU_ZERO(&one);
    // The one-processor set holds the first processor allowed to this process.
    for (int c = 0; c < CPU_SETSIZE; ++c)
        if (CPU_ISSET(c, &all)) {
            CPU_SET(c, &one);
            break;
        }
    for (const auto& [name, run] : ops) {
        SCOPED_TRACE(name);
        CxImage single(src), banded(src);
        // The process is pinned to one processor for the single-band run and unpinned before any
        // ASSERT can end the test, so a failure never leaves it pinned.
        ASSERT_EQ(sched_setaffinity(0, sizeof(one), &one), 0);
        const bool singleOk = run(single);
        ASSERT_EQ(sched_setaffinity(0, sizeof(all), &all), 0);
        ASSERT_TRUE(singleOk);
        banded.SetProgressRange(10, 40);
        banded.SetProgress(0);
        ASSERT_TRUE(run(banded));
        EXPECT_EQ(banded.GetProgress(), 40);
        EXPECT_TRUE(SamePixels(banded, single));
        // The banded result must also differ from the source, so the operation did change
        // something.
        EXPECT_FALSE(SamePixels(banded, src));

        CxImage stopped(src);
        CStop raised;
        raised.Raise();
        stopped.SetStop(&raised);
        EXPECT_FALSE(run(stopped));
        EXPECT_TRUE(SamePixels(stopped, src));
    }
}

// ------------------------------------------------------------------- resampling in bands

TEST(ImageOpsResample, BandByBandFromTheTopGivesTheBytesOfTheWholeResample) {
    const CxImage src = Make24(97, 83, [](int x, int y) { return Rgb((x * 37 + y * 11) % 256, (x * y) % 256, y * 3); });
    struct Case {
        long w, h;
        int mode;
    };
    // Sizes both smaller and larger than 97x83, with and without a height change, across every
    // mode.
    for (const Case c : {Case{31, 20, RS_BILINEAR}, Case{40, 83, RS_BICUBIC}, Case{150, 60, RS_BILINEAR},
                         Case{24, 30, RS_BOX}, Case{200, 170, RS_BICUBIC}, Case{31, 20, RS_NEAREST},
                         Case{150, 60, RS_NEAREST}, Case{13, 83, RS_NEAREST}, Case{120, 170, RS_NEAREST}}) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " mode " << c.mode);
        CxImage whole(src);
        ASSERT_TRUE(ximage::Resample(whole, c.w, c.h, c.mode));
        for (uint32_t band : {1u, 7u, 32u}) {
            CxImage banded(src);
            // Fits accepts these sizes and modes for a true-colour source.
            ASSERT_TRUE(CxBandResampler::Fits(banded, c.w, c.h, c.mode));
            CxBandResampler r(banded, c.w, c.h, c.mode);
            ASSERT_TRUE(r.IsValid());
            uint32_t free = 0;
            // Advance is told source rows down to top (from the top) are ready; it returns how
            // many top rows it no longer needs, at least the earlier count and at most top.
            for (uint32_t top = band; top < banded.GetHeight(); top += band) {
                const uint32_t now = r.Advance(banded, top);
                EXPECT_GE(now, free);
                EXPECT_LE(now, top);
                // Rows no longer needed are scribbled over: they must not be read again.
                for (uint32_t y = free; y < now; ++y)
                    std::memset(banded.GetBits(banded.GetHeight() - 1 - y), 0x5a, banded.GetEffWidth());
                free = now;
            }
            ASSERT_TRUE(r.Finish(banded));
            ASSERT_EQ(banded.GetWidth(), whole.GetWidth());
            ASSERT_EQ(banded.GetHeight(), whole.GetHeight());
            EXPECT_EQ(banded.GetXDPI(), whole.GetXDPI());
            // Whole rows are compared including padding, EffWidth times height bytes, so even the
            // padding must match the whole resample.
            EXPECT_EQ(std::memcmp(banded.GetBits(0), whole.GetBits(0), size_t(whole.GetEffWidth()) * whole.GetHeight()),
                      0)
                << "band " << band;
        }
    }
    // What it does not take: its own size, other depths.
    EXPECT_FALSE(CxBandResampler::Fits(src, 97, 83, RS_BILINEAR));
    EXPECT_FALSE(CxBandResampler::Fits(src, 97, 83, RS_NEAREST));
    CxImage grey;
    ASSERT_TRUE(grey.Create(10, 10, 8));
    EXPECT_FALSE(CxBandResampler::Fits(grey, 5, 5, RS_BILINEAR));
}

}  // namespace
