// Decodes arbitrary bytes as one of the smaller formats, chosen by the first
// byte: WBMP, PNM, Sun raster, JBIG, JPEG 2000 (file and code stream), PGX,
// or content detection.

#include "fuzz_image.h"

namespace {
constexpr ImageFormat kFormats[] = {ImageFormat::Wbmp, ImageFormat::Pnm, ImageFormat::Ras, ImageFormat::Jbg,
                                    ImageFormat::Jp2,  ImageFormat::Jpc, ImageFormat::Pgx, ImageFormat::Unknown};
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzimage::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    fuzzimage::DecodeOne(data + 1, size - 1, kFormats[data[0] % (sizeof kFormats / sizeof kFormats[0])]);
    return 0;
}
