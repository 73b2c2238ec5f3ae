#include "platform/image/codecs/jpeg.h"

#include "platform/image/bytes.h"
#include "platform/image/codecs/codectable.h"
#include "platform/image/decodeoptions.h"
#include "platform/image/exiforientation.h"
#include "platform/image/imagefile.h"
#include "platform/image/ximage.h"

#include <jerror.h>
#include <jpeglib.h>
#include <cstdio>  // jpeglib.h needs FILE

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// Progressive files can hold any number of tiny scans, each of which costs a
// pass over the coefficients; beyond this many the file is refused.
constexpr int kMaxScans = 500;

struct ErrorMgr {
    jpeg_error_mgr pub;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void OnError(j_common_ptr cinfo) {
    auto* e = reinterpret_cast<ErrorMgr*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, e->message);
    longjmp(e->jump, 1);
}

// Warnings (corrupt data, premature end) are not fatal: the decoder fills
// what is missing, as viewers do. They are not printed, only counted.
void OnMessage(j_common_ptr cinfo, int level) {
    if (level < 0) ++cinfo->err->num_warnings;
}

// A decompressor that reports errors by jumping back to the caller's
// setjmp (with the message in `jerr`) and keeps warnings to itself.
void InitErrors(jpeg_decompress_struct& cinfo, ErrorMgr& jerr) {
    std::memset(&cinfo, 0, sizeof cinfo);
    cinfo.err = jpeg_std_error(&jerr.pub);
    jerr.pub.error_exit = OnError;
    jerr.pub.emit_message = OnMessage;
    jerr.message[0] = 0;
}

struct ProgressMgr {
    jpeg_progress_mgr pub;
    CxImage* image;
    bool cancelled;
};

void OnProgress(j_common_ptr cinfo) {
    auto* p = reinterpret_cast<ProgressMgr*>(cinfo->progress);
    if (cinfo->is_decompressor) {
        auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
        if (d->input_scan_number > kMaxScans) {
            std::snprintf(reinterpret_cast<ErrorMgr*>(cinfo->err)->message, JMSG_LENGTH_MAX,
                          "Too many scans in progressive JPEG");
            longjmp(reinterpret_cast<ErrorMgr*>(cinfo->err)->jump, 2);
        }
    }
    if (p->image && p->image->Cancelled()) {
        p->cancelled = true;
        std::snprintf(reinterpret_cast<ErrorMgr*>(cinfo->err)->message, JMSG_LENGTH_MAX, "Cancelled");
        longjmp(reinterpret_cast<ErrorMgr*>(cinfo->err)->jump, 3);
    }
}

// Source reading a CxFile from its position on, a block at a time: the
// decoder holds one block of the file, never the whole of it. Made in the
// decompressor's own pool (released with it), as the library's sources are.
constexpr size_t kSourceBlock = 64 * 1024;

struct FileSource {
    jpeg_source_mgr pub;
    CxFile* file;
    JOCTET* buffer;
    bool endedEarly;  // the decoder asked for bytes past the end of the file
};

void SourceInit(j_decompress_ptr) {}
void SourceTerm(j_decompress_ptr) {}

boolean SourceFill(j_decompress_ptr cinfo) {
    auto* src = reinterpret_cast<FileSource*>(cinfo->src);
    const size_t n = src->file->Read(src->buffer, kSourceBlock);
    if (n == 0) {
        // The file ends early: an end marker makes the decoder finish what
        // it has, with a warning, as it does for a buffer in memory.
        src->endedEarly = true;
        cinfo->err->msg_code = JWRN_JPEG_EOF;
        (*cinfo->err->emit_message)(reinterpret_cast<j_common_ptr>(cinfo), -1);
        src->buffer[0] = 0xFF;
        src->buffer[1] = JPEG_EOI;
        src->pub.bytes_in_buffer = 2;
    } else {
        src->pub.bytes_in_buffer = n;
    }
    src->pub.next_input_byte = src->buffer;
    return TRUE;
}

void SourceSkip(j_decompress_ptr cinfo, long count) {
    auto* src = reinterpret_cast<FileSource*>(cinfo->src);
    if (count <= 0) return;
    if (size_t(count) <= src->pub.bytes_in_buffer) {
        src->pub.next_input_byte += count;
        src->pub.bytes_in_buffer -= size_t(count);
        return;
    }
    // Past the block: the file is read on from beyond the skipped bytes (a
    // skip past its end reads as its end).
    src->file->Seek(int64_t(size_t(count) - src->pub.bytes_in_buffer), SEEK_CUR);
    src->pub.bytes_in_buffer = 0;
}

