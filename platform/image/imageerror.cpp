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
    case CxImageError::TooLarge:
        if (text == CxImage::InterlacedLimitError())
            return QCoreApplication::translate("CxImage", "The picture is too large: it would take more than %1 MB of "
                                                          "memory. It is interlaced, and an interlaced picture must "
                                                          "be read whole.")
                .arg(CxImage::MemoryLimit() >> 20);
        // A side beyond the limits is told in numbers, as the kit words it.
        if (text != CxImage::MemoryLimitError()) return QString();
        return QCoreApplication::translate("CxImage", "The picture is too large: it would take more than %1 MB of "
                                                      "memory.")
            .arg(CxImage::MemoryLimit() >> 20);
    case CxImageError::NoMemory:
        return QCoreApplication::translate("CxImage", "There is not enough memory for the picture.");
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
    default: return QString();
    }
}

}  // namespace

QString ImageErrorForUser(CxImageError kind, const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed == CxImage::CutOffWarning() || trimmed == CxImage::DamagedWarning())
        return DecodeWarningForUser(trimmed);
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

QString DecodeWarningForUser(const QString& warning) {
    const QString text = warning.trimmed();
    if (text.isEmpty()) return QString();
    if (text == CxImage::CutOffWarning())
        return QCoreApplication::translate("CxImage", "The file is cut off: the rest of the picture is missing.");
    if (text == CxImage::DamagedWarning())
        return QCoreApplication::translate("CxImage",
                                           "The file is damaged: the rest of the picture could not be read.");
    return QCoreApplication::translate("CxImage", "The picture is not whole: %1").arg(text);
}

bool ImageErrorIsSize(CxImageError kind) { return kind == CxImageError::TooLarge || kind == CxImageError::NoMemory; }
