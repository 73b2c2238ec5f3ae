#pragma once
// The raster image class of both programs.
//
// Storage is a packed device-independent bitmap: a 40-byte BITMAPINFOHEADER,
// a colour table of RGBQUAD (for 1, 4 and 8 bits) and the pixel rows, bottom
// row first, each row padded to a multiple of 4 bytes, 24-bit pixels in
// blue-green-red order. An optional alpha plane (one byte per pixel, rows in
// the same bottom-up order, no padding) sits beside it.
//
// Coordinates: x counts from the left, y ("library row") from the BOTTOM,
// like the stored rows. GetBits(y) points at library row y.
//
// Threads: the progress value is atomic and the stop (CStop) is raised from
// any thread, so that an editor can poll and stop a running operation from
// another thread. Everything else needs the usual external locking.

#include "platform/archive/archive.h"
#include "platform/geometry/geometry.h"
#include "platform/image/imagetypes.h"

#include <QString>

#include <atomic>
#include <cstddef>
#include <cstdint>

class CStop;
class CxRowSink;
class QByteArray;

class CxImage : public CObject {
    DECLARE_SERIAL(CxImage)

public:
    // ---------------------------------------------------------------- life
    CxImage();
    // Copies another picture (see Copy).
    CxImage(const CxImage& src, bool copyPixels = true, bool copySelection = true, bool copyAlpha = true);
    CxImage& operator=(const CxImage& src);
    ~CxImage() override;

    // Creates a bitmap of the given size; bpp is rounded up to 1, 4, 8 or 24
    // (above 8 -> 24). Pixels are zero, a colour table is a grey ramp. Sets
    // the full-size header's width, height and bit count to the created
    // values. Returns the packed bitmap, or null (GetLastError()) when the
    // size is zero or beyond the limits.
    void* Create(uint32_t width, uint32_t height, uint32_t bpp);
    // Create without clearing the pixels (row padding included): for
    // decoders that write every byte of every row themselves.
    void* CreateForOverwrite(uint32_t width, uint32_t height, uint32_t bpp);
    // CreateForOverwrite for a decoder that hands every row to `sink` as it
    // comes, which may then have the rows' memory repeat
    // (CxRowSink::BandRows).
    void* CreateForBands(uint32_t width, uint32_t height, uint32_t bpp, CxRowSink& sink);
    // Releases pixels and alpha; keeps the info block and the full-size header.
    bool Destroy();
    bool IsValid() const { return m_dib != nullptr; }
    // Makes this a copy of src. The full-size header of the copy describes
    // src's present size (the copy is created like a new picture).
    void Copy(const CxImage& src, bool copyPixels = true, bool copySelection = true, bool copyAlpha = true);
    // Moves from's bitmap, alpha plane and info block into this; from is left
    // empty. This object's full-size header stays as it is.
    bool Transfer(CxImage& from, bool transferFrame = true);
    // Fills every pixel byte (and so every pixel) with value.
    void Clear(uint8_t value = 0);

    // ---------------------------------------------------------------- header
    uint32_t GetWidth() const { return uint32_t(m_head.biWidth); }
    uint32_t GetHeight() const { return uint32_t(m_head.biHeight); }
    uint32_t GetBpp() const { return m_head.biBitCount; }
    uint32_t GetEffWidth() const { return m_effWidth; }  // bytes per row, padded
    uint32_t GetNumColors() const { return m_head.biClrUsed; }
    uint32_t GetPaletteSize() const { return m_head.biClrUsed * 4u; }
    // Size of the packed bitmap: 40 + colour table + pixel rows.
    uint32_t GetSize() const;
    // The current header, the one the packed bitmap starts with.
    const BITMAPINFOHEADER& GetHeader() const { return m_head; }
    // The packed bitmap (header, colour table, rows) or null.
    void* GetDIB() { return m_dib; }
    const void* GetDIB() const { return m_dib; }
    // Library row y (0 = bottom); null when out of range or no bitmap.
    uint8_t* GetBits(uint32_t row = 0);
    const uint8_t* GetBits(uint32_t row = 0) const;
    ImageFormat GetFormat() const { return m_format; }  // format it was decoded from
    void SetFormat(ImageFormat f) { m_format = f; }
    long GetXDPI() const { return m_xdpi; }
    long GetYDPI() const { return m_ydpi; }
    void SetXDPI(long dpi);
    void SetYDPI(long dpi);
    // Whether the resolution was given (read from the file or set); a file
    // that stores none leaves the default of 96 and false here.
    bool HasResolution() const { return m_hasResolution; }

