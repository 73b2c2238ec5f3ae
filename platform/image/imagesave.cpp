// CxImage's encode and its file save: a picture written in a format of the
// codec table, to memory or to a file.

#include "platform/fileio/safefile.h"
#include "platform/image/codecs/codectable.h"
#include "platform/image/imagefile.h"
#include "platform/image/ximage.h"

namespace {

const QString kCannotWrite = QStringLiteral("Unsupported operation for this format");

}  // namespace

bool CxImage::EncodeFormat(CxFile* file, ImageFormat format) {
    if (!file) {
        SetLastError(QStringLiteral("Encode: no output"));
        return false;
    }
    if (!IsValid()) {
        SetLastError(QStringLiteral("Encode: the image is empty"));
        return false;
    }
    const CxCodec* codec = CxFindCodec(format);
    if (!codec || !codec->encode) {
        SetLastError(kCannotWrite, CxImageError::Unsupported);
        return false;
    }
    QString error;
    if (!codec->encode(*file, *this, error)) {
        SetLastError(error.isEmpty() ? QStringLiteral("%1: encode failed").arg(codec->name) : error,
                     Cancelled() ? CxImageError::Cancelled : CxImageError::EncodeFailed);
        return false;
    }
    if (!file->Flush() || file->Error()) {
        SetLastError(QStringLiteral("Write error"), CxImageError::EncodeFailed);
        return false;
    }
    return true;
}

bool CxImage::SaveFormat(const QString& path, ImageFormat format, fileio::Reach reach, QString* notice) {
    // Encoded whole in memory first: a picture that cannot be encoded never
    // touches the file, and the file under the name is replaced only when
    // every byte of the new one is on the disk.
    CxMemFile mem;
    if (!EncodeFormat(&mem, format)) return false;
    QString error;
    if (!CSafeFile::WriteFile(path, mem.Bytes(), &error, reach, notice)) {
        SetLastError(QStringLiteral("Can't write file: %1").arg(error));
        return false;
    }
    return true;
}
