#include "platform/image/picturesource.h"

#include "platform/image/boxreducer.h"
#include "platform/image/codecs/jpeg.h"
#include "platform/image/codecs/jpeg2000.h"
#include "platform/image/exiforientation.h"
#include "platform/image/memorybudget.h"
#include "platform/image/ops/pixelops.h"
#include "platform/image/ximage.h"
#include "platform/sync/stop.h"

#include <QFileInfo>

#include <algorithm>

namespace {

const QString kUnsupported = QStringLiteral("Unsupported operation for this format");
const QString kUnknownFormat = QStringLiteral("Decode: Unknown or wrong format");
const QString kEmpty = QStringLiteral("The file is empty");

// The factor each side of a picture is divided by in a decode with
// `options`, by the rule its decoder reduces by (as its header reader
// tells it).
uint32_t ReductionFactor(const CxPictureInfo& head, const CxDecodeOptions& options) {
    if (!options.Reduced()) return 1;
    switch (head.reduction) {
    case CxReduction::Rows: return CxBoxReducer::Factor(head.width, head.height, options.maxWidth, options.maxHeight);
    case CxReduction::JpegScale:
        return JpegScaleDenominator(head.width, head.height, options.maxWidth, options.maxHeight);
    case CxReduction::Levels:
        return 1u << Jpeg2000ReduceLevels(head.width, head.height, options.maxWidth, options.maxHeight, head.levels);
    case CxReduction::None: break;
    }
    return 1;
}

// Whether the header of a file for `codec` is read without a decode.
bool HasHeaderReader(const CxCodec* codec) { return codec && codec->info && codec->decode; }

}  // namespace

// ------------------------------------------------------------------- the source

CxPictureSource::CxPictureSource() = default;
CxPictureSource::~CxPictureSource() = default;

bool CxPictureSource::Fail(CxImageError kind, const QString& text, CxErrorDetail detail) {
    m_kind = kind;
    m_error = text;
    m_detail = detail;
    return false;
}

bool CxPictureSource::FailUnopened() {
    return Fail(m_kind == CxImageError::None ? CxImageError::Unreadable : m_kind, m_error, m_detail);
}

bool CxPictureSource::Open(const QString& path) {
    const ImageFormat named = CxFormatOfName(path);
    m_open = false;
    m_headLen = 0;
    m_headerRead = false;
    m_kind = CxImageError::None;
    m_error.clear();
    m_detail = {};
    m_named = named;
    m_format = ImageFormat::Unknown;
    if (!m_file.OpenUnread(path)) return Fail(m_file.ErrorKind(), m_file.ErrorText(), m_file.ErrorDetail());
    if (!TellFormat()) return false;
    m_open = true;
    return true;
}

bool CxPictureSource::TellFormat() {
    const ImageFormat named = m_named;
    m_format = ImageFormat::Unknown;
    m_headerRead = false;
    if (m_file.FileSize() == 0) return Fail(CxImageError::Empty, kEmpty);
    m_headLen = m_file.Head(m_head, sizeof m_head);
    const uint8_t* head = m_head;
    const size_t n = m_headLen;
    m_format = CxSniffFormat(head, n, named);
    if (m_format == ImageFormat::Unknown) {
        // No known signature: the codec of the name, if it reads.
        const CxCodec* codec = CxFindCodec(named);
        if (codec && codec->decode) m_format = named;
        // A large file is refused on its first bytes: the rest is not read.
        if (!CxHeadMayDecode(m_format, head, n, m_file.FileSize()))
            return Fail(CxImageError::NotAPicture, m_format == ImageFormat::Unknown
                                                       ? kUnknownFormat
                                                       : QStringLiteral("Not a %1 file").arg(CxFormatName(m_format)));
    }
    return true;
}