    // ---------------------------------------------------------------- palette
    bool IsIndexed() const { return m_head.biClrUsed != 0; }
    RGBQUAD* GetPalette() { return m_palette; }
    const RGBQUAD* GetPalette() const { return m_palette; }
    RGBQUAD GetPaletteColor(uint8_t idx) const;
    void SetPaletteColor(uint8_t idx, uint8_t r, uint8_t g, uint8_t b, uint8_t alpha = 0);
    void SetPaletteColor(uint8_t idx, RGBQUAD c);
    // Copies up to GetNumColors() entries; the rest become black.
    void SetPalette(const RGBQUAD* pal, uint32_t count);
    void SetGrayPalette();
    bool IsGrayScale() const;
    // Index of the nearest colour table entry (0 without a colour table).
    uint8_t GetNearestIndex(RGBQUAD c) const;

    // ---------------------------------------------------------------- pixels
    // Checked accessors (out of range: 0 / transparent colour / nothing).
    // Convenience only: inner loops work on GetBits rows.
    bool IsInside(long x, long y) const { return x >= 0 && y >= 0 && x < long(GetWidth()) && y < long(GetHeight()); }
    uint8_t GetPixelIndex(long x, long y) const;
    RGBQUAD GetPixelColor(long x, long y, bool getAlpha = true) const;
    void SetPixelIndex(long x, long y, uint8_t i);
    void SetPixelColor(long x, long y, RGBQUAD c, bool setAlpha = false);
    void SetPixelColor(long x, long y, COLORREF c);
    // Unchecked forms: the caller guarantees IsInside(x, y).
    uint8_t BlindGetPixelIndex(long x, long y) const;
    RGBQUAD BlindGetPixelColor(long x, long y, bool getAlpha = true) const;
    void BlindSetPixelIndex(long x, long y, uint8_t i);
    void BlindSetPixelColor(long x, long y, RGBQUAD c, bool setAlpha = false);
    // Colour at a fractional position (pixel centres at whole numbers).
    // method: CxInterpolation (nearest and bilinear; other methods fall back
    // to bilinear until they exist); overflow: CxOverflow; bkgnd: colour for
    // OM_COLOR / OM_BACKGROUND (null: white).
    RGBQUAD GetPixelColorInterpolated(float x, float y, int method = IM_BILINEAR, int overflow = OM_BACKGROUND,
                                      const RGBQUAD* bkgnd = nullptr) const;

    // ---------------------------------------------------------------- alpha
    bool AlphaIsValid() const { return m_alpha != nullptr; }
    // Creates an alpha plane of 255 (keeps an existing one).
    bool AlphaCreate();
    void AlphaDelete();
    // Pointer to alpha at (x, y) (library rows), null without alpha.
    uint8_t* AlphaGetPointer(long x = 0, long y = 0);
    const uint8_t* AlphaGetPointer(long x = 0, long y = 0) const;
    uint8_t AlphaGet(long x, long y) const;  // 255 without alpha plane
    void AlphaSet(long x, long y, uint8_t level);
    void AlphaSet(uint8_t level);  // whole plane (created when missing)
    uint8_t AlphaGetMax() const { return m_alphaMax; }
    void AlphaSetMax(uint8_t max) { m_alphaMax = max; }

