// Pictures around the memory limit (512 MB, 178.9 million pixels at 24
// bits): a reduced decode is checked at the size it makes, a full one at
// the full size, and the header's answer (InfoJPG) is the full decode's
// picture, whether or not the limits let it be made.

#include "platform/image/codecs/codectable.h"
#include "platform/image/codecs/jpeg.h"
#include "platform/image/imageerror.h"
#include "tests/platform/image/codecs/codectest.h"
#include "tests/support/flatjpeg.h"

#include <gtest/gtest.h>

using namespace codectest;

namespace {

struct LargeCase {
    uint32_t w, h;
    bool fitsWhole;  // within the limits at full size
};

// 178, 180 and 201 million pixels, and a panorama wider than the width limit.
const LargeCase kLargeCases[] = {
    {16400, 10850, true},
    {16400, 11000, false},
    {16400, 12300, false},
    {40000, 4000, false},
};

TEST(LargePicture, ReducedDecodesAreCheckedAtTheSizeTheyMake) {
    for (const LargeCase& c : kLargeCases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        const QByteArray bytes = FlatJpeg(c.w, c.h);
        // The thumbnail: an eighth of each side.
        CxImage thumb;
        ASSERT_TRUE(Decode(bytes, thumb, ImageFormat::Jpg, {.maxWidth = 85, .maxHeight = 80}))
            << thumb.GetLastError().toStdString();
        EXPECT_EQ(thumb.GetWidth(), (c.w + 7) / 8);
        EXPECT_EQ(thumb.GetHeight(), (c.h + 7) / 8);
        EXPECT_EQ(thumb.GetOrignWidth(), c.w);
        EXPECT_EQ(thumb.GetOrignHeight(), c.h);
        EXPECT_EQ(thumb.GetPixelColor(3, 3).rgbGreen, 128);

        // The header's answer: the full decode's picture.
        CxMemFile mem(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
        CxPictureInfo info;
        QString error;
        ASSERT_TRUE(InfoJPG(mem, info, error)) << error.toStdString();
        EXPECT_EQ(info.width, c.w);
        EXPECT_EQ(info.height, c.h);
        EXPECT_EQ(info.bpp, 24u);
        EXPECT_FALSE(info.alpha);
        if (c.fitsWhole) continue;
        // A full decode is refused for its size, with the reason the
        // limits give that picture, before it takes any memory.
        QString limit;
        EXPECT_FALSE(CxImage::CheckDimensions(info.width, info.height, info.bpp, info.alpha, &limit));
        CxImage whole;
        EXPECT_FALSE(Decode(bytes, whole, ImageFormat::Jpg));
        EXPECT_EQ(whole.GetLastError(), limit);
        EXPECT_TRUE(ImageErrorIsSize(whole.GetLastErrorKind()));
    }
    // Beyond the memory limit, a user reads the sentence for it.
    CxImage whole;
    EXPECT_FALSE(Decode(FlatJpeg(16400, 12300), whole, ImageFormat::Jpg));
    EXPECT_EQ(whole.GetLastError(), CxImage::MemoryLimitError());
    EXPECT_TRUE(ImageErrorForUser(whole).startsWith(QStringLiteral("The picture is too large")));
}

TEST(LargePicture, AShortFileClaimingAHugePictureIsRefusedForItsSize) {
    // A few hundred bytes of a 60000 x 60000 picture: refused as that
    // picture is, not decoded into a grey area at an eighth of its size.
    const QByteArray head = FlatJpeg(60000, 60000, false, 200);
    CxImage thumb;
    EXPECT_FALSE(Decode(head, thumb, ImageFormat::Jpg, {.maxWidth = 85, .maxHeight = 80}));
    EXPECT_TRUE(ImageErrorIsSize(thumb.GetLastErrorKind())) << thumb.GetLastError().toStdString();
}

}  // namespace
