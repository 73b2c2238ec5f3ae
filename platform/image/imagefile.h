#pragma once
// Byte sources and sinks for the codecs. Codecs see a CxFile: Read/Seek
// work for every kind; MemoryView() gives the bytes of one held in memory
// (a buffer used in place, or a file read whole for a codec that does not
// read in blocks), and null for a file read where it lies.

#include "platform/image/imagetypes.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

namespace fileio {
class CReadFile;
}

namespace ximage {
// Files are read whole into memory up to this size; beyond it they are
// refused (no picture within the pixel limits needs a bigger file).
constexpr int64_t kMaxReadBytes = int64_t(1) << 30;
}  // namespace ximage

class CxFile {
public:
    virtual ~CxFile() = default;
    // Reads up to n bytes; returns how many were read (0 at the end).
    virtual size_t Read(void* buf, size_t n) = 0;
    // Writes n bytes; returns how many were written.
    virtual size_t Write(const void* buf, size_t n) = 0;
    // origin: SEEK_SET, SEEK_CUR or SEEK_END. False when the position would
    // be negative (the position then stays).
    virtual bool Seek(int64_t offset, int origin) = 0;
    virtual int64_t Tell() const = 0;
    virtual int64_t Size() const = 0;
    virtual bool Flush() { return true; }
    virtual bool Eof() const { return Tell() >= Size(); }
    virtual bool Error() const { return false; }
    // The whole content when it is in memory, else null (Size() bytes).
    virtual const uint8_t* MemoryView() const { return nullptr; }

    // Helpers.
    bool ReadExact(void* buf, size_t n) { return Read(buf, n) == n; }
    bool WriteAll(const void* buf, size_t n) { return Write(buf, n) == n; }
    int64_t BytesLeft() const {
        int64_t l = Size() - Tell();
        return l > 0 ? l : 0;
    }
    bool GetLE32(uint32_t& v);
};

// A read-only view of bytes owned elsewhere, or an owned growable buffer for
// writing (and reading back).
class CxMemFile : public CxFile {
public:
    // Empty, writable buffer.
    CxMemFile();
    // Read-only view of [data, data + size); the bytes must outlive the file.
    CxMemFile(const uint8_t* data, size_t size);
    // Owning copy of a byte array (implicitly shared, no deep copy).
    explicit CxMemFile(const QByteArray& bytes);

    size_t Read(void* buf, size_t n) override;
    size_t Write(const void* buf, size_t n) override;
    bool Seek(int64_t offset, int origin) override;
    int64_t Tell() const override { return int64_t(m_pos); }
    int64_t Size() const override { return int64_t(m_size); }
    const uint8_t* MemoryView() const override { return m_data; }

    // Written content (writable buffers).
    QByteArray Bytes() const;

private:
    QByteArray m_owned;
    const uint8_t* m_data = nullptr;
    size_t m_size = 0;
    size_t m_pos = 0;
    bool m_writable = false;
};

// A file on disk, read from the file as it is asked for, or read into
// memory whole (MemoryView() non-null once loaded). Reads are plain reads,
// never a mapping: a file rewritten in place while a decoder reads it gives
// that decoder's error, never a fault on a page that is gone. Only regular
// files are opened (never a FIFO or device). Files are written whole
// through CSafeFile (platform/fileio), which never leaves a half-written
// file under the target's name.
class CxIOFile : public CxFile {
public:
    CxIOFile();
    ~CxIOFile() override;
    CxIOFile(const CxIOFile&) = delete;
    CxIOFile& operator=(const CxIOFile&) = delete;

    // mode "rb" (reading is all it does): opens and loads the whole file.
    // On failure ErrorText() says why.
    bool Open(const QString& path, const char* mode);
    // The two steps of Open, for callers that look at the first bytes
    // before they read the rest: OpenUnread, Head, then Load. Without Load
    // the file is read from the disk as the decoder asks (decoders that
    // read a picture a part at a time need no copy of the file).
    bool OpenUnread(const QString& path);
    size_t Head(uint8_t* buf, size_t n);
    int64_t FileSize() const;
    bool Load();
    // For a file read where it lies: whether all read from it since it
    // was opened (or since Reread()) is the file as one save left it (a
    // file read whole into memory is). False where a save rewrote it in
    // place meanwhile: what was read from it is not to be used.
    bool ReadWhole();
    // After ReadWhole() said no: waits for that save to end, after which
    // the file is read again from its start. False with ErrorKind() and
    // ErrorText() where the save runs on past the wait.
    bool Reread();
    void Close();
    bool IsOpen() const;
    QString ErrorText() const { return m_error; }
    // Unreadable, or FileTooLarge for a file beyond what is read into memory.
    CxImageError ErrorKind() const { return m_errorKind; }
    // The system's reason for an Unreadable file.
    CxErrorDetail ErrorDetail() const { return m_errorDetail; }

    size_t Read(void* buf, size_t n) override;
    size_t Write(const void*, size_t) override { return 0; }
    bool Seek(int64_t offset, int origin) override;
    int64_t Tell() const override { return m_pos; }
    int64_t Size() const override;
    bool Error() const override { return m_readError; }
    const uint8_t* MemoryView() const override;

private:
    size_t ReadFromDisk(uint8_t* buf, size_t n);
    // The words of a failure of the file read (m_file) to read it.
    void ReadFailed();

    std::unique_ptr<fileio::CReadFile> m_file;
    QString m_path;
    QByteArray m_bytes;
    bool m_loaded = false;
    int64_t m_pos = 0;
    QString m_error;
    CxImageError m_errorKind = CxImageError::None;
    CxErrorDetail m_errorDetail;
    // Small reads from the disk are served from a window read ahead.
    std::vector<uint8_t> m_window;
    int64_t m_windowAt = 0;
    size_t m_windowLen = 0;
    bool m_readError = false;
};
