/*
 * Reads and writes the archive format. Loading keeps its own copy of the bytes and a read offset;
 * every read first checks the bytes left and throws endOfFile when they are short. Storing appends
 * either straight to a byte array or to a buffer that goes to the device in 64 KiB pieces. Classes
 * and objects share one index counter that starts at 1 (0 is null). The writer keeps maps from
 * class or object to index, and the reader keeps a vector in the same order, so a stored index
 * resolves to the same entry. Class records are matched by name against a process-wide registry
 * guarded by a mutex.
 */
#include "platform/archive/archive.h"

#include "platform/archive/codepage.h"

#include <QIODevice>
#include <QtEndian>

#include <cstring>
#include <map>
#include <mutex>
#include <unordered_map>

namespace {

// Tags of the object stream.
constexpr uint16_t kNullTag = 0x0000;
// Starts a new class record: this tag, a u16 schema, a u16 name length, then the name bytes.
constexpr uint16_t kNewClassTag = 0xFFFF;
// The high bit of a 16-bit tag marks a reference to a class already seen; the low 15 bits hold its
// index.
constexpr uint16_t kClassTag = 0x8000;
// An escape: a u32 tag follows, for indices that do not fit in 15 bits.
constexpr uint16_t kBigObjectTag = 0x7FFF;
// In the u32 form the class flag sits in bit 31.
constexpr uint32_t kBigClassTag = 0x80000000u;

// Marker after the 0xFF length byte that introduces a UTF-16 string.
constexpr uint16_t kUnicodeMarker = 0xFFFE;

// Store buffer size before bytes are handed to the device.
constexpr int kStoreBufferSize = 64 * 1024;

// A multimap, because different classes may share one stored name; the mutex guards both
// registration and lookup.
struct Registry {
    std::mutex mutex;
    std::multimap<QByteArray, const CRuntimeClass*> classes;
};

// A function-local static is built on first use, so registrations that run during static
// initialisation of other translation units find it ready.
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

template <class T>
T FromLE(const char* p) {
    return qFromLittleEndian<T>(p);
}

}  // namespace

// ---------------------------------------------------------------------------
// CArchiveException

namespace {
// Short cause name for what(); a value outside the enum gives "unknown".
const char* CauseName(CArchiveException::Cause cause) {
    switch (cause) {
    case CArchiveException::none: return "none";
    case CArchiveException::genericException: return "generic";
    case CArchiveException::readOnly: return "readOnly";
    case CArchiveException::endOfFile: return "endOfFile";
    case CArchiveException::writeOnly: return "writeOnly";
    case CArchiveException::badIndex: return "badIndex";
    case CArchiveException::badClass: return "badClass";
    case CArchiveException::badSchema: return "badSchema";
    }
    return "unknown";
}
}  // namespace

// what() reads e.g. "archive error (endOfFile): 4 bytes needed at offset 10, 2 left"; an empty
// detail leaves out the colon part.
CArchiveException::CArchiveException(Cause cause, const QString& detail)
    : std::runtime_error(std::string("archive error (") + CauseName(cause) + ")" +
                         (detail.isEmpty() ? std::string() : ": " + detail.toStdString())),
      m_cause(cause) {}

// The text is both the diagnostic detail and what ErrorText returns, in place of the per-cause
// message.
CArchiveException CArchiveException::withText(const QString& userText) {
    CArchiveException e(genericException, userText);
    e.m_userText = userText;
    return e;
}

// none and genericException, and any value outside the enum, fall through to the general message.
QString CArchiveException::ErrorText() const {
    if (!m_userText.isEmpty()) return m_userText;
    switch (m_cause) {
    case readOnly: return QStringLiteral("An attempt was made to write to a file opened for reading.");
    case endOfFile: return QStringLiteral("An unexpected end of file was encountered.");
    case writeOnly: return QStringLiteral("An attempt was made to read from a file opened for writing.");
    case badIndex: return QStringLiteral("The file has an incorrect format.");
    case badClass: return QStringLiteral("The file contained an unexpected object.");
    case badSchema: return QStringLiteral("The file contains an incorrect version of an object.");
    case none:
    case genericException: break;
    }
    return QStringLiteral("An unexpected error occurred while reading or writing the file.");
}