    // ---------------------------------------------------------------- transparency
    long GetTransIndex() const { return m_transIndex; }  // -1: none
    void SetTransIndex(long idx) { m_transIndex = idx; }
    RGBQUAD GetTransColor() const;  // the palette entry for indexed pictures
    void SetTransColor(RGBQUAD c);
    bool IsTransparent() const { return m_transIndex >= 0; }

    // ---------------------------------------------------------------- info block
    long GetProgress() const { return m_progress.load(std::memory_order_relaxed); }
    void SetProgress(long p) { m_progress.store(p, std::memory_order_relaxed); }
    // The stop the picture's operations, decodes and encodes look at (null:
    // none). Not owned; it outlives the work it stops.
    void SetStop(const CStop* stop) { m_stop = stop; }
    // Range within which operations move the progress value (default 0..100).
    void SetProgressRange(long low, long high) {
        m_progressLow = low;
        m_progressHigh = high;
    }
    // Operations report "done of total" rows through this; it maps into the
    // progress range.
    void ReportProgress(int64_t done, int64_t total);
    // Operations, decoders and encoders poll this between rows; true = stop
    // (the stop raised, here or on the picture a decode works for).
    bool Cancelled() const;

    uint8_t GetJpegQuality() const { return m_jpegQuality; }
    void SetJpegQuality(uint8_t q) { m_jpegQuality = q == 0 ? 1 : (q > 100 ? 100 : q); }
    // Encoder option of GIF and TIFF (the TIFF compression codes).
    uint32_t GetEncodeOption() const { return m_encodeOption; }
    void SetEncodeOption(uint32_t opt) { m_encodeOption = opt; }
    bool GetJpegProgressive() const { return m_jpegProgressive; }
    void SetJpegProgressive(bool on) { m_jpegProgressive = on; }
    bool GetPngInterlaced() const { return m_pngInterlaced; }
    void SetPngInterlaced(bool on) { m_pngInterlaced = on; }

    QString GetLastError() const { return m_lastError; }
    // The kind of the last failure, given with its text where the failure
    // arose (None without a failure): callers decide by it, never by the
    // text.
    CxImageError GetLastErrorKind() const { return m_lastErrorKind; }
    // What the kind leaves open (the system's reason for a file it would
    // not give), set with it.
    CxErrorDetail GetLastErrorDetail() const { return m_lastErrorDetail; }
    void SetLastError(const QString& text, CxImageError kind = CxImageError::Failed, CxErrorDetail detail = {}) {
        m_lastError = text;
        m_lastErrorKind = text.isEmpty() && kind == CxImageError::Failed ? CxImageError::None : kind;
        m_lastErrorDetail = detail;
    }
    // What the decode that made this picture could not read, though it
    // made the picture of what it could (a file cut off, a strip or tile
    // missing, damaged data); None for a picture read whole. Whoever shows
    // or writes the picture tells it (DecodeWarningForUser words it for a
    // user); copies keep it.
    CxDecodeWarning GetDecodeWarningKind() const { return m_decodeWarning; }
    // The same in the image kit's words (empty for a picture read whole),
    // as the command-line tools print it.
    QString GetDecodeWarning() const { return DecodeWarningText(m_decodeWarning); }
    void SetDecodeWarning(CxDecodeWarning warning) { m_decodeWarning = warning; }
    static QString DecodeWarningText(CxDecodeWarning warning);
    // The texts of the warnings for input that ended before the picture
    // did, and for data a decoder could not read past (damaged).
    static QString CutOffWarning();
    static QString DamagedWarning();

    // Painting switch: ximage::Draw does nothing while it is off.
    void Enable(bool enable = true) { m_enabled = enable; }
    bool IsEnabled() const { return m_enabled; }

    // Multi-frame sources: the number of frames found.
    long GetNumFrames() const { return m_numFrames; }
    void SetNumFrames(long n) { m_numFrames = n; }

