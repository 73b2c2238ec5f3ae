#pragma once
// Reader and writer of the class library archive byte format used by layout
// files and thumbnail caches: little-endian scalars, length-prefixed strings,
// counts, and object/class tags with one shared index for classes and objects.
//
// Loading works on an in-memory byte buffer so that every length and count can
// be checked against the bytes that are really left before anything is
// allocated. Storing writes to a QIODevice (typically a CSafeFile) or a
// QByteArray. All failures are thrown as CArchiveException; callers catch it
// where a file is read and turn it into a user message.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

class QIODevice;
class CArchive;
struct CRuntimeClass;

// Schema numbers with this bit set accept any stored schema; the object reads
// the stored one with CArchive::GetObjectSchema().
constexpr uint32_t VERSIONABLE_SCHEMA = 0x80000000u;

class CArchiveException : public std::runtime_error {
public:
    enum Cause { none, genericException, readOnly, endOfFile, writeOnly, badIndex, badClass, badSchema };

    // `detail` is for diagnostics (and what()); ErrorText() is the text users see.
    CArchiveException(Cause cause, const QString& detail = QString());
    // An error whose user text is given by the thrower (e.g. the picture
    // record's "Error reading BMP info").
    static CArchiveException withText(const QString& userText);

    Cause m_cause;
    QString ErrorText() const;  // user-facing message

private:
    QString m_userText;
};

// Base of every serializable class.
class CObject {
public:
    static const CRuntimeClass classCObject;
    static const CRuntimeClass* GetThisClass() { return &classCObject; }
    virtual ~CObject() = default;
    virtual const CRuntimeClass* GetRuntimeClass() const = 0;
    virtual void Serialize(CArchive& ar);
    bool IsKindOf(const CRuntimeClass* cls) const;
};

struct CRuntimeClass {
    const char* m_lpszClassName;
    uint32_t m_wSchema;                 // stored schema (low 16 bits), VERSIONABLE_SCHEMA flag
    CObject* (*m_pfnCreateObject)();    // null for abstract classes
    const CRuntimeClass* m_pBaseClass;  // null at the root

    CObject* CreateObject() const;
    bool IsDerivedFrom(const CRuntimeClass* base) const;

