/*
 * Implements the byte sources the codecs read through: a memory view or growable buffer, and a
 * disk file that is either loaded whole or read on demand through a 64 KiB read-ahead window. Each
 * keeps its own position; reads past the end return 0 and seeks refuse only negative positions. A
 * disk file opens in two steps, OpenUnread then Load, and ReadWhole and Reread let a caller
 * reading it in place learn whether a save changed it and start over. Failures record a kind, the
 * system's detail and a text for ImageErrorForUser.
 */
#include "platform/image/imagefile.h"

#include "platform/fileio/readfile.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

// ------------------------------------------------------------------- CxFile

bool CxFile::GetLE32(uint32_t& v) {
    uint8_t b[4];
    if (Read(b, 4) != 4) return false;
    // Built byte by byte, so the result is little-endian on any host; e.g. bytes 01 02 00 00 give
    // 513. A short read returns false and leaves v unchanged.
    v = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    return true;
}

// ------------------------------------------------------------------- CxMemFile

CxMemFile::CxMemFile() : m_writable(true) {}

// A null pointer gives an empty view whatever size is passed, so reads never touch it.
CxMemFile::CxMemFile(const uint8_t* data, size_t size) : m_data(data), m_size(data ? size : 0) {}

CxMemFile::CxMemFile(const QByteArray& bytes)
    : m_owned(bytes), m_data(reinterpret_cast<const uint8_t*>(m_owned.constData())), m_size(size_t(m_owned.size())) {}

size_t CxMemFile::Read(void* buf, size_t n) {
    if (m_pos >= m_size || n == 0) return 0;
    const size_t k = std::min(n, m_size - m_pos);
    std::memcpy(buf, m_data + m_pos, k);
    m_pos += k;
    return k;
}

size_t CxMemFile::Write(const void* buf, size_t n) {
    if (!m_writable || n == 0) return 0;
    const size_t end = m_pos + n;
    // The end must fit in qsizetype for QByteArray; a write that would not is refused whole and
    // returns 0.
    if (end > size_t(std::numeric_limits<qsizetype>::max())) return 0;
    if (end > size_t(m_owned.size())) {
        // Grow geometrically; QByteArray::resize alone would reallocate often.
        if (end > size_t(m_owned.capacity())) m_owned.reserve(qsizetype(std::max(end, size_t(m_owned.capacity()) * 2)));
        m_owned.resize(qsizetype(end));
    }
    std::memcpy(m_owned.data() + m_pos, buf, n);
    m_pos = end;
    // Refreshed after every write because reserve or resize may have moved the buffer.
    m_data = reinterpret_cast<const uint8_t*>(m_owned.constData());
    m_size = std::max(m_size, end);
    return n;
}

bool CxMemFile::Seek(int64_t offset, int origin) {
    int64_t base = 0;
    if (origin == SEEK_CUR)
        base = int64_t(m_pos);
    else if (origin == SEEK_END)
        base = int64_t(m_size);
    const int64_t p = base + offset;
    if (p < 0) return false;
    // Reading past the end is allowed (reads return 0); writing past the end
    // fills the gap with zeros.
    if (m_writable && size_t(p) > m_size) {
        const size_t old = m_size;
        m_pos = m_size;
        // e.g. size 10 and a seek to 16 writes 6 zeros from position 10, so m_size is 16 before
        // the position is set.
        std::vector<uint8_t> zeros(size_t(p) - old, 0);
        Write(zeros.data(), zeros.size());
    }
    m_pos = size_t(p);
    return true;
}

QByteArray CxMemFile::Bytes() const {
    if (m_writable) return m_owned.left(qsizetype(m_size));
    return QByteArray(reinterpret_cast<const char*>(m_data), qsizetype(m_size));
}

// ------------------------------------------------------------------- CxIOFile

CxIOFile::CxIOFile() = default;

CxIOFile::~CxIOFile() { Close(); }

bool CxIOFile::Open(const QString& path, const char* mode) {
    // Any writing mode, or none, is refused as Unsupported after closing what was open.
    if (!mode || std::strchr(mode, 'w') || std::strchr(mode, 'a') || std::strchr(mode, '+')) {
        Close();
        m_error = QStringLiteral("Can't open file for writing: %1").arg(path);
        m_errorKind = CxImageError::Unsupported;
        return false;
    }
    return OpenUnread(path) && Load();
}

bool CxIOFile::OpenUnread(const QString& path) {
    Close();
    m_error.clear();
    m_errorKind = CxImageError::Unreadable;
    m_errorDetail = {};
    m_path = path;
    auto file = std::make_unique<fileio::CReadFile>();
    // A file that a save rewrites in place past the open's wait is not read.
    if (!file->Open(path) || (!file->ReadWhole() && !file->WaitForSave())) {
        m_errorDetail = {file->SystemError(), file->Status() == fileio::ReadStatus::NotRegular,
                         file->Status() == fileio::ReadStatus::BeingSaved};
        switch (file->Status()) {
        case fileio::ReadStatus::NotFound: m_error = QStringLiteral("File not found: %1").arg(path); break;
        case fileio::ReadStatus::NotRegular: m_error = QStringLiteral("Not a file: %1").arg(path); break;
        default: m_error = QStringLiteral("Can't open file: %1 (%2)").arg(path, file->ErrorText()); break;
        }
        return false;
    }
    // m_file is kept only once opening succeeds, so IsOpen stays false after a failed open.
    m_file = std::move(file);
    m_errorKind = CxImageError::None;
    return true;
}