// Reads `file` from its current position.
void UseFileSource(jpeg_decompress_struct& cinfo, CxFile& file) {
    auto* src = static_cast<FileSource*>(
        (*cinfo.mem->alloc_small)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_PERMANENT, sizeof(FileSource)));
    src->buffer = static_cast<JOCTET*>(
        (*cinfo.mem->alloc_small)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_PERMANENT, kSourceBlock));
    src->file = &file;
    src->endedEarly = false;
    src->pub.init_source = SourceInit;
    src->pub.fill_input_buffer = SourceFill;
    src->pub.skip_input_data = SourceSkip;
    src->pub.resync_to_restart = jpeg_resync_to_restart;
    src->pub.term_source = SourceTerm;
    src->pub.bytes_in_buffer = 0;
    src->pub.next_input_byte = nullptr;
    cinfo.src = &src->pub;
}

[[noreturn]] void WriteFailed(j_common_ptr cinfo) {
    auto* e = reinterpret_cast<ErrorMgr*>(cinfo->err);
    std::snprintf(e->message, JMSG_LENGTH_MAX, "Write error");
    longjmp(e->jump, 1);
}

// Destination writing through a CxFile in 64 KiB blocks.
struct DestMgr {
    jpeg_destination_mgr pub;
    CxFile* file;
    JOCTET buffer[65536];
    bool failed;
};

void DestInit(j_compress_ptr cinfo) {
    auto* d = reinterpret_cast<DestMgr*>(cinfo->dest);
    d->pub.next_output_byte = d->buffer;
    d->pub.free_in_buffer = sizeof d->buffer;
}

boolean DestEmpty(j_compress_ptr cinfo) {
    auto* d = reinterpret_cast<DestMgr*>(cinfo->dest);
    if (!d->file->WriteAll(d->buffer, sizeof d->buffer)) {
        d->failed = true;
        WriteFailed(reinterpret_cast<j_common_ptr>(cinfo));
    }
    d->pub.next_output_byte = d->buffer;
    d->pub.free_in_buffer = sizeof d->buffer;
    return TRUE;
}

void DestTerm(j_compress_ptr cinfo) {
    auto* d = reinterpret_cast<DestMgr*>(cinfo->dest);
    const size_t n = sizeof d->buffer - d->pub.free_in_buffer;
    if (n && !d->file->WriteAll(d->buffer, n)) {
        d->failed = true;
        WriteFailed(reinterpret_cast<j_common_ptr>(cinfo));
    }
}

// Files in several scans (progressive ones, or sequential ones with a scan
// per component) are decoded whole into a coefficient buffer before the first
// row comes out: 128 bytes for every 8 x 8 block of every component, up to
// 2.7 times the picture (four components, none subsampled). Its budget is
// that plus a reserve for the decoder's tables and rows.
constexpr uint64_t kMaxCoefficientsPerPictureByte = 3;
constexpr uint64_t kDecoderReserve = uint64_t(16) << 20;

// Blocks of 8 x 8 samples the file codes, over all its components.
uint64_t CodedBlocks(const jpeg_decompress_struct& cinfo) {
    uint64_t blocks = 0;
    for (int c = 0; c < cinfo.num_components; ++c) {
        const jpeg_component_info& comp = cinfo.comp_info[c];
        const uint64_t h = uint64_t(std::max(comp.h_samp_factor, 1)), v = uint64_t(std::max(comp.v_samp_factor, 1));
        blocks += (uint64_t(comp.width_in_blocks) + h - 1) / h * h *
                  ((uint64_t(comp.height_in_blocks) + v - 1) / v * v);
    }
    return blocks;
}

// Every block's DC coefficient takes at least one bit, so a file shorter
// than a bit per block holds no picture of the size it declares: a few
// hundred bytes claiming 13000 x 13000 would take a gigabyte of
// coefficients to show a grey area. Files that small for their buffer are
// refused once the buffer is beyond the reserve; a truncated photo keeps
// decoding as long as its first scan is mostly there.
bool HoldsItsBlocks(const jpeg_decompress_struct& cinfo, size_t fileSize) {
    const uint64_t blocks = CodedBlocks(cinfo);
    return blocks * DCTSIZE2 * sizeof(JCOEF) <= kDecoderReserve || fileSize >= blocks / 8;
}

// Files in several scans are decoded whole into the coefficient buffer.
bool CheckWholeImageBuffer(const jpeg_decompress_struct& cinfo, size_t fileSize, QString* error) {
    if (!cinfo.progressive_mode && cinfo.comps_in_scan >= cinfo.num_components) return true;
    if (HoldsItsBlocks(cinfo, fileSize)) return true;
    *error = QStringLiteral("Truncated progressive JPEG: %1 bytes cannot hold a %2 x %3 picture")
                 .arg(fileSize)
                 .arg(cinfo.image_width)
                 .arg(cinfo.image_height);
    return false;
}

