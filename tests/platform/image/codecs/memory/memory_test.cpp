// Whatever a file claims, decoding it takes no more heap than a few
// megabytes besides the picture itself (large pictures are mapped, not taken
// from the heap, so they do not count here). The allocator's entry points
// are replaced in this program to count the bytes in use and their peak
// while a decode runs; sanitizer builds have their own allocator and skip.

#include "platform/image/picturesource.h"
#include "tests/platform/image/codecs/codectest.h"
#include "tests/platform/image/codecs/hostilefiles.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#define QL_COUNT_HEAP 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer) || __has_feature(thread_sanitizer)
#define QL_COUNT_HEAP 0
#endif
#endif
#ifndef QL_COUNT_HEAP
#define QL_COUNT_HEAP 1
#endif

namespace {
std::atomic<bool> g_counting{false};
std::atomic<int64_t> g_live{0};
std::atomic<int64_t> g_peak{0};

#if QL_COUNT_HEAP
void Count(int64_t delta) {
    const int64_t now = g_live.fetch_add(delta, std::memory_order_relaxed) + delta;
    int64_t peak = g_peak.load(std::memory_order_relaxed);
    while (now > peak && !g_peak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
    }
}

void Taken(void* p) {
    if (p && g_counting.load(std::memory_order_relaxed)) Count(int64_t(malloc_usable_size(p)));
}
#endif
}  // namespace

#if QL_COUNT_HEAP
extern "C" {
// glibc's own allocator entry points, which the counting replacements below
// hand the work to.
// NOLINTBEGIN(bugprone-reserved-identifier): the names glibc exports them by
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void* __libc_valloc(size_t);
void* __libc_pvalloc(size_t);
void __libc_free(void*);
// NOLINTEND(bugprone-reserved-identifier)

void* malloc(size_t n) {
    void* p = __libc_malloc(n);
    Taken(p);
    return p;
}
void* calloc(size_t n, size_t size) {
    void* p = __libc_calloc(n, size);
    Taken(p);
    return p;
}
void* realloc(void* old, size_t n) {
    const int64_t before = old && g_counting.load(std::memory_order_relaxed) ? int64_t(malloc_usable_size(old)) : 0;
    void* p = __libc_realloc(old, n);
    if (p && g_counting.load(std::memory_order_relaxed))
        Count(int64_t(malloc_usable_size(p)) - before);
    else if (!p && n == 0 && before)
        Count(-before);
    return p;
}
void* memalign(size_t align, size_t n) {
    void* p = __libc_memalign(align, n);
    Taken(p);
    return p;
}
void* aligned_alloc(size_t align, size_t n) { return memalign(align, n); }
int posix_memalign(void** out, size_t align, size_t n) {
    if (align < sizeof(void*) || (align & (align - 1)) != 0) return EINVAL;
    void* p = memalign(align, n);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
void* valloc(size_t n) {
    void* p = __libc_valloc(n);
    Taken(p);
    return p;
}
void* pvalloc(size_t n) {
    void* p = __libc_pvalloc(n);
    Taken(p);
    return p;
}
void free(void* p) {
    if (p && g_counting.load(std::memory_order_relaxed)) Count(-int64_t(malloc_usable_size(p)));
    __libc_free(p);
}
}
#endif

using namespace codectest;

namespace {

constexpr int64_t kAllowance = int64_t(4) << 20;

// Peak heap bytes in use while the bytes decode (beyond what was in use
// before), and whether a picture came out.
struct Outcome {
    bool ok;
    int64_t peak;
    QString error;
};

Outcome Measure(const QByteArray& bytes, ImageFormat format = ImageFormat::Unknown,
                const CxDecodeOptions& options = {}) {
    CxMemFile in(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
    CxImage img;
    g_live = 0;
    g_peak = 0;
    g_counting = true;
    const bool ok = ximage::DecodeFormat(img, &in, format, true, options);
    g_counting = false;
    return {ok, g_peak.load(), img.GetLastError()};
}

class HeapCount : public ::testing::Test {
protected:
    void SetUp() override {
        if (!QL_COUNT_HEAP) GTEST_SKIP() << "the sanitizer's allocator is in use";
        // The counter sees what it should: a block taken and given back.
        g_live = 0;
        g_peak = 0;
        g_counting = true;
        void* volatile p = std::malloc(1 << 20);
        std::free(p);
        g_counting = false;
        ASSERT_GE(g_peak.load(), 1 << 20);
    }
};

TEST_F(HeapCount, HostileFilesEndWithinAFewMegabytes) {
    for (const HostileFile& f : HostileFiles()) {
        SCOPED_TRACE(f.name);
        ASSERT_FALSE(f.bytes.isEmpty());
        const Outcome o = Measure(f.bytes);
        EXPECT_EQ(o.ok, f.decodes) << o.error.toStdString();
        EXPECT_LE(o.peak, kAllowance);
        // A thumbnail of it as well.
        EXPECT_LE(Measure(f.bytes, ImageFormat::Unknown, {.maxWidth = 160, .maxHeight = 160}).peak, kAllowance);
    }
}

// Pictures large enough to be mapped: the decoders' own buffers (rows,
// strips, tables) stay small beside them.
TEST_F(HeapCount, DecodersNeedLittleBesidesThePicture) {
    const CxImage colour = Pattern(1800, 1200, 24, false, false, true);
    const CxImage alpha = Pattern(1800, 1200, 24, false, true, true);
    const CxImage indexed = Pattern(2400, 1800, 8);
    struct Case {
        const char* name;
        const CxImage* img;
        ImageFormat format;
        uint32_t option;
    };
    const Case cases[] = {
        {"png", &colour, ImageFormat::Png, 0},      {"png alpha", &alpha, ImageFormat::Png, 0},
        {"jpeg", &colour, ImageFormat::Jpg, 0},     {"gif", &indexed, ImageFormat::Gif, 0},
        {"tiff lzw", &colour, ImageFormat::Tif, 5}, {"tiff alpha", &alpha, ImageFormat::Tif, 8},
        {"bmp", &colour, ImageFormat::Bmp, 0},      {"tga", &alpha, ImageFormat::Tga, 0},
        {"pcx", &colour, ImageFormat::Pcx, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CxImage src(*c.img);
        src.SetEncodeOption(c.option);
        const QByteArray bytes = Encode(src, c.format);
        ASSERT_FALSE(bytes.isEmpty());
        const Outcome o = Measure(bytes, c.format);
        EXPECT_TRUE(o.ok) << o.error.toStdString();
        EXPECT_LE(o.peak, kAllowance);
    }
}

}  // namespace
