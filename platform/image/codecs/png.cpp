#include "platform/image/codecs/png.h"

#include "platform/image/boxreducer.h"
#include "platform/image/bytes.h"
#include "platform/image/codecs/codectable.h"
#include "platform/image/decodeoptions.h"
#include "platform/image/imagefile.h"
#include "platform/image/ximage.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

namespace {

// How a reduced-size decode reduces a picture with this interlace method:
// rows that come in one pass are reduced as they come; interlaced rows
// come in seven passes over the whole picture, so such a file is decoded
// whole, within the limits of the whole picture.
CxReduction Reduction(int interlace) { return interlace == PNG_INTERLACE_NONE ? CxReduction::Rows : CxReduction::None; }

// Shared state of one read or write; lives outside the setjmp frame so that
// what a longjmp leaves behind can be released.
struct PngJob {
    // Reading: the file from `start` on, `size` bytes of it.
    CxFile* in = nullptr;
    int64_t start = 0;
    size_t size = 0;
    size_t pos = 0;
    // A file cut off inside an image data chunk is read as if that chunk
    // ended where the file does: the reader then decodes the rows the data
    // holds. From `patchAt` on, the reader sees `patchLen` as the chunk's
    // length, the bytes that are there, and `patchCrc`.
    size_t patchAt = SIZE_MAX;
    uint8_t patchLen[4] = {};
    uint8_t patchCrc[4] = {};
    // An image data chunk longer than kDataPiece reaches the reader as
    // pieces of at most that length, each its own chunk with its own CRC:
    // the reader takes only the pieces the rows need, and no chunk it sees
    // is longer than it accepts. The last piece's CRC matches when the
    // file's CRC of the whole chunk does.
    size_t nextChunk = 8;    // where the next chunk's head starts
    size_t dataEnd = 8;      // where the data of the chunk being read ends
    uLong chunkCrc = 0;      // the CRC of its type and data so far
    bool splitting = false;  // handing on the pieces of a long chunk
    uint64_t splitLeft = 0;  // its data not yet in a piece
    uint32_t pieceLeft = 0;  // the current piece's data not yet handed on
    uLong wholeCrc = 0, pieceCrc = 0;
    uint8_t made[12] = {};  // heads and CRCs made here, handed on first
    size_t madeLen = 0, madePos = 0;
    bool checksum = false;  // a chunk the picture needs failed its CRC
    // Once the reader has the last row, it would inflate whatever data
    // follows to the stream's end, however long: it is stopped at the first
    // data it asks for after the row (CRCs still pass), with kRowsComplete.
    bool rowsBegun = false;
    uint32_t height = 0;
    bool oneAlphaRow = false;  // the last row waits in `buffer` to be split
    uint32_t channels = 0;     // a reduced decode's samples a pixel
    CxFile* file = nullptr;    // the encoder's output; the header reader's input
    char message[200] = {};
    uint8_t* buffer = nullptr;  // malloc'ed temporary (rows with alpha)
    png_bytep* rows = nullptr;  // malloc'ed row pointers
    // Largest single block the reader may take: whatever a chunk length
    // claims, the reader never needs more than the file, its row buffers and
    // a small reserve.
    size_t allocCap = 0;
    // Damaged files: how far the rows got before the error.
    uint32_t rowsRead = 0;  // rows of any pass read into the picture
    bool ended = false;     // the file ended before the reader did
    bool interlaced = false;
    bool interlacedAlpha = false;  // rows collect in `buffer` until the end
    size_t rowBytes = 0;
    // A reduced decode: the rows go into the reducer, split into colour and
    // alpha here.
    bool reduced = false;
    CxBoxReducer reducer;
    std::vector<uint8_t> colours, alphas;
    QString reason;  // the picture library's own reason for an error
};

// Chunks this decoder has no use for. The reader skips them unread instead
// of buffering (and for text, inflating) whatever length they claim.
constexpr png_byte kIgnoredChunks[] = "bKGD\0cHRM\0eXIf\0gAMA\0hIST\0iCCP\0iTXt\0oFFs\0pCAL\0sCAL\0sBIT\0sPLT\0"
                                      "sRGB\0sTER\0tEXt\0tIME\0zTXt\0";
constexpr int kIgnoredChunkCount = int(sizeof kIgnoredChunks / 5);

constexpr size_t kAllocReserve = size_t(4) << 20;

png_voidp Allocate(png_structp png, png_alloc_size_t n) {
    auto* job = static_cast<PngJob*>(png_get_mem_ptr(png));
    if (job && n > job->allocCap) return nullptr;
    return std::malloc(n);
}

void Release(png_structp, png_voidp p) { std::free(p); }

void OnError(png_structp png, png_const_charp msg) {
    auto* job = static_cast<PngJob*>(png_get_error_ptr(png));
    std::snprintf(job->message, sizeof job->message, "%s", msg ? msg : "PNG error");
    png_longjmp(png, 1);
}

// What ReadData stops the reader with once the rows are all read.
constexpr char kRowsComplete[] = "Rows complete";

// The reader's warnings are kept quiet but one: a chunk the picture needs
// (its name starts with a capital) whose CRC does not match is used as it
// stands, as viewers show such files, and the picture says it is damaged.
void OnWarning(png_structp png, png_const_charp msg) {
    auto* job = static_cast<PngJob*>(png_get_error_ptr(png));
    if (job && msg && std::strlen(msg) == 15 && msg[0] >= 'A' && msg[0] <= 'Z' &&
        std::strcmp(msg + 4, ": CRC error") == 0)
        job->checksum = true;
}

// Pieces of a long image data chunk: far more than the rows of a picture
// ever need from one chunk, far less than the reader's limit on a chunk.
constexpr uint32_t kDataPiece = 256u << 10;

size_t StreamSize(const PngJob& job) { return job.patchAt == SIZE_MAX ? job.size : job.size + 4; }

// n bytes of the file at offset `at` (from the start of the PNG).
bool FileBytes(PngJob& job, size_t at, uint8_t* out, size_t n) {
    return job.in->Seek(job.start + int64_t(at), SEEK_SET) && job.in->ReadExact(out, n);
}

// n bytes of the file as the reader is to see it but for long image data
// chunks (ReadData); false at its end.
bool StreamBytes(PngJob& job, uint8_t* out, size_t n) {
    const size_t total = StreamSize(job);
    if (n > total - job.pos) {
        job.ended = true;
        return false;
    }
    // The file's bytes, but for the patched length and CRC of a cut-off
    // chunk.
    for (size_t done = 0; done < n;) {
        const size_t at = job.pos + done;
        if (at >= job.patchAt && at < job.patchAt + 4) {
            out[done++] = job.patchLen[at - job.patchAt];
        } else if (at >= job.size) {
            out[done++] = job.patchCrc[at - job.size];
        } else {
            const size_t end = at < job.patchAt ? std::min(job.patchAt, job.size) : job.size;
            const size_t k = std::min(n - done, end - at);
            if (!FileBytes(job, at, out + done, k)) {
                job.ended = true;
                return false;
            }
            done += k;
        }
    }
    job.pos += n;
    return true;
}

// Puts the head of the next piece of a long image data chunk at `head`.
void StartPiece(PngJob& job, uint8_t* head) {
    static const uint8_t kIdat[4] = {'I', 'D', 'A', 'T'};
    job.pieceLeft = uint32_t(std::min<uint64_t>(kDataPiece, job.splitLeft));
    job.splitLeft -= job.pieceLeft;
    job.pieceCrc = crc32(crc32(0L, Z_NULL, 0), kIdat, 4);
    ximage::PutBe32(head, job.pieceLeft);
    std::memcpy(head + 4, kIdat, 4);
}

// Once the rows are complete: the rest of the chunk being read is read
// only to check its CRC, as the reader would have.
void CheckRestOfChunk(PngJob& job) {
    if (!job.splitting && job.pos > job.dataEnd) return;
    uLong crc = job.splitting ? job.wholeCrc : job.chunkCrc;
    uint64_t left = job.splitting ? uint64_t(job.pieceLeft) + job.splitLeft : job.dataEnd - job.pos;
    uint8_t piece[16384];
    while (left > 0) {
        const size_t k = size_t(std::min<uint64_t>(sizeof piece, left));
        if (!StreamBytes(job, piece, k)) return;
        crc = crc32(crc, piece, uInt(k));
        left -= k;
    }
    if (!StreamBytes(job, piece, 4)) return;
    if (ximage::Be32(piece) != uint32_t(crc)) job.checksum = true;
}

// Whether the reader has made its last row (it counts rows per pass, and
// passes up to 7 once the last is done).
bool RowsComplete(png_structp png, const PngJob& job) {
    return job.rowsBegun && (png_get_current_pass_number(png) >= 7 ||
                             (!job.interlaced && png_get_current_row_number(png) >= job.height));
}

void ReadData(png_structp png, png_bytep out, png_size_t n) {
    auto* job = static_cast<PngJob*>(png_get_io_ptr(png));
    for (size_t done = 0; done < n;) {
        // Heads and CRCs made here are handed on whatever the rows.
        const bool atCrc = job->madePos < job->madeLen ||
                           (job->splitting ? job->pieceLeft == 0
                                           : job->pos >= job->dataEnd && job->pos < job->nextChunk);
        if (!atCrc && RowsComplete(png, *job)) {
            CheckRestOfChunk(*job);
            png_error(png, kRowsComplete);
        }
        if (job->madePos < job->madeLen) {
            const size_t k = std::min(n - done, job->madeLen - job->madePos);
            std::memcpy(out + done, job->made + job->madePos, k);
            job->madePos += k;
            done += k;
        } else if (job->splitting && job->pieceLeft > 0) {
            const size_t k = std::min<size_t>(n - done, job->pieceLeft);
            if (!StreamBytes(*job, out + done, k)) png_error(png, "Truncated PNG file");
            job->wholeCrc = crc32(job->wholeCrc, out + done, uInt(k));
            job->pieceCrc = crc32(job->pieceCrc, out + done, uInt(k));
            job->pieceLeft -= uint32_t(k);
            done += k;
        } else if (job->splitting) {
            // A piece is handed on: its CRC, then the next piece's head.
            uLong crc = job->pieceCrc;
            job->madePos = 0;
            job->madeLen = 4;
            if (job->splitLeft == 0) {
                uint8_t own[4];
                if (!StreamBytes(*job, own, 4)) png_error(png, "Truncated PNG file");
                if (ximage::Be32(own) != uint32_t(job->wholeCrc)) crc ^= 1;
                job->splitting = false;
                job->nextChunk = job->pos;
            } else {
                StartPiece(*job, job->made + 4);
                job->madeLen = 12;
            }
            ximage::PutBe32(job->made, uint32_t(crc));
        } else if (job->pos == job->nextChunk) {
            uint8_t head[8];
            if (!StreamBytes(*job, head, 8)) png_error(png, "Truncated PNG file");
            const uint32_t len = ximage::Be32(head);
            job->madePos = 0;
            job->madeLen = 8;
            if (len > kDataPiece && std::memcmp(head + 4, "IDAT", 4) == 0) {
                job->splitting = true;
                job->splitLeft = len;
                job->wholeCrc = crc32(crc32(0L, Z_NULL, 0), head + 4, 4);
                StartPiece(*job, job->made);
            } else {
                std::memcpy(job->made, head, 8);
                job->dataEnd = job->pos + size_t(len);
                job->nextChunk = job->dataEnd + 4;
                job->chunkCrc = crc32(crc32(0L, Z_NULL, 0), head + 4, 4);
            }
        } else {
            const size_t end = job->pos < job->dataEnd ? job->dataEnd : job->nextChunk;
            const size_t k = std::min<size_t>(n - done, end - job->pos);
            if (!StreamBytes(*job, out + done, k)) png_error(png, "Truncated PNG file");
            if (end == job->dataEnd) job->chunkCrc = crc32(job->chunkCrc, out + done, uInt(k));
            done += k;
        }
    }
}

// Finds an image data chunk that the end of the file cuts off and sets up
// the reader to see it end there. Its chunks are walked even when the file
// ends with an end chunk: that may be data of a chunk claiming more than
// the file holds.
void PatchCutOffData(PngJob& job) {
    uint8_t head[8];
    size_t pos = 8;
    while (pos + 8 <= job.size) {
        if (!FileBytes(job, pos, head, 8)) return;
        const uint64_t len = ximage::Be32(head);
        if (pos + 12 + len <= job.size) {
            pos += size_t(12 + len);
            continue;
        }
        if (std::memcmp(head + 4, "IDAT", 4) != 0) return;
        // Whatever follows the data in a cut-off chunk (part of its CRC) is
        // dropped.
        const size_t have = std::min<uint64_t>(len, job.size - pos - 8);
        uLong crc = crc32(crc32(0L, Z_NULL, 0), head + 4, 4);
        uint8_t piece[16384];
        for (size_t done = 0; done < have;) {
            const size_t k = std::min(sizeof piece, have - done);
            if (!FileBytes(job, pos + 8 + done, piece, k)) return;
            crc = crc32(crc, piece, uInt(k));
            done += k;
        }
        job.size = pos + 8 + have;
        job.patchAt = pos;
        ximage::PutBe32(job.patchLen, uint32_t(have));
        ximage::PutBe32(job.patchCrc, uint32_t(crc));
        return;
    }
}

void WriteData(png_structp png, png_bytep in, png_size_t n) {
    auto* job = static_cast<PngJob*>(png_get_io_ptr(png));
    if (!job->file->WriteAll(in, n)) png_error(png, "Write error");
}

void FlushData(png_structp) {}

// Split interleaved colour + alpha rows (top-down) into the picture.
void SplitAlphaRow(CxImage& out, const uint8_t* s, uint32_t y, bool rgba) {
    const uint32_t w = out.GetWidth(), h = out.GetHeight();
    uint8_t* d = out.GetBits(h - 1 - y);
    uint8_t* a = out.AlphaGetPointer(0, long(h - 1 - y));
    if (rgba) {
        for (uint32_t x = 0; x < w; ++x, s += 4, d += 3) {
            d[0] = s[0];
            d[1] = s[1];
            d[2] = s[2];
            a[x] = s[3];
        }
    } else {
        for (uint32_t x = 0; x < w; ++x, s += 2) {
            d[x] = s[0];
            a[x] = s[1];
        }
    }
}

void SetResolution(png_structp png, png_infop info, CxImage& out) {
    png_uint_32 xppm = 0, yppm = 0;
    int unit = 0;
    if (png_get_pHYs(png, info, &xppm, &yppm, &unit) && unit == PNG_RESOLUTION_METER && xppm && yppm &&
        xppm < 0x7fffffff && yppm < 0x7fffffff) {
        out.SetXDPI(ximage::PpmToDpi(int32_t(xppm)));
        out.SetYDPI(ximage::PpmToDpi(int32_t(yppm)));
    }
}

// The row in the job's buffer to the reducer, split into colour and alpha.
void AddReducedRow(PngJob& job) {
    const uint32_t w = uint32_t(job.colours.size() / (job.channels <= 2 ? 1 : 3));
    const bool alpha = !job.alphas.empty();
    const uint32_t colour = job.channels <= 2 ? 1 : 3;
    const uint8_t* row = job.buffer;
    if (alpha) {
        for (uint32_t x = 0; x < w; ++x, row += job.channels) {
            std::memcpy(job.colours.data() + size_t(x) * colour, row, colour);
            job.alphas[x] = row[colour];
        }
        row = job.colours.data();
    }
    job.reducer.AddRow(row, alpha ? job.alphas.data() : nullptr);
}

// The rows of a picture that is not interlaced, reduced by `factor` while
// they are read: every form comes as 8-bit grey or colour samples, its
// transparency (an alpha channel, transparent entries of the colour table,
// a transparent colour) as alpha. Errors leave through png_error, so
// nothing here may need its destructor run: what lasts is in `job`.
void ReduceRows(PngJob& job, png_structp png, png_infop info, CxImage& out, uint32_t factor) {
    const png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    // One source row of up to four samples a pixel, held three times over,
    // checked before the reader makes its own rows.
    if (uint64_t(w) * 12 > CxImage::GetMaxBytes()) {
        job.reason = out.RefuseOverMemory();
        png_error(png, "Picture too large");
    }
    job.allocCap += size_t(uint64_t(w) * 8 + 64) * 4;
    png_set_expand(png);
    png_set_strip_16(png);
    if (png_get_color_type(png, info) & PNG_COLOR_MASK_COLOR) png_set_bgr(png);
    png_read_update_info(png, info);
    const uint32_t channels = png_get_channels(png, info);
    const bool grey = channels <= 2, alpha = channels == 2 || channels == 4;
    const uint32_t colour = grey ? 1 : 3;
    if (!job.reducer.Begin(out, w, h, factor, grey, alpha, false, job.reason)) png_error(png, "Picture too large");
    SetResolution(png, info, out);
    job.reduced = true;
    job.rowBytes = png_get_rowbytes(png, info);
    job.buffer = static_cast<uint8_t*>(std::malloc(job.rowBytes));
    if (!job.buffer) png_error(png, "Out of memory");
    job.colours.resize(size_t(w) * colour);
    job.alphas.resize(alpha ? w : 0);
    job.channels = channels;
    job.height = h;
    job.rowsBegun = true;
    for (png_uint_32 y = 0; y < h; ++y) {
        png_read_row(png, job.buffer, nullptr);
        AddReducedRow(job);
        ++job.rowsRead;
        if ((y & 63) == 0) {
            out.ReportProgress(y, h);
            if (out.Cancelled()) png_error(png, "Cancelled");
        }
    }
    job.reducer.Finish();
    std::free(job.buffer);
    job.buffer = nullptr;
}

// The picture the decode makes of a header (its colour type and bit depth,
// and its tRNS chunk). A palette gets an alpha plane unless its
// transparency is a single fully transparent entry, which becomes the
// transparent index; a grey of 16 bits gets one from a transparent grey,
// a grey of fewer bits a transparent index; colours get one from a
// transparent colour.
struct PngForm {
    enum Kind { Indexed, Grey, GreyAlpha, Rgb, Rgba } kind = Rgb;
    uint32_t bpp = 24;
    long transIndex = -1;
    bool Alpha() const { return kind == Rgba || kind == GreyAlpha; }
};

PngForm FormOfHeader(png_structp png, png_infop info, int ctype, int depth) {
    png_bytep trans = nullptr;
    int numTrans = 0;
    png_color_16p transColor = nullptr;
    const bool hasTrns = png_get_tRNS(png, info, &trans, &numTrans, &transColor) != 0;
    const uint32_t indexBpp = depth == 1 ? 1 : depth == 4 ? 4 : 8;
    PngForm f;
    if (ctype == PNG_COLOR_TYPE_PALETTE) {
        int zeroCount = 0, partial = 0, zeroAt = -1;
        for (int i = 0; hasTrns && i < numTrans; ++i) {
            if (trans[i] == 0) {
                ++zeroCount;
                zeroAt = i;
            } else if (trans[i] != 255)
                ++partial;
        }
        if (hasTrns && (partial || zeroCount > 1)) {
            f.kind = PngForm::Rgba;
        } else {
            f.kind = PngForm::Indexed;
            f.transIndex = zeroCount == 1 ? zeroAt : -1;
            f.bpp = indexBpp;
        }
    } else if (ctype == PNG_COLOR_TYPE_GRAY_ALPHA ||
               (ctype == PNG_COLOR_TYPE_GRAY && depth == 16 && hasTrns && transColor)) {
        f.kind = PngForm::GreyAlpha;
        f.bpp = 8;
    } else if (ctype == PNG_COLOR_TYPE_GRAY) {
        f.kind = PngForm::Grey;
        f.bpp = indexBpp;
        // The transparent grey is a sample of the picture's depth: only its
        // low bits count (writers that scale it to 8 or 16 bits leave the
        // rest set), as decoders read it.
        if (hasTrns && transColor) f.transIndex = transColor->gray & ((1 << depth) - 1);
    } else if (ctype == PNG_COLOR_TYPE_RGB_ALPHA || (hasTrns && transColor)) {
        f.kind = PngForm::Rgba;  // a transparent colour becomes an alpha plane
    }
    return f;
}

// A reader and its info struct, allocating through the job; false with its
// text when there is no memory for them.
bool CreateReader(PngJob& job, png_structp& png, png_infop& info, QString& error) {
    png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, &job, OnError, OnWarning, &job, Allocate, Release);
    if (!png) {
        error = QStringLiteral("Out of memory");
        return false;
    }
    info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        error = QStringLiteral("Out of memory");
        return false;
    }
    return true;
}

