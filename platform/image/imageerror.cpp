/*
 * Turns a failure kind, with the system's reason for an unreadable file and any text of this
 * system's own, into one translated sentence for the user, and keeps library texts apart for a
 * details line. The picture and source overloads only pull the kind, detail and text from their
 * object and pass them to the same switch, so every caller gets the same wording.
 */
#include "platform/image/imageerror.h"

#include "platform/image/picturesource.h"
#include "platform/image/ximage.h"

#include <QCoreApplication>

#include <cerrno>

namespace {

// Why the system would not give a file, in the user's words. The common
// reasons are this system's own sentences; a rare one is the system's
// message for its number (in the language the system speaks).
QString SystemReason(CxErrorDetail detail) {
    // The checks run in this order so that a file being saved, or one that is not a file, is
    // described as such whatever errno came with it; EISDIR joins the not-a-file case because a
    // folder gets the same sentence.
    if (detail.beingSaved)
        return QCoreApplication::translate("CxImage", "it is being saved; try again when the save has finished");
    if (detail.notAFile || detail.systemError == EISDIR)
        return QCoreApplication::translate("CxImage", "it is a folder, a device or a pipe, not a file");
    switch (detail.systemError) {
    // No system error gives an empty reason, which the caller turns into the sentence without a
    // colon.
    case 0: return QString();
    case ENOENT:
    case ENOTDIR: return QCoreApplication::translate("CxImage", "there is no such file");
    case EACCES:
    case EPERM: return QCoreApplication::translate("CxImage", "you may not read it");
    case EIO: return QCoreApplication::translate("CxImage", "the disk could not read it");
    case ELOOP: return QCoreApplication::translate("CxImage", "its name leads through too many links");
    case ENAMETOOLONG: return QCoreApplication::translate("CxImage", "its name is too long");
    case EMFILE:
    case ENFILE: return QCoreApplication::translate("CxImage", "too many files are open");
    case ENOMEM: return QCoreApplication::translate("CxImage", "there is not enough memory");
    case ENXIO:
    case ENODEV:
    case ESTALE: return QCoreApplication::translate("CxImage", "the disk it is on is not there");
    // Rare numbers fall back to the system's own message, which does not pass through translate
    // and so is in the system's language.
    default: return qt_error_string(detail.systemError);
    }
}

QString NotAPicture() {
    return QCoreApplication::translate("CxImage", "The file is not a picture in a format this program reads.");
}

}  // namespace

QString ImageErrorForUser(CxImageError kind, CxErrorDetail detail, const QString& ownText) {
    // Every kind has its sentence here: a new kind is named by the compiler.
    switch (kind) {
    // A failure reported without a kind reads as no picture.
    case CxImageError::None: return NotAPicture();
    case CxImageError::Failed: {
        // Only the trimmed own text is used; whitespace alone counts as empty and gives the
        // no-picture sentence.
        const QString own = ownText.trimmed();
        return own.isEmpty() ? NotAPicture() : own;
    }
    case CxImageError::Unreadable: {
        const QString why = SystemReason(detail);
        // e.g. ENOENT gives "The file cannot be read: there is no such file."
        return why.isEmpty() ? QCoreApplication::translate("CxImage", "The file cannot be read.")
                             : QCoreApplication::translate("CxImage", "The file cannot be read: %1.").arg(why);
    }
    case CxImageError::NotAPicture: return NotAPicture();
    case CxImageError::TooLarge:
        return QCoreApplication::translate(
                   "CxImage", "The picture is too large: this program reads pictures of at most %1 x %2 pixels.")
            .arg(CxImage::GetMaxWidth())
            .arg(CxImage::GetMaxHeight());
    case CxImageError::OverMemory:
        return QCoreApplication::translate("CxImage",
                                           "The picture is too large: it would take more than %1 MB of memory.")
            .arg(CxImage::MemoryLimit() >> 20);
    case CxImageError::OverMemoryInterlaced:
        return QCoreApplication::translate(
                   "CxImage",
                   "The picture is too large: it would take more than %1 MB of memory. It is interlaced, and an "
                   "interlaced picture must be read whole.")
            .arg(CxImage::MemoryLimit() >> 20);
    case CxImageError::FileTooLarge: return QCoreApplication::translate("CxImage", "The file is too large to be read.");
    case CxImageError::NoMemory:
        return QCoreApplication::translate("CxImage", "There is not enough memory for the picture.");
    case CxImageError::Damaged:
        return QCoreApplication::translate("CxImage", "The file is damaged: its picture cannot be read.");
    // The words of a picture cut off below the rows that were read.
    case CxImageError::CutOff: return DecodeWarningForUser(CxDecodeWarning::CutOff);
    case CxImageError::Empty: return QCoreApplication::translate("CxImage", "The file is empty.");
    case CxImageError::Cancelled: return QCoreApplication::translate("CxImage", "The work was stopped.");
    case CxImageError::Unsupported:
        return QCoreApplication::translate("CxImage", "This program cannot do that with pictures of this format.");
    case CxImageError::EncodeFailed:
        return QCoreApplication::translate("CxImage", "The picture cannot be written in this format.");
    }
    // Reached only for a value outside the named kinds, e.g. one cast from an integer.
    return NotAPicture();
}

QString ImageErrorForUser(const CxImage& image) {
    return ImageErrorForUser(image.GetLastErrorKind(), image.GetLastErrorDetail(), image.GetLastError());
}

QString ImageErrorForUser(const CxPictureSource& source) {
    return ImageErrorForUser(source.ErrorKind(), source.ErrorDetail(), source.ErrorText());
}

QString ImageErrorDetails(CxImageError kind, const QString& text) {
    // For Failed the text already is the sentence shown, so giving it as details too would say it
    // twice.
    return kind == CxImageError::Failed ? QString() : text.trimmed();
}

QString ImageErrorDetails(const CxImage& image) {
    return ImageErrorDetails(image.GetLastErrorKind(), image.GetLastError());
}

QString DecodeWarningForUser(CxDecodeWarning warning) {
    switch (warning) {
    case CxDecodeWarning::None: return QString();
    case CxDecodeWarning::CutOff:
        return QCoreApplication::translate("CxImage", "The file is cut off: the rest of the picture is missing.");
    case CxDecodeWarning::Damaged:
        return QCoreApplication::translate("CxImage",
                                           "The file is damaged: the rest of the picture could not be read.");
    case CxDecodeWarning::PartMissing:
        return QCoreApplication::translate("CxImage", "The file is damaged: part of the picture is missing.");
    case CxDecodeWarning::Checksum:
        return QCoreApplication::translate("CxImage",
                                           "The file is damaged: its checksum does not match, so the picture may "
                                           "show errors.");
    }
    // Reached only for a warning value outside the named ones.
    return QString();
}

bool ImageErrorIsSize(CxImageError kind) {
    // FileTooLarge, a file beyond the read limit rather than a picture beyond the pixel or memory
    // limits, is not one of these.
    return kind == CxImageError::TooLarge || kind == CxImageError::OverMemory ||
           kind == CxImageError::OverMemoryInterlaced || kind == CxImageError::NoMemory;
}
