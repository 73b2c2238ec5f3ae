// Decoding a rectangle of a JPEG picture (CxDecodeRegion): the pixels asked
// for come out as the whole decode has them, at every reduced size, for
// rectangles on and off the decoder's block edges; files the decoder reads
// whole are decoded whole.
#include "codectest.h"

#include <jpeglib.h>
#include <cstdio>  // jpeglib.h needs FILE

#include <cstring>
#include <vector>

#include <gtest/gtest.h>

using namespace codectest;

namespace {

// A JPEG file of w x h with busy content (so that smoothing across block
// edges shows), with the luma sampled h x v times the colour (1 x 1: no
// subsampling), grey or progressive.
QByteArray EncodeBusy(int w, int h, int hs, int vs, bool grey, bool progressive) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* mem = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &mem, &size);
    cinfo.image_width = JDIMENSION(w);
    cinfo.image_height = JDIMENSION(h);
    cinfo.input_components = grey ? 1 : 3;
    cinfo.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 85, TRUE);
    if (!grey) {
        cinfo.comp_info[0].h_samp_factor = hs;
        cinfo.comp_info[0].v_samp_factor = vs;
        for (int c = 1; c < 3; ++c) cinfo.comp_info[c].h_samp_factor = cinfo.comp_info[c].v_samp_factor = 1;
    }
    if (progressive) jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<JSAMPLE> row(size_t(w) * (grey ? 1 : 3));
    while (cinfo.next_scanline < cinfo.image_height) {
        const int y = int(cinfo.next_scanline);
        for (int x = 0; x < w; ++x) {
            const int v = (x * 7 + y * 13 + (x * y) % 29 + ((x / 3 + y / 5) % 2) * 90) & 0xff;
            if (grey) {
                row[size_t(x)] = JSAMPLE(v);
            } else {
                row[size_t(x) * 3] = JSAMPLE(v);
                row[size_t(x) * 3 + 1] = JSAMPLE((x * 31 + y * 3) & 0xff);
                row[size_t(x) * 3 + 2] = JSAMPLE(((x ^ y) * 5) & 0xff);
            }
        }
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&cinfo, &r, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    QByteArray bytes(reinterpret_cast<const char*>(mem), int(size));
    std::free(mem);
    return bytes;
}

// Asks for a fixed rectangle and notes what the decode made.
class FixedRegion final : public CxDecodeRegion {
public:
    explicit FixedRegion(const QRect& need) : need_(need) {}
    QRect Needed(uint32_t w, uint32_t h, uint32_t, long, long) override {
        asked_ = QSize(int(w), int(h));
        return need_;
    }
    void Held(const QRect& held, uint32_t w, uint32_t h) override {
        held_ = held;
        full_ = QSize(int(w), int(h));
    }
    QRect need_, held_;
    QSize asked_, full_;
};

// The pixels of `rect` (top-down coordinates of `whole`) in `part`, which
// holds the rectangle at `at` of it: the same bytes.
bool SamePixels(const CxImage& whole, const CxImage& part, const QRect& rect, const QPoint& at) {
    const size_t bytes = whole.GetBpp() / 8;
    const uint32_t wh = whole.GetHeight(), ph = part.GetHeight();
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        const uint8_t* a = whole.GetBits(wh - 1 - uint32_t(y)) + size_t(rect.left()) * bytes;
        const uint8_t* b = part.GetBits(ph - 1 - uint32_t(y - at.y())) + size_t(rect.left() - at.x()) * bytes;
        if (std::memcmp(a, b, size_t(rect.width()) * bytes) != 0) return false;
    }
    return true;
}