// ---------------------------------------------------------------------------
// CObject / CRuntimeClass

const CRuntimeClass CObject::classCObject = {"CObject", 0xFFFFu, nullptr, nullptr};

// The base stores nothing; derived classes override this for both directions.
void CObject::Serialize(CArchive&) {}

// A null class or classCObject matches every object, as IsDerivedFrom decides.
bool CObject::IsKindOf(const CRuntimeClass* cls) const { return GetRuntimeClass()->IsDerivedFrom(cls); }

CObject* CRuntimeClass::CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }

// A null base or CObject matches at once; otherwise the chain from this class itself up to its
// null root is searched.
bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const {
    if (!base || base == &CObject::classCObject) return true;
    for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass)
        if (c == base) return true;
    return false;
}

// Registering the same class object twice is ignored, while a different class with an equal name
// is added beside it. Classes without a name are skipped.
void CRuntimeClass::Register(const CRuntimeClass* cls) {
    if (!cls || !cls->m_lpszClassName) return;
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    const QByteArray name(cls->m_lpszClassName);
    auto [first, last] = r.classes.equal_range(name);
    for (auto it = first; it != last; ++it)
        if (it->second == cls) return;
    r.classes.emplace(name, cls);
}

const CRuntimeClass* CRuntimeClass::Find(const QByteArray& name) { return FindDerived(name, nullptr); }

// std::multimap keeps equal keys in insertion order, so the first registered class of that name
// that derives from base wins. With a null base, that is simply the first class of the name.
const CRuntimeClass* CRuntimeClass::FindDerived(const QByteArray& name, const CRuntimeClass* base) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    auto [first, last] = r.classes.equal_range(name);
    for (auto it = first; it != last; ++it)
        if (it->second->IsDerivedFrom(base)) return it->second;
    return nullptr;
}

// ---------------------------------------------------------------------------
// CArchive

struct CArchive::Impl {
    // Loading.
    QByteArray data;
    // The read offset; Take advances it only after a check and Read by at most the bytes left, so
    // it never passes data.size().
    size_t pos = 0;

    // Storing.
    QIODevice* device = nullptr;
    // When set, bytes go straight into this array, and neither the buffer nor the device is used.
    QByteArray* out = nullptr;
    QByteArray buffer;
    // Bytes already handed to the device; Position adds the buffered ones to this.
    size_t flushed = 0;
    // Indices already given out, so a second write of the same class or object emits a reference
    // instead of the data.
    std::unordered_map<const CRuntimeClass*, uint32_t> storedClasses;
    std::unordered_map<const CObject*, uint32_t> storedObjects;

    // One index space for classes and objects; index 0 is the null object.
    uint32_t mapCount = 1;

    // Load-side index entries, appended in the order the writer assigned indices, so entry i
    // answers tag index i.
    struct LoadEntry {
        // Dead marks an object deleted after its Serialize threw; a reference to it is refused
        // like any non-object.
        enum Kind { Null, Class, Object, Dead } kind = Null;
        const CRuntimeClass* cls = nullptr;
        uint32_t schema = 0;
        CObject* obj = nullptr;
    };
    // Entry 0 stands for the null object, matching mapCount starting at 1.
    std::vector<LoadEntry> loaded{LoadEntry{}};

    // What a tag names: the null object, a class (followed by a new object),
    // or an object seen before.
    struct Tag {
        enum Kind { Null, Class, ObjectRef } kind = Null;
        const CRuntimeClass* cls = nullptr;
        uint32_t schema = 0;
        uint32_t index = 0;
    };

