// Loading and saving pictures for the subcommands.

#include "tools/imgtool/imgtool.h"

#include "platform/fileio/savenote.h"
#include "platform/image/codecs/codectable.h"
#include "platform/image/imageerror.h"
#include "platform/image/imagesave.h"
#include "platform/image/picturesource.h"
#include "platform/image/ximage.h"

#include <QFileInfo>

#include <cstdio>

namespace imgtool {

namespace {

// What a file's note says of earlier saves that were cut off is told on
// the error stream (the output stays as it is).
void Note(const QString& interrupted) {
    if (!interrupted.isEmpty()) std::fprintf(stderr, "imgtool: note: %s\n", interrupted.toLocal8Bit().constData());
}

// What the note on the file at `path` says of earlier saves that were cut
// off is told before the file is read; nothing is done on its word.
void NoteInterruptedSave(const QString& path) { Note(fileio::TellCutOffSaves(path)); }

// A failure of `kind` to read the picture at `path`, in the programs'
// `words`; one about the file itself names it first, as the file is what
// it is about.
QString ReadFailure(const QString& path, CxImageError kind, const QString& words) {
    const bool aboutTheFile = kind == CxImageError::Unreadable || kind == CxImageError::FileTooLarge;
    return aboutTheFile ? QStringLiteral("%1: %2").arg(path, words) : words;
}

// Opens the picture once.
bool OpenPicture(const QString& path, CxPictureSource& source, QString* error) {
    NoteInterruptedSave(path);
    if (source.Open(path)) return true;
    *error = ReadFailure(path, source.ErrorKind(), ImageErrorForUser(source));
    return false;
}

}  // namespace

bool LoadPicture(const QString& path, CxImage& img, QString* error, int hintW, int hintH) {
    CxPictureSource source;
    if (!OpenPicture(path, source, error)) return false;
    CxDecodeOptions options;
    if (hintW > 0 && hintH > 0) {
        options.maxWidth = uint32_t(hintW);
        options.maxHeight = uint32_t(hintH);
    }
    if (!source.Decode(img, options)) {
        *error = ReadFailure(path, img.GetLastErrorKind(), ImageErrorForUser(img));
        return false;
    }
    return true;
}

bool ReadPictureInfo(const QString& path, CxPictureHeader& header, QString* error) {
    CxPictureSource source;
    if (!OpenPicture(path, source, error)) return false;
    if (source.HeaderOrDecode(header)) return true;
    *error = ReadFailure(path, source.ErrorKind(), ImageErrorForUser(source));
    return false;
}

bool SavePicture(const QString& path, CxImage& img, QString* error) {
    const QString ext = QFileInfo(path).suffix().toLower();
    const ImageFormat format = CxFormatOfName(path);
    if (format == ImageFormat::Unknown) {
        *error = QStringLiteral("unknown output format '%1'").arg(ext);
        return false;
    }
    const CxCodec* codec = CxFindCodec(format);
    if (!codec || !codec->encode) {
        *error = QStringLiteral("writing %1 files is not supported").arg(CxFormatName(format));
        return false;
    }
    // The save itself looks for one before it writes.
    QString interrupted;
    const bool saved = ximage::SaveFormat(img, path, format, fileio::Reach::ThroughLinks, &interrupted);
    Note(interrupted);
    if (!saved) *error = ImageErrorForUser(img);
    return saved;
}

int ParsePositive(const QString& text, int max) {
    bool ok = false;
    const int v = text.toInt(&ok);
    return ok && v > 0 && v <= max ? v : -1;
}

}  // namespace imgtool
