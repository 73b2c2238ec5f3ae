#include "platform/image/imageerror.h"

#include "platform/image/ximage.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace {

// CxImage::MemoryLimitError, whatever the limit it names.
bool IsMemoryLimit(const QString& text) {
    return text.contains(QLatin1String("The picture is too large: it would take more than "));
}
// The limit the sentence names (the per-picture limit, or the shared
// memory budget where that is smaller).
QString MemoryLimitMegabytes(const QString& text) {
    static const QRegularExpression number(QStringLiteral("more than (\\d+) MB"));
    const QRegularExpressionMatch m = number.match(text);
    return m.hasMatch() ? m.captured(1) : QString::number(CxImage::GetMaxBytes() >> 20);
}
bool IsAllocation(const QString& text) {
    return text.contains(QLatin1String("can't allocate memory"), Qt::CaseInsensitive);
}
// CxImage::CheckDimensions on a width or height beyond the limits.
bool IsDimensionLimit(const QString& text) {
    return text.startsWith(QLatin1String("Image size ")) && text.contains(QLatin1String(" exceeds the limit of "));
}

// CxIOFile's refusals of a file it cannot open or read: "Can't open file:
// PATH (WHY)", "Can't read file: PATH (WHY)" and "Not a file: PATH". The
// system's reason, when there is one, is what a user needs; the path is
// shown beside it anyway.
bool IsUnreadable(const QString& text, QString* why) {
    why->clear();
    if (text.startsWith(QLatin1String("Not a file: "))) return true;  // a pipe, a device
    if (!text.startsWith(QLatin1String("Can't open file: ")) && !text.startsWith(QLatin1String("Can't read file: ")))
        return false;
    const qsizetype open = text.lastIndexOf(QLatin1String(" ("));
    *why = open > 0 && text.endsWith(QLatin1Char(')')) ? text.mid(open + 2, text.size() - open - 3) : QString();
    return true;
}
// The header check's refusal of a file whose first bytes are not those of
// the format its name gives ("Not a PNG file").
bool IsWrongFormat(const QString& text) {
    return text.startsWith(QLatin1String("Not a ")) && text.endsWith(QLatin1String(" file")) &&
           !text.contains(QLatin1Char(':'));
}

// The sentence for a failure the kit words in its own way; empty for the
// decoders' own texts.
QString KnownFailure(const QString& text) {
    if (text.isEmpty() || text.contains(QLatin1String("Unknown or wrong format")) || IsWrongFormat(text))
        return QCoreApplication::translate("CxImage", "The file is not a picture in a format this program reads.");
    if (IsMemoryLimit(text))
        return QCoreApplication::translate("CxImage", "The picture is too large: it would take more than %1 MB of "
                                                      "memory.")
            .arg(MemoryLimitMegabytes(text));
    if (IsAllocation(text))
        return QCoreApplication::translate("CxImage", "There is not enough memory for the picture.");
    if (QString why; IsUnreadable(text, &why))
        return why.isEmpty() ? QCoreApplication::translate("CxImage", "The file cannot be read.")
                             : QCoreApplication::translate("CxImage", "The file cannot be read: %1.").arg(why);
    return QString();
}

}  // namespace

QString ImageErrorForUser(const QString& lastError) {
    const QString text = lastError.trimmed();
    const QString known = KnownFailure(text);
    return known.isEmpty() ? text : known;
}

QString DecodeErrorForUser(const QString& lastError) {
    const QString text = lastError.trimmed();
    if (!KnownFailure(text).isEmpty() || IsDimensionLimit(text)) return ImageErrorForUser(text);
    if (text.startsWith(QLatin1String("The file is too large: ")))
        return QCoreApplication::translate("CxImage", "The file is too large to be read.");
    return QCoreApplication::translate("CxImage", "The picture cannot be decoded: %1").arg(text);
}

bool ImageErrorIsSize(const QString& lastError) {
    QString text = lastError.trimmed();
    return IsMemoryLimit(text) || IsAllocation(text) || IsDimensionLimit(text);
}