    // Written as a subtraction, so a huge n cannot overflow pos + n; since pos never exceeds the
    // size, the difference cannot wrap.
    void Need(size_t n) const {
        if (n > data.size() - pos)
            throw CArchiveException(
                CArchiveException::endOfFile,
                QStringLiteral("%1 bytes needed at offset %2, %3 left").arg(n).arg(pos).arg(data.size() - pos));
    }
    // The returned pointer points into data. The position moves only after Need has passed, so a
    // throw leaves it where it was.
    const char* Take(size_t n) {
        Need(n);
        const char* p = data.constData() + pos;
        pos += n;
        return p;
    }
    uint8_t U8() { return uint8_t(*Take(1)); }
    // Multi-byte values are little-endian, e.g. the bytes 34 12 read as 0x1234.
    uint16_t U16() { return FromLE<uint16_t>(Take(2)); }
    uint32_t U32() { return FromLE<uint32_t>(Take(4)); }

    // Device output collects in the buffer until 64 KiB have gathered, so a Write may throw a
    // device error for bytes from earlier writes.
    void Put(const void* p, size_t n) {
        if (out) {
            out->append(static_cast<const char*>(p), qsizetype(n));
            return;
        }
        buffer.append(static_cast<const char*>(p), qsizetype(n));
        if (buffer.size() >= kStoreBufferSize) FlushBuffer();
    }
    void PutU8(uint8_t v) { Put(&v, 1); }
    void PutU16(uint16_t v) {
        char b[2];
        qToLittleEndian(v, b);
        Put(b, 2);
    }
    void PutU32(uint32_t v) {
        char b[4];
        qToLittleEndian(v, b);
        Put(b, 4);
    }
    // An empty buffer never touches the device, so an archive that stores into a byte array
    // flushes without one.
    void FlushBuffer() {
        if (buffer.isEmpty()) return;
        // Without a device the bytes can go nowhere; they are dropped before throwing, so a later
        // flush does not meet them again.
        if (!device) {
            buffer.clear();
            throw CArchiveException(CArchiveException::genericException, QStringLiteral("no device to write to"));
        }
        const qint64 n = device->write(buffer);
        if (n != buffer.size()) {
            // The stream is broken; do not try the same bytes again.
            buffer.clear();
            throw CArchiveException(CArchiveException::genericException,
                                    QStringLiteral("write failed: %1").arg(device->errorString()));
        }
        flushed += size_t(n);
        buffer.clear();
    }

    // One check serves classes and objects on both sides, so the writer never hands out an index
    // the reader would refuse.
    void CheckMapRoom() const {
        if (mapCount >= kMaxMapCount)
            throw CArchiveException(CArchiveException::badIndex, QStringLiteral("too many objects"));
    }

    // Length prefix of a string (after the Unicode marker for wide strings).
    void PutLength(size_t n) {
        // One byte for short lengths; e.g. 300 gives FF 2C 01, and 70000 gives FF FF FF 70 11 01
        // 00.
        if (n < 0xFF) {
            PutU8(uint8_t(n));
        } else if (n < 0xFFFE) {
            PutU8(0xFF);
            PutU16(uint16_t(n));
        } else {
            PutU8(0xFF);
            PutU16(0xFFFF);
            PutU32(uint32_t(n));
        }
    }

    Tag ReadTag(const CRuntimeClass* requested);
};

// Load mode: the archive holds its own QByteArray of the data and reads from offset 0.
CArchive::CArchive(const QByteArray& data) : d(std::make_unique<Impl>()), m_mode(load) { d->data = data; }

// Store mode into a device; the destructor flushes to it but does not delete it.
CArchive::CArchive(QIODevice* device) : d(std::make_unique<Impl>()), m_mode(store) { d->device = device; }

CArchive::CArchive(QByteArray* out) : d(std::make_unique<Impl>()), m_mode(store) { d->out = out; }

