// A picture's encode and its file save: a picture written in a format of the
// codec table, to memory or to a file.

#include "platform/image/imagesave.h"

#include "platform/fileio/safefile.h"
#include "platform/image/codecs/codectable.h"
#include "platform/image/imagefile.h"
#include "platform/image/ximage.h"

namespace {

const QString kCannotWrite = QStringLiteral("Unsupported operation for this format");

}  // namespace

namespace ximage {

bool EncodeFormat(CxImage& img, CxFile* file, ImageFormat format) {
    if (!file) {
        img.SetLastError(QStringLiteral("Encode: no output"));
        return false;
    }
    if (!img.IsValid()) {
        img.SetLastError(QStringLiteral("Encode: the image is empty"));
        return false;
    }
    const CxCodec* codec = CxFindCodec(format);
    if (!codec || !codec->encode) {
        img.SetLastError(kCannotWrite, CxImageError::Unsupported);
        return false;
    }
    QString error;
    if (!codec->encode(*file, img, error)) {
        img.SetLastError(error.isEmpty() ? QStringLiteral("%1: encode failed").arg(codec->name) : error,
                         img.Cancelled() ? CxImageError::Cancelled : CxImageError::EncodeFailed);
        return false;
    }
    if (!file->Flush() || file->Error()) {
        img.SetLastError(QStringLiteral("Write error"), CxImageError::EncodeFailed);
        return false;
    }
    return true;
}

bool SaveFormat(CxImage& img, const QString& path, ImageFormat format, fileio::Reach reach, QString* notice) {
    // Encoded whole in memory first: a picture that cannot be encoded never
    // touches the file, and the file under the name is replaced only when
    // every byte of the new one is on the disk.
    CxMemFile mem;
    if (!EncodeFormat(img, &mem, format)) return false;
    QString error;
    if (!CSafeFile::WriteFile(path, mem.Bytes(), &error, reach, notice)) {
        img.SetLastError(QStringLiteral("Can't write file: %1").arg(error));
        return false;
    }
    return true;
}

}  // namespace ximage
