/*
 * Encodes an image into an in-memory PNG through libpng. A write callback appends each piece
 * libpng emits to a QByteArray. The header, the optional palette and transparency, and a fixed
 * resolution are set before the info is written. All rows then go out at once through a table of
 * pointers into `rows`.
 */
#pragma once
// PNG files of the forms our encoder never writes (16 bits, grey, grey with
// alpha, palettes with transparency, interlaced), made with libpng.

#include <QByteArray>

#include <png.h>

#include <vector>

// `rows`: h rows of packed samples, as libpng takes them.
inline QByteArray WritePng(int w, int h, int depth, int ctype, const std::vector<uint8_t>& rows,
                           const png_color* pal = nullptr, int npal = 0, const png_byte* trans = nullptr,
                           int ntrans = 0, bool interlace = false, const png_color_16* transColor = nullptr) {
    QByteArray out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep d, png_size_t n) {
            // The io pointer is the &out registered here, so the output goes straight into the
            // result.
            static_cast<QByteArray*>(png_get_io_ptr(p))->append(reinterpret_cast<const char*>(d), qsizetype(n));
        },
        nullptr);
    png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), depth, ctype,
                 interlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (pal) png_set_PLTE(png, info, pal, npal);
    if (trans) png_set_tRNS(png, info, trans, ntrans, nullptr);
    if (transColor) png_set_tRNS(png, info, nullptr, 0, transColor);
    // 11811 pixels per metre times 0.0254 metres per inch is 299.99.
    png_set_pHYs(png, info, 11811, 11811, PNG_RESOLUTION_METER);  // 300 dpi
    png_write_info(png, info);
    // The stride is taken from the buffer size, so `rows` must hold h equal rows. For example,
    // 8-bit grey 5 wide and 4 high is 20 bytes, stride 5.
    const size_t stride = rows.size() / size_t(h);
    std::vector<png_bytep> ptrs(static_cast<size_t>(h));
    for (int y = 0; y < h; ++y) ptrs[size_t(y)] = const_cast<png_bytep>(rows.data() + size_t(y) * stride);
    png_write_image(png, ptrs.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}