// Rows from `first` (counted from the top) to the bottom that the decoder
// left out are made grey, and handed to the sink band by band as the
// decoded ones were. False when the sink stopped the decode.
bool BlankRest(CxImage& out, uint32_t first, CxRowSink* sink) {
    const uint32_t h = out.GetHeight();
    if (!sink) {
        ximage::BlankRows(out, first, h);
        return true;
    }
    for (uint32_t y = first; y < h;) {
        const uint32_t end = std::min(h, y + 16);
        ximage::BlankRows(out, y, end);
        if (!sink->RowsDecoded(out, end)) return false;
        y = end;
    }
    return true;
}

// Whether a part of the picture can be decoded alone: only from a file in
// one scan (the others are decoded whole into memory before the first row
// anyway).
bool DecodesParts(jpeg_decompress_struct& cinfo) { return !cinfo.progressive_mode && !jpeg_has_multiple_scans(&cinfo); }

// Decoding state kept outside the setjmp frame (no C++ objects inside it).
struct DecodeJob {
    // The stream: `size` bytes of `file` from `start` on.
    CxFile* file;
    int64_t start;
    size_t size;
    CxImage* out;
    QString* error;
    uint32_t maxW, maxH;
    // Which part is needed (null: all).
    CxDecodeRegion* region;
    // Where rows go as they come (null: nowhere; always null at a reduced size).
    CxRowSink* sink;
    // Whether a part is being decoded; set when the decode of a part
    // failed, which the whole decode then repeats.
    bool inPart;
    bool retryWhole;
};

// The rectangle of a w x h decode to make for the part `need` of it, in
// whole iMCUs (`mcuW` x `mcuH` output pixels) and one more on every side:
// the decoder smooths the colour planes across block edges, from the
// neighbours it reads, so what comes out at the rectangle's edge may differ
// from the whole decode's, but not one iMCU inside. Empty when the part is
// nearly the whole picture anyway.
QRect DecodedRect(const QRect& need, uint32_t w, uint32_t h, int mcuW, int mcuH) {
    const QRect all(0, 0, int(w), int(h));
    const QRect part = need.intersected(all);
    if (part.isEmpty()) return QRect();
    const int left = std::max(0, (part.left() / mcuW - 1) * mcuW);
    const int top = std::max(0, (part.top() / mcuH - 1) * mcuH);
    const int right = std::min(int(w), (part.right() / mcuW + 2) * mcuW);
    const int bottom = std::min(int(h), (part.bottom() / mcuH + 2) * mcuH);
    const QRect r(QPoint(left, top), QPoint(right - 1, bottom - 1));
    // Nearly all of it: decoded whole, as without the question.
    if (uint64_t(r.width()) * uint64_t(r.height()) * 8 > uint64_t(w) * h * 7) return QRect();
    return r;
}

