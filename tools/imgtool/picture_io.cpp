// Loading and saving pictures for the subcommands.

#include "tools/imgtool/imgtool.h"

#include "platform/image/codecs/codectable.h"
#include "platform/image/imagefile.h"
#include "platform/image/ximage.h"

#include <QFileInfo>

namespace imgtool {

bool LoadPicture(const QString& path, CxImage& img, QString* error, int hintW, int hintH) {
    CxIOFile file;
    if (!file.OpenUnread(path)) {
        *error = file.ErrorText();
        return false;
    }
    uint8_t head[kCxSniffBytes] = {};
    const size_t n = file.Head(head, sizeof head);
    const ImageFormat byExt = CxImage::FormatFromExtension(QFileInfo(path).suffix());
    ImageFormat format = CxSniffFormat(head, n, byExt);
    if (format == ImageFormat::Unknown) {
        // No known signature: the extension's codec, if it has one.
        const CxCodec* codec = CxFindCodec(byExt);
        if (codec && codec->decode) format = byExt;
        // Refused on its first bytes when it is large: the rest is not read.
        if (!CxHeadMayDecode(format, head, n, file.FileSize())) {
            *error = format == ImageFormat::Unknown ? QStringLiteral("Decode: Unknown or wrong format")
                                                    : QStringLiteral("Not a %1 file").arg(CxFormatName(format));
            return false;
        }
    }
    if (!file.Load()) {
        *error = file.ErrorText();
        return false;
    }
    if (hintW > 0 && hintH > 0) img.SetDecodeMaxSize(uint32_t(hintW), uint32_t(hintH));
    if (!img.DecodeFormat(&file, format)) {
        *error = img.GetLastError();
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