size_t CxIOFile::Head(uint8_t* buf, size_t n) {
    if (!m_file) return 0;
    // Reads from offset 0 and leaves m_pos untouched, so it works before or between Reads.
    const int64_t got = m_file->ReadAt(buf, n, 0);
    return got > 0 ? size_t(got) : 0;
}

int64_t CxIOFile::FileSize() const { return m_file ? m_file->Size() : 0; }

bool CxIOFile::Load() {
    if (!m_file) {
        if (m_error.isEmpty()) m_error = QStringLiteral("Can't open file: %1").arg(m_path);
        m_errorKind = CxImageError::Unreadable;
        return false;
    }
    if (m_loaded) return true;
    // The size cap turns a larger file into FileTooLarge through ReadFailed; dropping m_file
    // afterwards makes IsOpen false and later reads return 0.
    if (!m_file->ReadAll(ximage::kMaxReadBytes, &m_bytes)) {
        ReadFailed();
        m_file.reset();
        return false;
    }
    m_loaded = true;
    m_pos = 0;
    return true;
}

void CxIOFile::ReadFailed() {
    const fileio::ReadStatus status = m_file->Status();
    m_errorKind = status == fileio::ReadStatus::TooLarge ? CxImageError::FileTooLarge : CxImageError::Unreadable;
    m_errorDetail = {m_file->SystemError(), false, status == fileio::ReadStatus::BeingSaved};
    m_error = status == fileio::ReadStatus::TooLarge
                  ? QStringLiteral("The file is too large: %1").arg(m_path)
                  : QStringLiteral("Can't read file: %1 (%2)").arg(m_path, m_file->ErrorText());
}

bool CxIOFile::ReadWhole() {
    // A loaded file, or one not open, counts as read whole: its bytes are in memory, or there are
    // none.
    if (m_loaded || !m_file || m_file->ReadWhole()) return true;
    ReadFailed();
    return false;
}

bool CxIOFile::Reread() {
    if (!m_file) return false;
    // Clearing the window and position makes the next read fetch the file afresh from its start
    // instead of serving bytes from before the save.
    m_window.clear();
    m_windowAt = 0;
    m_windowLen = 0;
    m_readError = false;
    m_pos = 0;
    if (m_file->WaitForSave()) return true;
    ReadFailed();
    return false;
}

void CxIOFile::Close() {
    m_file.reset();
    m_bytes.clear();
    m_loaded = false;
    m_pos = 0;
    m_window.clear();
    m_windowAt = 0;
    m_windowLen = 0;
    m_readError = false;
}

int64_t CxIOFile::Size() const {
    if (m_loaded) return int64_t(m_bytes.size());
    return m_file ? m_file->Size() : 0;
}

bool CxIOFile::IsOpen() const { return m_file != nullptr; }

const uint8_t* CxIOFile::MemoryView() const {
    return m_loaded ? reinterpret_cast<const uint8_t*>(m_bytes.constData()) : nullptr;
}

size_t CxIOFile::ReadFromDisk(uint8_t* buf, size_t n) {
    constexpr size_t kWindow = size_t(64) << 10;
    size_t done = 0;
    while (done < n) {
        const int64_t at = m_pos + int64_t(done);
        // A request straddling the window's end takes what the window holds and loops to refill
        // from the next position.
        if (at >= m_windowAt && at < m_windowAt + int64_t(m_windowLen)) {
            const size_t off = size_t(at - m_windowAt);
            const size_t k = std::min(n - done, m_windowLen - off);
            std::memcpy(buf + done, m_window.data() + off, k);
            done += k;
            continue;
        }
        // e.g. a 100 KiB request fills no window; ReadAt fills the buffer and the loop ends with
        // whatever it returned, short or not.
        if (n - done >= kWindow) {
            // Large reads go straight into the caller's buffer.
            const int64_t got = m_file->ReadAt(buf + done, n - done, at);
            if (got < 0) m_readError = true;
            if (got > 0) done += size_t(got);
            break;
        }
        m_window.resize(kWindow);
        // e.g. a 10-byte read at 100 loads up to 64 KiB from 100, so a next read at 110 needs no
        // disk access. A short or failed read ends the loop with what was copied; a negative
        // result also sets the error flag.
        const int64_t got = m_file->ReadAt(m_window.data(), kWindow, at);
        m_windowAt = at;
        m_windowLen = got > 0 ? size_t(got) : 0;
        if (got < 0) m_readError = true;
        if (got <= 0) break;
    }
    m_pos += int64_t(done);
    return done;
}

size_t CxIOFile::Read(void* buf, size_t n) {
    const int64_t size = Size();
    if (m_pos >= size || n == 0) return 0;
    if (!m_loaded) return m_file ? ReadFromDisk(static_cast<uint8_t*>(buf), n) : 0;
    const size_t k = size_t(std::min<int64_t>(int64_t(n), size - m_pos));
    std::memcpy(buf, m_bytes.constData() + m_pos, k);
    m_pos += int64_t(k);
    return k;
}

bool CxIOFile::Seek(int64_t offset, int origin) {
    int64_t base = 0;
    if (origin == SEEK_CUR)
        base = m_pos;
    else if (origin == SEEK_END)
        base = Size();
    const int64_t p = base + offset;
    if (p < 0) return false;
    // Any non-negative position is accepted, even past the end, where Read then returns 0.
    m_pos = p;
    return true;
}