CArchive::~CArchive() {
    if (IsStoring()) {
        try {
            d->FlushBuffer();
        } catch (const CArchiveException&) {
            // A destructor cannot report; callers that need to know call Flush().
        }
    }
}

// Copies up to n bytes and never throws for a short read; at the end of the data it returns 0.
size_t CArchive::Read(void* buf, size_t n) {
    if (!IsLoading()) throw CArchiveException(CArchiveException::writeOnly);
    const size_t k = std::min(n, BytesLeft());
    if (k) std::memcpy(buf, d->data.constData() + d->pos, k);
    d->pos += k;
    return k;
}

// When fewer than n bytes are left, Take throws endOfFile before anything is copied, and the
// position stays unchanged.
void CArchive::ReadExact(void* buf, size_t n) {
    if (!IsLoading()) throw CArchiveException(CArchiveException::writeOnly);
    const char* p = d->Take(n);
    if (n) std::memcpy(buf, p, n);
}

QByteArray CArchive::ReadBytes(size_t n) {
    if (!IsLoading()) throw CArchiveException(CArchiveException::writeOnly);
    const char* p = d->Take(n);
    return QByteArray(p, qsizetype(n));
}

// Zero-length writes are skipped, so a null buffer with n = 0 is accepted.
void CArchive::Write(const void* buf, size_t n) {
    if (!IsStoring()) throw CArchiveException(CArchiveException::readOnly);
    if (n) d->Put(buf, n);
}

void CArchive::Flush() {
    if (IsStoring()) d->FlushBuffer();
}

// Always 0 while storing.
size_t CArchive::BytesLeft() const { return IsLoading() ? size_t(d->data.size()) - d->pos : 0; }

// While storing to a device this counts buffered bytes too, so it grows with every write even
// before a flush.
size_t CArchive::Position() const {
    if (IsLoading()) return d->pos;
    if (d->out) return size_t(d->out->size());
    return d->flushed + size_t(d->buffer.size());
}

// Scalars ------------------------------------------------------------------

namespace {

// Goes through Write, so the mode check and the buffering are those of raw bytes.
template <class T>
CArchive& StoreLittleEndian(CArchive& ar, T v) {
    char b[sizeof(T)];
    qToLittleEndian(v, b);
    ar.Write(b, sizeof(T));
    return ar;
}

// ReadExact throws before v is assigned, so a failed read leaves v as it was.
template <class T>
CArchive& LoadLittleEndian(CArchive& ar, T& v) {
    char b[sizeof(T)];
    ar.ReadExact(b, sizeof(T));
    v = qFromLittleEndian<T>(b);
    return ar;
}

}  // namespace

CArchive& CArchive::operator<<(int16_t v) { return StoreLittleEndian(*this, v); }
CArchive& CArchive::operator<<(uint16_t v) { return StoreLittleEndian(*this, v); }
CArchive& CArchive::operator<<(int32_t v) { return StoreLittleEndian(*this, v); }
CArchive& CArchive::operator<<(uint32_t v) { return StoreLittleEndian(*this, v); }
CArchive& CArchive::operator<<(int64_t v) { return StoreLittleEndian(*this, v); }
CArchive& CArchive::operator<<(uint64_t v) { return StoreLittleEndian(*this, v); }
CArchive& CArchive::operator<<(float v) { return StoreLittleEndian(*this, v); }
CArchive& CArchive::operator<<(double v) { return StoreLittleEndian(*this, v); }
CArchive& CArchive::operator>>(int16_t& v) { return LoadLittleEndian(*this, v); }
CArchive& CArchive::operator>>(uint16_t& v) { return LoadLittleEndian(*this, v); }
CArchive& CArchive::operator>>(int32_t& v) { return LoadLittleEndian(*this, v); }
CArchive& CArchive::operator>>(uint32_t& v) { return LoadLittleEndian(*this, v); }
CArchive& CArchive::operator>>(int64_t& v) { return LoadLittleEndian(*this, v); }
CArchive& CArchive::operator>>(uint64_t& v) { return LoadLittleEndian(*this, v); }
CArchive& CArchive::operator>>(float& v) { return LoadLittleEndian(*this, v); }
CArchive& CArchive::operator>>(double& v) { return LoadLittleEndian(*this, v); }

