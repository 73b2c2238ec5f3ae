#include "platform/image/imageerror.h"

#include "platform/image/ximage.h"

#include <QCoreApplication>

namespace {

// CxImage::MemoryLimitError, whatever the limit it names.
bool IsMemoryLimit(const QString& text) {
    return text.contains(QLatin1String("The picture is too large: it would take more than "));
}
bool IsAllocation(const QString& text) {
    return text.contains(QLatin1String("can't allocate memory"), Qt::CaseInsensitive);
}
// CxImage::CheckDimensions on a width or height beyond the limits.
bool IsDimensionLimit(const QString& text) {
    return text.startsWith(QLatin1String("Image size ")) && text.contains(QLatin1String(" exceeds the limit of "));
}

}  // namespace

QString ImageErrorForUser(const QString& lastError) {
    QString text = lastError.trimmed();
    if (text.isEmpty() || text.contains(QLatin1String("Unknown or wrong format")))
        return QCoreApplication::translate("CxImage", "The file is not a picture in a format this program reads.");
    if (IsMemoryLimit(text))
        return QCoreApplication::translate("CxImage", "The picture is too large: it would take more than %1 MB of "
                                                      "memory.")
            .arg(CxImage::GetMaxBytes() >> 20);
    if (IsAllocation(text))
        return QCoreApplication::translate("CxImage", "There is not enough memory for the picture.");
    return text;
}

bool ImageErrorIsSize(const QString& lastError) {
    QString text = lastError.trimmed();
    return IsMemoryLimit(text) || IsAllocation(text) || IsDimensionLimit(text);
}
