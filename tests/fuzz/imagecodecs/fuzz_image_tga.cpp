// Decodes arbitrary bytes as TGA (the format is given, as callers do).

#include "fuzz_image.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzimage::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzimage::DecodeOne(data, size, ImageFormat::Tga);
    return 0;
}