CArchive& CArchive::operator<<(int8_t v) {
    Write(&v, 1);
    return *this;
}
CArchive& CArchive::operator<<(uint8_t v) {
    Write(&v, 1);
    return *this;
}
CArchive& CArchive::operator>>(int8_t& v) {
    ReadExact(&v, 1);
    return *this;
}
CArchive& CArchive::operator>>(uint8_t& v) {
    ReadExact(&v, 1);
    return *this;
}

// Strings ------------------------------------------------------------------

void CArchive::WriteString(const QString& s) {
    // A load-mode archive refuses writes with readOnly.
    if (!IsStoring()) throw CArchiveException(CArchiveException::readOnly);
    const qsizetype n = s.size();
    // Only strings whose every UTF-16 unit is below 0x80 take the one-byte-per-character form.
    bool ascii = true;
    for (QChar c : s)
        if (c.unicode() >= 0x80) {
            ascii = false;
            break;
        }
    if (ascii) {
        d->PutLength(size_t(n));
        // Every character is below 0x80 here, so toLatin1 gives exactly n bytes and matches the
        // length prefix.
        const QByteArray bytes = s.toLatin1();
        d->Put(bytes.constData(), size_t(bytes.size()));
        return;
    }
    // Wide form: FF, the marker bytes FE FF, the length in UTF-16 units (not bytes), then the
    // units little-endian; e.g. "é" gives FF FE FF 01 E9 00.
    d->PutU8(0xFF);
    d->PutU16(kUnicodeMarker);
    d->PutLength(size_t(n));
    QByteArray bytes(n * 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < n; ++i) qToLittleEndian(s.at(i).unicode(), bytes.data() + 2 * i);
    d->Put(bytes.constData(), size_t(bytes.size()));
}

QString CArchive::ReadString() {
    if (!IsLoading()) throw CArchiveException(CArchiveException::writeOnly);
    bool wide = false;
    // Mirrors PutLength: after FF a u16 follows that is the Unicode marker, a 16-bit length, or
    // FFFF with a u32 after it.
    uint64_t len = d->U8();
    if (len == 0xFF) {
        uint16_t w = d->U16();
        if (w == kUnicodeMarker) {
            wide = true;
            len = d->U8();
            // After the marker, the length repeats the same one-byte, u16 or u32 scheme.
            if (len == 0xFF) {
                w = d->U16();
                len = w < 0xFFFF ? w : d->U32();
            }
        } else {
            len = w < 0xFFFF ? w : d->U32();
        }
    }
    // Lengths above kMaxStringLength are refused first. Take then checks the bytes really left
    // before the QString is allocated, so a length the data cannot hold allocates nothing.
    if (len == 0xFFFFFFFFu || len > kMaxStringLength)
        throw CArchiveException(CArchiveException::genericException,
                                QStringLiteral("string length %1 is out of range").arg(len));
    const size_t bytes = size_t(len) * (wide ? 2 : 1);
    const char* p = d->Take(bytes);
    if (!wide) return DecodeEightBitText(QByteArrayView(p, qsizetype(bytes)));
    QString s(qsizetype(len), Qt::Uninitialized);
    QChar* out = s.data();
    // Each UTF-16 unit is copied as it is; surrogate pairing is not checked.
    for (size_t i = 0; i < len; ++i) out[i] = QChar(qFromLittleEndian<uint16_t>(p + 2 * i));
    return s;
}

// Counts -------------------------------------------------------------------

