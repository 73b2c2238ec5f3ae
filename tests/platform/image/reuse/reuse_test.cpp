// Fast paths of the export loop: pixel memory kept between pictures of one
// thread, JPEG decoding into memory that is not cleared first, and the
// paired-tap horizontal filter of 24-bit resampling.

#include "platform/image/imagefile.h"
#include "platform/image/imagesave.h"
#include "platform/image/ops/resample.h"
#include "platform/image/picturesource.h"
#include "platform/image/ximage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <thread>

namespace {

// Big enough (> 4 MB) for the pictures' own mappings; the width leaves pad
// bytes at the end of each row.
constexpr uint32_t kW = 1201, kH = 1200;

void FillNoise(CxImage& img, uint32_t seed) {
    std::mt19937 rng(seed);
    for (uint32_t y = 0; y < img.GetHeight(); ++y) {
        uint8_t* row = img.GetBits(y);
        for (uint32_t x = 0; x < img.GetWidth() * 3; ++x) row[x] = uint8_t(((x / 3) + y + (rng() & 31)) & 255);
    }
}

QByteArray EncodeJpeg(const CxImage& src) {
    CxImage img(src);
    img.SetJpegQuality(80);
    CxMemFile mem;
    EXPECT_TRUE(ximage::EncodeFormat(img, &mem, ImageFormat::Jpg)) << qPrintable(img.GetLastError());
    return mem.Bytes();
}

bool Decode(const QByteArray& bytes, CxImage& out) {
    CxMemFile f(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
    return ximage::DecodeFormat(out, &f, ImageFormat::Jpg, true);
}

// Leaves this thread's kept pixel memory full of 0xAB.
void DirtyKeptMemory(uint32_t w, uint32_t h) {
    CxImage dirty;
    ASSERT_TRUE(dirty.Create(w, h, 24));
    std::memset(dirty.GetBits(), 0xAB, size_t(dirty.GetEffWidth()) * h);
}

bool SameBits(const CxImage& a, const CxImage& b) {
    if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight() || a.GetEffWidth() != b.GetEffWidth())
        return false;
    return std::memcmp(a.GetBits(), b.GetBits(), size_t(a.GetEffWidth()) * a.GetHeight()) == 0;
}

TEST(KeptPixelMemory, CreateAfterReuseIsZero) {
    DirtyKeptMemory(kW, kH);
    CxImage img;
    ASSERT_TRUE(img.Create(kW, kH, 24));
    const uint8_t* p = img.GetBits();
    const size_t n = size_t(img.GetEffWidth()) * kH;
    size_t nonZero = 0;
    for (size_t i = 0; i < n; ++i) nonZero += p[i] != 0;
    EXPECT_EQ(nonZero, 0u);
}

TEST(KeptPixelMemory, JpegDecodeIntoUsedMemoryMatchesFreshDecode) {
    CxImage src;
    ASSERT_TRUE(src.Create(kW, kH, 24));
    FillNoise(src, 3);
    const QByteArray whole = EncodeJpeg(src);
    // A truncated file: the decoder makes up the missing rows.
    const QByteArray truncated = whole.left(whole.size() / 3);

    for (const QByteArray* bytes : {&whole, &truncated}) {
        CxImage fresh;
        std::thread([&] { ASSERT_TRUE(Decode(*bytes, fresh)); }).join();

        DirtyKeptMemory(kW, kH);
        CxImage reused;
        ASSERT_TRUE(Decode(*bytes, reused));
        EXPECT_TRUE(SameBits(fresh, reused));
        // Row padding is cleared too (it is written out by some formats).
        const size_t rowBytes = size_t(kW) * 3;
        for (uint32_t y = 0; y < kH; y += 97)
            for (size_t i = rowBytes; i < reused.GetEffWidth(); ++i) ASSERT_EQ(reused.GetBits(y)[i], 0) << y;
    }
}

TEST(KeptPixelMemory, GreyJpegDecodeIntoUsedMemoryMatchesFreshDecode) {
    CxImage src;
    ASSERT_TRUE(src.Create(4099, 1100, 8));  // grey ramp, > 4 MB, padded rows
    std::mt19937 rng(5);
    for (uint32_t y = 0; y < src.GetHeight(); ++y)
        for (uint32_t x = 0; x < src.GetWidth(); ++x) src.GetBits(y)[x] = uint8_t(rng());
    const QByteArray bytes = EncodeJpeg(src);
    CxImage fresh;
    std::thread([&] { ASSERT_TRUE(Decode(bytes, fresh)); }).join();
    ASSERT_EQ(fresh.GetBpp(), 8u);
    {
        CxImage dirty;
        ASSERT_TRUE(dirty.Create(4099, 1100, 8));
        std::memset(dirty.GetBits(), 0xAB, size_t(dirty.GetEffWidth()) * dirty.GetHeight());
    }
    CxImage reused;
    ASSERT_TRUE(Decode(bytes, reused));
    EXPECT_TRUE(SameBits(fresh, reused));
}

// The 24-bit filter takes taps in pairs; the 8-bit grey filter takes them
// one by one with the same weights. Each channel of a resampled 24-bit
// picture must therefore equal the resampled grey picture of that channel.
TEST(ResampleChannels, TrueColourMatchesGreyPlanes) {
    struct Case {
        int sw, sh, dw, dh, mode;
    };
    const Case cases[] = {
        {400, 300, 102, 77, RS_BILINEAR},                                // area average, odd and even tap counts
        {401, 33, 100, 9, RS_BOX},        {97, 40, 31, 13, RS_BICUBIC},  // reduction beyond 2:1 -> area average
        {50, 20, 37, 15, RS_BICUBIC},                                    // reduction under 2:1: negative weights
        {30, 10, 71, 23, RS_BICUBIC},                                    // enlargement, clamped at both edges
        {23, 7, 64, 20, RS_BILINEAR},     {3, 3, 1, 1, RS_BOX},          // the only pixel reads the last source pixel
        {2, 5, 9, 3, RS_BILINEAR},
    };
    std::mt19937 rng(11);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sw << "x" << c.sh << " -> " << c.dw << "x" << c.dh << " mode " << c.mode);
        CxImage rgb;
        ASSERT_TRUE(rgb.Create(uint32_t(c.sw), uint32_t(c.sh), 24));
        CxImage planes[3];
        for (CxImage& p : planes) ASSERT_TRUE(p.Create(uint32_t(c.sw), uint32_t(c.sh), 8));
        for (int y = 0; y < c.sh; ++y)
            for (int x = 0; x < c.sw; ++x)
                for (int ch = 0; ch < 3; ++ch) {
                    // Sharp edges and extremes, so that cubic weights overshoot.
                    const uint8_t v = (rng() & 3) == 0 ? uint8_t(rng() & 1 ? 255 : 0) : uint8_t(rng());
                    rgb.GetBits(uint32_t(y))[3 * x + ch] = v;
                    planes[ch].GetBits(uint32_t(y))[x] = v;
                }
        ASSERT_TRUE(ximage::Resample(rgb, c.dw, c.dh, c.mode));
        ASSERT_EQ(rgb.GetBpp(), 24u);
        for (int ch = 0; ch < 3; ++ch) {
            ASSERT_TRUE(ximage::Resample(planes[ch], c.dw, c.dh, c.mode));
            ASSERT_EQ(planes[ch].GetBpp(), 8u);
            for (int y = 0; y < c.dh; ++y)
                for (int x = 0; x < c.dw; ++x)
                    ASSERT_EQ(rgb.GetBits(uint32_t(y))[3 * x + ch], planes[ch].GetBits(uint32_t(y))[x])
                        << "channel " << ch << " at " << x << "," << y;
        }
    }
}

}  // namespace
