/*
 * Returns the copy of `name` beside the executable if it exists, else the one under
 * ../share/<program>/, else the beside path anyway.
 */
#include "common/programdata.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QString ProgramDataFile(const QString& program, const QString& name) {
    const QDir dir(QCoreApplication::applicationDirPath());
    QString beside = QDir::cleanPath(dir.filePath(name));
    if (QFileInfo::exists(beside)) return beside;
    const QString shared = QDir::cleanPath(
        dir.filePath(QStringLiteral("../share/") + program + QLatin1Char('/') + name));
    return QFileInfo::exists(shared) ? shared : beside;
}