void CArchive::WriteCount(uint32_t count) {
    if (!IsStoring()) throw CArchiveException(CArchiveException::readOnly);
    // e.g. 10 gives 0A 00 and 70000 gives FF FF 70 11 01 00; 0xFFFF itself takes the long form
    // because it is the escape.
    if (count < 0xFFFF) {
        d->PutU16(uint16_t(count));
    } else {
        d->PutU16(0xFFFF);
        d->PutU32(count);
    }
}

uint32_t CArchive::ReadCount(size_t minBytesPerItem, uint32_t maxCount) {
    if (!IsLoading()) throw CArchiveException(CArchiveException::writeOnly);
    const uint16_t w = d->U16();
    const uint32_t count = w != 0xFFFF ? w : d->U32();
    if (count > maxCount)
        throw CArchiveException(CArchiveException::genericException,
                                QStringLiteral("count %1 above the limit %2").arg(count).arg(maxCount));
    // e.g. a count of 1000 at 8 bytes each is refused unless 8000 bytes are left; a
    // minBytesPerItem of 0 skips this check.
    if (minBytesPerItem && uint64_t(count) * minBytesPerItem > BytesLeft())
        throw CArchiveException(
            CArchiveException::endOfFile,
            QStringLiteral("count %1 does not fit in the %2 bytes left").arg(count).arg(BytesLeft()));
    return count;
}

// Classes and objects --------------------------------------------------------

void CArchive::WriteClass(const CRuntimeClass* cls) {
    if (!IsStoring()) throw CArchiveException(CArchiveException::readOnly);
    if (!cls || !cls->m_lpszClassName)
        throw CArchiveException(CArchiveException::badClass, QStringLiteral("no class to write"));
    // A class written before becomes a reference. Index 3 gives the u16 0x8003; from index 0x7FFF
    // on, the 0x7FFF escape is followed by the index with bit 31 set.
    auto it = d->storedClasses.find(cls);
    if (it != d->storedClasses.end()) {
        const uint32_t index = it->second;
        if (index < kBigObjectTag) {
            d->PutU16(uint16_t(kClassTag | index));
        } else {
            d->PutU16(kBigObjectTag);
            d->PutU32(kBigClassTag | index);
        }
        return;
    }
    // Name lengths from 1 to 63 bytes are the only ones ReadTag accepts.
    const size_t nameLen = std::strlen(cls->m_lpszClassName);
    if (nameLen == 0 || nameLen > kMaxClassNameLength)
        throw CArchiveException(CArchiveException::badClass, QStringLiteral("class name length"));
    // The class takes the next shared index after its record; ReadTag assigns the same index when
    // it reads the record.
    d->CheckMapRoom();
    d->PutU16(kNewClassTag);
    // Only the low 16 bits are stored, so the VERSIONABLE_SCHEMA flag never reaches the file.
    d->PutU16(uint16_t(cls->m_wSchema & 0xFFFFu));
    d->PutU16(uint16_t(nameLen));
    d->Put(cls->m_lpszClassName, nameLen);
    d->storedClasses.emplace(cls, d->mapCount++);
}

void CArchive::WriteObject(const CObject* obj) {
    if (!IsStoring()) throw CArchiveException(CArchiveException::readOnly);
    // The null object is the tag 0.
    if (!obj) {
        d->PutU16(kNullTag);
        return;
    }
    auto it = d->storedObjects.find(obj);
    // An object written before becomes its bare index with no class bit, e.g. index 5 gives 05 00.
    if (it != d->storedObjects.end()) {
        const uint32_t index = it->second;
        if (index < kBigObjectTag) {
            d->PutU16(uint16_t(index));
        } else {
            d->PutU16(kBigObjectTag);
            d->PutU32(index);
        }
        return;
    }
    // The class record or reference comes first, so a new class takes its index before the
    // object's, in the same order the reader assigns them.
    WriteClass(obj->GetRuntimeClass());
    d->CheckMapRoom();
    // The index is recorded before Serialize, so an object reached again from inside its own data
    // is written as a reference instead of recursing.
    d->storedObjects.emplace(obj, d->mapCount++);
    // Storing does not change the object; Serialize serves both directions.
    const_cast<CObject*>(obj)->Serialize(*this);
}

