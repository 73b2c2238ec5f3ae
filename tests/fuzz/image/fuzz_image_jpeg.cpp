/*
 * Decodes each input as JPEG with the shared body, format fixed.
 */
#include "tests/fuzz/image/fuzz_image_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzDecode(data, size, ImageFormat::Jpg);
}
