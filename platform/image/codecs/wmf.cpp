#include "platform/image/codecs/wmf.h"

#include "platform/image/bytes.h"
#include "platform/image/codecs/codectable.h"
#include "platform/image/decodeoptions.h"
#include "platform/image/imagefile.h"
#include "platform/image/ximage.h"

#include <libwmf/api.h>
#include <libwmf/gd.h>

#include <dlfcn.h>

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

// The renderer sizes its record buffer by the header's largest record
// before it reads a record, so a 23-byte file could make it ask for 4 GiB:
// a largest record that the bytes after the header cannot hold is refused
// first.
bool RecordsFitTheFile(const uint8_t* p, size_t len) {
    const size_t meta = len >= 4 && Le32(p) == kPlaceableKey ? 22 : 0;
    constexpr size_t kMetaHeaderBytes = 18;
    if (len < meta + kMetaHeaderBytes) return false;
    const uint64_t largestRecordBytes = uint64_t(Le32(p + meta + 12)) * 2;
    return largestRecordBytes <= len - meta - kMetaHeaderBytes;
}

// The metafile renderer drags in X11, freetype, fontconfig and more. Few
// runs ever meet a metafile, so it is loaded on the first WMF decode rather
// than at start-up (which every short-lived process would pay for).
constexpr const char* kWmfLibrary = "libwmf-0.2.so.7";

struct WmfLib {
    decltype(&::wmf_api_create) api_create = nullptr;
    decltype(&::wmf_api_destroy) api_destroy = nullptr;
    decltype(&::wmf_mem_open) mem_open = nullptr;
    decltype(&::wmf_scan) scan = nullptr;
    decltype(&::wmf_display_size) display_size = nullptr;
    decltype(&::wmf_play) play = nullptr;
    decltype(&::wmf_gd_function) gd_function = nullptr;
    QString error;  // empty when loaded
};

template <typename Fn>
bool Resolve(void* handle, const char* name, Fn& fn) {
    fn = reinterpret_cast<Fn>(dlsym(handle, name));
    return fn != nullptr;
}

WmfLib LoadWmf() {
    WmfLib lib;
    // Kept loaded for the life of the process.
    void* handle = dlopen(kWmfLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        lib.error = QStringLiteral("WMF: can't load the metafile renderer (%1): %2")
                        .arg(QLatin1String(kWmfLibrary), QString::fromLocal8Bit(why ? why : "unknown error"));
        return lib;
    }
    if (!Resolve(handle, "wmf_api_create", lib.api_create) || !Resolve(handle, "wmf_api_destroy", lib.api_destroy) ||
        !Resolve(handle, "wmf_mem_open", lib.mem_open) || !Resolve(handle, "wmf_scan", lib.scan) ||
        !Resolve(handle, "wmf_display_size", lib.display_size) || !Resolve(handle, "wmf_play", lib.play) ||
        !Resolve(handle, "wmf_gd_function", lib.gd_function)) {
        WmfLib failed;
        failed.error =
            QStringLiteral("WMF: the metafile renderer (%1) lacks a needed function").arg(QLatin1String(kWmfLibrary));
        return failed;
    }
    return lib;
}

const WmfLib& Wmf() {
    static const WmfLib lib = LoadWmf();  // thread-safe, once
    return lib;
}

struct Api {
    const WmfLib& lib;
    wmfAPI* api = nullptr;
    ~Api() {
        if (api) lib.api_destroy(api);
    }
};

// A stdio stream into memory: the renderer's error reports and its output.
struct MemStream {
    char* buf = nullptr;
    size_t len = 0;
    FILE* file = nullptr;
    MemStream() { file = open_memstream(&buf, &len); }
    MemStream(const MemStream&) = delete;
    MemStream& operator=(const MemStream&) = delete;
    ~MemStream() {
        if (file) std::fclose(file);
        std::free(buf);
    }
    // Closes the stream; buf and len then hold everything written.
    void Close() {
        if (file) std::fclose(file);
        file = nullptr;
    }
    QString Text() {
        if (file) std::fflush(file);
        return buf ? QString::fromLocal8Bit(buf, qsizetype(len)) : QString();
    }
};

// The renderer draws text only with its own Type 1 fonts and refuses every
// metafile, text or not, when it finds none; it reports that as a bad file.
// Tell the user what is really missing.
QString FailureText(MemStream& log, const QString& fallback) {
    const QString text = log.Text();
    if (text.contains(QLatin1String("font"), Qt::CaseInsensitive) &&
        (text.contains(QLatin1String("failed to load")) ||
         text.contains(QLatin1String("fontmap"), Qt::CaseInsensitive)))
        return QStringLiteral("The metafile's fonts are not installed.");
    return fallback;
}

}  // namespace