// Decodes one tag and, for new classes, adds the class to the load index; the tag tells the caller
// whether object data follows.
CArchive::Impl::Tag CArchive::Impl::ReadTag(const CRuntimeClass* requested) {
    Tag tag;
    const uint16_t w = U16();
    if (w == kNewClassTag) {
        const uint16_t schema = U16();
        const uint16_t nameLen = U16();
        if (nameLen == 0 || nameLen > kMaxClassNameLength)
            throw CArchiveException(CArchiveException::badClass, QStringLiteral("class name length %1").arg(nameLen));
        const QByteArray name(Take(nameLen), nameLen);
        // The name must be registered under a class that derives from requested; when two classes
        // share the name, requested picks between them.
        const CRuntimeClass* cls = CRuntimeClass::FindDerived(name, requested);
        if (!cls)
            throw CArchiveException(
                CArchiveException::badClass,
                QStringLiteral("class \"%1\" is unknown or not expected here").arg(QString::fromLatin1(name)));
        // A versionable class accepts any stored schema; any other class needs the stored value to
        // equal the low 16 bits of its own.
        if (!(cls->m_wSchema & VERSIONABLE_SCHEMA) && schema != (cls->m_wSchema & 0xFFFFu))
            throw CArchiveException(CArchiveException::badSchema, QStringLiteral("class %1 schema %2, expected %3")
                                                                      .arg(QString::fromLatin1(name))
                                                                      .arg(schema)
                                                                      .arg(cls->m_wSchema & 0xFFFFu));
        CheckMapRoom();
        // Class records take an index too, so later indices stay in step with the writer's
        // counter.
        loaded.push_back(LoadEntry{LoadEntry::Class, cls, schema, nullptr});
        ++mapCount;
        tag.kind = Tag::Class;
        tag.cls = cls;
        tag.schema = schema;
        return tag;
    }

    // A 16-bit tag is widened to the 32-bit layout: the class bit moves to bit 31 and the low 15
    // bits stay, e.g. 0x8003 becomes 0x80000003 while 0x0005 stays 5.
    uint32_t ob;
    if (w == kBigObjectTag)
        ob = U32();
    else
        ob = (uint32_t(w & kClassTag) << 16) | (w & ~kClassTag);

    // Only a zero tag is null; a class flag with index 0 falls through to the index check and is
    // refused.
    if (ob == 0) return tag;  // null
    const uint32_t index = ob & ~kBigClassTag;
    if (index == 0 || index >= loaded.size())
        throw CArchiveException(CArchiveException::badIndex, QStringLiteral("index %1").arg(index));
    const LoadEntry& e = loaded[index];
    // A class reference must name a class entry and is checked against requested just as a new
    // class record is.
    if (ob & kBigClassTag) {
        if (e.kind != LoadEntry::Class)
            throw CArchiveException(CArchiveException::badIndex, QStringLiteral("index %1 is not a class").arg(index));
        if (!e.cls->IsDerivedFrom(requested))
            throw CArchiveException(
                CArchiveException::badClass,
                QStringLiteral("class %1 not expected here").arg(QString::fromLatin1(e.cls->m_lpszClassName)));
        tag.kind = Tag::Class;
        tag.cls = e.cls;
        tag.schema = e.schema;
        return tag;
    }
    // A plain index must name a live object; a class entry or a Dead entry gives badIndex.
    if (e.kind != LoadEntry::Object)
        throw CArchiveException(CArchiveException::badIndex, QStringLiteral("index %1 is not an object").arg(index));
    tag.kind = Tag::ObjectRef;
    tag.index = index;
    return tag;
}

