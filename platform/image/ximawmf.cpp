#include "platform/image/ximawmf.h"

#include "platform/image/ximabytes.h"
#include "platform/image/ximacodec.h"
#include "platform/image/ximafile.h"
#include "platform/image/ximage.h"

#include <libwmf/api.h>
#include <libwmf/gd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using namespace ximage;

constexpr uint32_t kPlaceableKey = 0x9ac6cdd7;

bool IsEmf(const uint8_t* p, size_t len) {
    return len >= 44 && Le32(p) == 1 && p[40] == ' ' && p[41] == 'E' && p[42] == 'M' && p[43] == 'F';
}

bool IsWmf(const uint8_t* p, size_t len) {
    if (len >= 4 && Le32(p) == kPlaceableKey) return true;
    // Plain metafile header: type 1 (memory) or 2 (disk), 9 words long,
    // version 1.0 or 3.0.
    return len >= 6 && (Le16(p) == 1 || Le16(p) == 2) && Le16(p + 2) == 9 &&
           (Le16(p + 4) == 0x0300 || Le16(p + 4) == 0x0100);
}

struct Api {
    wmfAPI* api = nullptr;
    ~Api() {
        if (api) wmf_api_destroy(api);
    }
};

}  // namespace

bool SniffWMF(const uint8_t* head, size_t len) { return IsWmf(head, len) || IsEmf(head, len); }

bool DecodeWMF(CxFile& in, CxImage& out, QString& error) {
    CxInput input;
    if (!ReadInput(in, input, error)) return false;
    if (IsEmf(input.data, input.size)) {
        error = QStringLiteral("EMF pictures are not supported");
        return false;
    }
    if (!IsWmf(input.data, input.size)) {
        error = QStringLiteral("Not a WMF file");
        return false;
    }
    if (input.size > size_t(0x7fffffff)) {
        error = QStringLiteral("The file is too large");
        return false;
    }
    // The library's input takes writable bytes; give it a copy.
    std::vector<unsigned char> bytes(input.data, input.data + input.size);

    Api a;
    wmfAPI_Options opts;
    std::memset(&opts, 0, sizeof opts);
    opts.function = wmf_gd_function;
    // No messages on stderr; play on over records it cannot draw.
    const unsigned long flags = WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
    if (wmf_api_create(&a.api, flags, &opts) != wmf_E_None || !a.api) {
        error = QStringLiteral("WMF: can't start the metafile renderer");
        return false;
    }
    if (wmf_mem_open(a.api, bytes.data(), long(bytes.size())) != wmf_E_None) {
        error = QStringLiteral("Invalid WMF file");
        return false;
    }
    wmfD_Rect bbox;
    std::memset(&bbox, 0, sizeof bbox);
    if (wmf_scan(a.api, 0, &bbox) != wmf_E_None) {
        error = QStringLiteral("Invalid WMF file");
        return false;
    }
    unsigned int dw = 0, dh = 0;
    if (wmf_display_size(a.api, &dw, &dh, 72, 72) != wmf_E_None || dw == 0 || dh == 0) {
        error = QStringLiteral("Invalid WMF picture size");
        return false;
    }
    // Rendered at its own size, scaled down to the bounded side and to the
    // decode hint, keeping its proportions.
    double scale = std::min(1.0, double(kWmfMaxSide) / double(std::max(dw, dh)));
    const uint32_t hintW = out.GetDecodeMaxWidth(), hintH = out.GetDecodeMaxHeight();
    if (hintW > 0 && hintH > 0)
        scale = std::min(scale, std::max(double(hintW) / dw, double(hintH) / dh));
    const uint32_t w = std::max<uint32_t>(1, uint32_t(std::lround(dw * scale)));
    const uint32_t h = std::max<uint32_t>(1, uint32_t(std::lround(dh * scale)));
    if (!CxImage::CheckDimensions(w, h, 24, true, &error)) return false;

    // The renderer's own picture cannot be released from outside, so it
    // hands the drawing over as PNG bytes and frees its picture itself.
    wmf_gd_t* dev = WMF_GD_GetData(a.api);
    if (!(dev->flags & WMF_GD_SUPPORTS_PNG)) {
        error = QStringLiteral("WMF: the metafile renderer can't output pictures");
        return false;
    }
    // The PNG goes to an in-memory stream.
    struct MemStream {
        char* buf = nullptr;
        size_t len = 0;
        FILE* file = nullptr;
        ~MemStream() {
            if (file) std::fclose(file);
            std::free(buf);
        }
    } ms;
    ms.file = open_memstream(&ms.buf, &ms.len);
    if (!ms.file) {
        error = QStringLiteral("WMF: out of memory");
        return false;
    }
    dev->type = wmf_gd_png;
    dev->flags = (dev->flags & ~(unsigned long)WMF_GD_OUTPUT_MEMORY) | WMF_GD_OUTPUT_FILE;
    dev->file = ms.file;
    dev->width = w;
    dev->height = h;
    dev->bbox = bbox;
    const bool played = wmf_play(a.api, 0, &bbox) == wmf_E_None;
    // Destroying the renderer finishes its output; it must happen before
    // the stream closes.
    wmf_api_destroy(a.api);
    a.api = nullptr;
    if (!played) {
        error = QStringLiteral("Error drawing the WMF picture");
        return false;
    }
    std::fclose(ms.file);
    ms.file = nullptr;
    const CxCodec* pngCodec = CxFindCodec(ImageFormat::Png);
    CxMemFile mem(reinterpret_cast<const uint8_t*>(ms.buf), ms.buf ? ms.len : 0);
    QString e;
    if (!ms.buf || ms.len == 0 || !pngCodec || !pngCodec->decode || !pngCodec->decode(mem, out, e) ||
        out.GetWidth() != w || out.GetHeight() != h) {
        error = e.isEmpty() ? QStringLiteral("Error drawing the WMF picture") : e;
        out.Destroy();
        return false;
    }
    out.SetFormat(ImageFormat::Wmf);
    return true;
}