// Reads the chunks up to the first image data through `read`, with the
// settings of every read, the decode's and the header reader's alike.
// Errors leave through png_error.
void ReadHeader(PngJob& job, png_structp png, png_infop info, png_rw_ptr read) {
    png_set_read_fn(png, &job, read);
    // Sizes are checked against the picture limits afterwards, with a clear text.
    png_set_user_limits(png, 0x7fffffffu, 0x7fffffffu);
    // Ancillary chunks (text, profiles) cannot make the reader allocate much.
    png_set_chunk_malloc_max(png, 8u << 20);
    png_set_chunk_cache_max(png, 1000);
    // A chunk the picture needs is used in spite of a bad CRC (OnWarning
    // notes it); any other such chunk is dropped.
    png_set_crc_action(png, PNG_CRC_WARN_USE, PNG_CRC_WARN_DISCARD);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kIgnoredChunks, kIgnoredChunkCount);
    png_read_info(png, info);
}

bool RunDecode(PngJob& job, CxImage& out, const CxDecodeOptions& options, QString& error) {
    job.allocCap = job.size + kAllocReserve;
    png_structp png = nullptr;
    png_infop info = nullptr;
    if (!CreateReader(job, png, info, error)) return false;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        if (std::strcmp(job.message, kRowsComplete) == 0) {
            // The last row is made (in the picture or the buffer); what
            // follows it is not read.
            if (job.reduced) {
                AddReducedRow(job);
                job.reducer.Finish();
            } else if (job.interlacedAlpha || job.oneAlphaRow) {
                const uint32_t h = out.GetHeight();
                for (uint32_t y = job.oneAlphaRow ? h - 1 : 0; y < h; ++y)
                    SplitAlphaRow(out, job.buffer + (job.oneAlphaRow ? 0 : job.rowBytes * y), y, out.GetBpp() == 24);
            }
            std::free(job.buffer);
            std::free(job.rows);
            job.buffer = nullptr;
            job.rows = nullptr;
            if (job.checksum) out.SetDecodeWarning(CxDecodeWarning::Checksum);
            return true;
        }
        // A damaged file that got as far as its rows keeps what decoded, as
        // viewers show it; a cancelled decode keeps nothing.
        const bool keep = job.rowsRead > 0 && std::strcmp(job.message, "Cancelled") != 0;
        const bool cutOff = job.patchAt != SIZE_MAX || job.ended;
        if (keep && job.interlacedAlpha) {
            for (uint32_t y = 0; y < out.GetHeight(); ++y)
                SplitAlphaRow(out, job.buffer + job.rowBytes * y, y, out.GetBpp() == 24);
        }
        std::free(job.buffer);
        std::free(job.rows);
        job.buffer = nullptr;
        job.rows = nullptr;
        if (keep) {
            // The picture shows what was read, and says it is not whole.
            out.SetDecodeWarning(cutOff ? CxDecodeWarning::CutOff : CxDecodeWarning::Damaged);
            if (job.reduced)
                job.reducer.Finish();
            else if (!job.interlaced)
                ximage::BlankRows(out, job.rowsRead, out.GetHeight());
            return true;
        }
        error = !job.reason.isEmpty() ? job.reason : QString::fromLatin1(job.message);
        if (error.isEmpty()) error = QStringLiteral("PNG decode error");
        // A file that ends before any of its rows (in its header or the
        // chunks before the image data) is cut off, whatever the reader said.
        if (job.reason.isEmpty() && cutOff) out.SetLastError(error, CxImageError::CutOff);
        out.Destroy();
        return false;
    }
    ReadHeader(job, png, info, ReadData);

    png_uint_32 w = 0, h = 0;
    int depth = 0, ctype = 0, interlace = 0;
    png_get_IHDR(png, info, &w, &h, &depth, &ctype, &interlace, nullptr, nullptr);
    // The reader's row buffers (a few rows of up to 8 bytes a pixel) are
    // allowed once the size passed the limits, never on the header's word.

    if (options.Reduced() && Reduction(interlace) == CxReduction::Rows) {
        const uint32_t factor = CxBoxReducer::Factor(w, h, options.maxWidth, options.maxHeight);
        if (factor > 1) {
            ReduceRows(job, png, info, out, factor);
            png_destroy_read_struct(&png, &info, nullptr);
            if (job.checksum) out.SetDecodeWarning(CxDecodeWarning::Checksum);
            return true;
        }
    }

    png_colorp plte = nullptr;
    int numPlte = 0;
    if (ctype == PNG_COLOR_TYPE_PALETTE) png_get_PLTE(png, info, &plte, &numPlte);

    const PngForm form = FormOfHeader(png, info, ctype, depth);
    const uint32_t bpp = form.bpp;
    if (ctype == PNG_COLOR_TYPE_PALETTE) {
        if (form.kind == PngForm::Rgba)
            png_set_expand(png);
        else if (depth == 2)
            png_set_packing(png);
    } else if (ctype == PNG_COLOR_TYPE_GRAY && form.kind == PngForm::GreyAlpha) {
        // A transparent grey of 16 bits is told apart at 16 bits, before
        // the samples lose their low bytes.
        png_set_tRNS_to_alpha(png);
        png_set_strip_16(png);
    } else if (ctype == PNG_COLOR_TYPE_GRAY) {
        if (depth == 16) png_set_strip_16(png);
        if (depth == 2) png_set_packing(png);
    } else if (ctype == PNG_COLOR_TYPE_GRAY_ALPHA) {
        if (depth == 16) png_set_strip_16(png);
    } else {
        png_set_bgr(png);
        if (depth == 16) png_set_strip_16(png);
        if (form.kind == PngForm::Rgba && ctype != PNG_COLOR_TYPE_RGB_ALPHA) png_set_tRNS_to_alpha(png);
    }
    if (form.kind == PngForm::Rgba && ctype == PNG_COLOR_TYPE_PALETTE) {
        // Paletted with partial alpha: expanded to RGBA above.
        png_set_bgr(png);
        png_set_tRNS_to_alpha(png);
    }
    const bool alpha = form.Alpha();
    if (!out.CheckLimits(w, h, bpp, alpha, &error)) {
        // Asked for a reduced size, an interlaced picture is refused for
        // being read whole: the sentence says why.
        if (options.Reduced() && interlace != PNG_INTERLACE_NONE && out.GetLastErrorKind() == CxImageError::OverMemory)
            error = out.RefuseOverMemory(true);
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    job.allocCap += size_t(uint64_t(w) * 8 + 64) * 4;
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (!out.Create(w, h, bpp)) {
        error = out.GetLastError();
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    if (alpha && !out.AlphaCreate()) {
        error = out.GetLastError();
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    // Colour table.
    if (form.kind == PngForm::Indexed) {
        std::vector<RGBQUAD> pal(1u << bpp);
        for (int i = 0; i < numPlte && size_t(i) < pal.size(); ++i)
            pal[size_t(i)] = MakeRGBQuad(plte[i].red, plte[i].green, plte[i].blue, 0);
        out.SetPalette(pal.data(), uint32_t(pal.size()));
    } else if (form.kind == PngForm::Grey && depth == 2) {
        // Unpacked 2-bit grey: values 0..3 on a four-step ramp.
        for (int i = 0; i < 256; ++i) {
            const uint8_t v = uint8_t(std::min(i, 3) * 85);
            out.SetPaletteColor(uint8_t(i), v, v, v, 0);
        }
    } else if (form.kind == PngForm::Grey || form.kind == PngForm::GreyAlpha) {
        out.SetGrayPalette();
    }
    if (form.transIndex >= 0 && uint32_t(form.transIndex) < out.GetNumColors()) {
        out.SetTransIndex(form.transIndex);
        RGBQUAD tc = out.GetPaletteColor(uint8_t(form.transIndex));
        out.SetTransColor(tc);
    }
    SetResolution(png, info, out);

    const size_t rowBytes = png_get_rowbytes(png, info);
    job.rowBytes = rowBytes;
    job.interlaced = passes > 1;
    job.height = h;
    job.rowsBegun = true;
    if (!alpha) {
        // Straight into the picture's rows (bottom-up), all passes. Rows an
        // interlaced file leaves out stay as created.
        for (int p = 0; p < passes; ++p) {
            for (png_uint_32 y = 0; y < h; ++y) {
                png_read_row(png, out.GetBits(h - 1 - y), nullptr);
                ++job.rowsRead;
                if ((y & 63) == 0) {
                    out.ReportProgress(int64_t(p) * h + y, int64_t(passes) * h);
                    if (out.Cancelled()) png_error(png, "Cancelled");
                }
            }
        }
    } else {
        // Interlaced pictures need every row in the temporary at once.
        const size_t bufRows = passes > 1 ? h : 1;
        if (rowBytes == 0 || bufRows > SIZE_MAX / rowBytes) png_error(png, "Picture too large");
        job.buffer = static_cast<uint8_t*>(std::calloc(bufRows, rowBytes));
        if (!job.buffer) png_error(png, "Out of memory");
        const bool rgba = form.kind == PngForm::Rgba;
        if (passes > 1) {
            job.interlacedAlpha = true;
            for (int p = 0; p < passes; ++p)
                for (png_uint_32 y = 0; y < h; ++y) {
                    png_read_row(png, job.buffer + rowBytes * y, nullptr);
                    ++job.rowsRead;
                }
            job.interlacedAlpha = false;
            for (png_uint_32 y = 0; y < h; ++y) SplitAlphaRow(out, job.buffer + rowBytes * y, y, rgba);
        } else {
            for (png_uint_32 y = 0; y < h; ++y) {
                job.oneAlphaRow = y + 1 == h;
                png_read_row(png, job.buffer, nullptr);
                job.oneAlphaRow = false;
                SplitAlphaRow(out, job.buffer, y, rgba);
                ++job.rowsRead;
                if ((y & 63) == 0) {
                    out.ReportProgress(y, h);
                    if (out.Cancelled()) png_error(png, "Cancelled");
                }
            }
        }
        std::free(job.buffer);
        job.buffer = nullptr;
    }
    // The end chunks are not needed; a damaged tail does not spoil the
    // picture, and data after its last row is not read.
    png_destroy_read_struct(&png, &info, nullptr);
    if (job.checksum) out.SetDecodeWarning(CxDecodeWarning::Checksum);
    return true;
}

// ---------------------------------------------------------------- header

// The header chunks read straight from the file, up to the head of the
// first image data chunk, whose length is taken as what the file holds
// when the chunk runs past its end, as the decode takes it
// (PatchCutOffData), and as at most a piece, as the decode hands it on
// (ReadData).
void ReadFromFile(png_structp png, png_bytep out, png_size_t n) {
    auto* job = static_cast<PngJob*>(png_get_io_ptr(png));
    if (!job->file->ReadExact(out, n)) png_error(png, "Truncated PNG file");
    job->pos += n;
    if (n != 8 || std::memcmp(out + 4, "IDAT", 4) != 0) return;
    const uint64_t len = ximage::Be32(out);
    const uint64_t have = job->pos + len + 4 > job->size ? std::min<uint64_t>(len, job->size - job->pos) : len;
    ximage::PutBe32(out, uint32_t(std::min<uint64_t>(have, kDataPiece)));
}

bool RunInfo(PngJob& job, CxPictureInfo& picture, QString& error) {
    png_structp png = nullptr;
    png_infop info = nullptr;
    if (!CreateReader(job, png, info, error)) return false;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        error = QString::fromLatin1(job.message);
        if (error.isEmpty()) error = QStringLiteral("PNG decode error");
        return false;
    }
    ReadHeader(job, png, info, ReadFromFile);
    png_uint_32 w = 0, h = 0;
    int depth = 0, ctype = 0, interlace = 0;
    png_get_IHDR(png, info, &w, &h, &depth, &ctype, &interlace, nullptr, nullptr);
    const PngForm form = FormOfHeader(png, info, ctype, depth);
    picture = CxPictureInfo{w, h, form.bpp, form.Alpha()};
    picture.reduction = Reduction(interlace);
    // The rows of an interlaced picture with alpha are all held, four
    // bytes a pixel at most, before the alpha plane is split off.
    if (interlace != PNG_INTERLACE_NONE && form.Alpha()) picture.workBytes = uint64_t(w) * h * 4;
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

// A row of `img` as the encoder writes it (colour rows in the stored blue,
// green, red order, alpha after them), top row first: the stored row
// itself where it is written as it is, else converted into `buffer`.
const uint8_t* RowAsWritten(const CxImage& img, uint32_t y, bool direct, bool alpha, uint8_t* buffer) {
    const uint32_t w = img.GetWidth(), h = img.GetHeight();
    const uint32_t ly = h - 1 - y;
    if (direct) return img.GetBits(ly);
    uint8_t* d = buffer;
    const uint8_t* a = alpha ? img.AlphaGetPointer(0, long(ly)) : nullptr;
    if (img.GetBpp() == 24) {
        const uint8_t* s = img.GetBits(ly);
        for (uint32_t x = 0; x < w; ++x, s += 3) {
            *d++ = s[0];
            *d++ = s[1];
            *d++ = s[2];
            if (a) *d++ = a[x];
        }
    } else {
        for (uint32_t x = 0; x < w; ++x) {
            const RGBQUAD c = img.BlindGetPixelColor(long(x), long(ly), false);
            *d++ = c.rgbBlue;
            *d++ = c.rgbGreen;
            *d++ = c.rgbRed;
            if (a) *d++ = a[x];
        }
    }
    return buffer;
}

// How a colour picture's rows are compressed: one row filter for all of
// them and a fast zlib setting. Every filter is about as quick; which one
// makes the smallest file depends on the picture, so each is tried on a
// sample of its rows.
struct PngPacking {
    int filter = PNG_FILTER_UP;
    int level = 2;
    int strategy = Z_DEFAULT_STRATEGY;
};

// Rows of the sample: runs of consecutive rows (the filters look at the
// row above), spread over the picture.
constexpr uint32_t kSampleRuns = 16;
constexpr uint32_t kSampleRunRows = 16;

void CountBytes(png_structp png, png_bytep, png_size_t n) { *static_cast<size_t*>(png_get_io_ptr(png)) += n; }
void NoFlush(png_structp) {}

// The bytes the sample rows take packed as `packing`; SIZE_MAX when the
// trial fails.
size_t SampleSize(const CxImage& img, int ctype, const PngPacking& packing, bool direct, bool alpha, uint8_t* buffer) {
    const uint32_t h = img.GetHeight();
    const uint32_t rows = std::min(h, kSampleRuns * kSampleRunRows);
    size_t bytes = 0;
    PngJob errors;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &errors, OnError, OnWarning);
    if (!png) return SIZE_MAX;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return SIZE_MAX;
    }
    png_set_write_fn(png, &bytes, CountBytes, NoFlush);
    png_set_IHDR(png, info, img.GetWidth(), rows, 8, ctype, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, packing.filter);
    png_set_compression_level(png, packing.level);
    png_set_compression_strategy(png, packing.strategy);
    png_write_info(png, info);
    for (uint32_t i = 0; i < rows; ++i) {
        const uint32_t run = i / kSampleRunRows;
        const uint32_t y = rows == h ? i : run * (h / kSampleRuns) + i % kSampleRunRows;
        png_write_row(png, RowAsWritten(img, y, direct, alpha, buffer));
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

// The packing that makes the sample smallest.
PngPacking ChoosePacking(const CxImage& img, int ctype, bool direct, bool alpha, uint8_t* buffer) {
    // The plain matcher, on the rows as they are or on the row above, suits
    // repeated patterns (text, drawings, screens); it also tells which kind
    // of picture this is.
    static constexpr PngPacking kPlain[] = {
        {PNG_FILTER_NONE, 2, Z_DEFAULT_STRATEGY},
        {PNG_FILTER_UP, 2, Z_DEFAULT_STRATEGY},
    };
    // Run-length matches suit the filtered rows of photos, each filter or
    // the best one for each row.
    static constexpr PngPacking kRuns[] = {
        {PNG_FILTER_AVG, 1, Z_RLE}, {PNG_FILTER_PAETH, 1, Z_RLE}, {PNG_FILTER_UP, 1, Z_RLE},
        {PNG_FILTER_SUB, 1, Z_RLE}, {PNG_ALL_FILTERS, 1, Z_RLE},
    };
    // Text and drawings repeat long runs of bytes, which the fast setting
    // finds only in part: the default setting (unfiltered, or libpng's own
    // choice of filter for each row, as PNG writers have it by default)
    // packs them smaller, and costs little on bytes that pack so well; the
    // run-length matches pack them far larger. Photos pack smaller with the
    // run-length matches, and the default setting costs several times their
    // time on them. Where the plain matcher packs the sample to less than a
    // third, the picture is of the first kind.
    static constexpr PngPacking kDefault[] = {
        {PNG_FILTER_NONE, 6, Z_DEFAULT_STRATEGY},
        {PNG_ALL_FILTERS, 6, Z_DEFAULT_STRATEGY},
    };
    PngPacking best;
    size_t bestSize = SIZE_MAX;
    const auto tryEach = [&](std::span<const PngPacking> candidates) {
        for (const PngPacking& p : candidates) {
            const size_t size = SampleSize(img, ctype, p, direct, alpha, buffer);
            if (size < bestSize) {
                bestSize = size;
                best = p;
            }
        }
    };
    tryEach(kPlain);
    const uint64_t sampleRows = std::min(img.GetHeight(), kSampleRuns * kSampleRunRows);
    const uint64_t raw = sampleRows * img.GetWidth() * (alpha ? 4 : 3);
    if (uint64_t(bestSize) * 3 < raw)
        tryEach(kDefault);
    else
        tryEach(kRuns);
    return best;
}

bool RunEncode(PngJob& job, const CxImage& img, QString& error) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &job, OnError, OnWarning);
    if (!png) {
        error = QStringLiteral("Out of memory");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        error = QStringLiteral("Out of memory");
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::free(job.buffer);
        job.buffer = nullptr;
        error = QString::fromLatin1(job.message);
        if (error.isEmpty()) error = QStringLiteral("PNG encode error");
        return false;
    }
    png_set_write_fn(png, &job, WriteData, FlushData);
    const uint32_t w = img.GetWidth(), h = img.GetHeight();
    const bool alpha = img.AlphaIsValid();
    const bool indexed = img.IsIndexed() && !alpha;
    const int interlace = img.GetPngInterlaced() ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE;
    int ctype = indexed ? PNG_COLOR_TYPE_PALETTE : alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB;
    const int depth = indexed ? int(img.GetBpp()) : 8;
    png_set_IHDR(png, info, w, h, depth, ctype, interlace, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    const bool direct = indexed || (img.GetBpp() == 24 && !alpha);
    if (!direct) {
        job.buffer = static_cast<uint8_t*>(std::malloc(size_t(w) * 4));
        if (!job.buffer) png_error(png, "Out of memory");
    }
    if (indexed || interlace != PNG_INTERLACE_NONE) {
        png_set_compression_level(png, 6);
    } else {
        // Photos: a fast setting with the filter that suits the picture
        // writes about as small a file as the slow default in a fraction of
        // its time.
        const PngPacking packing = ChoosePacking(img, ctype, direct, alpha, job.buffer);
        png_set_filter(png, PNG_FILTER_TYPE_BASE, packing.filter);
        png_set_compression_level(png, packing.level);
        png_set_compression_strategy(png, packing.strategy);
    }
    if (indexed) {
        const uint32_t n = img.GetNumColors();
        png_color pal[256];
        for (uint32_t i = 0; i < n; ++i) {
            const RGBQUAD c = img.GetPalette()[i];
            pal[i].red = c.rgbRed;
            pal[i].green = c.rgbGreen;
            pal[i].blue = c.rgbBlue;
        }
        png_set_PLTE(png, info, pal, int(n));
        const long ti = img.GetTransIndex();
        if (ti >= 0 && uint32_t(ti) < n) {
            png_byte t[256];
            std::memset(t, 255, sizeof t);
            t[ti] = 0;
            png_set_tRNS(png, info, t, int(ti + 1), nullptr);
        }
    } else if (!alpha && img.GetTransIndex() >= 0) {
        const RGBQUAD c = img.GetTransColor();
        png_color_16 tc{};
        tc.red = c.rgbRed;
        tc.green = c.rgbGreen;
        tc.blue = c.rgbBlue;
        png_set_tRNS(png, info, nullptr, 0, &tc);
    }
    png_set_pHYs(png, info, png_uint_32(ximage::DpiToPpm(img.GetXDPI())), png_uint_32(ximage::DpiToPpm(img.GetYDPI())),
                 PNG_RESOLUTION_METER);
    png_write_info(png, info);
    if (!indexed) png_set_bgr(png);
    const int passes = png_set_interlace_handling(png);

    for (int p = 0; p < passes; ++p) {
        for (uint32_t y = 0; y < h; ++y) {
            if (img.Cancelled()) png_error(png, "Cancelled");
            png_write_row(png, RowAsWritten(img, y, direct, alpha, job.buffer));
        }
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    std::free(job.buffer);
    job.buffer = nullptr;
    return true;
}

}  // namespace

bool SniffPNG(const uint8_t* head, size_t len) {
    static const uint8_t sig[8] = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
    return len >= 8 && std::memcmp(head, sig, 8) == 0;
}

namespace {

// The entry check of the decode and the header reader alike: the bytes
// from the position on are there and start with the PNG signature. The
// position stays; false with the text.
bool EnterPng(CxFile& in, QString& error) {
    const int64_t start = in.Tell();
    if (in.BytesLeft() == 0) {
        error = QStringLiteral("The file is empty");
        return false;
    }
    uint8_t sig[8] = {};
    const bool png = in.Read(sig, sizeof sig) == sizeof sig && SniffPNG(sig, sizeof sig);
    if (!in.Seek(start, SEEK_SET) || !png) {
        error = QStringLiteral("Not a PNG file");
        return false;
    }
    return true;
}

}  // namespace

bool DecodePNG(CxFile& in, CxImage& out, const CxDecodeOptions& options, QString& error) {
    PngJob job;
    job.in = &in;
    job.start = in.Tell();
    job.size = size_t(in.BytesLeft());
    if (!EnterPng(in, error)) return false;
    PatchCutOffData(job);
    if (!RunDecode(job, out, options, error)) return false;
    out.SetFormat(ImageFormat::Png);
    return true;
}

bool InfoPNG(CxFile& in, CxPictureInfo& info, QString& error) {
    if (!EnterPng(in, error)) return false;
    PngJob job;
    job.file = &in;
    job.size = size_t(in.BytesLeft());
    job.allocCap = job.size + kAllocReserve;
    return RunInfo(job, info, error);
}

bool EncodePNG(CxFile& out, const CxImage& img, QString& error) {
    PngJob job;
    job.file = &out;
    return RunEncode(job, img, error);
}