// A new class record or a class reference both qualify; the null tag and object references are
// refused.
const CRuntimeClass* CArchive::ReadClass(const CRuntimeClass* requested, uint32_t* schema) {
    if (!IsLoading()) throw CArchiveException(CArchiveException::writeOnly);
    const Impl::Tag tag = d->ReadTag(requested);
    if (tag.kind != Impl::Tag::Class)
        throw CArchiveException(CArchiveException::badIndex, QStringLiteral("class tag expected"));
    if (schema) *schema = tag.schema;
    return tag.cls;
}

CObject* CArchive::ReadObject(const CRuntimeClass* requested, bool* created) {
    if (!IsLoading()) throw CArchiveException(CArchiveException::writeOnly);
    if (created) *created = false;
    const Impl::Tag tag = d->ReadTag(requested);
    if (tag.kind == Impl::Tag::Null) return nullptr;
    // A reference returns the pointer owned since its first read. ReadTag checks only classes
    // against requested, so the object's class is checked here.
    if (tag.kind == Impl::Tag::ObjectRef) {
        CObject* obj = d->loaded[tag.index].obj;
        if (!obj->IsKindOf(requested))
            throw CArchiveException(CArchiveException::badClass,
                                    QStringLiteral("object %1 is of an unexpected class").arg(tag.index));
        return obj;
    }
    // A class tag, new or referenced, is always followed by the object's own data.
    CObject* obj = CreateAndLoad(tag.cls, tag.schema);
    if (created) *created = true;
    return obj;
}

std::unique_ptr<CObject> CArchive::ReadOwnedObject(const CRuntimeClass* requested) {
    if (!IsLoading()) throw CArchiveException(CArchiveException::writeOnly);
    const Impl::Tag tag = d->ReadTag(requested);
    if (tag.kind == Impl::Tag::Null) return nullptr;
    if (tag.kind == Impl::Tag::ObjectRef)
        throw CArchiveException(CArchiveException::badIndex,
                                QStringLiteral("second reference to object %1").arg(tag.index));
    return std::unique_ptr<CObject>(CreateAndLoad(tag.cls, tag.schema));
}

CObject* CArchive::CreateAndLoad(const CRuntimeClass* cls, uint32_t schema) {
    // Owned by the unique_ptr until Serialize succeeds, so any throw below, the depth check
    // included, deletes the object.
    std::unique_ptr<CObject> obj(cls->CreateObject());
    if (!obj)
        throw CArchiveException(
            CArchiveException::badClass,
            QStringLiteral("class %1 cannot be created").arg(QString::fromLatin1(cls->m_lpszClassName)));
    if (m_depth >= kMaxNestingDepth)
        throw CArchiveException(CArchiveException::badIndex, QStringLiteral("objects nested too deeply"));
    d->CheckMapRoom();
    // The entry is added before Serialize, so references to this object from inside its own data
    // resolve to it.
    const size_t index = d->loaded.size();
    d->loaded.push_back(Impl::LoadEntry{Impl::LoadEntry::Object, cls, schema, obj.get()});
    ++d->mapCount;

    // The outer schema is saved and restored on both paths, so GetObjectSchema is right again for
    // the enclosing object after a nested read.
    const uint32_t outerSchema = m_objectSchema;
    m_objectSchema = schema;
    ++m_depth;
    try {
        obj->Serialize(*this);
    } catch (...) {
        --m_depth;
        // The object and everything it read are deleted with it: references
        // to them must not outlive this failure.
        for (size_t i = index; i < d->loaded.size(); ++i)
            if (d->loaded[i].kind == Impl::LoadEntry::Object) {
                d->loaded[i].kind = Impl::LoadEntry::Dead;
                d->loaded[i].obj = nullptr;
            }
        m_objectSchema = outerSchema;
        throw;
    }
    --m_depth;
    m_objectSchema = outerSchema;
    // The new object now belongs to the caller.
    return obj.release();
}
