#include "platform/image/imagefile.h"

#include "platform/image/bytes.h"

#include <QFile>
#include <QFileInfo>

#include <sys/mman.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

// ------------------------------------------------------------------- CxFile

bool CxFile::GetLE16(uint16_t& v) {
    uint8_t b[2];
    if (Read(b, 2) != 2) return false;
    v = ximage::Le16(b);
    return true;
}

bool CxFile::GetLE32(uint32_t& v) {
    uint8_t b[4];
    if (Read(b, 4) != 4) return false;
    v = ximage::Le32(b);
    return true;
}

bool CxFile::PutLE16(uint16_t v) {
    const uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
    return Write(b, 2) == 2;
}

bool CxFile::PutLE32(uint32_t v) {
    const uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    return Write(b, 4) == 4;
}

// ------------------------------------------------------------------- CxMemFile

CxMemFile::CxMemFile() : m_writable(true) {}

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
    if (end > size_t(std::numeric_limits<qsizetype>::max())) return 0;
    if (end > size_t(m_owned.size())) {
        // Grow geometrically; QByteArray::resize alone would reallocate often.
        if (end > size_t(m_owned.capacity())) m_owned.reserve(qsizetype(std::max(end, size_t(m_owned.capacity()) * 2)));
        m_owned.resize(qsizetype(end));
    }
    std::memcpy(m_owned.data() + m_pos, buf, n);
    m_pos = end;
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
    Close();
    if (!mode || std::strchr(mode, 'w') || std::strchr(mode, 'a') || std::strchr(mode, '+')) {
        m_error = QStringLiteral("Can't open file for writing: %1").arg(path);
        return false;
    }
    QFileInfo fi(path);
    if (!fi.exists()) {
        m_error = QStringLiteral("File not found: %1").arg(path);
        return false;
    }
    if (!fi.isFile()) {
        m_error = QStringLiteral("Not a file: %1").arg(path);
        return false;
    }
    m_file = std::make_unique<QFile>(path);
    if (!m_file->open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("Can't open file: %1 (%2)").arg(path, m_file->errorString());
        m_file.reset();
        return false;
    }
    m_mapSize = m_file->size();
    if (m_mapSize > 0) {
        // Mapped with its pages populated in one go: decoders read the whole
        // file, and one fault per page costs more than the bulk setup.
        void* p = mmap(nullptr, size_t(m_mapSize), PROT_READ, MAP_PRIVATE | MAP_POPULATE, m_file->handle(), 0);
        m_map = p == MAP_FAILED ? nullptr : static_cast<const uint8_t*>(p);
        if (!m_map) {
            // Regular files map; anything else is refused with a clear text.
            m_error = QStringLiteral("Can't map file: %1").arg(path);
            m_file.reset();
            m_mapSize = 0;
            return false;
        }
    }
    m_pos = 0;
    return true;
}

void CxIOFile::Close() {
    if (m_file) {
        if (m_map) munmap(const_cast<uint8_t*>(m_map), size_t(m_mapSize));
        m_file->close();
        m_file.reset();
    }
    m_map = nullptr;
    m_mapSize = 0;
    m_pos = 0;
}

bool CxIOFile::IsOpen() const { return m_file != nullptr; }

size_t CxIOFile::Read(void* buf, size_t n) {
    if (!m_file || m_pos >= m_mapSize || n == 0) return 0;
    const size_t k = size_t(std::min<int64_t>(int64_t(n), m_mapSize - m_pos));
    std::memcpy(buf, m_map + m_pos, k);
    m_pos += int64_t(k);
    return k;
}

bool CxIOFile::Seek(int64_t offset, int origin) {
    int64_t base = 0;
    if (origin == SEEK_CUR)
        base = m_pos;
    else if (origin == SEEK_END)
        base = m_mapSize;
    const int64_t p = base + offset;
    if (p < 0) return false;
    m_pos = p;
    return true;
}
