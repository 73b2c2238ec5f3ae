#pragma once
// Reading files that came from outside without trusting what they are.
//
// Only regular files are read: a FIFO would block the reader forever and a
// device (a link to /dev/zero named like a cache file) never ends. The file
// is opened without blocking, checked on the open descriptor (so a name
// swapped after a check cannot slip something else in), and read into
// memory with a bound the caller gives from its format's own limits. A
// file that a save rewrites in place (safefile.h) is read once that
// rewrite is done (a wait of about 2 s at most), and read whole once more
// where it changed while it was read; where no read within the wait sees
// the file as one save left it, the read fails (BeingSaved) and nothing
// read is handed on. What is read is a copy: a file that another program
// writes into without the lock while it is read gives short or mixed
// bytes that the format's reader refuses with its message, never a fault.

#include "platform/fileio/reach.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>

namespace fileio {

enum class ReadStatus {
    Ok,
    NotFound,    // no such file
    CannotOpen,  // permissions, a folder on the way that is none, ...
    NotRegular,  // a folder, FIFO, socket or device
    NotOwn,      // a link or another user's file where only our own file is read
    TooLarge,    // larger than the caller's bound
    ReadError,   // the read itself failed (I/O error)
    BeingSaved,  // a rewrite in place ran on past the wait: the file is not whole yet
};

// An open regular file for reading. Closed when destroyed.
class CReadFile {
public:
    CReadFile() = default;
    ~CReadFile();
    CReadFile(const CReadFile&) = delete;
    CReadFile& operator=(const CReadFile&) = delete;

    // Opens `path` if it is a regular file, reached as `reach` says. On
    // failure Status() and ErrorText() (the system's reason) say why.
    bool Open(const QString& path, Reach reach = Reach::ThroughLinks);
    void Close();
    bool IsOpen() const { return m_fd >= 0; }

    // The size when it was opened.
    int64_t Size() const { return m_size; }
    // Reads up to n bytes at `offset`; fewer at the end of the file (it may
    // have shrunk since). -1 on a read error.
    int64_t ReadAt(void* buf, size_t n, int64_t offset);
    // The whole file, at most `maxBytes`: TooLarge past that. A file that
    // shrank while it was read gives what was there; one that changed is
    // read once more. BeingSaved (and `out` empty) where no read sees it
    // whole within the wait.
    bool ReadAll(int64_t maxBytes, QByteArray* out);
    // For a caller that reads with ReadAt: whether all it read since the
    // open (or since WaitForSave()) is the file as one save left it, no
    // rewrite in place having changed it meanwhile and none running now.
    // False with BeingSaved otherwise: what was read is not to be used.
    bool ReadWhole();
    // After ReadWhole() said no: waits (as the open does) for the rewrite
    // to end, after which the file may be read again from its start (Size()
    // is its size then). False with BeingSaved where it runs on.
    bool WaitForSave();

    ReadStatus Status() const { return m_status; }
    QString ErrorText() const { return m_error; }
    // The errno behind the failure (0 where the system gave none).
    int SystemError() const { return m_errno; }

private:
    bool Fail(ReadStatus status, int error);
    bool ReadOnce(int64_t maxBytes, QByteArray* out);
    // Takes the file's size and status change time as they are now.
    bool Mark();

    int m_fd = -1;
    int64_t m_size = 0;
    std::array<int64_t, 2> m_changed{};  // the status change time it was read at
    bool m_saveRanOn = false;            // a rewrite still ran when the open's wait ended
    ReadStatus m_status = ReadStatus::Ok;
    QString m_error;
    int m_errno = 0;
};

// Opens and reads `path` whole in one go (see CReadFile::ReadAll).
ReadStatus ReadWholeFile(const QString& path, int64_t maxBytes, QByteArray* out, QString* error = nullptr,
                         Reach reach = Reach::ThroughLinks);

}  // namespace fileio