template <class Read>
std::optional<bool> CxPictureSource::ReadWhole(Read read) {
    for (int round = 1;; ++round) {
        const bool answer = read();
        if (m_file.ReadWhole()) return answer;
        if (round == 2 || !m_file.Reread()) {
            Fail(CxImageError::Unreadable, m_file.ErrorText(), CxErrorDetail{0, false, true});
            return std::nullopt;
        }
        // What it holds now may be another format.
        if (!TellFormat()) return std::nullopt;
    }
}

const CxCodec* CxPictureSource::Codec() const { return CxFindCodec(m_format); }

bool CxPictureSource::HeaderOrDecode(CxPictureHeader& header) {
    // Read once for the open file: the export, the thumbnails and the
    // budget's charge all ask before the one decode.
    if (!m_headerRead) {
        m_headerRead = true;
        m_headerOk = ReadHeader(m_header);
        m_headerKind = m_kind;
        m_headerError = m_error;
        m_headerDetail = m_detail;
    }
    header = m_header;
    return m_headerOk || Fail(m_headerKind, m_headerError, m_headerDetail);
}

bool CxPictureSource::ReadHeader(CxPictureHeader& header) {
    if (!m_open) return FailUnopened();
    const CxCodec* codec = Codec();
    header = CxPictureHeader{};
    header.format = m_format;
    if (!HasHeaderReader(codec)) {
        // Only a decode tells; it records no orientation.
        CxImage img;
        if (!Decode(img)) return false;
        header.width = img.GetWidth();
        header.height = img.GetHeight();
        header.bpp = img.GetBpp();
        header.alpha = img.AlphaIsValid();
        header.format = img.GetFormat();
        return true;
    }
    // The header answers as the decode would, failures in the decode's words.
    CxPictureInfo info;
    QString why;
    const std::optional<bool> told = ReadWhole([&] {
        m_file.Seek(0, SEEK_SET);
        codec = Codec();
        header.format = m_format;
        return HasHeaderReader(codec) && codec->info(m_file, info, why);
    });
    if (!told) return false;
    if (!*told)
        return Fail(
            RefusalKind(CxImageError::Damaged),
            why.isEmpty() ? QStringLiteral("%1: decode failed").arg(QLatin1String(codec ? codec->name : "?")) : why);
    // A picture beyond the limits still has a size to tell: a full-size
    // decode refuses it, a reduced one may make it. Only a size no picture
    // has is refused here, as the decode refuses it.
    if (info.width == 0 || info.height == 0)
        return Fail(RefusalKind(CxImageError::Damaged),
                    QStringLiteral("Invalid image size %1 x %2").arg(info.width).arg(info.height));
    static_cast<CxPictureInfo&>(header) = info;
    return true;
}

CxHeaderAnswer CxPictureSource::HeaderOnly(CxPictureHeader& header) {
    header = CxPictureHeader{};
    if (!m_open) {
        FailUnopened();
        return CxHeaderAnswer::Refused;
    }
    if (!HasHeaderReader(Codec())) {
        header.format = m_format;
        return CxHeaderAnswer::NeedsDecode;
    }
    return HeaderOrDecode(header) ? CxHeaderAnswer::Read : CxHeaderAnswer::Refused;
}

int CxPictureSource::RecordedOrientation(const QString& path) {
    CxPictureSource source;
    CxPictureHeader head;
    return source.Open(path) && source.HeaderOnly(head) == CxHeaderAnswer::Read ? head.orientation
                                                                                : ximage::kOrientationUpright;
}

