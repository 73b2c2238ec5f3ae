#include "quillane/shell/tipfile.h"

#include <QDateTime>
#include <QFileInfo>

#include <algorithm>
#include <ctime>

namespace quillane {

namespace {

// How many bytes at the end of `piece` begin a UTF-8 character that the
// piece does not hold whole (0 when it ends between two characters).
qsizetype CutCharacterBytes(const QByteArray& piece) {
    qsizetype lead = piece.size();
    // A character is at most four bytes: its lead byte is among the last four.
    while (lead > 0 && piece.size() - lead < 4 && (uchar(piece[lead - 1]) & 0xC0) == 0x80) --lead;
    if (lead == 0) return 0;
    const uchar first = uchar(piece[lead - 1]);
    const qsizetype length = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
    const qsizetype held = piece.size() - lead + 1;
    return held < length ? held : 0;
}

}  // namespace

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
    if (m_bSeekOk && !StartsPiece(position)) {
        // Inside a line: on to the start of the next one (or the end of the
        // file, from which reading starts over at the top).
        m_bSeekOk = m_file.seek(position);
        while (m_bSeekOk) {
            const QByteArray rest = m_file.readLine(kMaxLine + 1);
            if (rest.isEmpty() || rest.endsWith('\n')) break;
        }
    }
    return true;
}

QByteArray CTipFile::ReadPiece() {
    QByteArray piece = m_file.readLine(kMaxLine + 1);
    if (piece.endsWith('\n')) return piece;
    // A piece cut short by its length gives back the start of a character
    // it could not hold whole, so the next piece begins with it.
    const qsizetype cut = CutCharacterBytes(piece);
    if (cut > 0 && cut < piece.size() && !m_file.atEnd() && m_file.seek(m_file.pos() - cut)) piece.chop(cut);
    return piece;
}

bool CTipFile::StartsPiece(qint64 position) {
    if (position == 0) return true;
    // The start of the line the position is in: after the last line end
    // before it.
    qint64 lineStart = 0;
    constexpr qint64 kBlock = 4096;
    for (qint64 end = position; end > 0 && lineStart == 0;) {
        const qint64 from = std::max<qint64>(0, end - kBlock);
        if (!m_file.seek(from)) return false;
        const QByteArray block = m_file.read(end - from);
        if (block.size() != end - from) return false;
        if (const qsizetype at = block.lastIndexOf('\n'); at >= 0) lineStart = from + at + 1;
        end = from;
    }
    if (!m_file.seek(lineStart)) return false;
    while (m_file.pos() < position)
        if (ReadPiece().isEmpty()) return false;
    const bool starts = m_file.pos() == position;
    return m_file.seek(position) && starts;
}

bool CTipFile::ReadNextTip(QString& tip) {
    tip.clear();
    if (!m_file.isOpen()) return false;
    bool wrapped = false;
    for (;;) {
        QByteArray line = ReadPiece();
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
