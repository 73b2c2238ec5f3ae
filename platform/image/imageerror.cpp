#include "platform/image/imageerror.h"

#include "platform/image/ximage.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace {

// The system's reason CxIOFile gives in brackets at the end of its text
// ("Can't open file: PATH (WHY)"); empty without one. A user needs the
// reason; the path is shown beside it anyway.
QString SystemReason(const QString& text) {
    const qsizetype open = text.lastIndexOf(QLatin1String(" ("));
    return open > 0 && text.endsWith(QLatin1Char(')')) ? text.mid(open + 2, text.size() - open - 3) : QString();
}

// The sentence for a failure the kit words in its own way; empty for
// failures whose text is what a user reads.
QString KnownFailure(CxImageError kind, const QString& text) {
    switch (kind) {
    case CxImageError::NotAPicture:
        return QCoreApplication::translate("CxImage", "The file is not a picture in a format this program reads.");
    case CxImageError::OverMemoryInterlaced:
        return QCoreApplication::translate("CxImage", "The picture is too large: it would take more than %1 MB of "
                                                      "memory. It is interlaced, and an interlaced picture must "
                                                      "be read whole.")
            .arg(CxImage::MemoryLimit() >> 20);
    case CxImageError::OverMemory:
        return QCoreApplication::translate("CxImage", "The picture is too large: it would take more than %1 MB of "
                                                      "memory.")
            .arg(CxImage::MemoryLimit() >> 20);
    case CxImageError::NoMemory:
        return QCoreApplication::translate("CxImage", "There is not enough memory for the picture.");
    case CxImageError::CutOff:
        // The words of a picture cut off below the rows that were read.
        return DecodeWarningForUser(CxDecodeWarning::CutOff);
    case CxImageError::Empty: return QCoreApplication::translate("CxImage", "The file is empty.");
    case CxImageError::Unreadable: {
        const QString why = SystemReason(text);
        return why.isEmpty() ? QCoreApplication::translate("CxImage", "The file cannot be read.")
                             : QCoreApplication::translate("CxImage", "The file cannot be read: %1.").arg(why);
    }
    case CxImageError::None:
    case CxImageError::Failed:
        // Nothing said at all: nothing could read the file.
        if (text.isEmpty())
            return QCoreApplication::translate("CxImage", "The file is not a picture in a format this program reads.");
        return QString();
    default: return QString();  // a side beyond the limits is told in numbers, as the kit words it
    }
}

}  // namespace

QString ImageErrorForUser(CxImageError kind, const QString& text) {
    const QString trimmed = text.trimmed();
    const QString known = KnownFailure(kind, trimmed);
    return known.isEmpty() ? trimmed : known;
}

QString ImageErrorForUser(const CxImage& image) {
    return ImageErrorForUser(image.GetLastErrorKind(), image.GetLastError());
}

QString DecodeErrorForUser(CxImageError kind, const QString& text) {
    const QString trimmed = text.trimmed();
    if (!KnownFailure(kind, trimmed).isEmpty() || kind == CxImageError::TooLarge)
        return ImageErrorForUser(kind, trimmed);
    if (kind == CxImageError::FileTooLarge)
        return QCoreApplication::translate("CxImage", "The file is too large to be read.");
    return QCoreApplication::translate("CxImage", "The picture cannot be decoded: %1").arg(trimmed);
}

QString DecodeErrorForUser(const CxImage& image) {
    return DecodeErrorForUser(image.GetLastErrorKind(), image.GetLastError());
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
    }
    return QString();
}

bool ImageErrorIsSize(CxImageError kind) {
    return kind == CxImageError::TooLarge || kind == CxImageError::OverMemory ||
           kind == CxImageError::OverMemoryInterlaced || kind == CxImageError::NoMemory;
}