    // A picture whose decode made it for bands (CxRowSink::BandRows) has
    // memory for a window of rows only, first over the top rows: this moves
    // the window down so that its top is library row keepHigh, keeping the
    // pixels of rows [keepLow, keepHigh), which must lie in the window.
    // GetBits then gives the rows' new addresses. No-op for other pictures.
    void SlideBandWindow(uint32_t keepLow, uint32_t keepHigh);

    // ---------------------------------------------------------------- full-size header
    // The picture as first decoded or created; survives resampling, rotation
    // and cropping (which transfer a new bitmap into the object).
    unsigned long GetOrignWidth() const { return static_cast<uint32_t>(m_orig.biWidth); }
    unsigned long GetOrignHeight() const { return static_cast<uint32_t>(m_orig.biHeight); }
    unsigned long GetOrignBpp() const { return m_orig.biBitCount; }
    void SetOrignWidth(unsigned long w) { m_orig.biWidth = int32_t(w); }
    void SetOrignHeight(unsigned long h) { m_orig.biHeight = int32_t(h); }
    const BITMAPINFOHEADER& GetOrignHeader() const { return m_orig; }
    void SetOrignHeader(const BITMAPINFOHEADER& h) { m_orig = h; }

    // Process-wide settings.
    // Limits every codec and Create check before allocating: width and
    // height in pixels and bytes of pixel data (defaults 30000 x 30000 and
    // 512 MiB).
    static void SetMaxDimensions(uint32_t maxWidth, uint32_t maxHeight, uint64_t maxBytes = 512ull << 20);
    static uint32_t GetMaxWidth();
    static uint32_t GetMaxHeight();
    static uint64_t GetMaxBytes();
    // True when a width x height picture of bpp bits (with an alpha plane
    // when withAlpha) fits the limits; else false with the reason in *error
    // and its kind in *kind: TooLarge (a side beyond the limits), OverMemory
    // (the memory limit) or Failed (a side of 0).
    static bool CheckDimensions(uint64_t width, uint64_t height, uint32_t bpp, bool withAlpha = false,
                                QString* error = nullptr, CxImageError* kind = nullptr);
    // The same for a picture about to be made in this object (a decoder's
    // `out`, or an operation's result): a refusal becomes its last error,
    // text and kind, and the text is also put in *error. A decode reports
    // the kind of a refusal its codec left on the picture it decodes into.
    bool CheckLimits(uint64_t width, uint64_t height, uint32_t bpp, bool withAlpha = false, QString* error = nullptr);
    // A decoder's refusal of a picture it found beyond the memory limit by
    // itself (its working memory, not the picture's): the refusal (kind
    // OverMemory, or OverMemoryInterlaced with `interlaced`) becomes this
    // object's last error, and its text is returned for the codec's error.
    QString RefuseOverMemory(bool interlaced = false);
    // The bytes of pixel data CheckDimensions weighs against the limit.
    static uint64_t PixelBytes(uint64_t width, uint64_t height, uint32_t bpp, bool withAlpha = false);
    // The bytes CheckDimensions allows: GetMaxBytes, or the memory budget
    // all pictures held at once share (CxMemoryBudget) where that is
    // smaller, so that a picture the budget could never hold is refused.
    static uint64_t MemoryLimit();
    // The reason CheckDimensions gives for a picture beyond the memory
    // limit: a sentence (ImageErrorForUser gives it in the user's language).
    static QString MemoryLimitError();
    // The same for an interlaced picture, which a decode makes whole at
    // any size asked for: the sentence says so.
    static QString InterlacedLimitError();

    // The pixel operations (ops/*.h) are free functions in namespace
    // ximage; this is their one door into the storage.
    friend struct CxPixelOps;

protected:
    // Bitmap pieces.
    uint8_t* m_dib = nullptr;      // packed bitmap (malloc'ed), null when empty
    RGBQUAD* m_palette = nullptr;  // inside m_dib, null without colour table
    uint8_t* m_bits = nullptr;     // inside m_dib: library row 0
    uint8_t* m_alpha = nullptr;    // alpha plane (malloc'ed) or null
    BITMAPINFOHEADER m_head;       // current header (mirrors the one inside m_dib)
    uint32_t m_effWidth = 0;
    BITMAPINFOHEADER m_orig{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};  // full-size header