bool CxPictureSource::Decode(CxImage& out, const CxDecodeOptions& options, bool fillOrig) {
    if (!m_open) {
        out.SetLastError(m_error, m_kind == CxImageError::None ? CxImageError::Unreadable : m_kind, m_detail);
        return false;
    }
    // A codec that reads in blocks reads the file where it lies; the others
    // get it whole in memory.
    const CxCodec* codec = Codec();
    if ((!codec || !codec->readsInBlocks) && !m_file.Load()) {
        Fail(m_file.ErrorKind(), m_file.ErrorText(), m_file.ErrorDetail());
        out.SetLastError(m_error, m_kind, m_detail);
        return false;
    }
    bool replaced = false;
    const std::optional<bool> decoded = ReadWhole([&] {
        m_file.Seek(0, SEEK_SET);
        const bool made = ximage::DecodeFormat(out, &m_file, m_format, fillOrig, options);
        replaced = replaced || made;
        return made;
    });
    if (!decoded) {
        // The file was not seen as one save left it: nothing decoded from
        // it is the picture, and no part of it is kept.
        if (replaced) out.Destroy();
        out.SetLastError(m_error, m_kind, m_detail);
        return false;
    }
    if (*decoded) {
        m_kind = CxImageError::None;
        m_error.clear();
        m_detail = {};
        return true;
    }
    // A first decode of the file as it was before a rewrite replaced the
    // pixels `out` had with a picture read meanwhile: no part of it is kept.
    if (replaced) out.Destroy();
    out.SetLastError(out.GetLastError(), RefusalKind(out.GetLastErrorKind()), out.GetLastErrorDetail());
    Fail(out.GetLastErrorKind(), out.GetLastError(), out.GetLastErrorDetail());
    return false;
}

CxImageError CxPictureSource::RefusalKind(CxImageError kind) const {
    // A file whose first bytes its codec does not know (tried for its name
    // alone) is no picture of that format, whatever the decoder said.
    const CxCodec* codec = Codec();
    if (kind == CxImageError::Damaged && codec && codec->sniff && !codec->sniff(m_head, m_headLen))
        return CxImageError::NotAPicture;
    return kind;
}

CxDecodeOptions CxPictureSource::ReducedTo(QSize box, bool sidesSwap) {
    CxDecodeOptions options;
    if (box.isEmpty()) return options;
    const QSize stored = sidesSwap ? box.transposed() : box;
    options.maxWidth = uint32_t(stored.width());
    options.maxHeight = uint32_t(stored.height());
    return options;
}

// ------------------------------------------------------------------- decode

