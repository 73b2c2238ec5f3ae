#pragma once
// Whole-file reads and writes for tests that prepare or inspect files.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <ctime>

// The file's bytes; empty when it cannot be read.
inline QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces the file with `bytes`; false when not all of them were written.
inline bool WriteAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Waits for the next tick of the coarse clock the file system stamps files
// with: a file written or made next is seen as written or made later.
inline void NextFileTimeTick() {
    timespec start{}, now{};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &start);
    do ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
    while (now.tv_sec == start.tv_sec && now.tv_nsec == start.tv_nsec);
}