bool RunDecode(DecodeJob& job) {
    jpeg_decompress_struct cinfo;
    ErrorMgr jerr;
    ProgressMgr prog;
    InitErrors(cinfo, jerr);
    prog.pub.progress_monitor = OnProgress;
    prog.image = job.out;
    prog.cancelled = false;
    // Rows for one read call; filled after jpeg_start_decompress.
    JSAMPROW rows[16];
    uint8_t* volatile cmykRow = nullptr;

    if (const int code = setjmp(jerr.jump)) {
        std::free(cmykRow);
        if (job.inPart) {
            // A part is not left half grey: the whole decode follows.
            jpeg_destroy_decompress(&cinfo);
            job.out->Destroy();
            job.inPart = false;
            job.retryWhole = code == 1;
            *job.error = QString::fromLatin1(jerr.message);
            return false;
        }
        // An error in the middle of the rows (damaged data the decoder can't
        // pass over): the rows that came out are kept, the rest left grey,
        // as viewers show such files. Cancelling keeps nothing.
        const uint32_t rowsOut = cinfo.output_scanline;
        const bool ended = cinfo.src && reinterpret_cast<FileSource*>(cinfo.src)->endedEarly;
        jpeg_destroy_decompress(&cinfo);
        if (code == 1 && rowsOut > 0 && job.out->IsValid()) {
            CxRowSink* const sink = job.maxW && job.maxH ? nullptr : job.sink;
            job.out->SetDecodeWarning(CxDecodeWarning::Damaged);
            if (BlankRest(*job.out, rowsOut, sink)) return true;
            job.out->Destroy();
            *job.error = QStringLiteral("Cancelled");
            return false;
        }
        job.out->Destroy();
        *job.error = QString::fromLatin1(jerr.message);
        if (job.error->isEmpty()) *job.error = QStringLiteral("JPEG decode error");
        // A file that ends before any of its rows is cut off, whatever the
        // library said of the end it was given.
        if (code == 1 && ended) job.out->SetLastError(*job.error, CxImageError::CutOff);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    cinfo.progress = &prog.pub;
    job.file->Seek(job.start, SEEK_SET);
    UseFileSource(cinfo, *job.file);
    jpeg_read_header(&cinfo, TRUE);

    const uint32_t fullW = cinfo.image_width, fullH = cinfo.image_height;
    const bool grey = cinfo.jpeg_color_space == JCS_GRAYSCALE && cinfo.num_components == 1;
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    if (cmyk)
        cinfo.out_color_space = JCS_CMYK;
    else if (grey)
        cinfo.out_color_space = JCS_GRAYSCALE;
    else
        cinfo.out_color_space = JCS_EXT_BGR;

    if (job.maxW && job.maxH) {
        cinfo.scale_num = 1;
        cinfo.scale_denom = JpegScaleDenominator(fullW, fullH, job.maxW, job.maxH);
    }
    // The limits hold for the picture the decode makes: a panorama too large
    // to hold whole still gives its thumbnail, or the part of it a page
    // shows (a part is checked once the decode knows it, when the picture
    // is made). No text is made here: nothing that owns memory may live in
    // this frame, which an error leaves by a jump.
    const bool fullFits = CxImage::CheckDimensions(fullW, fullH, grey ? 8 : 24, false, nullptr);
    // Rows are handed on as they come only from a full-size decode.
    CxRowSink* const sink = job.maxW && job.maxH ? nullptr : job.sink;
    const bool mayCrop = job.region && !sink && DecodesParts(cinfo);
    jpeg_calc_output_dimensions(&cinfo);
    // A file too short to hold the blocks of a picture beyond the limits
    // is refused as that picture is.
    if (!fullFits && !HoldsItsBlocks(cinfo, job.size)) {
        job.out->CheckLimits(fullW, fullH, grey ? 8 : 24, false, job.error);
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    if ((!mayCrop && !job.out->CheckLimits(cinfo.output_width, cinfo.output_height, grey ? 8 : 24, false, job.error)) ||
        !CheckWholeImageBuffer(cinfo, job.size, job.error)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    // Bounds the decoder's own buffers by the full picture (a reduced-size
    // decode still needs every coefficient): beyond it libjpeg fails with
    // "backing store not supported" instead of allocating.
    const uint64_t picture = ximage::RowBytes(fullW, grey ? 8 : 24) * uint64_t(fullH);
    cinfo.mem->max_memory_to_use = long(std::min<uint64_t>(
        {picture * kMaxCoefficientsPerPictureByte + kDecoderReserve, CxImage::GetMaxBytes() * 2, 0x7fffffff}));
    // A file in several scans whose coefficients alone pass that bound
    // cannot be decoded at any size: it is refused for its memory.
    if (jpeg_has_multiple_scans(&cinfo) &&
        CodedBlocks(cinfo) * DCTSIZE2 * sizeof(JCOEF) > uint64_t(cinfo.mem->max_memory_to_use)) {
        *job.error = job.out->RefuseOverMemory();
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    CxImage& out = *job.out;
    // The resolution the picture gets: the file's, else the picture's own.
    long xdpi = out.GetXDPI(), ydpi = out.GetYDPI();
    bool density = true;
    if (cinfo.density_unit == 1 && cinfo.X_density && cinfo.Y_density) {
        xdpi = cinfo.X_density;
        ydpi = cinfo.Y_density;
    } else if (cinfo.density_unit == 2 && cinfo.X_density && cinfo.Y_density) {
        xdpi = std::lround(cinfo.X_density * 2.54);
        ydpi = std::lround(cinfo.Y_density * 2.54);
    } else {
        density = false;
    }
    jpeg_start_decompress(&cinfo);
    const uint32_t wholeW = cinfo.output_width, wholeH = cinfo.output_height;
    QRect held;
    if (mayCrop) {
        // One iMCU in output pixels: 8 x 8 blocks of the most sampled
        // component, at the reduced size.
        const int mcuW = std::max(1, int(cinfo.max_h_samp_factor * DCTSIZE * cinfo.scale_num / cinfo.scale_denom));
        const int mcuH = std::max(1, int(cinfo.max_v_samp_factor * DCTSIZE * cinfo.scale_num / cinfo.scale_denom));
        held = DecodedRect(job.region->Needed(wholeW, wholeH, grey ? 8 : 24, xdpi, ydpi), wholeW, wholeH, mcuW, mcuH);
    }
    if (!held.isEmpty()) {
        // From here on an error leaves the part to the whole decode.
        job.inPart = true;
        JDIMENSION x = JDIMENSION(held.left()), width = JDIMENSION(held.width());
        // The decoder widens the columns to its own iMCU edges.
        jpeg_crop_scanline(&cinfo, &x, &width);
        if (held.top() > 0 && jpeg_skip_scanlines(&cinfo, JDIMENSION(held.top())) != JDIMENSION(held.top())) {
            std::snprintf(jerr.message, sizeof jerr.message, "JPEG rows could not be skipped");
            longjmp(jerr.jump, 1);
        }
        held = QRect(int(x), held.top(), int(width), held.height());
    }
    // The rows [first, first + h) of the decoder's output, of w columns.
    const uint32_t first = held.isEmpty() ? 0 : uint32_t(held.top());
    const uint32_t w = cinfo.output_width, h = held.isEmpty() ? wholeH : uint32_t(held.height());
    // Every byte of every row is written below (the pad bytes here, rows the
    // decoder leaves out are cleared after the loop): no need to clear first.
    if (!(sink ? out.CreateForBands(w, h, grey ? 8 : 24, *sink) : out.CreateForOverwrite(w, h, grey ? 8 : 24))) {
        *job.error = out.GetLastError();
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    out.SetOrignWidth(fullW);
    out.SetOrignHeight(fullH);
    if (density) {
        out.SetXDPI(xdpi);
        out.SetYDPI(ydpi);
    }
    const size_t rowBytes = size_t(w) * (grey ? 1 : 3);
    const size_t padBytes = size_t(out.GetEffWidth()) - rowBytes;
    // Each row's pad is cleared as the row is decoded: a picture worked on
    // in bands may have no memory of its own for rows far ahead.
    auto clearPad = [&](uint32_t y0, uint32_t n) {
        if (padBytes)
            for (uint32_t i = 0; i < n; ++i) std::memset(out.GetBits(h - 1 - (y0 + i)) + rowBytes, 0, padBytes);
    };
    if (cmyk) {
        cmykRow = static_cast<uint8_t*>(std::malloc(size_t(w) * 4));
        if (!cmykRow) {
            *job.error = QStringLiteral("Out of memory");
            out.Destroy();
            jpeg_destroy_decompress(&cinfo);
            return false;
        }
    }
    const bool inverted = cmyk && cinfo.saw_Adobe_marker;
    const int batch = std::clamp(cinfo.rec_outbuf_height, 1, 16);

    while (cinfo.output_scanline < first + h) {
        const uint32_t y0 = cinfo.output_scanline - first;
        if (cmyk) {
            clearPad(y0, 1);
            JSAMPROW r = cmykRow;
            if (jpeg_read_scanlines(&cinfo, &r, 1) != 1) break;
            uint8_t* d = out.GetBits(h - 1 - y0);
            const uint8_t* s = cmykRow;
            for (uint32_t x = 0; x < w; ++x, s += 4, d += 3) {
                int c = s[0], m = s[1], yy = s[2], k = s[3];
                if (!inverted) {
                    c = 255 - c;
                    m = 255 - m;
                    yy = 255 - yy;
                    k = 255 - k;
                }
                d[2] = uint8_t((c * k + 127) / 255);
                d[1] = uint8_t((m * k + 127) / 255);
                d[0] = uint8_t((yy * k + 127) / 255);
            }
        } else {
            const int n = int(std::min<uint32_t>(uint32_t(batch), h - y0));
            clearPad(y0, uint32_t(n));
            for (int i = 0; i < n; ++i) rows[i] = out.GetBits(h - 1 - (y0 + uint32_t(i)));
            if (jpeg_read_scanlines(&cinfo, rows, JDIMENSION(n)) == 0) break;
        }
        if (sink && !sink->RowsDecoded(out, cinfo.output_scanline - first)) {
            std::snprintf(jerr.message, sizeof jerr.message, "Cancelled");
            longjmp(jerr.jump, 3);
        }
        if ((y0 & 63) == 0) {
            out.ReportProgress(y0, h);
            if (out.Cancelled()) {
                std::snprintf(jerr.message, sizeof jerr.message, "Cancelled");
                longjmp(jerr.jump, 3);
            }
        }
    }
    if (job.inPart && (cinfo.output_scanline < first + h || jerr.pub.num_warnings > 0)) {
        // Damaged data: the whole decode shows it as it does.
        std::snprintf(jerr.message, sizeof jerr.message, "Damaged JPEG data");
        longjmp(jerr.jump, 1);
    }
    // Rows the file ends before are shown grey, and the picture says so.
    if (reinterpret_cast<FileSource*>(cinfo.src)->endedEarly) out.SetDecodeWarning(CxDecodeWarning::CutOff);
    if (!BlankRest(out, cinfo.output_scanline - first, sink)) {
        std::snprintf(jerr.message, sizeof jerr.message, "Cancelled");
        longjmp(jerr.jump, 3);
    }
    std::free(cmykRow);
    cmykRow = nullptr;
    if (job.inPart) {
        job.inPart = false;
        job.region->Held(held, wholeW, wholeH);
    }
    // What follows the last row (the end marker, trailing bytes) is not
    // needed for the picture.
    jpeg_destroy_decompress(&cinfo);
    return true;
}

struct EncodeJob {
    CxFile* file;
    const CxImage* img;
    QString* error;
};

bool RunEncode(EncodeJob& job) {
    const CxImage& img = *job.img;
    jpeg_compress_struct cinfo;
    ErrorMgr jerr;
    std::memset(&cinfo, 0, sizeof cinfo);
    cinfo.err = jpeg_std_error(&jerr.pub);
    jerr.pub.error_exit = OnError;
    jerr.pub.emit_message = OnMessage;
    jerr.message[0] = 0;
    auto* dest = static_cast<DestMgr*>(std::malloc(sizeof(DestMgr)));
    uint8_t* volatile tmpRow = nullptr;
    if (!dest) {
        *job.error = QStringLiteral("Out of memory");
        return false;
    }
    dest->file = job.file;
    dest->failed = false;
    dest->pub.init_destination = DestInit;
    dest->pub.empty_output_buffer = DestEmpty;
    dest->pub.term_destination = DestTerm;

    if (setjmp(jerr.jump)) {
        std::free(tmpRow);
        std::free(dest);
        jpeg_destroy_compress(&cinfo);
        *job.error = QString::fromLatin1(jerr.message);
        return false;
    }
    jpeg_create_compress(&cinfo);
    cinfo.dest = &dest->pub;
    const uint32_t w = img.GetWidth(), h = img.GetHeight();
    const bool grey = img.GetBpp() == 8 && img.IsGrayScale();
    cinfo.image_width = w;
    cinfo.image_height = h;
    cinfo.input_components = grey ? 1 : 3;
    cinfo.in_color_space = grey ? JCS_GRAYSCALE : JCS_EXT_BGR;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, img.GetJpegQuality(), TRUE);
    if (img.GetJpegProgressive()) jpeg_simple_progression(&cinfo);
    cinfo.density_unit = 1;
    cinfo.X_density = UINT16(std::clamp<long>(img.GetXDPI(), 1, 65535));
    cinfo.Y_density = UINT16(std::clamp<long>(img.GetYDPI(), 1, 65535));
    cinfo.write_JFIF_header = TRUE;
    jpeg_start_compress(&cinfo, TRUE);

    // Grey pictures use their index row if the table is the plain ramp.
    bool plainRamp = grey;
    if (grey)
        for (uint32_t i = 0; i < 256 && plainRamp; ++i) plainRamp = img.GetPalette()[i].rgbRed == i;
    const bool direct = img.GetBpp() == 24 || plainRamp;
    if (!direct) tmpRow = static_cast<uint8_t*>(std::malloc(size_t(w) * 3));
    while (cinfo.next_scanline < h) {
        const uint32_t y = cinfo.next_scanline;
        if (img.Cancelled()) {
            std::snprintf(jerr.message, sizeof jerr.message, "Cancelled");
            longjmp(jerr.jump, 3);
        }
        const uint8_t* src = img.GetBits(h - 1 - y);
        JSAMPROW row;
        if (direct) {
            row = const_cast<uint8_t*>(src);
        } else {
            uint8_t* d = tmpRow;
            if (grey)
                for (uint32_t x = 0; x < w; ++x) d[x] = img.GetPalette()[src[x]].rgbRed;
            else
                ximage::RowToBGR(img, h - 1 - y, d);
            row = tmpRow;
        }
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::free(tmpRow);
    std::free(dest);
    return true;
}

}  // namespace

bool SniffJPG(const uint8_t* head, size_t len) {
    return len >= 3 && head[0] == 0xff && head[1] == 0xd8 && head[2] == 0xff;
}

// What the header of a JPEG stream says the decode makes.
struct JpegHeader {
    uint32_t width = 0, height = 0;
    bool grey = false;
    bool decodesParts = false;
    int orientation = ximage::kOrientationUpright;
    // The Exif block (its TIFF structure, past "Exif\0\0"), when asked for.
    std::vector<uint8_t> exif;
};

// The Exif block among the segments the decompressor kept: the first
// APP1 segment that starts with "Exif\0\0".
std::pair<const uint8_t*, size_t> ExifBlock(const jpeg_decompress_struct& cinfo) {
    static constexpr uint8_t kExif[] = {'E', 'x', 'i', 'f', 0, 0};
    for (jpeg_saved_marker_ptr m = cinfo.marker_list; m; m = m->next)
        if (m->marker == JPEG_APP0 + 1 && m->data_length >= sizeof kExif &&
            std::memcmp(m->data, kExif, sizeof kExif) == 0)
            return {m->data + sizeof kExif, size_t(m->data_length - sizeof kExif)};
    return {};
}

// Reads the header of the `size` bytes of `file` from its position: the
// frame header and the Exif block before the picture data, in the reads
// the decode itself starts with. False when there is no readable header
// (with the library's text in `error`), and with `checkScans` when the
// decode would refuse the file as too short for the picture its scans are
// to build. `keepExif`: whether `head` gets the Exif block itself.
bool ReadJpegHeader(CxFile& file, size_t size, bool checkScans, JpegHeader& head, QString& error,
                    bool keepExif = false) {
    jpeg_decompress_struct cinfo;
    ErrorMgr jerr;
    InitErrors(cinfo, jerr);
    if (setjmp(jerr.jump)) {
        jpeg_destroy_decompress(&cinfo);
        error = QString::fromLatin1(jerr.message);
        if (error.isEmpty()) error = QStringLiteral("JPEG decode error");
        return false;
    }
    jpeg_create_decompress(&cinfo);
    UseFileSource(cinfo, file);
    // A segment holds at most 64 KiB: the whole of it is kept.
    jpeg_save_markers(&cinfo, JPEG_APP0 + 1, 0xFFFF);
    jpeg_read_header(&cinfo, TRUE);
    head.width = cinfo.image_width;
    head.height = cinfo.image_height;
    head.grey = cinfo.jpeg_color_space == JCS_GRAYSCALE && cinfo.num_components == 1;
    head.decodesParts = DecodesParts(cinfo);
    const auto [block, blockSize] = ExifBlock(cinfo);
    head.orientation = block ? ximage::TiffOrientation(block, blockSize) : ximage::kOrientationUpright;
    if (keepExif && block) head.exif.assign(block, block + blockSize);
    const bool ok = !checkScans || CheckWholeImageBuffer(cinfo, size, &error);
    jpeg_destroy_decompress(&cinfo);
    return ok;
}

// The size in the header of a JPEG stream held in `file` from `start` on;
// false when there is no readable header.
bool ReadJpegSize(CxFile& file, int64_t start, uint32_t& w, uint32_t& h) {
    JpegHeader head;
    QString ignored;
    if (!file.Seek(start, SEEK_SET) || !ReadJpegHeader(file, 0, false, head, ignored)) return false;
    w = head.width;
    h = head.height;
    return w > 0 && h > 0;
}

// The JPEG thumbnail of an Exif block (a TIFF structure: the thumbnail is
// named by the second directory), or nothing. Every offset is checked
// against the block: the file is outside input.
std::pair<const uint8_t*, size_t> ThumbnailOfExif(const uint8_t* t, size_t n) {
    if (n < 8) return {};
    const bool le = t[0] == 'I' && t[1] == 'I';
    if (!le && !(t[0] == 'M' && t[1] == 'M')) return {};
    auto u16 = [&](size_t at) -> uint32_t {
        return le ? uint32_t(t[at] | t[at + 1] << 8) : uint32_t(t[at] << 8 | t[at + 1]);
    };
    auto u32 = [&](size_t at) -> uint32_t {
        return le ? uint32_t(t[at]) | uint32_t(t[at + 1]) << 8 | uint32_t(t[at + 2]) << 16 | uint32_t(t[at + 3]) << 24
                  : uint32_t(t[at]) << 24 | uint32_t(t[at + 1]) << 16 | uint32_t(t[at + 2]) << 8 | uint32_t(t[at + 3]);
    };
    if (u16(2) != 42) return {};
    const size_t ifd0 = u32(4);
    if (ifd0 < 8 || ifd0 > n - 2) return {};
    const size_t next = ifd0 + 2 + 12 * size_t(u16(ifd0));
    if (next > n - 4) return {};
    const size_t ifd1 = u32(next);
    if (ifd1 < 8 || ifd1 > n - 2) return {};
    const size_t count = u16(ifd1);
    if (ifd1 + 2 + 12 * count > n) return {};
    size_t offset = 0, length = 0;
    bool offsetSeen = false, lengthSeen = false;
    for (size_t i = 0; i < count; ++i) {
        const size_t e = ifd1 + 2 + 12 * i;
        const uint32_t tag = u16(e), type = u16(e + 2);
        const size_t value = type == 3 ? u16(e + 8) : type == 4 ? u32(e + 8) : 0;
        // A tag given twice counts once, as libtiff reads a directory:
        // the first entry holds, the later ones are passed over.
        if (tag == 0x0201 && !std::exchange(offsetSeen, true)) offset = value;
        if (tag == 0x0202 && !std::exchange(lengthSeen, true)) length = value;
    }
    if (offset < 8 || length < 4 || offset > n || length > n - offset) return {};
    if (t[offset] != 0xFF || t[offset + 1] != 0xD8) return {};
    return {t + offset, length};
}

// With the reduced-size decode and embedded thumbnails allowed: decodes the
// file's Exif thumbnail instead of the file when it covers the size asked
// for, is smaller than the picture and has its proportions (a thumbnail
// with bars, or one left from before a crop, does not). The picture keeps
// the file's full size in its header. False when the file is to be decoded.
bool DecodeEmbeddedThumbnail(const DecodeJob& job) {
    JpegHeader head;
    QString ignored;
    if (!job.file->Seek(job.start, SEEK_SET) || !ReadJpegHeader(*job.file, 0, false, head, ignored, true)) return false;
    const uint8_t* block = head.exif.empty() ? nullptr : head.exif.data();
    const size_t blockSize = head.exif.size();
    const auto [thumb, thumbSize] = block ? ThumbnailOfExif(block, blockSize) : std::pair<const uint8_t*, size_t>{};
    const uint32_t fullW = head.width, fullH = head.height;
    uint32_t w = 0, h = 0;
    CxMemFile thumbFile(thumb, thumbSize);
    if (!thumb || fullW == 0 || fullH == 0 || !ReadJpegSize(thumbFile, 0, w, h)) return false;
    if (w < std::min(job.maxW, fullW) || h < std::min(job.maxH, fullH) || w >= fullW || h >= fullH) return false;
    const double ratio = double(fullW) / fullH;
    if (std::abs(double(w) / h - ratio) > 0.02 * ratio) return false;
    DecodeJob small{&thumbFile, 0, thumbSize, job.out, &ignored, job.maxW, job.maxH, nullptr, nullptr, false, false};
    if (!RunDecode(small) || !job.out->IsValid()) {
        job.out->Destroy();
        return false;
    }
    job.out->SetOrignWidth(fullW);
    job.out->SetOrignHeight(fullH);
    return true;
}

namespace {

// The stream a JPEG file `in` holds from its position on, checked for the
// format's first bytes; false with the reason in `error` for fewer than
// four bytes or another file.
bool JpegStream(CxFile& in, int64_t* start, size_t* size, QString& error) {
    *start = in.Tell();
    const int64_t n = in.Size() - *start;
    if (n < 4) {
        error = QStringLiteral("Not a JPEG file");
        return false;
    }
    *size = size_t(n);
    uint8_t first[3] = {};
    if (in.Read(first, sizeof first) != sizeof first || !SniffJPG(first, sizeof first)) {
        error = QStringLiteral("Not a JPEG file: starts with wrong marker");
        return false;
    }
    return in.Seek(*start, SEEK_SET);
}

}  // namespace

bool DecodeJPG(CxFile& in, CxImage& out, const CxDecodeOptions& options, QString& error) {
    int64_t start = 0;
    size_t size = 0;
    if (!JpegStream(in, &start, &size, error)) return false;
    DecodeJob job{
        &in,   start, size, &out, &error, options.maxWidth, options.maxHeight, options.Region(), options.Sink(),
        false, false};
    const bool embedded = options.EmbeddedThumbnail() && DecodeEmbeddedThumbnail(job);
    if (!embedded && !RunDecode(job)) {
        // A part that could not be decoded: the whole picture, as without
        // the question.
        const bool again = job.retryWhole;
        job.region = nullptr;
        job.retryWhole = false;
        if (again) error.clear();
        if (!again || !RunDecode(job)) {
            out.Destroy();
            return false;
        }
    }
    out.SetFormat(ImageFormat::Jpg);
    return true;
}

bool InfoJPG(CxFile& in, CxPictureInfo& info, QString& error) {
    int64_t start = 0;
    size_t size = 0;
    if (!JpegStream(in, &start, &size, error)) return false;
    // The frame header tells the size and the colours; the decode refuses
    // beforehand only a file in several scans that is too short for them.
    JpegHeader head;
    if (!ReadJpegHeader(in, size, true, head, error)) return false;
    info = CxPictureInfo{head.width, head.height, head.grey ? 8u : 24u, false};
    info.reduction = CxReduction::JpegScale;
    info.orientation = head.orientation;
    info.decodesParts = head.decodesParts;
    return true;
}

uint32_t JpegScaleDenominator(uint32_t w, uint32_t h, uint32_t maxW, uint32_t maxH) {
    const uint32_t needW = std::min(maxW, w), needH = std::min(maxH, h);
    for (const uint32_t denom : {8u, 4u, 2u})
        if ((w + denom - 1) / denom >= needW && (h + denom - 1) / denom >= needH) return denom;
    return 1;
}

bool EncodeJPG(CxFile& out, const CxImage& img, QString& error) {
    if (img.GetWidth() > 65500 || img.GetHeight() > 65500) {
        error = QStringLiteral("Picture too large for JPEG");
        return false;
    }
    EncodeJob job{&out, &img, &error};
    return RunEncode(job);
}
