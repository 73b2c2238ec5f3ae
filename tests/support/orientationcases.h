#pragma once
// The eight Exif orientations as a table over one photo: a landscape
// picture of four coloured quarters (red, green over blue, white) as the
// camera stored it, and which colours each orientation shows in the four
// corners once the picture stands as the camera meant it.

#include "tests/support/exifjpeg.h"
#include "tests/support/files.h"
#include "tests/support/pictures.h"

#include "platform/image/imagefile.h"
#include "platform/image/imagesave.h"
#include "platform/image/ximage.h"

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

namespace orientation {

constexpr COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kBlue = RGB(0, 0, 255), kWhite = RGB(255, 255, 255);

struct Case {
    int orientation;
    bool swapsSides;
    COLORREF topLeft, topRight, bottomLeft, bottomRight;
};

// Stored: red green / blue white.
inline const std::array<Case, 8>& Cases() {
    static const std::array<Case, 8> cases = {{
        {1, false, kRed, kGreen, kBlue, kWhite},
        {2, false, kGreen, kRed, kWhite, kBlue},
        {3, false, kWhite, kBlue, kGreen, kRed},
        {4, false, kBlue, kWhite, kRed, kGreen},
        {5, true, kRed, kBlue, kGreen, kWhite},
        {6, true, kBlue, kRed, kWhite, kGreen},
        {7, true, kWhite, kGreen, kBlue, kRed},
        {8, true, kGreen, kWhite, kRed, kBlue},
    }};
    return cases;
}

inline CxImage StoredPicture(int w = 64, int h = 32) {
    return Make24(w, h, [w, h](int x, int y) {
        const bool right = x >= w / 2, bottom = y >= h / 2;
        return bottom ? (right ? kWhite : kBlue) : (right ? kGreen : kRed);
    });
}

// The stored picture as the tree's JPEG encoder writes it, with the
// orientation recorded.
inline QByteArray PhotoBytes(int orientation, const char* order = "MM", int w = 64, int h = 32) {
    CxImage img = StoredPicture(w, h);
    CxMemFile mem;
    EXPECT_TRUE(ximage::EncodeFormat(img, &mem, ImageFormat::Jpg));
    return WithExifOrientation(mem.Bytes(), orientation, order);
}

inline bool WritePhoto(const QString& path, int orientation, int w = 64, int h = 32) {
    return WriteAll(path, PhotoBytes(orientation, "MM", w, h));
}

// Which of the four colours a pixel is nearest to.
inline COLORREF Nearest(COLORREF c) {
    COLORREF best = kRed;
    int bestDistance = 1 << 30;
    for (COLORREF k : {kRed, kGreen, kBlue, kWhite}) {
        const int d = std::abs(int(GetRValue(c)) - int(GetRValue(k))) +
                      std::abs(int(GetGValue(c)) - int(GetGValue(k))) + std::abs(int(GetBValue(c)) - int(GetBValue(k)));
        if (d < bestDistance) bestDistance = d, best = k;
    }
    return best;
}

// The picture shows the case's corners (sampled at the middle of each
// quarter) and is taller than wide exactly when the case turns its sides.
inline void ExpectUpright(const CxImage& img, const Case& c) {
    SCOPED_TRACE(testing::Message() << "orientation " << c.orientation);
    ASSERT_TRUE(img.IsValid());
    const long w = long(img.GetWidth()), h = long(img.GetHeight());
    EXPECT_EQ(c.swapsSides, h > w) << w << "x" << h;
    EXPECT_EQ(Nearest(ColorAt(img, w / 4, h / 4)), c.topLeft);
    EXPECT_EQ(Nearest(ColorAt(img, 3 * w / 4, h / 4)), c.topRight);
    EXPECT_EQ(Nearest(ColorAt(img, w / 4, 3 * h / 4)), c.bottomLeft);
    EXPECT_EQ(Nearest(ColorAt(img, 3 * w / 4, 3 * h / 4)), c.bottomRight);
}

}  // namespace orientation
