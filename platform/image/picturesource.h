#pragma once
// The one road from a picture file to its header and its picture: a
// source opens the file once and tells its format once, and answers its
// header (size, depth, alpha, a camera's orientation) and decodes its
// picture from that same open file, so a file replaced meanwhile never has
// its picture decoded under another file's header. A caller that needs
// both asks one source for both; ximage::Load goes this way too. No other
// code reads a picture file's header.
//
// Which codec reads a file: its content decides; the format its name says
// (CxFormatOfName) breaks a tie between formats without a signature of
// their own (CxSniffFormat) and is tried when no signature matches. A picture under
// another format's extension is read as what it is.

#include "platform/image/codecs/codectable.h"
#include "platform/image/decodeoptions.h"
#include "platform/image/imagefile.h"
#include "platform/image/imagetypes.h"

#include <QSize>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>

class CxImage;
class CxMemoryReservation;

// What the header of a picture file tells: what its codec's header reader
// tells (a full-size decode's size, depth and alpha, the orientation a
// camera recorded, 1 where the file records none, how a reduced decode
// reduces), and the format the file is read as.
struct CxPictureHeader : CxPictureInfo {
    ImageFormat format = ImageFormat::Unknown;
};

// What a header read alone answers.
enum class CxHeaderAnswer : uint8_t {
    Read,         // the header told it; nothing was decoded
    NeedsDecode,  // the format has no header reader: only a decode tells (no failure)
    Refused,      // the file or its header is refused: ErrorKind() and ErrorText() say why
};

class CxPictureSource {
public:
    CxPictureSource();
    ~CxPictureSource();
    CxPictureSource(const CxPictureSource&) = delete;
    CxPictureSource& operator=(const CxPictureSource&) = delete;

    // Opens the file at `path` and tells its format (see the top; the
    // codec table gives the format of its name). A large file whose first
    // bytes rule out the format is refused here, before any more of it is
    // read. False with ErrorKind() and ErrorText().
    bool Open(const QString& path);
    // The format the file is read as; Unknown when nothing tells (every
    // codec without a signature is then tried).
    ImageFormat Format() const { return m_format; }
    // The table row of that format, or null.
    const CxCodec* Codec() const;

    // What a full-size decode would give, from the header where the codec
    // has a header reader, else from a decode (of a file read whole into
    // memory, which a Decode then uses again; the whole picture is
    // decoded for it), read once however often it is asked. A picture
    // beyond the limits still has its size here (a full-size decode
    // refuses it); a header that gives no size is refused as the decode
    // refuses it.
    bool HeaderOrDecode(CxPictureHeader& header);
    // The header where the codec has a header reader, never decoding: Read
    // with `header` filled, NeedsDecode where only a decode would tell
    // (`header` then holds the format alone), Refused with ErrorKind() and
    // ErrorText().
    CxHeaderAnswer HeaderOnly(CxPictureHeader& header);

    // The orientation the header of the file at `path` records (1 where it
    // records none, the file cannot be read or only a decode would tell).
    // For a caller that decodes nothing: one that decodes takes it from
    // the HeaderOnly() of the source it decodes from.
    static int RecordedOrientation(const QString& path);

    // Decodes the picture into `out` as `options` say. fillOrig: whether
    // `out` takes the full-size header. On failure `out` keeps its pixels
    // and gets the error's text and kind, but where a save rewrote the
    // file in place while it was decoded and a decode of what was read
    // meanwhile had replaced them: then `out` has none. Where that save
    // ran on past the wait, the decode fails in words (Unreadable, being
    // saved).
    bool Decode(CxImage& out, const CxDecodeOptions& options = {}, bool fillOrig = true);

    // Bytes the decode with `options` will hold, as the header tells it
    // before the decode: the picture at the size the decode makes, and the
    // file itself for the codecs that read it whole into memory. A file
    // whose header tells nothing is charged its size. What a worker
    // reserves from the shared memory budget (memorybudget.h).
    uint64_t DecodeCost(const CxDecodeOptions& options);

    CxImageError ErrorKind() const { return m_kind; }
    QString ErrorText() const { return m_error; }
    CxErrorDetail ErrorDetail() const { return m_detail; }

    // The options of a decode reduced to fit `box` (as the picture is
    // shown), for a file whose stored sides the showing swaps (a camera's
    // sideways orientation, a quarter turn); an empty box: full size.
    static CxDecodeOptions ReducedTo(QSize box, bool sidesSwap);

private:
    bool Fail(CxImageError kind, const QString& text, CxErrorDetail detail = {});
    // What a call on a source that is not open answers: why the open
    // failed (Unreadable where it was never tried), with its detail.
    bool FailUnopened();
    bool ReadHeader(CxPictureHeader& header);
    // Tells the format from the file's first bytes (see Open).
    bool TellFormat();
    // Runs `read` (a header read or a decode of the file where it lies)
    // until it has read the file as one save left it, and gives what it
    // answered: once more after a rewrite in place that changed it
    // meanwhile. Nothing (with ErrorKind() and ErrorText()) where that save
    // runs on past the wait, or changes it again.
    template <class Read>
    std::optional<bool> ReadWhole(Read read);
    // The kind of a refusal by the codec.
    CxImageError RefusalKind(CxImageError kind) const;

    CxIOFile m_file;
    ImageFormat m_named = ImageFormat::Unknown;
    ImageFormat m_format = ImageFormat::Unknown;
    bool m_open = false;
    uint8_t m_head[kCxSniffBytes] = {};  // the file's first bytes
    size_t m_headLen = 0;
    CxImageError m_kind = CxImageError::None;
    CxErrorDetail m_detail;
    // HeaderOrDecode()'s answer, read once per open file.
    bool m_headerRead = false;
    bool m_headerOk = false;
    CxPictureHeader m_header;
    CxImageError m_headerKind = CxImageError::None;
    CxErrorDetail m_headerDetail;
    QString m_headerError;
    QString m_error;
};

namespace ximage {

// Decodes the picture file at `path` into `img` through CxPictureSource,
// where the file's content decides the format and its name's only breaks
// a tie. With `held`, what the decode will hold is first reserved there
// from the memory budget the worker pools share (memorybudget.h), waiting
// for it; the caller gives it back once the picture is gone. False with
// the picture's last error, its pixels as they were.
bool Load(CxImage& img, const QString& path, const CxDecodeOptions& options = {}, CxMemoryReservation* held = nullptr);
// Decodes `file`, from where it stands, with the codec of `format`
// (Unknown: the one its content names, else each codec without a
// signature in turn); on failure `img` keeps its pixels and gets the
// error's text and kind. fillOrig: whether a successful decode fills the full-size
// header. `options` say how this one decode is made. For bytes already at
// hand; a file on disk goes through CxPictureSource (or Load).
bool DecodeFormat(CxImage& img, CxFile* file, ImageFormat format, bool fillOrig = true,
                  const CxDecodeOptions& options = {});

}  // namespace ximage