    // Process-wide registry of creatable classes, name -> class. Classes add
    // themselves through IMPLEMENT_SERIAL; Find returns null for unknown names.
    // Two classes may share a stored name (the two programs each have their
    // own page object classes); FindDerived picks the one that derives from
    // `base` (any registered class of that name when base is null).
    static void Register(const CRuntimeClass* cls);
    static const CRuntimeClass* Find(const QByteArray& name);
    static const CRuntimeClass* FindDerived(const QByteArray& name, const CRuntimeClass* base);
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

#define DECLARE_SERIAL_BASE(class_name)                                       \
public:                                                                       \
    static const CRuntimeClass class##class_name;                             \
    static const CRuntimeClass* GetThisClass() { return &class##class_name; } \
    const CRuntimeClass* GetRuntimeClass() const override { return &class##class_name; }

// DECLARE_SERIAL: dynamically creatable, serializable class.
#define DECLARE_SERIAL(class_name)  \
    DECLARE_SERIAL_BASE(class_name) \
    static CObject* CreateObject();

// IMPLEMENT_SERIAL(class, base, schema): defines the run-time class and
// registers it by name. The registration runs when the object file is linked
// in; code that reads a class from an archive names it with RUNTIME_CLASS,
// which pulls the object file in.
#define IMPLEMENT_SERIAL(class_name, base_class_name, schema) \
    IMPLEMENT_SERIAL_AS(class_name, base_class_name, schema, #class_name)

// The same with an explicit stored class name (for classes that live in a
// namespace but are stored under their plain name). Use it inside the
// class's namespace.
#define IMPLEMENT_SERIAL_AS(class_name, base_class_name, schema, stored_name)                                         \
    CObject* class_name::CreateObject() { return new class_name(); }                                                  \
    const CRuntimeClass class_name::class##class_name = {stored_name, (schema), &class_name::CreateObject,            \
                                                         &base_class_name::class##base_class_name};                   \
    namespace {                                                                                                       \
    [[maybe_unused]] const bool s_registered_##class_name = (CRuntimeClass::Register(&class_name::class##class_name), \
                                                             true);                                                   \
    }

// Classes with run-time class information that are never created from an
// archive themselves (abstract bases below CObject).
#define DECLARE_DYNAMIC(class_name) DECLARE_SERIAL_BASE(class_name)
#define IMPLEMENT_DYNAMIC(class_name, base_class_name)                                  \
    const CRuntimeClass class_name::class##class_name = {#class_name, 0xFFFFu, nullptr, \
                                                         &base_class_name::class##base_class_name};

class CArchive {
public:
    enum Mode { store = 0, load = 1 };

    // Loading from bytes (the buffer is copied and owned by the archive).
    explicit CArchive(const QByteArray& data);
    // Storing into a device (buffered; Flush() or the destructor writes out,
    // and only Flush() can report a write error).
    explicit CArchive(QIODevice* device);
    // Storing into a byte array.
    explicit CArchive(QByteArray* out);
    ~CArchive();

    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    bool IsLoading() const { return m_mode == load; }
    bool IsStoring() const { return m_mode == store; }

    // Raw bytes. Read returns how many were read (fewer at the end of the
    // data); ReadExact throws endOfFile instead. Write throws on device errors.
    size_t Read(void* buf, size_t n);
    void ReadExact(void* buf, size_t n);
    QByteArray ReadBytes(size_t n);  // throws endOfFile when n > BytesLeft()
    void Write(const void* buf, size_t n);
    void Flush();              // store: hand buffered bytes to the device
    size_t BytesLeft() const;  // load: bytes not yet consumed
    size_t Position() const;   // load: bytes consumed; store: bytes written

    // Scalars, little-endian. (No bool overloads: the stored width of a flag
    // is always spelled out by the caller.)
    CArchive& operator<<(int8_t v);
    CArchive& operator<<(uint8_t v);
    CArchive& operator<<(int16_t v);
    CArchive& operator<<(uint16_t v);
    CArchive& operator<<(int32_t v);
    CArchive& operator<<(uint32_t v);
    CArchive& operator<<(int64_t v);
    CArchive& operator<<(uint64_t v);
    CArchive& operator<<(float v);
    CArchive& operator<<(double v);
    CArchive& operator<<(const QString& s) {
        WriteString(s);
        return *this;
    }
    // String literals are strings here, not pointers that decay to bool.
    CArchive& operator<<(const char* s) {
        WriteString(QString::fromUtf8(s));
        return *this;
    }
    CArchive& operator>>(int8_t& v);
    CArchive& operator>>(uint8_t& v);
    CArchive& operator>>(int16_t& v);
    CArchive& operator>>(uint16_t& v);
    CArchive& operator>>(int32_t& v);
    CArchive& operator>>(uint32_t& v);
    CArchive& operator>>(int64_t& v);
    CArchive& operator>>(uint64_t& v);
    CArchive& operator>>(float& v);
    CArchive& operator>>(double& v);
    CArchive& operator>>(QString& s) {
        s = ReadString();
        return *this;
    }
    CArchive& operator<<(bool) = delete;
    CArchive& operator>>(bool&) = delete;

    // Strings: ASCII-only strings in the 8-bit form, anything else in the
    // 0xFF 0xFFFE Unicode (UTF-16LE) form. 8-bit strings are read in the
    // code page of the programs that wrote them (DecodeEightBitText).
    void WriteString(const QString& s);
    QString ReadString();

    // Counts: u16, or 0xFFFF + u32. ReadCount refuses counts above maxCount or
    // that cannot fit in the bytes left at minBytesPerItem each.
    void WriteCount(uint32_t count);
    uint32_t ReadCount(size_t minBytesPerItem = 1, uint32_t maxCount = 0x3FFFFFFEu);

    // Objects. WriteObject writes the null tag, a reference to an object
    // already written, or the class tag followed by the object's Serialize.
    void WriteObject(const CObject* obj);
    // Reads one object tag. New objects are created through the class
    // registry and must derive from `requested` (null: any CObject; else
    // badClass); a stored
    // schema that the class does not accept gives badSchema. Returns null for
    // the null tag. A reference to an object read before returns that same
    // pointer (not a new owner); a new object belongs to the caller, and
    // `created` (when given) tells the two apart.
    CObject* ReadObject(const CRuntimeClass* requested, bool* created = nullptr);
    // Owning form: refuses a reference to an object read before (badIndex), so
    // a hostile file cannot make two owners of one object.
    std::unique_ptr<CObject> ReadOwnedObject(const CRuntimeClass* requested);
    template <class T>
    std::unique_ptr<T> ReadOwned() {
        return std::unique_ptr<T>(static_cast<T*>(ReadOwnedObject(T::GetThisClass()).release()));
    }

    // Class tags alone (for callers that serialize the class, then the data).
    void WriteClass(const CRuntimeClass* cls);
    const CRuntimeClass* ReadClass(const CRuntimeClass* requested, uint32_t* schema = nullptr);

    // Schema of the object being loaded (valid inside its Serialize, also
    // after nested objects were read).
    uint32_t GetObjectSchema() const { return m_objectSchema; }

    // Limits that keep a hostile file from making the reader allocate
    // without bound (the byte count left is checked as well).
    static constexpr uint32_t kMaxMapCount = 0x3FFFFFFEu;
    static constexpr size_t kMaxStringLength = 0x10000000u;  // characters
    static constexpr size_t kMaxClassNameLength = 63;
    // Objects nest a few levels in real files; a deeper chain is hostile and
    // would otherwise exhaust the stack.
    static constexpr int kMaxNestingDepth = 256;

private:
    struct Impl;
    // Creates an object of a class just read, records it in the index and
    // lets it read itself; deletes it again when that throws.
    CObject* CreateAndLoad(const CRuntimeClass* cls, uint32_t schema);

    std::unique_ptr<Impl> d;
    Mode m_mode;
    uint32_t m_objectSchema = 0xFFFFFFFFu;
    int m_depth = 0;
};
