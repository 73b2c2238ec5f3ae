/*
 * CxImage keeps a bitmap as one block: a 40-byte BITMAPINFOHEADER copy, a palette for 1, 4 and 8
 * bpp, then rows m_effWidth bytes apart, with an optional alpha plane of width × height bytes kept
 * separately. Pixel memory comes from AllocDib, which uses an aligned huge-page mapping at 4 MiB
 * and above and malloc/calloc below that. For 24-bit band decodes it comes instead from
 * AllocWindowDib, where only a sliding window of rows has memory. Freed mappings stay with the
 * freeing thread for the next picture of the same size, until ReleaseKeptMemory. Creating a
 * picture checks the global size limits and charges its bytes to the current decode's
 * CxDecodeMemory; FreeAll sets that charge back to zero, and Transfer moves it. Edits to m_head
 * reach the block only through SetFromHeaderInDib.
 */
#include "platform/image/ximage.h"

#include "platform/image/decodeoptions.h"
#include "platform/image/memorybudget.h"
#include "platform/sync/stop.h"

#include <QByteArray>
#include <QFile>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <utility>

IMPLEMENT_SERIAL(CxImage, CObject, 1)

namespace {

// Process-wide limits read by CheckDimensions and set by SetMaxDimensions; they are atomic so one
// thread can change them while others read them.
std::atomic<uint32_t> g_maxWidth{30000};
std::atomic<uint32_t> g_maxHeight{30000};

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// Under AddressSanitizer the mmap paths and kept mappings are compiled out, so every bitmap comes
// from malloc or calloc.
#define QL_XIMAGE_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define QL_XIMAGE_ASAN 1
#endif

// Pixel memory, zeroed unless `zero` is false. Large pictures get their own
// mapping with huge pages: first writes into a fresh 4000 x 3000 picture
// would otherwise take ~9000 page faults, which costs more than decoding it
// on some machines. Each thread keeps the last large mapping it freed (up to
// kMaxKeptDib) for the next picture of the same size, so that a loop over
// pictures does not fault in and clear fresh memory for each of them.
#ifndef QL_XIMAGE_ASAN
constexpr size_t kHugePage = size_t(2) << 20;
// Freed mappings longer than 128 MiB are unmapped instead of kept.
constexpr size_t kMaxKeptDib = size_t(128) << 20;

// A mapping a thread keeps after its picture is freed, for the next picture
// whose key (its sizes) is the same.
struct KeptMapping {
    using Key = std::array<size_t, 3>;
    // Owned mapping; null when nothing is kept.
    uint8_t* p = nullptr;
    size_t len = 0;
    // For whole bitmaps {mapped length, 0, 0}; for windows {row bytes, rows, window rows}.
    Key key{};
    // The kept mapping if its key is `k` (it is no longer kept), or null.
    uint8_t* Take(const Key& k) {
        // A null result tells the caller to map fresh memory; a match hands ownership back, so the
        // same mapping is never given out twice.
        if (!p || key != k) return nullptr;
        return std::exchange(p, nullptr);
    }
    void Keep(uint8_t* mapping, size_t length, const Key& k) {
        // Only one mapping is kept per KeptMapping: the previous one is unmapped first.
        Release();
        p = mapping;
        len = length;
        key = k;
    }
    void Release() {
        if (p) munmap(p, len);
        p = nullptr;
    }
    ~KeptMapping() { Release(); }
};
// The destructor unmaps whatever the thread still keeps when the thread ends.
thread_local KeptMapping t_keptDib;
#endif

#ifndef QL_XIMAGE_ASAN
// A bitmap whose rows are worked on in bands (see CxRowSink::BandRows):
// only a window of rows has memory, and the window slides down the picture
// (SlideBandWindow). The address range is that of every position of the
// window over the picture, reserved without memory, so any row address is
// one of the mapping's; a row outside the window cannot be touched at all.
// Each thread keeps its last window for the next picture of the same size:
// no faults, no clearing, no memory given back and taken again.
// The window's rows start 8 bytes past a page: the JPEG decoder writes rows
// that start on a 32-byte boundary with stores that bypass the cache, and
// the bands are meant to be read from the cache straight after.
thread_local KeptMapping t_keptWindow;  // keyed by row bytes, rows, window rows

size_t PageSize() { return size_t(sysconf(_SC_PAGESIZE)); }
// Offset of the window's first row past its page boundary.
constexpr size_t kWindowSkew = 8;

// Layout: the header page, then the reserve for rows above the window at
// its lowest, the window, and the reserve for rows below it at its top.
struct WindowLayout {
    size_t page, above, window, len;
    // Example with 4096-byte pages: eff 12000, rows 3000, windowRows 64 gives above = 8602 pages,
    // window = 64 × 12000 + 8 = 768008 bytes rounded to 188 pages, and a trailing reserve of 3000
    // × 12000 bytes rounded to 8790 pages.
    WindowLayout(size_t eff, size_t rows, size_t windowRows) : page(PageSize()) {
        above = ((rows - windowRows) * eff + page - 1) / page * page;
        window = (windowRows * eff + kWindowSkew + page - 1) / page * page;
        len = page + above + window + (rows * eff + page - 1) / page * page;
    }
    // Row r of the picture then lies at Window − windowLow × eff + r × eff, so every row address
    // falls inside the mapping.
    uint8_t* Window(uint8_t* base) const { return base + page + above + kWindowSkew; }
};

// The header's address; *window the window's first byte.
uint8_t* AllocWindowDib(size_t eff, size_t rows, size_t windowRows, size_t* mapped, uint8_t** window) {
    const WindowLayout l(eff, rows, windowRows);
    // A kept mapping with the same key has the same layout and is already protected, so it is
    // reused as it is, with its old row contents.
    uint8_t* base = t_keptWindow.Take({eff, rows, windowRows});
    if (!base) {
        // The whole range is reserved with no access and no swap reservation; only the header page
        // and the window get memory below.
        void* p = mmap(nullptr, l.len, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (p == MAP_FAILED) return nullptr;
        base = static_cast<uint8_t*>(p);
        if (mprotect(base, l.page, PROT_READ | PROT_WRITE) != 0 ||
            mprotect(base + l.page + l.above, l.window, PROT_READ | PROT_WRITE) != 0) {
            munmap(base, l.len);
            return nullptr;
        }
    }
    *mapped = l.len;
    *window = l.Window(base);
    // The 40-byte header ends exactly at the header page's end, so the header is writable while
    // everything past it up to the window is not.
    return base + l.page - 40;
}

void FreeWindowDib(uint8_t* dib, size_t mapped, size_t eff, size_t rows, size_t windowRows) {
    // Recovers the mapping's base from the header address as AllocWindowDib placed it.
    t_keptWindow.Keep(dib + 40 - PageSize(), mapped, {eff, rows, windowRows});
}
#endif

uint8_t* AllocDib(size_t n, size_t* mapped, bool zero) {
    *mapped = 0;
#ifndef QL_XIMAGE_ASAN
    if (n >= (size_t(4) << 20)) {
        // Example: n = 36000040 rounds up to 18 huge pages, 37748736 bytes; reuse matches on this
        // rounded length, not on n.
        const size_t len = (n + kHugePage - 1) & ~(kHugePage - 1);
        if (uint8_t* p = t_keptDib.Take({len, 0, 0})) {
            // A reused mapping holds the last picture's pixels, so only a zeroing request clears
            // it, and only its first n bytes; a fresh anonymous mapping is already zero.
            if (zero) std::memset(p, 0, n);
            *mapped = len;
            return p;
        }
        // One extra huge page is mapped so that a 2 MiB-aligned start of len bytes exists inside
        // the range.
        void* p = mmap(nullptr, len + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p != MAP_FAILED) {
            auto* base = static_cast<uint8_t*>(p);
            // The first huge-page boundary at or past the start.
            uint8_t* aligned = base + (kHugePage - reinterpret_cast<uintptr_t>(base) % kHugePage) % kHugePage;
            // The unaligned head and the unused tail are unmapped, leaving exactly len bytes from
            // `aligned`, which is what FreeDib later unmaps or keeps.
            if (aligned > base) munmap(base, size_t(aligned - base));
            const size_t tail = size_t((base + len + kHugePage) - (aligned + len));
            if (tail) munmap(aligned + len, tail);
            // Transparent huge pages are only requested; the result is not checked.
            madvise(aligned, len, MADV_HUGEPAGE);
            *mapped = len;
            return aligned;
        }
    }
#endif
    // Reached for small pictures, under the sanitizer, and when the mapping fails; *mapped stays
    // 0, which tells FreeDib to call free.
    return static_cast<uint8_t*>(zero ? std::calloc(n, 1) : std::malloc(n));
}

void FreeDib(uint8_t* p, size_t mapped) {
    if (!p) return;
    if (mapped) {
#ifndef QL_XIMAGE_ASAN
        // The kept mapping belongs to the freeing thread, which may not be the thread that
        // allocated it.
        if (mapped <= kMaxKeptDib) {
            t_keptDib.Keep(p, mapped, {mapped, 0, 0});
            return;
        }
#endif
        munmap(p, mapped);
    } else {
        std::free(p);
    }
}

}  // namespace

namespace ximage {
// 0.0254 m per inch, rounded to nearest: 3780 ppm gives 96.012, so 96 dpi.
long PpmToDpi(int32_t ppm) { return long(std::floor(double(ppm) * 0.0254 + 0.5)); }
int32_t DpiToPpm(long dpi) {
    // 96 dpi × 10000 / 254 = 3779.53, rounded to 3780; the clamp keeps extreme dpi values inside
    // int32_t.
    const double v = std::floor(double(dpi) * 10000.0 / 254.0 + 0.5);
    return int32_t(std::clamp(v, -2147483648.0, 2147483647.0));
}
// Frees only the calling thread's kept mappings.
void ReleaseKeptMemory() {
#ifndef QL_XIMAGE_ASAN
    t_keptDib.Release();
    t_keptWindow.Release();
#endif
}
}  // namespace ximage

// ------------------------------------------------------------------- life

CxImage::CxImage() = default;

CxImage::CxImage(const CxImage& src, bool copyPixels, bool copySelection, bool copyAlpha) : CObject() {
    Copy(src, copyPixels, copySelection, copyAlpha);
}

CxImage& CxImage::operator=(const CxImage& src) {
    if (this != &src) Copy(src);
    return *this;
}

CxImage::~CxImage() { FreeAll(); }

// Must run before m_head is reset: the window branch reads GetHeight() to rebuild the key the
// mapping was kept under.
void CxImage::FreeAll() {
#ifndef QL_XIMAGE_ASAN
    if (m_windowRows)
        FreeWindowDib(m_dib, m_dibMapped, m_effWidth, GetHeight(), m_windowRows);
    else
#endif
        FreeDib(m_dib, m_dibMapped);
    m_dibMapped = 0;
    m_windowRows = 0;
    m_window = nullptr;
    std::free(m_alpha);
    m_dib = nullptr;
    m_alpha = nullptr;
    m_palette = nullptr;
    m_bits = nullptr;
    // The picture no longer holds memory, so its charge to the running decode drops to zero.
    if (CxDecodeMemory* memory = CxDecodeMemory::Current()) memory->SetPicture(this, 0);
}

// Without a current decode nothing is charged; otherwise the decode's memory tracker may refuse
// the bytes, which becomes an OverMemory error.
bool CxImage::ChargeToDecode(uint64_t bytes) {
    CxDecodeMemory* memory = CxDecodeMemory::Current();
    if (!memory || memory->SetPicture(this, bytes)) return true;
    SetLastError(MemoryLimitError(), CxImageError::OverMemory);
    return false;
}

// The window moves so that its top row is keepHigh − 1 (or down to row 0), and rows [keepLow,
// keepHigh) keep their contents; these rows must already lie inside the current window. Example:
// windowRows 64, window at [2936, 3000), keep [2936, 2950): low becomes 2886, and 14 rows move
// from the window's start to 50 rows into it.
void CxImage::SlideBandWindow(uint32_t keepLow, uint32_t keepHigh) {
    if (!m_windowRows) return;
    const uint32_t low = keepHigh > m_windowRows ? keepHigh - m_windowRows : 0;
    if (low == m_windowLow) return;
    // The rows kept move to their place in the window's new position.
    if (keepHigh > keepLow)
        std::memmove(m_window + size_t(keepLow - low) * m_effWidth,
                     m_window + size_t(keepLow - m_windowLow) * m_effWidth, size_t(keepHigh - keepLow) * m_effWidth);
    m_windowLow = low;
    // Rebasing m_bits keeps GetBits(r) = m_bits + r × eff valid for the rows in the new window.
    m_bits = m_window - ptrdiff_t(size_t(low) * m_effWidth);
}

bool CxImage::Destroy() {
    // FreeAll first, while the header still holds the height.
    FreeAll();
    m_head = BITMAPINFOHEADER{};
    m_head.biSize = 40;
    m_effWidth = 0;
    return true;
}

// ------------------------------------------------------------------- limits

void CxImage::SetMaxDimensions(uint32_t maxWidth, uint32_t maxHeight, uint64_t maxBytes) {
    // Applies to every CxImage on every thread; the byte limit is kept by CxMemoryBudget.
    g_maxWidth = maxWidth;
    g_maxHeight = maxHeight;
    CxMemoryBudget::SetPictureLimit(maxBytes);
}
uint32_t CxImage::GetMaxWidth() { return g_maxWidth; }
uint32_t CxImage::GetMaxHeight() { return g_maxHeight; }
uint64_t CxImage::GetMaxBytes() { return CxMemoryBudget::PictureLimit(); }

// Checks run in order: zero size, then pixel limits, then memory. Sizes are 64-bit so raw values
// from a file are compared without truncation. error and kind may be null.
bool CxImage::CheckDimensions(uint64_t width, uint64_t height, uint32_t bpp, bool withAlpha, QString* error,
                              CxImageError* kind) {
    auto fail = [&](CxImageError k, const QString& t) {
        if (error) *error = t;
        if (kind) *kind = k;
        return false;
    };
    if (width == 0 || height == 0)
        return fail(CxImageError::Failed, QStringLiteral("Invalid image size %1 x %2").arg(width).arg(height));
    if (width > g_maxWidth || height > g_maxHeight)
        return fail(CxImageError::TooLarge, QStringLiteral("Image size %1 x %2 exceeds the limit of %3 x %4 pixels")
                                                .arg(width)
                                                .arg(height)
                                                .arg(g_maxWidth.load())
                                                .arg(g_maxHeight.load()));
    // The memory check counts the alpha plane when asked and compares against the smaller of the
    // per-picture limit and the shared budget.
    if (PixelBytes(width, height, bpp, withAlpha) > MemoryLimit())
        return fail(CxImageError::OverMemory, MemoryLimitError());
    return true;
}

// Like CheckDimensions, but also records the failure as the image's last error.
bool CxImage::CheckLimits(uint64_t width, uint64_t height, uint32_t bpp, bool withAlpha, QString* error) {
    QString why;
    CxImageError kind = CxImageError::None;
    if (CheckDimensions(width, height, bpp, withAlpha, &why, &kind)) return true;
    SetLastError(why, kind);
    if (error) *error = why;
    return false;
}

// Interlaced pictures get their own message and kind, since they cannot be decoded in bands; the
// message is returned as well as stored.
QString CxImage::RefuseOverMemory(bool interlaced) {
    SetLastError(interlaced ? InterlacedLimitError() : MemoryLimitError(),
                 interlaced ? CxImageError::OverMemoryInterlaced : CxImageError::OverMemory);
    return m_lastError;
}

uint64_t CxImage::PixelBytes(uint64_t width, uint64_t height, uint32_t bpp, bool withAlpha) {
    // bpp 0 counts as 24, and any depth above 8 counts as 24, matching how CreateBitmap rounds
    // depths.
    if (bpp == 0) bpp = 24;
    const uint64_t rowBytes = ximage::RowBytes(width, bpp > 8 ? 24 : bpp);
    // 1024 is a full 256-entry palette of 4-byte colours and 40 the header; both are always added,
    // so for smaller palettes this is an upper bound.
    uint64_t bytes = rowBytes * height + 1024 + 40;
    if (withAlpha) bytes += width * height;
    return bytes;
}

uint64_t CxImage::MemoryLimit() { return std::min(GetMaxBytes(), CxMemoryBudget::Shared().Limit()); }

QString CxImage::MemoryLimitError() {
    // The limit is shown in whole MiB, rounded down.
    return QStringLiteral("The picture is too large: it would take more than %1 MB of memory.")
        .arg(MemoryLimit() >> 20);
}

QString CxImage::InterlacedLimitError() {
    return MemoryLimitError() + QStringLiteral(" It is interlaced, and an interlaced picture must be read whole.");
}

QString CxImage::CutOffWarning() { return QStringLiteral("The file is cut off: the rest of the picture is missing."); }

QString CxImage::DamagedWarning() {
    return QStringLiteral("The file is damaged: the rest of the picture could not be read.");
}

QString CxImage::DecodeWarningText(CxDecodeWarning warning) {
    switch (warning) {
    case CxDecodeWarning::None: return {};
    case CxDecodeWarning::CutOff: return CutOffWarning();
    case CxDecodeWarning::Damaged: return DamagedWarning();
    case CxDecodeWarning::PartMissing: return QStringLiteral("The file is damaged: part of the picture is missing.");
    case CxDecodeWarning::Checksum:
        return QStringLiteral("The file is damaged: its checksum does not match, so the picture may show errors.");
    }
    // Reached only for values outside the enumerators listed.
    return {};
}

// ------------------------------------------------------------------- create / copy

void* CxImage::Create(uint32_t width, uint32_t height, uint32_t bpp) { return CreateBitmap(width, height, bpp, true); }

// Pixels are not cleared, so the caller must write every row.
void* CxImage::CreateForOverwrite(uint32_t width, uint32_t height, uint32_t bpp) {
    return CreateBitmap(width, height, bpp, false);
}

// Pixels are not cleared; for 24 bpp the sink may get a sliding row window instead of the full
// picture.
void* CxImage::CreateForBands(uint32_t width, uint32_t height, uint32_t bpp, CxRowSink& sink) {
    return CreateBitmap(width, height, bpp, false, &sink);
}

void* CxImage::CreateBitmap(uint32_t width, uint32_t height, uint32_t bpp, bool zero,
                            [[maybe_unused]] CxRowSink* bands) {
    // Destroy runs first, so a failed create leaves an empty image.
    Destroy();
    // Depths round up to 1, 4, 8 or 24: 2 becomes 4, 16 and 32 become 24, 0 becomes 1.
    if (bpp <= 1)
        bpp = 1;
    else if (bpp <= 4)
        bpp = 4;
    else if (bpp <= 8)
        bpp = 8;
    else
        bpp = 24;

    if (!CheckLimits(width, height, bpp, false)) return nullptr;
    // A decode's picture counts in what the decode may hold.
    if (!ChargeToDecode(PixelBytes(width, height, bpp))) return nullptr;
    const uint32_t eff = uint32_t(ximage::RowBytes(width, bpp));
    // 2, 16 or 256 palette entries; none for 24 bpp.
    const uint32_t ncolors = bpp <= 8 ? (1u << bpp) : 0u;
    const uint64_t imageSize = uint64_t(eff) * height;
    const uint64_t total = 40 + uint64_t(ncolors) * 4 + imageSize;
    uint8_t* dib = nullptr;
    uint32_t windowRows = 0;
#ifndef QL_XIMAGE_ASAN
    // A decode whose rows are worked on band by band as they come.
    if (bands && bpp == 24) {
        windowRows = bands->BandRows(width, height, bpp);
        if (windowRows > 0 && windowRows < height)
            dib = AllocWindowDib(eff, height, windowRows, &m_dibMapped, &m_window);
    }
    if (!dib)
#endif
        dib = AllocDib(size_t(total), &m_dibMapped, zero);
    if (!dib) {
        SetLastError(QStringLiteral("CxImage::Create can't allocate memory"), CxImageError::NoMemory);
        return nullptr;
    }
    m_dib = dib;
    m_head = BITMAPINFOHEADER{};
    m_head.biSize = 40;
    m_head.biWidth = int32_t(width);
    m_head.biHeight = int32_t(height);
    m_head.biPlanes = 1;
    m_head.biBitCount = uint16_t(bpp);
    m_head.biCompression = BI_RGB;
    m_head.biSizeImage = uint32_t(imageSize);
    // The dpi fields are set before Create by callers such as Copy, so the new header takes them.
    m_head.biXPelsPerMeter = ximage::DpiToPpm(m_xdpi);
    m_head.biYPelsPerMeter = ximage::DpiToPpm(m_ydpi);
    m_head.biClrUsed = ncolors;
    m_head.biClrImportant = 0;
    // The block's header copy must match m_head; later header edits go through SetFromHeaderInDib.
    std::memcpy(m_dib, &m_head, sizeof m_head);
    m_effWidth = eff;
    m_palette = ncolors ? reinterpret_cast<RGBQUAD*>(m_dib + 40) : nullptr;
    m_bits = m_dib + 40 + ncolors * 4;
    if (m_window) {
        // The window starts over the top rows, where a decode begins.
        m_windowRows = windowRows;
        m_windowLow = height - windowRows;
        m_bits = m_window - ptrdiff_t(size_t(m_windowLow) * eff);
    }
    // Indexed pictures start with an even gray ramp.
    if (ncolors) SetGrayPalette();

    m_orig.biWidth = int32_t(width);
    m_orig.biHeight = int32_t(height);
    m_orig.biBitCount = uint16_t(bpp);
    return m_dib;
}

void CxImage::SetFromHeaderInDib() {
    // For a window bitmap the header lies in the writable tail of the header page, so this write
    // is valid there too.
    if (m_dib) std::memcpy(m_dib, &m_head, sizeof m_head);
}

void CxImage::CopyInfoFrom(const CxImage& src) {
    m_format = src.m_format;
    m_xdpi = src.m_xdpi;
    m_ydpi = src.m_ydpi;
    m_hasResolution = src.m_hasResolution;
    m_transIndex = src.m_transIndex;
    m_transColor = src.m_transColor;
    m_alphaMax = src.m_alphaMax;
    m_enabled = src.m_enabled;
    m_jpegQuality = src.m_jpegQuality;
    m_encodeOption = src.m_encodeOption;
    m_jpegProgressive = src.m_jpegProgressive;
    m_pngInterlaced = src.m_pngInterlaced;
    m_numFrames = src.m_numFrames;
    SetLastError(src.m_lastError, src.GetLastErrorKind(), src.m_lastErrorDetail);
    m_decodeWarning = src.m_decodeWarning;
}

// copySelection is ignored. An invalid source leaves this image empty but with the source's
// settings and errors.
void CxImage::Copy(const CxImage& src, bool copyPixels, bool /*copySelection*/, bool copyAlpha) {
    if (this == &src) return;
    if (!src.IsValid()) {
        Destroy();
        CopyInfoFrom(src);
        return;
    }
    // Keep the source's resolution in the created header.
    m_xdpi = src.m_xdpi;
    m_ydpi = src.m_ydpi;
    if (!Create(src.GetWidth(), src.GetHeight(), src.GetBpp())) return;
    CopyInfoFrom(src);
    // The whole source header replaces the created one and is written into the block, so fields
    // such as biClrUsed follow the source.
    m_head = src.m_head;
    SetFromHeaderInDib();
    if (src.m_palette) std::memcpy(m_palette, src.m_palette, src.GetPaletteSize());
    // Copies m_effWidth × height bytes as one contiguous run from the source's m_bits.
    if (copyPixels) std::memcpy(m_bits, src.m_bits, size_t(m_effWidth) * GetHeight());
    if (copyAlpha && src.m_alpha) {
        const size_t n = size_t(GetWidth()) * GetHeight();
        // This buffer is not checked against limits or charged to a decode; if malloc fails the
        // copy has no alpha.
        m_alpha = static_cast<uint8_t*>(std::malloc(n));
        if (m_alpha) std::memcpy(m_alpha, src.m_alpha, n);
    }
}

// Buffers move, they are not copied. from's mapping and window fields are cleared before
// from.Destroy, so that Destroy frees nothing that now belongs here.
bool CxImage::Transfer(CxImage& from, bool /*transferFrame*/) {
    if (this == &from) return true;
    FreeAll();
    m_dib = from.m_dib;
    m_dibMapped = from.m_dibMapped;
    from.m_dibMapped = 0;
    m_window = from.m_window;
    m_windowRows = from.m_windowRows;
    m_windowLow = from.m_windowLow;
    from.m_window = nullptr;
    from.m_windowRows = 0;
    m_palette = from.m_palette;
    m_bits = from.m_bits;
    m_alpha = from.m_alpha;
    m_head = from.m_head;
    m_effWidth = from.m_effWidth;
    CopyInfoFrom(from);
    from.m_dib = nullptr;
    from.m_palette = nullptr;
    from.m_bits = nullptr;
    from.m_alpha = nullptr;
    from.Destroy();
    // The pixels moved: a decode holds them here now.
    if (CxDecodeMemory* memory = CxDecodeMemory::Current(); memory && m_dib)
        memory->SetPicture(this, PixelBytes(GetWidth(), GetHeight(), GetBpp(), m_alpha != nullptr));
    return true;
}

void CxImage::Clear(uint8_t value) {
    // For indexed pictures value is a palette index; for 24 bpp every colour byte gets it.
    if (m_bits) std::memset(m_bits, value, size_t(m_effWidth) * GetHeight());
}

// ------------------------------------------------------------------- header

uint32_t CxImage::GetSize() const {
    if (!m_dib) return 0;
    // Includes the palette and row padding; computed in 32 bits.
    return 40 + GetPaletteSize() + m_effWidth * GetHeight();
}

uint8_t* CxImage::GetBits(uint32_t row) {
    if (!m_bits) return nullptr;
    // Row 0 returns m_bits even for a window bitmap, where it may lie outside the window's memory.
    if (row == 0) return m_bits;
    // Rows past the bottom return null; in a window bitmap, rows outside the window return
    // addresses that fault when touched.
    if (row >= GetHeight()) return nullptr;
    return m_bits + size_t(row) * m_effWidth;
}

const uint8_t* CxImage::GetBits(uint32_t row) const { return const_cast<CxImage*>(this)->GetBits(row); }

void CxImage::SetXDPI(long dpi) {
    // A value of zero or less marks the resolution as unknown and stores 96 dpi; the flag follows
    // whichever of SetXDPI or SetYDPI ran last.
    m_hasResolution = dpi > 0;
    if (dpi <= 0) dpi = 96;
    m_xdpi = dpi;
    m_head.biXPelsPerMeter = ximage::DpiToPpm(dpi);
    SetFromHeaderInDib();
}

void CxImage::SetYDPI(long dpi) {
    m_hasResolution = dpi > 0;
    if (dpi <= 0) dpi = 96;
    m_ydpi = dpi;
    m_head.biYPelsPerMeter = ximage::DpiToPpm(dpi);
    SetFromHeaderInDib();
}

// ------------------------------------------------------------------- palette

RGBQUAD CxImage::GetPaletteColor(uint8_t idx) const {
    // Indices past biClrUsed read as a zero colour.
    if (m_palette && idx < m_head.biClrUsed) return m_palette[idx];
    return RGBQUAD{};
}

void CxImage::SetPaletteColor(uint8_t idx, uint8_t r, uint8_t g, uint8_t b, uint8_t alpha) {
    if (m_palette && idx < m_head.biClrUsed) m_palette[idx] = MakeRGBQuad(r, g, b, alpha);
}

void CxImage::SetPaletteColor(uint8_t idx, RGBQUAD c) {
    if (m_palette && idx < m_head.biClrUsed) m_palette[idx] = c;
}

void CxImage::SetPalette(const RGBQUAD* pal, uint32_t count) {
    if (!m_palette) return;
    // Copies at most biClrUsed entries; the rest are zeroed, so a null pal clears the whole
    // palette.
    const uint32_t n = std::min(count, m_head.biClrUsed);
    if (pal && n) std::memcpy(m_palette, pal, n * 4);
    if (n < m_head.biClrUsed) std::fill(m_palette + n, m_palette + m_head.biClrUsed, RGBQUAD{});
}

void CxImage::SetGrayPalette() {
    const uint32_t n = m_head.biClrUsed;
    if (!m_palette || n == 0) return;
    for (uint32_t i = 0; i < n; ++i) {
        // Spreads n levels over 0–255: for n = 16, index 1 is 17 and index 15 is 255; for n = 2,
        // black and white.
        const uint8_t v = uint8_t(n > 1 ? (i * 255) / (n - 1) : 0);
        m_palette[i] = MakeRGBQuad(v, v, v, 0);
    }
}

bool CxImage::IsGrayScale() const {
    // 24-bit pictures have no palette and are never reported as gray.
    if (!m_palette || m_head.biClrUsed == 0) return false;
    for (uint32_t i = 0; i < m_head.biClrUsed; ++i) {
        const RGBQUAD& c = m_palette[i];
        if (c.rgbRed != c.rgbGreen || c.rgbRed != c.rgbBlue) return false;
    }
    return true;
}

// Smallest squared RGB distance, alpha ignored; an exact match returns at once, and ties keep the
// lowest index.
uint8_t CxImage::GetNearestIndex(RGBQUAD c) const {
    if (!m_palette || m_head.biClrUsed == 0) return 0;
    long best = 0x7fffffff;
    uint8_t bi = 0;
    for (uint32_t i = 0; i < m_head.biClrUsed; ++i) {
        const RGBQUAD& p = m_palette[i];
        const long db = long(p.rgbBlue) - c.rgbBlue, dg = long(p.rgbGreen) - c.rgbGreen, dr = long(p.rgbRed) - c.rgbRed;
        const long d = db * db + dg * dg + dr * dr;
        if (d == 0) return uint8_t(i);
        if (d < best) {
            best = d;
            bi = uint8_t(i);
        }
    }
    return bi;
}

// ------------------------------------------------------------------- pixels

uint8_t CxImage::BlindGetPixelIndex(long x, long y) const {
    // No checks: the caller must pass a point inside the picture and must have a palette bitmap.
    return ximage::IndexAt(m_bits + size_t(y) * m_effWidth, m_head.biBitCount, uint32_t(x));
}

uint8_t CxImage::GetPixelIndex(long x, long y) const {
    if (!m_dib || !m_palette || !IsInside(x, y)) return 0;
    return BlindGetPixelIndex(x, y);
}

RGBQUAD CxImage::BlindGetPixelColor(long x, long y, bool getAlpha) const {
    RGBQUAD c;
    if (m_palette) {
        const uint8_t i = BlindGetPixelIndex(x, y);
        c = i < m_head.biClrUsed ? m_palette[i] : RGBQUAD{};
    } else {
        // 24-bit pixels are stored blue, green, red.
        const uint8_t* p = m_bits + size_t(y) * m_effWidth + size_t(x) * 3;
        c = MakeRGBQuad(p[2], p[1], p[0], 0);
    }
    // The alpha plane is unpadded, width bytes per row, with the same row order as the pixels.
    if (getAlpha && m_alpha) c.rgbReserved = m_alpha[size_t(y) * GetWidth() + size_t(x)];
    return c;
}

RGBQUAD CxImage::GetPixelColor(long x, long y, bool getAlpha) const {
    if (!m_dib || !IsInside(x, y)) {
        // Points outside the picture read as the transparent colour with alpha 0 when a
        // transparent index is set, else as zero.
        RGBQUAD t = m_transIndex >= 0 ? GetTransColor() : RGBQUAD{};
        if (getAlpha && m_transIndex >= 0) t.rgbReserved = 0;
        return t;
    }
    return BlindGetPixelColor(x, y, getAlpha);
}

void CxImage::BlindSetPixelIndex(long x, long y, uint8_t i) {
    ximage::SetIndexAt(m_bits + size_t(y) * m_effWidth, m_head.biBitCount, uint32_t(x), i);
}

void CxImage::SetPixelIndex(long x, long y, uint8_t i) {
    if (!m_dib || !m_palette || !IsInside(x, y)) return;
    BlindSetPixelIndex(x, y, i);
}

void CxImage::BlindSetPixelColor(long x, long y, RGBQUAD c, bool setAlpha) {
    if (m_palette) {
        // On indexed pictures the colour is stored as its nearest palette entry.
        BlindSetPixelIndex(x, y, GetNearestIndex(c));
    } else {
        uint8_t* p = m_bits + size_t(y) * m_effWidth + size_t(x) * 3;
        p[0] = c.rgbBlue;
        p[1] = c.rgbGreen;
        p[2] = c.rgbRed;
    }
    if (setAlpha && m_alpha) m_alpha[size_t(y) * GetWidth() + size_t(x)] = c.rgbReserved;
}

void CxImage::SetPixelColor(long x, long y, RGBQUAD c, bool setAlpha) {
    if (!m_dib || !IsInside(x, y)) return;
    BlindSetPixelColor(x, y, c, setAlpha);
}

void CxImage::SetPixelColor(long x, long y, COLORREF c) {
    // This form never writes alpha.
    SetPixelColor(x, y, MakeRGBQuad(GetRValue(c), GetGValue(c), GetBValue(c), 0), false);
}

// ------------------------------------------------------------------- alpha

bool CxImage::AlphaCreate() {
    if (!m_dib) return false;
    if (m_alpha) return true;
    const size_t n = size_t(GetWidth()) * GetHeight();
    // Limits and the charge now include the alpha plane; a refusal leaves the image without alpha.
    if (!CheckLimits(GetWidth(), GetHeight(), GetBpp(), true)) return false;
    if (!ChargeToDecode(PixelBytes(GetWidth(), GetHeight(), GetBpp(), true))) return false;
    m_alpha = static_cast<uint8_t*>(std::malloc(n));
    if (!m_alpha) {
        SetLastError(QStringLiteral("CxImage::AlphaCreate can't allocate memory"), CxImageError::NoMemory);
        return false;
    }
    // A new plane starts fully opaque.
    std::memset(m_alpha, 255, n);
    return true;
}

void CxImage::AlphaDelete() {
    std::free(m_alpha);
    m_alpha = nullptr;
}

uint8_t* CxImage::AlphaGetPointer(long x, long y) {
    if (!m_alpha || !IsInside(x, y)) return nullptr;
    return m_alpha + size_t(y) * GetWidth() + size_t(x);
}

const uint8_t* CxImage::AlphaGetPointer(long x, long y) const {
    return const_cast<CxImage*>(this)->AlphaGetPointer(x, y);
}

uint8_t CxImage::AlphaGet(long x, long y) const {
    // Without a plane every pixel reads as opaque, 255.
    if (!m_alpha || !IsInside(x, y)) return 255;
    return m_alpha[size_t(y) * GetWidth() + size_t(x)];
}

void CxImage::AlphaSet(long x, long y, uint8_t level) {
    if (m_alpha && IsInside(x, y)) m_alpha[size_t(y) * GetWidth() + size_t(x)] = level;
}

void CxImage::AlphaSet(uint8_t level) {
    // Creates the plane when missing; nothing is set if that fails.
    if (!m_alpha && !AlphaCreate()) return;
    std::memset(m_alpha, level, size_t(GetWidth()) * GetHeight());
}

// ------------------------------------------------------------------- transparency

RGBQUAD CxImage::GetTransColor() const {
    // On indexed pictures a valid transparent index wins over the stored colour.
    if (m_palette && m_transIndex >= 0 && uint32_t(m_transIndex) < m_head.biClrUsed) return m_palette[m_transIndex];
    return m_transColor;
}

void CxImage::SetTransColor(RGBQUAD c) {
    // The stored transparent colour's alpha byte is always 0.
    c.rgbReserved = 0;
    m_transColor = c;
}

// ------------------------------------------------------------------- progress

void CxImage::ReportProgress(int64_t done, int64_t total) {
    // Progress goes to the owner when one is set, mapped into its [low, high] range: with 0–100,
    // done 750 of 3000 reports 25. A total of zero or less reports nothing.
    CxImage* target = m_progressOwner ? m_progressOwner : this;
    if (total <= 0) return;
    done = std::clamp<int64_t>(done, 0, total);
    const int64_t lo = target->m_progressLow, hi = target->m_progressHigh;
    target->SetProgress(long(lo + (hi - lo) * done / total));
}

bool CxImage::Cancelled() const {
    // Either this image's stop or its progress owner's stop cancels the work.
    if (Raised(m_stop)) return true;
    return m_progressOwner && Raised(m_progressOwner->m_stop);
}
