#include "ombrevane/core/batchexporter.h"

#include "common/imageeditop.h"
#include "ombrevane/core/exporthost.h"
#include "ombrevane/core/exportoptions.h"
#include "ombrevane/core/watermarkstamp.h"
#include "platform/fileio/filenames.h"
#include "platform/fileio/followlinks.h"
#include "platform/fileio/safefile.h"
#include "platform/image/bandresampler.h"
#include "platform/image/codecs/codectable.h"
#include "platform/image/exiforientation.h"
#include "platform/image/imageerror.h"
#include "platform/image/imagefile.h"
#include "platform/image/imagesave.h"
#include "platform/image/memorybudget.h"
#include "platform/image/ops/resample.h"
#include "platform/image/picturesource.h"
#include "platform/image/ximage.h"
#include "platform/sync/cpus.h"
#include "platform/sync/orderedpool.h"
#include "platform/sync/stop.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <set>

namespace ombrevane {

namespace {

// Lines of a list in the closing message before the rest is summed up.
constexpr int kMaxListedNames = 10;
// How often the window is pumped while a picture is prepared: it answers
// input well within a tenth of a second.
constexpr int kPumpIntervalMs = 30;

QString WithSlash(const QString& folder) {
    if (folder.endsWith(u'/') || folder.endsWith(u'\\')) return folder;
    return folder + u'/';
}

// The name without its extension (the text from the last dot on).
QString WithoutExtension(const QString& name) {
    const int dot = name.lastIndexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}

// The extension of a path as written (text after the last dot of the
// file name), empty when there is none.
QString ExtensionAsWritten(const QString& path) {
    const QString file = QFileInfo(path).fileName();
    const int dot = file.lastIndexOf(u'.');
    return dot < 0 ? QString() : file.mid(dot + 1);
}

bool CanWrite(ImageFormat f) {
    const CxCodec* c = CxFindCodec(f);
    return c && c->encode;
}

// Output extension and format of a row.
struct OutputFormat {
    QString extension;
    ImageFormat format = ImageFormat::Jpg;
    bool jpeg = false;          // JPEG quality and resolution apply
    bool jpegFallback = false;  // "Original Format" that can't be written: JPEG instead
};

OutputFormat OutputFormatFor(const QString& sourcePath, int formatIndex) {
    OutputFormat out;
    const ExportFormat* f = GetExportFormat(formatIndex);
    if (f && f->format != ImageFormat::Unknown) {
        out.extension = QLatin1String(f->extension);
        out.format = f->format;
        out.jpeg = f->format == ImageFormat::Jpg;
        return out;
    }
    // "Original Format" (and a stored index outside the list): the source's
    // own extension and format, or JPEG when that format can't be written.
    const ImageFormat own = CxFormatOfName(sourcePath);
    if (own != ImageFormat::Unknown && CanWrite(own)) {
        out.extension = u'.' + ExtensionAsWritten(sourcePath);
        out.format = own;
        return out;
    }
    out.extension = QLatin1String(GetExportFormat(ExportFormatIndex(ImageFormat::Jpg))->extension);
    out.format = ImageFormat::Jpg;
    out.jpeg = true;
    out.jpegFallback = true;
    return out;
}

// File names of a folder (sub-folders left out), case-folded; nullopt when
// the folder cannot be listed.
std::optional<QSet<QString>> ListFileNames(const QString& folder) {
    // By the folder's bytes: a folder whose name is not valid UTF-8 is
    // listed too.
    if (::access(fileio::EncodeName(folder).constData(), X_OK) != 0) return std::nullopt;
    const std::optional<QStringList> entries = fileio::ListNamesButFolders(folder);
    if (!entries) return std::nullopt;
    QSet<QString> names;
    for (const QString& e : *entries) names.insert(e.toCaseFolded());
    return names;
}

// Whether writing `path` would replace an entry (file, folder or link, even
// a dangling one). The file system decides what is the same name: here
// photo.jpg and Photo.JPG are two files and writing one leaves the other,
// while on a case-blind volume they are one and the question is asked.
// Paths are looked at by their bytes (fileio::EncodeName), so a name that
// is not valid UTF-8 is the file it names.
bool TargetExists(const QString& path) {
    struct stat st {};
    return ::lstat(fileio::EncodeName(path).constData(), &st) == 0;
}

// A file's identity on its volume: two paths that name one file (a link,
// or a case variant on a case-blind volume) have the same one.
struct FileId {
    dev_t device = 0;
    ino_t inode = 0;
    auto operator<=>(const FileId&) const = default;
};

std::optional<FileId> IdOf(const QString& path) {
    struct stat st {};
    if (::stat(fileio::EncodeName(path).constData(), &st) != 0) return std::nullopt;
    return FileId{st.st_dev, st.st_ino};
}

// Why no new file can be made in `folder` (an errno value; a read-only
// volume is one reason), 0 when one can.
int FolderWriteError(const QString& folder) {
    const QByteArray native = fileio::EncodeName(folder);
    struct stat st {};
    if (::stat(native.constData(), &st) != 0) return errno;
    if (!S_ISDIR(st.st_mode)) return ENOTDIR;
    return ::access(native.constData(), W_OK | X_OK) == 0 ? 0 : errno;
}

// The output name of a picture that keeps its own name: its file name with
// the new extension (the name shown when it goes to the output folder).
QString OwnOutputName(const BatchRow& row, const OutputFormat& fmt, bool keepFolders) {
    return WithoutExtension(keepFolders ? QFileInfo(row.path).fileName() : row.name) + fmt.extension;
}

// What is known of a row before any picture is worked.
enum class RowCheck : char { Go, ReplacesOriginal, FolderUnwritable };

// Refuses, before anything is read or written, the rows whose output would
// replace one of the selected originals (itself or another), and those whose
// own folder can't be written. Numbered names are always new files.
std::vector<RowCheck> CheckRows(const std::vector<BatchRow>& rows, const std::vector<OutputFormat>& formats,
                                bool keepFolders, bool prefixNames, const QString& outputFolder) {
    std::vector<RowCheck> checks(rows.size(), RowCheck::Go);
    if (!keepFolders && prefixNames) return checks;
    std::set<FileId> originals;
    for (const BatchRow& r : rows)
        if (const auto id = IdOf(r.path)) originals.insert(*id);
    std::map<QString, bool> writable;
    for (size_t i = 0; i < rows.size(); ++i) {
        const QString folder = keepFolders ? QFileInfo(rows[i].path).absolutePath() : outputFolder;
        const auto id = IdOf(WithSlash(folder) + OwnOutputName(rows[i], formats[i], keepFolders));
        if (id && originals.count(*id)) {
            checks[i] = RowCheck::ReplacesOriginal;
            continue;
        }
        if (keepFolders) {
            auto it = writable.find(folder);
            if (it == writable.end()) it = writable.emplace(folder, FolderWriteError(folder) == 0).first;
            if (!it->second) checks[i] = RowCheck::FolderUnwritable;
        }
    }
    return checks;
}

// One list of the closing message under its heading: the message names the
// first few; the details, which the user unfolds and scrolls, name them all.
void AddListToMessage(QString& text, QString& details, const QString& heading, const QStringList& items) {
    if (items.isEmpty()) return;
    const int n = int(items.size());
    text += heading;
    details += heading;
    for (int i = 0; i < n; ++i) {
        if (i < kMaxListedNames) text += QStringLiteral("\r\n") + items[i];
        details += QStringLiteral("\r\n") + items[i];
    }
    if (n > kMaxListedNames)
        text +=
            QCoreApplication::translate("ombrevane::CBatchExporter", "\r\n... and %1 more").arg(n - kMaxListedNames);
}

}  // namespace

CSize ComputeResize(int w, int h, const ResizeRule& r) {
    const int64_t W = r.width, H = r.height;
    int64_t nw = W, nh = H;
    const bool px = r.unit == 0;
    if (r.aspectRatio) {
        if (r.restrictWidth) {  // the height governs
            if (px) {
                if (r.allowStretch || H < h) {
                    nw = h ? int64_t(w) * H / h : 0;
                    nh = H;
                } else {
                    nw = w;
                    nh = h;
                }
            } else {
                if (r.allowStretch || H < 100) {
                    nw = int64_t(w) * H / 100;
                    nh = int64_t(h) * H / 100;
                } else {
                    nw = w;
                    nh = h;
                }
            }
        }
        if (r.restrictHeight) {  // the width governs
            if (px) {
                if (r.allowStretch || W < w) {
                    nh = w ? int64_t(h) * W / w : 0;
                } else {
                    nw = w;
                    nh = h;
                }
            } else {
                if (r.allowStretch || W < 100) {
                    nw = int64_t(w) * W / 100;
                    nh = int64_t(h) * W / 100;
                } else {
                    nw = w;
                    nh = h;
                }
            }
        }
    } else if (r.allowStretch) {
        if (!px) {
            nw = int64_t(w) * W / 100;
            nh = int64_t(h) * H / 100;
        }
    } else if (px) {
        if (!(W < w && H < h)) {
            nw = w;
            nh = h;
        }
    } else {
        if (W < 100 && H < 100) {
            nw = int64_t(w) * W / 100;
            nh = int64_t(h) * H / 100;
        } else {
            nw = w;
            nh = h;
        }
    }
    auto clampInt = [](int64_t v) { return int(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    return CSize(clampInt(nw), clampInt(nh));
}

// ------------------------------------------------------------------ run plan

namespace {

// Everything a picture's preparation reads, fixed for the run.
struct ExportPlan {
    int formatIndex = 0;
    int jpegQuality = 90;
    int xdpi = 72, ydpi = 72;
    bool resize = false;
    ResizeRule rule;
    int resampleMode = RS_BILINEAR;
    bool upright = true;  // turn camera photos as their orientation says
};

// A picture made ready to write.
struct PreparedPicture {
    bool ok = false;
    QByteArray bytes;
    QString error;
    CxImageError kind = CxImageError::Failed;  // of the error
    CxErrorDetail detail;
};

// Loads, turns, stamps, resizes and encodes one picture. Thread-safe: it
// reads only the row, the plan and the stamp, which is safe to share. Once
// `stop` is raised, its wait for memory ends at once and its decode, turns,
// resize and encode at their next row.
PreparedPicture PrepareRow(const BatchRow& row, const OutputFormat& out, const ExportPlan& plan,
                           const CWatermarkStamp& stamp, const CStop& stop);
PreparedPicture EncodePrepared(CxImage& image, const OutputFormat& out, const ExportPlan& plan);

// PrepareRow that reports running out of memory as a failure of this picture.
PreparedPicture SafePrepareRow(const BatchRow& row, const OutputFormat& out, const ExportPlan& plan,
                               const CWatermarkStamp& stamp, const CStop& stop) {
    try {
        return PrepareRow(row, out, plan, stamp, stop);
    } catch (const std::bad_alloc& e) {
        PreparedPicture p;
        p.error = QString::fromUtf8(e.what());
        p.kind = CxImageError::NoMemory;
        return p;
    } catch (const std::exception& e) {
        PreparedPicture p;
        p.error = QString::fromUtf8(e.what());
        return p;
    }
}

// The size a w x h picture is resized to; nullopt when it keeps its size.
std::optional<CSize> ResizeTo(uint32_t w, uint32_t h, const ExportPlan& plan) {
    if (!plan.resize) return std::nullopt;
    const CSize n = ComputeResize(int(w), int(h), plan.rule);
    const bool same = n.cx == int(w) && n.cy == int(h);
    if (n.cx <= 0 || n.cy <= 0 || same) return std::nullopt;
    return n;
}

// Stamps and resizes an unturned picture band by band while it is decoded:
// each band is stamped and mixed into the resized picture while it is still
// in the cache, and the decoder's rows have memory for a window of a few
// bands only, which slides down the picture, so a worker holds a few bands
// of a photo instead of all of it and reads and writes main memory far less. The pixels are those of stamping and
// resizing the whole picture (see CWatermarkStamp::DrawRows and
// CxBandResampler). Pictures it does not fit are left whole and untouched.
class BandedStampAndResize final : public CxRowSink {
public:
    BandedStampAndResize(const CWatermarkStamp& stamp, const ExportPlan& plan) : m_stamp(stamp), m_plan(plan) {}

    uint32_t BandRows(uint32_t width, uint32_t height, uint32_t bpp) override {
        try {
            m_size = ResizeTo(width, height, m_plan);
            m_banded = m_size &&
                       CxBandResampler::Fits(width, height, bpp, m_size->cx, m_size->cy, m_plan.resampleMode) &&
                       m_stamp.DrawsInBands(int(width), int(height));
        } catch (const std::exception&) {
            m_banded = false;
        }
        if (!m_banded) return 0;
        // Rows in use at once: the rows one resized row mixes, a band, the
        // decoder's batches until the band is full; twice that for a margin.
        const uint64_t rows = kBandRows + 32 + uint64_t(CxBandResampler::SourceRowsPerResultRow(height, m_size->cy));
        return uint32_t(std::min<uint64_t>(2 * rows, height));
    }

    bool RowsDecoded(CxImage& image, uint32_t rowsFromTop) override {
        if (!m_banded) return true;
        try {
            const uint32_t h = image.GetHeight();
            if (rowsFromTop < m_stamped + kBandRows && rowsFromTop < h) return true;
            if (!m_resampler) {
                m_resampler = std::make_unique<CxBandResampler>(image, m_size->cx, m_size->cy, m_plan.resampleMode);
                if (!m_resampler->IsValid()) {
                    m_error = QCoreApplication::translate("ombrevane::CBatchExporter", "can't resize the picture");
                    return false;
                }
            }
            m_stamp.DrawRows(image, h - rowsFromTop, rowsFromTop - m_stamped);
            m_stamped = rowsFromTop;
            // The rows stamped but still to be mixed stay; the window moves
            // down past them for the rows to come.
            const uint32_t done = m_resampler->Advance(image, m_stamped);
            image.SlideBandWindow(h - m_stamped, h - done);
            return true;
        } catch (const std::exception& e) {
            m_error = QString::fromUtf8(e.what());
            return false;
        }
    }

    enum class Outcome { Whole, Done, Failed };

    // After the load: Done when the picture went through in bands and is
    // now stamped and resized, Whole when it was left whole and untouched.
    Outcome Finish(CxImage& image) {
        if (!m_banded) return Outcome::Whole;
        if (!m_resampler || m_stamped != image.GetHeight() || !m_stamp.Begin(image)) return Outcome::Failed;
        return m_resampler->Finish(image) ? Outcome::Done : Outcome::Failed;
    }

    // Why the decode stopped, when it was stopped here.
    const QString& Error() const { return m_error; }

private:
    static constexpr uint32_t kBandRows = 32;

    const CWatermarkStamp& m_stamp;
    const ExportPlan& m_plan;
    bool m_banded = false;
    std::optional<CSize> m_size;
    std::unique_ptr<CxBandResampler> m_resampler;
    uint32_t m_stamped = 0;  // top rows stamped
    QString m_error;
};

// How much larger than the output a reduced decode is made, each way: the
// resize then averages every pixel of it into the output, as it does from
// the whole picture; from less than twice the output it interpolates
// between neighbours, and a photo's fine grain comes out coarser.
constexpr int64_t kReducedOverOutput = 2;

// The size a reduced decode must at least make (in its stored
// rows) for the output; nullopt when the whole picture is decoded (no
// resize, an enlargement, or an output a decode reduced by halves would
// not serve as well). `shown` is the picture's full size upright and
// turned, as the list shows it; `sideways` whether that swaps the stored
// sides.
std::optional<CSize> ReducedDecodeBox(const CxPictureHeader& head, const CSize& shown, bool sideways,
                                      const ExportPlan& plan) {
    if (head.width == 0 || head.height == 0) return std::nullopt;
    const std::optional<CSize> n = ResizeTo(uint32_t(shown.cx), uint32_t(shown.cy), plan);
    if (!n) return std::nullopt;
    const CSize out = sideways ? CSize(n->cy, n->cx) : *n;
    const auto withinHalf = [&head](int64_t w, int64_t h) {
        return w <= (int64_t(head.width) + 1) / 2 && h <= (int64_t(head.height) + 1) / 2;
    };
    if (withinHalf(out.cx * kReducedOverOutput, out.cy * kReducedOverOutput))
        return CSize(int(out.cx * kReducedOverOutput), int(out.cy * kReducedOverOutput));
    // A picture too large to hold whole is made from the reduction that
    // still covers the output itself.
    if (!CxImage::CheckDimensions(head.width, head.height, 24) && withinHalf(out.cx, out.cy)) return out;
    return std::nullopt;
}

PreparedPicture PrepareRow(const BatchRow& row, const OutputFormat& out, const ExportPlan& plan,
                           const CWatermarkStamp& stamp, const CStop& stop) {
    PreparedPicture result;
    // What the decoded picture takes, drawn from the budget every pool
    // shares; given back after the picture is gone.
    CxMemoryReservation held;
    CxImage image;
    // Everything done to the picture looks at the run's stop.
    image.SetStop(&stop);
    // The file is opened once: its header and its picture come from the
    // same file, even when another is put under its name meanwhile.
    CxPictureSource source;
    if (!source.Open(row.path)) {
        result.error = source.ErrorText();
        result.kind = source.ErrorKind();
        result.detail = source.ErrorDetail();
        return result;
    }
    // Where the decoder reduces a picture as it reads it, the header gives
    // its size before it is decoded (and a JPEG's, its orientation). A
    // header the decode will refuse leaves the size unknown: the decode
    // tells why.
    CxPictureHeader head;
    if ((plan.upright || plan.resize) && source.HeaderOnly(head) != CxHeaderAnswer::Read) head = CxPictureHeader{};
    // A photo a camera stored on its side is stood upright first; the
    // user's turn is one of the picture as the list shows it, upright.
    const int orientation = plan.upright ? head.orientation : ximage::kOrientationUpright;
    const std::vector<ImageEditOp> upright = OrientationEdits(orientation);
    const bool sideways = ximage::OrientationSwapsSides(orientation) !=
                          (row.turn == QuarterTurn::Left || row.turn == QuarterTurn::Right);
    const CSize shown = sideways ? CSize(int(head.height), int(head.width)) : CSize(int(head.width), int(head.height));
    // An output much smaller than the picture is made from a decode at a
    // reduced size: a panorama too large to hold whole is exported, and a
    // large photo takes a fraction of the memory. The memory limit holds
    // for the size decoded.
    const std::optional<CSize> box = ReducedDecodeBox(head, shown, sideways, plan);
    BandedStampAndResize banded(stamp, plan);
    CxDecodeOptions options;
    options.stop = &stop;
    if (box) {
        options.maxWidth = uint32_t(box->cx);
        options.maxHeight = uint32_t(box->cy);
    } else if (row.turn == QuarterTurn::None && upright.empty()) {
        options.rowSink = &banded;
    }
    held = CxMemoryBudget::Shared().Reserve(source.DecodeCost(options), &stop);
    if (!held.Granted()) {
        result.error = held.Error();
        result.kind = CxImageError::Cancelled;
        return result;
    }
    if (!source.Decode(image, options) || !image.IsValid()) {
        result.error = !banded.Error().isEmpty() ? banded.Error()
                       : image.GetLastError().isEmpty()
                           ? QCoreApplication::translate("ombrevane::CBatchExporter", "can't read the picture")
                           : image.GetLastError();
        if (banded.Error().isEmpty()) {
            result.kind = image.GetLastErrorKind();
            result.detail = image.GetLastErrorDetail();
        }
        return result;
    }
    // A file that holds only part of its picture (cut off, damaged) is
    // not exported as if it were whole: the failure list names it.
    if (image.GetDecodeWarningKind() != CxDecodeWarning::None) {
        result.error = DecodeWarningForUser(image.GetDecodeWarningKind());
        return result;
    }
    switch (banded.Finish(image)) {
    case BandedStampAndResize::Outcome::Done: return EncodePrepared(image, out, plan);
    case BandedStampAndResize::Outcome::Failed:
        result.error = image.GetLastError().isEmpty()
                           ? QCoreApplication::translate("ombrevane::CBatchExporter", "can't stamp the picture")
                           : image.GetLastError();
        return result;
    case BandedStampAndResize::Outcome::Whole: break;
    }
    QString turnError;
    bool turned = upright.empty() ||
                  ReplayImageEdits(image, upright, 1.0f, ImageEditOp::kRenderExact, false, &turnError);
    if (!turned) {
        result.error = turnError.isEmpty() ? image.GetLastError() : turnError;
        return result;
    }
    if (!ApplyTurn(image, row.turn)) {
        result.error = image.GetLastError();
        result.kind = image.GetLastErrorKind();
        return result;
    }
    // The objects and the output size go by the whole picture.
    const CSize full = box ? shown : CSize(int(image.GetWidth()), int(image.GetHeight()));
    if (!stamp.Apply(image, full)) {
        result.error = image.GetLastError().isEmpty()
                           ? QCoreApplication::translate("ombrevane::CBatchExporter", "can't stamp the picture")
                           : image.GetLastError();
        return result;
    }
    const std::optional<CSize> n = ResizeTo(uint32_t(full.cx), uint32_t(full.cy), plan);
    if (n && (n->cx != int(image.GetWidth()) || n->cy != int(image.GetHeight())) &&
        !ximage::Resample(image, n->cx, n->cy, plan.resampleMode)) {
        result.error = image.GetLastError();
        result.kind = image.GetLastErrorKind();
        return result;
    }
    return EncodePrepared(image, out, plan);
}

// Sets the output's JPEG quality and resolution and encodes the picture.
PreparedPicture EncodePrepared(CxImage& image, const OutputFormat& out, const ExportPlan& plan) {
    PreparedPicture result;
    if (out.jpeg) {
        image.SetJpegQuality(uint8_t(std::clamp(plan.jpegQuality, 0, 255)));
        image.SetXDPI(plan.xdpi);
        image.SetYDPI(plan.ydpi);
    }
    CxMemFile mem;
    if (!ximage::EncodeFormat(image, &mem, out.format)) {
        result.error = image.GetLastError();
        result.kind = image.GetLastErrorKind();
        return result;
    }
    result.bytes = mem.Bytes();
    result.ok = true;
    return result;
}

}  // namespace

// ------------------------------------------------------------------ CBatchExporter

CBatchExporter::CBatchExporter(CExportOptions& options) : m_options(options) {}

CBatchExporter::~CBatchExporter() = default;

int CBatchExporter::WorkerCount() const {
    if (m_workers > 0) return m_workers;
    // The calling thread mostly waits for the prepared pictures.
    return UsableCpuCount();
}

namespace {

// One run over the rows: the steps of each picture (name it, ask whether to
// replace what has its name, write it) on the calling thread, in row order,
// and what they found.
class ExportRun {
public:
    ExportRun(CExportOptions& options, IExportHost& host, const std::vector<BatchRow>& rows,
              const std::vector<OutputFormat>& formats, const std::vector<RowCheck>& checks)
        : m_o(options), m_host(host), m_rows(rows), m_formats(formats), m_checks(checks) {}

    // Names, asks about and writes row i, prepared as `prepared`; false
    // when the run stops there (res.stop says why).
    bool Handle(size_t i, const PreparedPicture& prepared, CBatchExporter::Result& res);
    // The message that replaces the closing one (a stop), empty for none.
    const QString& StopText() const { return m_stopText; }

private:
    // The output name of row i in `folder`; empty when the run stops.
    QString NameOutput(size_t i, const QString& folder, CBatchExporter::Result& res);
    // Whether to write `outPath`: asks when it exists, unless answered for
    // all. Cancel stops the run.
    IExportHost::Answer AskToReplace(const QString& outPath);
    // Writes the prepared picture under its name; false with the reason.
    void Write(size_t i, const QString& outPath, const PreparedPicture& prepared, CBatchExporter::Result& res,
               const std::function<void(const QString&)>& fail);

    CExportOptions& m_o;
    IExportHost& m_host;
    const std::vector<BatchRow>& m_rows;
    const std::vector<OutputFormat>& m_formats;  // of each row
    const std::vector<RowCheck>& m_checks;
    bool m_keepFolders = m_o.m_nFolderChoice == 0;
    bool m_prefixNames = m_o.m_nNameChoice == 1;
    QString m_stopText;  // a message that replaces the closing one
    // Yes or No once the question was answered for all.
    std::optional<IExportHost::Answer> m_overwriteAll;
    // The files this run made: a later picture whose own name leads to one
    // of them (IMG.jpg and IMG.png both exported as JPEG) would replace it,
    // and the closing count would name more files than there are.
    std::set<FileId> m_made;
};

QString ExportRun::NameOutput(size_t i, const QString& folder, CBatchExporter::Result& res) {
    const OutputFormat& fmt = m_formats[i];
    if (m_keepFolders || !m_prefixNames) return OwnOutputName(m_rows[i], fmt, m_keepFolders);
    const auto taken = ListFileNames(folder);
    if (!taken) {
        res.stop = CBatchExporter::Stop::FolderUnreadable;
        m_stopText =
            QCoreApplication::translate("ombrevane::CBatchExporter", "Can't read the output folder [%1]!").arg(folder);
        if (res.written > 0)
            m_stopText += QCoreApplication::translate("ombrevane::CBatchExporter",
                                                      "\r\n%1 files were saved before the run stopped.")
                              .arg(res.written);
        return QString();
    }
    for (int n = 0; n <= 9999; ++n) {
        QString candidate = m_o.m_strPrefix + QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0')) + fmt.extension;
        if (!taken->contains(candidate.toCaseFolded())) return candidate;
    }
    res.stop = CBatchExporter::Stop::NumbersExhausted;
    m_stopText = QCoreApplication::translate("ombrevane::CBatchExporter", "Could't save image file!");
    return QString();
}

IExportHost::Answer ExportRun::AskToReplace(const QString& outPath) {
    using Answer = IExportHost::Answer;
    if (!TargetExists(outPath)) return Answer::Yes;
    if (m_overwriteAll) return *m_overwriteAll;
    const QString question = QCoreApplication::translate("ombrevane::CBatchExporter",
                                                         "File already exists, overwrite?\r\n[%1]")
                                 .arg(QDir::toNativeSeparators(outPath));
    const Answer answer = m_host.AskOverwrite(outPath, question);
    if (answer == Answer::YesToAll) return *(m_overwriteAll = Answer::Yes);
    if (answer == Answer::NoToAll) return *(m_overwriteAll = Answer::No);
    return answer;
}

void ExportRun::Write(size_t i, const QString& outPath, const PreparedPicture& prepared, CBatchExporter::Result& res,
                      const std::function<void(const QString&)>& fail) {
    QString error, interrupted;
    // The output is the name itself: a link under it (one that came with
    // the folder) is replaced, never written through.
    const bool saved = CSafeFile::WriteFile(outPath, prepared.bytes, &error, fileio::Reach::NameItself, &interrupted);
    if (!interrupted.isEmpty()) res.interrupted << interrupted;
    if (!saved) {
        fail(error);
        return;
    }
    if (const auto written = IdOf(outPath)) m_made.insert(*written);
    ++res.written;
    res.writtenPaths << outPath;
    if (m_formats[i].jpegFallback) res.savedAsJpeg << m_rows[i].name;
}

bool ExportRun::Handle(size_t i, const PreparedPicture& prepared, CBatchExporter::Result& res) {
    const BatchRow& row = m_rows[i];
    if (m_keepFolders) m_o.m_strRememberedFolder = WithSlash(QFileInfo(row.path).absolutePath());
    const QString folder = m_o.m_strRememberedFolder;
    const QString name = NameOutput(i, folder, res);
    if (name.isEmpty()) return false;
    const QString outPath = WithSlash(folder) + name;
    m_host.Show(QCoreApplication::translate("ombrevane::CBatchExporter", "Export image file:\r\n[%1] as [%2]")
                    .arg(row.name, name));

    // Each failure names the picture and the file it was to become.
    const auto fail = [&](const QString& reason) {
        res.failed << QStringLiteral("%1 -> %2: %3").arg(row.name, name, reason);
    };
    if (m_checks[i] == RowCheck::ReplacesOriginal) {
        res.refused << QStringLiteral("%1 -> %2").arg(row.name, name);
    } else if (m_checks[i] == RowCheck::FolderUnwritable) {
        // Asked again for the reason (the check keeps whether, not why).
        fail(QCoreApplication::translate("ombrevane::CBatchExporter", "the folder can't be written: %1")
                 .arg(qt_error_string(FolderWriteError(folder))));
    } else if (!prepared.ok) {
        fail(ImageErrorForUser(prepared.kind, prepared.detail, prepared.error));
        // The decoder's or library's own text goes to the log alone.
        if (const QString details = ImageErrorDetails(prepared.kind, prepared.error); !details.isEmpty())
            qInfo("%s: %s", qUtf8Printable(row.path), qUtf8Printable(details));
    } else if (const auto id = IdOf(outPath); id && m_made.count(*id)) {
        fail(QCoreApplication::translate("ombrevane::CBatchExporter",
                                         "another selected picture was saved under this name"));
    } else {
        switch (AskToReplace(outPath)) {
        case IExportHost::Answer::Yes: Write(i, outPath, prepared, res, fail); break;
        case IExportHost::Answer::Cancel: res.stop = CBatchExporter::Stop::OverwriteCancel; return false;
        case IExportHost::Answer::No:
        case IExportHost::Answer::YesToAll:
        case IExportHost::Answer::NoToAll: break;
        }
    }
    return true;
}

// The closing message of a run that went to its end or was cancelled, and
// its details (empty when the message names everything).
std::pair<QString, QString> ClosingMessage(const CBatchExporter::Result& res) {
    QString text =
        res.written == 1
            ? QCoreApplication::translate("ombrevane::CBatchExporter", "1 file saved to [%1]!").arg(res.folder)
            : QCoreApplication::translate("ombrevane::CBatchExporter", "%1 files saved to [%2]!")
                  .arg(res.written)
                  .arg(res.folder);
    if (res.stop == CBatchExporter::Stop::Cancelled)
        text = QCoreApplication::translate("ombrevane::CBatchExporter", "The export was cancelled.\r\n") + text;
    QString details;
    AddListToMessage(text, details,
                     QCoreApplication::translate("ombrevane::CBatchExporter",
                                                 "\r\n\r\nNot written, the original photos are never replaced (%1):")
                         .arg(res.refused.size()),
                     res.refused);
    AddListToMessage(
        text, details,
        QCoreApplication::translate("ombrevane::CBatchExporter", "\r\n\r\nNot saved (%1):").arg(res.failed.size()),
        res.failed);
    AddListToMessage(text, details,
                     QCoreApplication::translate("ombrevane::CBatchExporter",
                                                 "\r\n\r\nSaved as JPEG, their own format can't be written (%1):")
                         .arg(res.savedAsJpeg.size()),
                     res.savedAsJpeg);
    AddListToMessage(
        text, details,
        QCoreApplication::translate("ombrevane::CBatchExporter", "\r\n\r\nEarlier saves that were cut off (%1):")
            .arg(res.interrupted.size()),
        res.interrupted);
    // Details only when the message leaves names out; without the line
    // breaks that part the lists in the message before the first one.
    const bool cut = std::max({res.refused.size(), res.failed.size(), res.savedAsJpeg.size(), res.interrupted.size()}) >
                     kMaxListedNames;
    if (!cut) return {text, QString()};
    qsizetype start = 0;
    while (start < details.size() && (details[start] == u'\r' || details[start] == u'\n')) ++start;
    return {text, details.mid(start)};
}

ExportPlan PlanOf(const CExportOptions& o) {
    ExportPlan plan;
    plan.formatIndex = o.m_nFormat;
    plan.jpegQuality = o.m_nJpegQuality;
    plan.xdpi = o.m_nXResolution;
    plan.ydpi = o.m_nYResolution;
    plan.resize = o.m_bResize;
    plan.rule = ResizeRule{AtoI(o.m_strWidth), AtoI(o.m_strHeight), o.m_nUnit,          o.m_bAllowStretch,
                           o.m_bAspectRatio,   o.m_bRestrictWidth,  o.m_bRestrictHeight};
    plan.resampleMode = ResampleModeForQuality(o.m_nQuality);
    plan.upright = o.m_bUpright;
    return plan;
}

}  // namespace

CBatchExporter::Result CBatchExporter::Run(const std::vector<BatchRow>& rows, IExportHost& host) {
    Result res;
    CExportOptions& o = m_options;

    // Validation.
    if (const QString refused = o.Validate(); !refused.isEmpty()) {
        host.Tell(refused, IExportHost::Tone::Information);
        return res;
    }
    if (rows.empty()) {
        host.Tell(QCoreApplication::translate("ombrevane::CBatchExporter", "You must select image file at first!"),
                  IExportHost::Tone::Information);
        return res;
    }
    o.Save();

    // The folder shown is the one written to (the remembered folder may
    // still hold the last picture's folder of a run that kept folders).
    if (o.m_nFolderChoice == 1) o.m_strRememberedFolder = o.m_strFolder;

    const ExportPlan plan = PlanOf(o);
    std::vector<OutputFormat> formats;
    formats.reserve(rows.size());
    for (const BatchRow& r : rows) formats.push_back(OutputFormatFor(r.path, plan.formatIndex));

    const bool keepFolders = o.m_nFolderChoice == 0;
    // A folder that takes no files is said before the first picture is worked.
    if (const int error = keepFolders ? 0 : FolderWriteError(o.m_strFolder)) {
        res.stop = Stop::FolderUnwritable;
        res.folder = o.m_strRememberedFolder;
        res.message = QCoreApplication::translate("ombrevane::CBatchExporter",
                                                  "Can't write to the output folder [%1]: %2")
                          .arg(QDir::toNativeSeparators(o.m_strFolder), qt_error_string(error));
        host.Tell(res.message, IExportHost::Tone::Stop);
        return res;
    }
    std::vector<RowCheck> checks = CheckRows(rows, formats, keepFolders, o.m_nNameChoice == 1, o.m_strRememberedFolder);

    host.Begin(int(std::min<size_t>(rows.size(), size_t(INT32_MAX))));

    const int workers = std::min<int>(WorkerCount(), int(std::min<size_t>(rows.size(), 64)));
    const CWatermarkStamp stamp(m_objects);
    // Raised when the run ends early: the pictures in preparation stop at
    // their next row, and workers waiting for memory give up.
    CStop stop;
    // Rows refused up front are not worked.
    const auto prepare = [&](size_t i) {
        return checks[i] == RowCheck::Go ? SafePrepareRow(rows[i], formats[i], plan, stamp, stop) : PreparedPicture{};
    };
    // The rows are prepared on worker threads, with several of them ahead of
    // the one being written (the stamp is shared: its text layers serve
    // every worker); this thread names each picture, waits for it with the
    // window answering, and writes it.
    auto pipeline = std::make_unique<COrderedPool<PreparedPicture>>(rows.size(), workers, prepare);
    ExportRun run(o, host, rows, formats, checks);

    res.stop = Stop::Finished;
    for (size_t i = 0; i < rows.size(); ++i) {
        host.Show(
            QCoreApplication::translate("ombrevane::CBatchExporter", "Export image file:\r\n[%1]").arg(rows[i].name));
        // The window names the picture while it is prepared (a large one
        // takes seconds) and answers meanwhile: Cancel stops the run before
        // it is written.
        host.Pump();
        while (!host.Cancelled() && !pipeline->WaitReady(i, kPumpIntervalMs)) host.Pump();
        if (host.Cancelled()) {
            res.stop = Stop::Cancelled;
            break;
        }
        if (!run.Handle(i, pipeline->Take(i), res)) break;
        host.Pump();
        if (host.Cancelled()) {
            res.stop = Stop::Cancelled;
            break;
        }
        host.Step();
    }

    // The pictures still in preparation are dropped: they stop within a
    // row, and the window, which says so, answers until they have.
    stop.Raise();
    pipeline->StopStarting();
    if (res.stop == Stop::Cancelled) {
        host.Show(QCoreApplication::translate("ombrevane::CBatchExporter", "Stopping the export..."));
        host.Pump(false);
    }
    while (!pipeline->WaitIdle(kPumpIntervalMs)) host.Pump(false);
    pipeline.reset();
    host.End();
    res.folder = o.m_strRememberedFolder;

    if (res.stop == Stop::FolderUnreadable || res.stop == Stop::NumbersExhausted) {
        res.message = run.StopText();
        host.Tell(res.message, res.stop == Stop::FolderUnreadable ? IExportHost::Tone::Stop : IExportHost::Tone::Plain);
        return res;
    }
    const auto [text, details] = ClosingMessage(res);
    res.message = text;
    host.Tell(text, IExportHost::Tone::Plain, details);
    return res;
}

}  // namespace ombrevane
