// Decodes arbitrary bytes as a picture of one format, as callers do who know
// the format from the file name. The build compiles this file once per
// format, naming it in QL_FUZZ_IMAGE_FORMAT (an ImageFormat enumerator);
// without it the first byte picks one of the smaller formats or content
// detection, and the rest is the file.
//
// Decoding runs under lowered size limits; half of the inputs (last byte
// odd) take the reduced-size path thumbnails use, embedded thumbnails
// allowed; a quarter (second lowest bit set) ask for the middle of the
// picture only, as printing does, and what comes out must be the part the
// decoder reports; with the third lowest bit set the bytes are read as from
// a file on disk (no memory view), as PNG and TIFF files are. A picture that comes out has every row touched and is
// resampled, and a small one is written back in its own format, so a bad
// header shows up here and not later. The format's header reader (what
// imgtool info answers) reads the same bytes, and where a full decode makes
// the picture it tells that picture's size, depth and alpha.

#include "tests/fuzz/fuzz_target.h"

#include "platform/image/codecs/codectable.h"
#include "platform/image/imagefile.h"
#include "platform/image/imagesave.h"
#include "platform/image/ops/resample.h"
#include "platform/image/picturesource.h"
#include "platform/image/ximage.h"

#include <cstddef>
#include <cstdint>

namespace {

void Setup() { CxImage::SetMaxDimensions(4096, 4096, 64ull << 20); }

// The middle of the picture; notes the part decoded.
class MiddleRegion final : public CxDecodeRegion {
public:
    QRect Needed(uint32_t w, uint32_t h, uint32_t, long, long) override {
        return QRect(int(w / 4), int(h / 3), int(w / 2) + 1, int(h / 3) + 1);
    }
    void Held(const QRect& held, uint32_t, uint32_t) override { held_ = held; }
    QRect held_;
};

// Bytes a decoder can only read, as it reads a file it was not given whole.
class ReadOnlyFile final : public CxMemFile {
public:
    using CxMemFile::CxMemFile;
    const uint8_t* MemoryView() const override { return nullptr; }
};

// The header's answer, when the format has a header reader.
bool ReadInfo(const uint8_t* data, size_t size, ImageFormat format, CxPictureInfo& info) {
    const CxCodec* codec = CxFindCodec(format);
    if (!codec || !codec->info) return false;
    CxMemFile in(data, size);
    QString error;
    return codec->info(in, info, error);
}

void DecodeOne(const uint8_t* data, size_t size, ImageFormat format) {
    CxPictureInfo info;
    const bool told = ReadInfo(data, size, format, info);
    CxMemFile whole(data, size);
    ReadOnlyFile readOnly(data, size);
    CxFile& in = size && (data[size - 1] & 4) ? static_cast<CxFile&>(readOnly) : whole;
    CxImage img;
    CxDecodeOptions options;
    if (size && (data[size - 1] & 1)) {
        options.maxWidth = options.maxHeight = 64;
        options.embeddedThumbnail = true;
    }
    MiddleRegion region;
    if (size && (data[size - 1] & 2)) options.region = &region;
    if (!ximage::DecodeFormat(img, &in, format, true, options) || !img.IsValid()) return;
    if (!options.Reduced() && !options.region && CxFindCodec(format) && CxFindCodec(format)->info &&
        (!told || info.width != img.GetWidth() || info.height != img.GetHeight() || info.bpp != img.GetBpp() ||
         info.alpha != img.AlphaIsValid()))
        __builtin_trap();
    if (!region.held_.isEmpty() &&
        (uint32_t(region.held_.width()) != img.GetWidth() || uint32_t(region.held_.height()) != img.GetHeight()))
        __builtin_trap();
    volatile uint32_t sum = 0;
    for (uint32_t y = 0; y < img.GetHeight(); ++y) sum = sum + img.GetBits(y)[img.GetEffWidth() - 1];
    const uint64_t pixels = uint64_t(img.GetWidth()) * img.GetHeight();
    if (pixels < 1000000) {
        CxImage small;
        ximage::Resample(img, 17, 13, RS_BILINEAR, &small);
    }
    if (pixels > 256 * 256) return;
    const CxCodec* codec = CxFindCodec(img.GetFormat());
    if (!codec || !codec->encode) return;
    CxMemFile out;
    ximage::EncodeFormat(img, &out, img.GetFormat());
}

int FuzzOne(const uint8_t* data, size_t size) {
#ifdef QL_FUZZ_IMAGE_FORMAT
    DecodeOne(data, size, ImageFormat::QL_FUZZ_IMAGE_FORMAT);
#else
    static constexpr ImageFormat kFormats[] = {ImageFormat::Wbmp, ImageFormat::Pnm,    ImageFormat::Ras,
                                               ImageFormat::Jbg,  ImageFormat::Jp2,    ImageFormat::Jpc,
                                               ImageFormat::Pgx,  ImageFormat::Unknown};
    if (size < 1) return 0;
    DecodeOne(data + 1, size - 1, kFormats[data[0] % (sizeof kFormats / sizeof kFormats[0])]);
#endif
    return 0;
}

}  // namespace

QL_FUZZ_TARGET(Setup, FuzzOne);