bool SniffWMF(const uint8_t* head, size_t len) { return IsWmf(head, len) || IsEmf(head, len); }

bool DecodeWMF(CxFile& in, CxImage& out, const CxDecodeOptions& options, QString& error) {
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
    if (!RecordsFitTheFile(input.data, input.size)) {
        error = QStringLiteral("Invalid WMF file");
        return false;
    }
    if (input.size > size_t(0x7fffffff)) {
        error = QStringLiteral("The file is too large");
        return false;
    }
    // The library's input takes writable bytes; give it a copy.
    std::vector<unsigned char> bytes(input.data, input.data + input.size);

    const WmfLib& lib = Wmf();
    if (!lib.error.isEmpty()) {
        error = lib.error;
        return false;
    }
    MemStream log;
    Api a{lib};
    wmfAPI_Options opts;
    std::memset(&opts, 0, sizeof opts);
    opts.function = lib.gd_function;
    opts.error_out = log.file;
    // Error reports go to the log, never to stderr; play on over records it
    // cannot draw.
    const unsigned long flags = WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_DEBUG |
                                (log.file ? WMF_OPT_LOG_ERROR : WMF_OPT_NO_ERROR);
    if (lib.api_create(&a.api, flags, &opts) != wmf_E_None || !a.api) {
        error = FailureText(log, QStringLiteral("WMF: can't start the metafile renderer"));
        return false;
    }
    if (lib.mem_open(a.api, bytes.data(), long(bytes.size())) != wmf_E_None) {
        error = QStringLiteral("Invalid WMF file");
        return false;
    }
    wmfD_Rect bbox;
    std::memset(&bbox, 0, sizeof bbox);
    if (lib.scan(a.api, 0, &bbox) != wmf_E_None) {
        error = FailureText(log, QStringLiteral("Invalid WMF file"));
        return false;
    }
    unsigned int dw = 0, dh = 0;
    if (lib.display_size(a.api, &dw, &dh, 72, 72) != wmf_E_None || dw == 0 || dh == 0) {
        error = QStringLiteral("Invalid WMF picture size");
        return false;
    }
    // Rendered at its own size, scaled down to the bounded side and to the
    // decode hint, keeping its proportions.
    double scale = std::min(1.0, double(kWmfMaxSide) / double(std::max(dw, dh)));
    const uint32_t hintW = options.maxWidth, hintH = options.maxHeight;
    if (hintW > 0 && hintH > 0) scale = std::min(scale, std::max(double(hintW) / dw, double(hintH) / dh));
    const uint32_t w = std::max<uint32_t>(1, uint32_t(std::lround(dw * scale)));
    const uint32_t h = std::max<uint32_t>(1, uint32_t(std::lround(dh * scale)));
    if (!out.CheckLimits(w, h, 24, true, &error)) return false;

    // The renderer's own picture cannot be released from outside, so it
    // hands the drawing over as PNG bytes and frees its picture itself.
    wmf_gd_t* dev = WMF_GD_GetData(a.api);
    if (!(dev->flags & WMF_GD_SUPPORTS_PNG)) {
        error = QStringLiteral("WMF: the metafile renderer can't output pictures");
        return false;
    }
    // The PNG goes to an in-memory stream.
    MemStream ms;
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
    const bool played = lib.play(a.api, 0, &bbox) == wmf_E_None;
    // Destroying the renderer finishes its output; it must happen before
    // the stream closes.
    lib.api_destroy(a.api);
    a.api = nullptr;
    if (!played) {
        error = FailureText(log, QStringLiteral("Error drawing the WMF picture"));
        return false;
    }
    ms.Close();
    const CxCodec* pngCodec = CxFindCodec(ImageFormat::Png);
    CxMemFile mem(reinterpret_cast<const uint8_t*>(ms.buf), ms.buf ? ms.len : 0);
    QString e;
    if (!ms.buf || ms.len == 0 || !pngCodec || !pngCodec->decode || !pngCodec->decode(mem, out, CxDecodeOptions{}, e) ||
        out.GetWidth() != w || out.GetHeight() != h) {
        error = e.isEmpty() ? QStringLiteral("Error drawing the WMF picture") : e;
        out.Destroy();
        return false;
    }
    out.SetFormat(ImageFormat::Wmf);
    return true;
}
