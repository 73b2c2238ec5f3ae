#include "quillane/shell/tipfile.h"

#include <QDateTime>
#include <QFileInfo>

#include <ctime>

namespace quillane {

QString CTipFile::TimeText(const QDateTime& time) {
    const time_t t = time_t(time.toSecsSinceEpoch());
    char buffer[64] = {};
    struct tm parts {};
    localtime_r(&t, &parts);
    std::strftime(buffer, sizeof buffer, "%a %b %d %H:%M:%S %Y", &parts);
    return QString::fromLatin1(buffer).trimmed();
}

bool CTipFile::Open(const QString& path, qint64 position, const QString& timeStamp) {
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::ReadOnly)) return false;
    m_strTimeStamp = TimeText(QFileInfo(path).lastModified());
    m_bTimeChanged = m_strTimeStamp != timeStamp;
    if (m_bTimeChanged) position = 0;
    m_bSeekOk = position >= 0 && position <= m_file.size() && m_file.seek(position);
    return true;
}

bool CTipFile::ReadNextTip(QString& tip) {
    tip.clear();
    if (!m_file.isOpen()) return false;
    bool wrapped = false;
    for (;;) {
        QByteArray line = m_file.readLine(kMaxLine + 1);
        if (line.isEmpty()) {
            // End of the file: once round to the top, no more.
            if (wrapped || !m_file.seek(0)) return false;
            wrapped = true;
            continue;
        }
        const char first = line.front();
        if (first == ' ' || first == '\t' || first == '\n' || first == '\r' || first == ';') continue;
        while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
        tip = QString::fromUtf8(line);
        return true;
    }
}

}  // namespace quillane