namespace ximage {

bool DecodeFormat(CxImage& img, CxFile* file, ImageFormat format, bool fillOrig, const CxDecodeOptions& options) {
    if (!file) {
        img.SetLastError(QStringLiteral("Decode: no input"));
        return false;
    }
    const int64_t start = file->Tell();
    if (file->Size() <= start) {
        img.SetLastError(kEmpty, CxImageError::Empty);
        return false;
    }

    CxImageError kind = CxImageError::Damaged;
    auto attempt = [&](const CxCodec& codec, QString& error) -> bool {
        if (!codec.decode) {
            error = kUnsupported;
            kind = CxImageError::Unsupported;
            return false;
        }
        file->Seek(start, SEEK_SET);
        CxImage tmp;
        tmp.SetJpegQuality(img.GetJpegQuality());
        CxPixelOps::ReportTo(tmp, &img);
        tmp.SetStop(options.stop);
        tmp.SetFormat(codec.format);
        // Everything the decode allocates, its picture included, is
        // charged to it and may not pass what one picture may take.
        CxDecodeMemory memory(CxImage::MemoryLimit());
        if (!codec.decode(*file, tmp, options, error) || !tmp.IsValid()) {
            if (error.isEmpty()) error = QStringLiteral("%1: decode failed").arg(codec.name);
            img.SetNumFrames(tmp.GetNumFrames());
            // A refusal that is not about the data (the limits, memory, a
            // file cut off) was set with its kind on the picture the codec
            // decoded into; any other failure is the data's.
            const CxImageError refusal = tmp.GetLastErrorKind();
            if (tmp.Cancelled())
                kind = CxImageError::Cancelled;
            else if (refusal != CxImageError::None && refusal != CxImageError::Failed)
                kind = refusal;
            else
                kind = CxImageError::Damaged;
            return false;
        }
        tmp.SetFormat(codec.format);
        tmp.SetLastError(QString(), CxImageError::None);
        CxPixelOps::ReportTo(tmp, nullptr);
        tmp.SetStop(nullptr);
        // The file's full size, also where the codec decoded at a reduced
        // size.
        const BITMAPINFOHEADER full = tmp.GetOrignHeader();
        img.Transfer(tmp);
        if (fillOrig) {
            // The codec's header with that size.
            BITMAPINFOHEADER orig = img.GetHeader();
            orig.biWidth = full.biWidth;
            orig.biHeight = full.biHeight;
            img.SetOrignHeader(orig);
        }
        img.SetLastError(QString(), CxImageError::None);
        return true;
    };

    QString error;
    if (format != ImageFormat::Unknown) {
        const CxCodec* codec = CxFindCodec(format);
        if (!codec) {
            img.SetLastError(kUnsupported, CxImageError::Unsupported);
            return false;
        }
        if (attempt(*codec, error)) return true;
        img.SetLastError(error, kind);
        return false;
    }

    // Detect from the content, then try the others in turn.
    uint8_t head[kCxSniffBytes];
    file->Seek(start, SEEK_SET);
    const size_t n = file->Read(head, sizeof head);
    const ImageFormat sniffed = CxSniffFormat(head, n);
    if (sniffed != ImageFormat::Unknown) {
        if (const CxCodec* codec = CxFindCodec(sniffed)) {
            if (attempt(*codec, error)) return true;
            img.SetLastError(error, kind);
            return false;
        }
    }
    for (const CxCodec& c : CxCodecs()) {
        if (c.sniff || !c.decode) continue;  // formats with a signature were ruled out above
        QString e;
        if (attempt(c, e)) return true;
        if (img.Cancelled() || Raised(options.stop)) break;
    }
    img.SetLastError(kUnknownFormat,
                     img.Cancelled() || Raised(options.stop) ? CxImageError::Cancelled : CxImageError::NotAPicture);
    return false;
}

bool Load(CxImage& img, const QString& path, const CxDecodeOptions& options, CxMemoryReservation* held) {
    CxPictureSource source;
    if (!source.Open(path)) {
        img.SetLastError(source.ErrorText(), source.ErrorKind(), source.ErrorDetail());
        return false;
    }
    if (held) {
        *held = CxMemoryBudget::Shared().Reserve(source.DecodeCost(options), options.stop);
        if (!held->Granted()) {
            img.SetLastError(held->Error(), CxImageError::Cancelled);
            return false;
        }
    }
    return source.Decode(img, options);
}

}  // namespace ximage

uint64_t CxPictureSource::DecodeCost(const CxDecodeOptions& options) {
    if (!m_open) return 0;  // the decode fails as well, holding nothing
    const uint64_t fileBytes = uint64_t(std::max<int64_t>(0, m_file.FileSize()));
    const CxCodec* codec = Codec();
    CxPictureHeader info;
    // Only a header reader answers before the decode.
    if (!codec || HeaderOnly(info) != CxHeaderAnswer::Read || info.width == 0 || info.height == 0) return fileBytes;
    const uint32_t factor = ReductionFactor(info, options);
    const uint64_t w = (uint64_t(info.width) + factor - 1) / factor;
    const uint64_t h = (uint64_t(info.height) + factor - 1) / factor;
    // Beyond the limit of a side the decode refuses the picture before it
    // holds it.
    if (w > CxImage::GetMaxWidth() || h > CxImage::GetMaxHeight()) return fileBytes;
    const uint64_t input = codec->readsInBlocks ? 0 : fileBytes;
    // Rows reduced as they are read are mixed in full colour, a palette's
    // transparent entry into an alpha plane: the header's depth does not
    // bound them.
    const bool mixed = factor > 1 && info.reduction == CxReduction::Rows;
    return input + info.workBytes + CxImage::PixelBytes(w, h, mixed ? 24 : info.bpp, mixed || info.alpha);
}
