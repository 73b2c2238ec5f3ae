/*
 * Parses Qt Linguist .ts XML with a streaming reader. It keeps the current context name and each
 * message's source and translation, and classifies each message when its end tag arrives.
 * RefreshedTranslationCatalog first runs lupdate over a scratch copy of the catalog with the
 * arguments the build wrote, then parses that copy the same way.
 */
#include "tests/support/translationcatalog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace {

QString Entry(const QString& context, const QString& source) { return context + QStringLiteral(": ") + source; }

}  // namespace

QStringList TranslationPlaceholders(const QString& text) {
    // Two digits at most, so "%100" yields "%10". Sorting makes order irrelevant: "%2 of %1"
    // matches "%1 of %2", but "%1 %1" does not match "%1".
    static const QRegularExpression kPlaceholder(QStringLiteral("%(L?[0-9]{1,2}|[sdn])"));
    QStringList found;
    for (auto it = kPlaceholder.globalMatch(text); it.hasNext();) found << it.next().captured(0);
    found.sort();
    return found;
}

TranslationCatalog ReadTranslationCatalog(const QString& tsPath) {
    TranslationCatalog catalog;
    QFile file(tsPath);
    if (!file.open(QIODevice::ReadOnly)) {
        catalog.error = QStringLiteral("can't open %1").arg(tsPath);
        return catalog;
    }
    QXmlStreamReader xml(&file);
    QString context, source, translation;
    bool finished = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const auto name = xml.name();
            if (name == QLatin1String("name")) {
                context = xml.readElementText();
            } else if (name == QLatin1String("message")) {
                // Reset at each message, so a message without a translation element is not
                // credited with the previous one's.
                source.clear();
                translation.clear();
                finished = false;
            } else if (name == QLatin1String("source")) {
                source = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            } else if (name == QLatin1String("translation")) {
                // Any type attribute, such as unfinished, or empty text leaves the message
                // unfinished.
                const QString type = xml.attributes().value(QLatin1String("type")).toString();
                translation = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                finished = type.isEmpty() && !translation.isEmpty();
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("message")) {
            // Only finished messages are checked for placeholders.
            ++catalog.messages;
            if (!finished)
                catalog.unfinished << Entry(context, source);
            else if (TranslationPlaceholders(source) != TranslationPlaceholders(translation))
                catalog.placeholderMismatch << Entry(context, source) + QStringLiteral(" -> ") + translation;
        }
    }
    // On a parse error the counts gathered so far are returned along with the error.
    if (xml.hasError()) catalog.error = QStringLiteral("%1: %2").arg(tsPath, xml.errorString());
    return catalog;
}

TranslationCatalog RefreshedTranslationCatalog(const QString& name, const QString& tsPath, const QString& scratchDir) {
    TranslationCatalog failed;
    QFile argsFile(QStringLiteral(QL_BINARY_DIR "/translations/") + name + QStringLiteral(".lupdate"));
    if (!argsFile.open(QIODevice::ReadOnly)) {
        failed.error = QStringLiteral("can't open %1").arg(argsFile.fileName());
        return failed;
    }
    // The first non-empty line names the lupdate program; each further line is one argument.
    QStringList args = QString::fromUtf8(argsFile.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QString lupdate = args.takeFirst();
    const QString copy = QDir(scratchDir).filePath(QFileInfo(tsPath).fileName());
    // QFile::copy does not overwrite an existing file, so an earlier copy is removed first.
    QFile::remove(copy);
    if (!QFile::copy(tsPath, copy)) {
        failed.error = QStringLiteral("can't copy %1 to %2").arg(tsPath, copy);
        return failed;
    }
    // lupdate rewrites the copy in place, so the owner gets read and write whatever the source's
    // mode was.
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    args << QStringLiteral("-ts") << copy;
    QProcess run;
    // Merged channels let the failure text carry lupdate's output and errors together.
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(lupdate, args);
    // Failure is a run over two minutes, a crash or a non-zero exit.
    if (!run.waitForFinished(120000) || run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0) {
        failed.error = QStringLiteral("%1 failed: %2").arg(lupdate, QString::fromLocal8Bit(run.readAll()));
        return failed;
    }
    return ReadTranslationCatalog(copy);
}
