#pragma once
// The tips file: plain text, one tip per line. Lines that start with a
// blank, a tab, a line end or ";" are comments or spacing. Reading starts
// where the last run stopped (a byte position kept in the profile) and
// starts over at the top when the file ends or when the file has been
// changed since (its modification time is kept too). The file is UTF-8: a
// piece of a long line ends between two characters, and a stored position
// that is not where a tip of this file starts (a position kept from the
// tips of another language, whose file may carry the same time) moves on
// to the next whole tip.

#include <QFile>
#include <QString>

namespace quillane {

class CTipFile {
public:
    // Longest piece read as one line; a longer line gives several tips.
    static constexpr int kMaxLine = 999;

    CTipFile() = default;
    CTipFile(const CTipFile&) = delete;
    CTipFile& operator=(const CTipFile&) = delete;

    // Opens `path` and moves to `position` (0 when the file's time differs
    // from `timeStamp`; the start of the next line when it lies inside a
    // piece of a line). False when the file cannot be opened.
    bool Open(const QString& path, qint64 position, const QString& timeStamp);
    bool IsOpen() const { return m_file.isOpen(); }
    // False when the stored position cannot be reached.
    bool SeekOk() const { return m_bSeekOk; }
    // The file's modification time as text ("Wed Jun 30 21:49:08 1993").
    QString TimeStamp() const { return m_strTimeStamp; }
    bool TimeStampChanged() const { return m_bTimeChanged; }
    qint64 Position() const { return m_file.isOpen() ? m_file.pos() : 0; }

    // The next tip, wrapping round at the end of the file once. A file with
    // no tip line at all gives false (and an empty tip) instead of reading
    // on for ever. Line ends, Windows ones included, are not part of a tip.
    bool ReadNextTip(QString& tip);

    // The text a modification time is kept as.
    static QString TimeText(const QDateTime& time);

private:
    // One piece of a line from the current position: up to kMaxLine bytes,
    // its line end included, never ending inside a character. Empty at the
    // end of the file.
    QByteArray ReadPiece();
    // Whether a piece starts at `position`: its line's pieces, read from
    // the line's start, reach it exactly.
    bool StartsPiece(qint64 position);

    QFile m_file;
    QString m_strTimeStamp;
    bool m_bSeekOk = true;
    bool m_bTimeChanged = false;
};

}  // namespace quillane