    // Info block.
    ImageFormat m_format = ImageFormat::Unknown;
    long m_xdpi = 96;
    long m_ydpi = 96;
    bool m_hasResolution = false;
    long m_transIndex = -1;
    RGBQUAD m_transColor{};
    uint8_t m_alphaMax = 255;
    bool m_enabled = true;
    uint8_t m_jpegQuality = 90;
    uint32_t m_encodeOption = 0;
    bool m_jpegProgressive = false;
    bool m_pngInterlaced = false;
    long m_numFrames = 0;
    QString m_lastError;
    CxDecodeWarning m_decodeWarning = CxDecodeWarning::None;
    CxImageError m_lastErrorKind = CxImageError::None;
    CxErrorDetail m_lastErrorDetail;
    std::atomic<long> m_progress{0};
    const CStop* m_stop = nullptr;
    long m_progressLow = 0;
    long m_progressHigh = 100;
    // While a codec decodes into a temporary picture, progress and the stop go
    // to / come from the picture that asked for the decode.
    CxImage* m_progressOwner = nullptr;

private:
    size_t m_dibMapped = 0;  // bytes mapped for m_dib (0: heap block)
    // A bitmap made for bands: only library rows [m_windowLow, m_windowLow
    // + m_windowRows) have memory, at m_window (see SlideBandWindow).
    uint8_t* m_window = nullptr;
    uint32_t m_windowRows = 0;
    uint32_t m_windowLow = 0;
    void SetFromHeaderInDib();
    void CopyInfoFrom(const CxImage& src);
    void FreeAll();
    // Within a decode, the picture's pixels come to `bytes` (what the decode
    // may hold counts them); false with the memory refusal as the last
    // error when that is beyond it. True outside a decode.
    bool ChargeToDecode(uint64_t bytes);
    void* CreateBitmap(uint32_t width, uint32_t height, uint32_t bpp, bool zero, CxRowSink* bands = nullptr);
};

// Helpers for the codecs and operations.
namespace ximage {
// Bytes per row of a bitmap of `width` pixels at `bpp`, padded to 4.
constexpr uint64_t RowBytes(uint64_t width, uint32_t bpp) { return ((width * bpp + 31) / 32) * 4; }
// Dots per inch <-> pixels per metre, rounded to nearest.
long PpmToDpi(int32_t ppm);
int32_t DpiToPpm(long dpi);
// Gives back the memory of large pictures the calling thread keeps for its
// next picture of the same size: for a worker that goes idle.
void ReleaseKeptMemory();

// Colour-table index of pixel x in a row of 1, 4 or 8 bits (0 for other
// depths), and its write-back (nothing for other depths).
inline uint8_t IndexAt(const uint8_t* row, uint32_t bpp, uint32_t x) {
    switch (bpp) {
    case 8: return row[x];
    case 4: return (x & 1) ? (row[x >> 1] & 0x0f) : (row[x >> 1] >> 4);
    case 1: return (row[x >> 3] >> (7 - (x & 7))) & 1;
    default: return 0;
    }
}
inline void SetIndexAt(uint8_t* row, uint32_t bpp, uint32_t x, uint8_t i) {
    switch (bpp) {
    case 8: row[x] = i; break;
    case 4: {
        uint8_t& b = row[x >> 1];
        b = (x & 1) ? uint8_t((b & 0xf0) | (i & 0x0f)) : uint8_t((b & 0x0f) | (i << 4));
        break;
    }
    case 1: {
        uint8_t& b = row[x >> 3];
        const uint8_t m = uint8_t(0x80 >> (x & 7));
        b = (i & 1) ? uint8_t(b | m) : uint8_t(b & ~m);
        break;
    }
    default: break;
    }
}
}  // namespace ximage
