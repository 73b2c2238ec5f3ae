#include "platform/image/imageerror.h"

#include "platform/image/ximage.h"

#include <QCoreApplication>

QString ImageErrorForUser(const QString& lastError) {
    const QString text = lastError.trimmed();
    if (text.isEmpty() || text.contains(QLatin1String("Unknown or wrong format")))
        return QCoreApplication::translate("CxImage", "The file is not a picture in a format this program reads.");
    if (text.contains(QLatin1String("CXIMAGE_MAX_MEMORY")))
        return QCoreApplication::translate("CxImage", "The picture is too large: it would take more than %1 MB of "
                                                      "memory.")
            .arg(CxImage::GetMaxBytes() >> 20);
    if (text.contains(QLatin1String("can't allocate memory"), Qt::CaseInsensitive))
        return QCoreApplication::translate("CxImage", "There is not enough memory for the picture.");
    return text;
}
