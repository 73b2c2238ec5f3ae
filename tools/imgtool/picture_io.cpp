// Loading and saving pictures for the subcommands.

#include "tools/imgtool/imgtool.h"

#include "platform/fileio/safefile.h"
#include "platform/image/codecs/codectable.h"
#include "platform/image/imagefile.h"
#include "platform/image/ximage.h"

#include <QFileInfo>

#include <cstdio>

namespace imgtool {

namespace {

// Opens the file and says which codec it is for: by its content when a
// signature is known, else by its extension (Unknown: every codec is to be
// tried). The file is read into memory unless `load` says the codec reads
// it where it lies. False with the text in *error.
bool OpenPicture(const QString& path, CxIOFile& file, ImageFormat* format, QString* error, bool (*load)(ImageFormat)) {
    // A save of the picture that was cut off is set right where it provably
    // can be, and told on the error stream (the output stays as it is).
    if (const QString interrupted = fileio::FindInterruptedSave(path).message; !interrupted.isEmpty())
        std::fprintf(stderr, "imgtool: note: %s\n", interrupted.toLocal8Bit().constData());
    if (!file.OpenUnread(path)) {
        *error = file.ErrorText();
        return false;
    }
    uint8_t head[kCxSniffBytes] = {};
    const size_t n = file.Head(head, sizeof head);
    const ImageFormat byExt = CxImage::FormatFromExtension(QFileInfo(path).suffix());
    *format = CxSniffFormat(head, n, byExt);
    if (*format == ImageFormat::Unknown) {
        // No known signature: the extension's codec, if it has one.
        const CxCodec* codec = CxFindCodec(byExt);
        if (codec && codec->decode) *format = byExt;
        // Refused on its first bytes when it is large: the rest is not read.
        if (!CxHeadMayDecode(*format, head, n, file.FileSize())) {
            *error = *format == ImageFormat::Unknown ? QStringLiteral("Decode: Unknown or wrong format")
                                                     : QStringLiteral("Not a %1 file").arg(CxFormatName(*format));
            return false;
        }
    }
    if (load(*format) && !file.Load()) {
        *error = file.ErrorText();
        return false;
    }
    return true;
}

bool DecodeReadsWhole(ImageFormat format) { return !CxReadsInBlocks(format); }

// The header is read where it lies when the codec answers from it.
bool InfoReadsWhole(ImageFormat format) {
    const CxCodec* codec = CxFindCodec(format);
    return !codec || !codec->info || !codec->decode;
}

}  // namespace

bool LoadPicture(const QString& path, CxImage& img, QString* error, int hintW, int hintH) {
    CxIOFile file;
    ImageFormat format = ImageFormat::Unknown;
    if (!OpenPicture(path, file, &format, error, DecodeReadsWhole)) return false;
    CxDecodeOptions options;
    if (hintW > 0 && hintH > 0) {
        options.maxWidth = uint32_t(hintW);
        options.maxHeight = uint32_t(hintH);
    }
    if (!img.DecodeFormat(&file, format, true, options)) {
        *error = img.GetLastError();
        return false;
    }
    return true;
}

bool ReadPictureInfo(const QString& path, CxPictureInfo& info, QString* error) {
    CxIOFile file;
    ImageFormat format = ImageFormat::Unknown;
    if (!OpenPicture(path, file, &format, error, InfoReadsWhole)) return false;
    const CxCodec* codec = CxFindCodec(format);
    if (InfoReadsWhole(format)) {
        // Only a decode tells.
        CxImage img;
        if (!img.DecodeFormat(&file, format)) {
            *error = img.GetLastError();
            return false;
        }
        info = CxPictureInfo{img.GetWidth(), img.GetHeight(), img.GetBpp(), img.AlphaIsValid()};
        return true;
    }
    // The header answers as the decode would, failures in the decode's words.
    QString why;
    if (!codec->info(file, info, why)) {
        *error = why.isEmpty() ? QStringLiteral("%1: decode failed").arg(QLatin1String(codec->name)) : why;
        return false;
    }
    // Beyond the limits on a side the decode refuses the picture; beyond
    // the memory limit alone it still has a size to tell.
    if (!CxImage::CheckDimensions(info.width, info.height, info.bpp, info.alpha, &why) &&
        why != CxImage::MemoryLimitError()) {
        *error = why;
        return false;
    }
    return true;
}

bool SavePicture(const QString& path, CxImage& img, QString* error) {
    const QString ext = QFileInfo(path).suffix().toLower();
    const ImageFormat format = CxImage::FormatFromExtension(ext);
    if (format == ImageFormat::Unknown) {
        *error = QStringLiteral("unknown output format '%1'").arg(ext);
        return false;
    }
    const CxCodec* codec = CxFindCodec(format);
    if (!codec || !codec->encode) {
        *error = QStringLiteral("writing %1 files is not supported").arg(CxFormatName(format));
        return false;
    }
    if (!img.SaveFormat(path, format)) {
        *error = img.GetLastError();
        return false;
    }
    return true;
}

int ParsePositive(const QString& text, int max) {
    bool ok = false;
    const int v = text.toInt(&ok);
    return ok && v > 0 && v <= max ? v : -1;
}

}  // namespace imgtool