TEST(JpegRegion, TheRectangleAskedForIsAsTheWholeDecodeHasIt) {
    constexpr int kW = 203, kH = 157;
    struct File {
        const char* what;
        int hs, vs;
        bool grey;
    } files[] = {{"4:2:0", 2, 2, false}, {"4:4:4", 1, 1, false}, {"4:2:2", 2, 1, false}, {"grey", 1, 1, true}};
    // Reduced sizes by the decode hint: none (full), 1/2, 1/4.
    const QSize hints[] = {QSize(), QSize(101, 78), QSize(50, 39)};
    for (const File& f : files) {
        SCOPED_TRACE(f.what);
        const QByteArray bytes = EncodeBusy(kW, kH, f.hs, f.vs, f.grey, false);
        for (const QSize& hint : hints) {
            SCOPED_TRACE(hint.width());
            CxDecodeOptions reduced;
            if (hint.isValid()) {
                reduced.maxWidth = uint32_t(hint.width());
                reduced.maxHeight = uint32_t(hint.height());
            }
            CxImage whole;
            ASSERT_TRUE(Decode(bytes, whole, ImageFormat::Jpg, reduced)) << whole.GetLastError().toStdString();
            const int w = int(whole.GetWidth()), h = int(whole.GetHeight());
            // On and off the block edges, touching each side, a single
            // column and row.
            const QRect rects[] = {
                QRect(16, 16, w / 3, h / 3),
                QRect(17, 5, w / 2 - 3, h / 2 + 1),
                QRect(0, 0, w / 3, h),
                QRect(w - w / 3, 0, w / 3, h - 1),
                QRect(w / 2, 3, 1, h / 2),
                QRect(5, h / 2, w / 2, 1),
                QRect(w / 3 + 1, h / 3 - 1, w / 4, h / 2),
            };
            for (const QRect& r : rects) {
                SCOPED_TRACE(
                    QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString());
                FixedRegion region(r);
                CxDecodeOptions options = reduced;
                options.region = &region;
                CxImage part;
                ASSERT_TRUE(Decode(bytes, part, ImageFormat::Jpg, options)) << part.GetLastError().toStdString();
                EXPECT_EQ(region.asked_, QSize(w, h));
                // Less than the whole was decoded, and it holds the rectangle.
                ASSERT_FALSE(region.held_.isEmpty());
                EXPECT_EQ(region.full_, QSize(w, h));
                EXPECT_LT(int64_t(part.GetWidth()) * part.GetHeight(), int64_t(w) * h);
                EXPECT_EQ(QSize(int(part.GetWidth()), int(part.GetHeight())), region.held_.size());
                ASSERT_TRUE(region.held_.contains(r));
                EXPECT_EQ(part.GetOrignWidth(), uint32_t(kW));
                EXPECT_EQ(part.GetOrignHeight(), uint32_t(kH));
                EXPECT_EQ(part.GetBpp(), whole.GetBpp());
                EXPECT_TRUE(SamePixels(whole, part, r, region.held_.topLeft()));
            }
        }
    }
}

TEST(JpegRegion, WholeDecodeWhenAPartIsNotWorthItOrCannotBeHad) {
    const QRect most(2, 2, 190, 150);
    struct Case {
        const char* what;
        QByteArray bytes;
        QRect need;
    } cases[] = {
        {"progressive", EncodeBusy(203, 157, 2, 2, false, true), QRect(10, 10, 40, 40)},
        {"nothing asked", EncodeBusy(203, 157, 2, 2, false, false), QRect()},
        {"nearly all asked", EncodeBusy(203, 157, 2, 2, false, false), most},
        {"outside the picture", EncodeBusy(203, 157, 2, 2, false, false), QRect(300, 300, 10, 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CxImage whole;
        ASSERT_TRUE(Decode(c.bytes, whole, ImageFormat::Jpg));
        FixedRegion region(c.need);
        CxImage img;
        ASSERT_TRUE(Decode(c.bytes, img, ImageFormat::Jpg, {.region = &region})) << img.GetLastError().toStdString();
        EXPECT_TRUE(region.held_.isEmpty());
        ASSERT_EQ(img.GetWidth(), 203u);
        ASSERT_EQ(img.GetHeight(), 157u);
        EXPECT_TRUE(SamePixels(whole, img, QRect(0, 0, 203, 157), QPoint()));
    }
}

// A file cut short in its data (the decoder warns and fills): the part is
// not decoded from it, the whole decode shows the file as it does without
// the question.
TEST(JpegRegion, DamagedDataFallsBackToTheWholeDecode) {
    QByteArray bytes = EncodeBusy(203, 157, 2, 2, false, false);
    bytes.truncate(bytes.size() * 2 / 3);
    CxImage whole;
    ASSERT_TRUE(Decode(bytes, whole, ImageFormat::Jpg));
    FixedRegion region(QRect(100, 60, 40, 80));
    CxImage img;
    ASSERT_TRUE(Decode(bytes, img, ImageFormat::Jpg, {.region = &region})) << img.GetLastError().toStdString();
    EXPECT_TRUE(region.held_.isEmpty());
    ASSERT_EQ(img.GetWidth(), 203u);
    EXPECT_TRUE(SamePixels(whole, img, QRect(0, 0, 203, 157), QPoint()));
}

}  // namespace
