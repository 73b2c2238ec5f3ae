/*
 * Exercises CArchive, a little-endian binary archive that loads from a QByteArray or stores to a
 * QByteArray or QIODevice, along with the GBK 8-bit text helpers and the CRuntimeClass registry.
 * Small CObject classes are declared and registered through the serial macros, so objects can be
 * written with class tags, back references and schemas, and read back by name. Each test class
 * counts its live instances in g_liveObjects, which lets the failure tests check that everything a
 * failed read created is destroyed again. ArchiveBytes runs a writing lambda and returns the
 * stored bytes, which a loading CArchive then reads back in the same order.
 */
#include "platform/archive/archive.h"
#include "platform/archive/codepage.h"
#include "tests/support/archivebytes.h"

#include <gtest/gtest.h>

#include <QBuffer>

#include <functional>

namespace {

// Turns a hex literal into raw bytes, so expected streams can be written as readable hex.
QByteArray Hex(const char* hex) { return QByteArray::fromHex(hex); }

// Test classes -----------------------------------------------------------------

int g_liveObjects = 0;

// Base of all test classes: construction and destruction move the global live count, so a test can
// compare it before and after a read to catch leaked or doubly destroyed objects. It is only
// dynamic, not serial, so it cannot be created from a stream; the abstract-class case and the
// registry test rely on that.
class CTestBase : public CObject {
    DECLARE_DYNAMIC(CTestBase)
public:
    CTestBase() { ++g_liveObjects; }
    ~CTestBase() override { --g_liveObjects; }
};
IMPLEMENT_DYNAMIC(CTestBase, CObject)

// Stored under the page object name to check the exact new-class bytes.
class CTestRect : public CTestBase {
    DECLARE_SERIAL(CTestRect)
public:
    // Four-byte payload, so each object of this class adds exactly four data bytes after its tag,
    // which the byte-offset arithmetic in the tag tests counts on.
    int32_t value = 0;
    // One method writes or reads depending on the archive's direction, so both branches must touch
    // the same fields in the same order.
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring())
            ar << value;
        else
            ar >> value;
    }
};
// Registered under the stored name "CDrawRect", not its own, so its new-class record carries those
// nine bytes and a lookup of "CTestRect" finds nothing.
IMPLEMENT_SERIAL_AS(CTestRect, CTestBase, 0, "CDrawRect")

// No data of its own: keeps the many-object tests small.
class CTestEmpty : public CTestBase {
    DECLARE_SERIAL(CTestEmpty)
};
// Schema 0 and no data: its objects cost only their tag, 16 bytes for the first (the new-class
// record with the ten-character name) and 2 for each later one.
IMPLEMENT_SERIAL(CTestEmpty, CTestBase, 0)

// Owns a child and keeps a non-owning link to another object.
class CTestNode : public CTestBase {
    DECLARE_SERIAL(CTestNode)
public:
    std::unique_ptr<CTestBase> child;
    CTestBase* link = nullptr;
    // Set only when ReadObject reports that it created the linked object, so the node then owns
    // it; a link to an object already read stays non-owning.
    std::unique_ptr<CObject> ownedLink;  // when the link was the object's first appearance
    // Written as a one-byte flag after the two objects; a nonzero flag on reading throws after
    // child and link exist, to test cleanup of a half-built graph.
    bool failAfterChild = false;
    // Captured after the child and link are read, so it shows whether a nested object's schema
    // leaked into this object's.
    uint32_t schemaSeen = 0;
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring()) {
            // Storing order is child, link, flag; the loading branch below reads them in the same
            // order.
            ar.WriteObject(child.get());
            ar.WriteObject(link);
            ar << int8_t(failAfterChild ? 1 : 0);
            return;
        }
        // ReadOwned hands back sole ownership; reading the same object index as owned a second
        // time is refused, as a hostile case shows.
        child = ar.ReadOwned<CTestBase>();
        bool created = false;
        // created tells whether this read made a new object or resolved a back reference to one
        // already read.
        link = static_cast<CTestBase*>(ar.ReadObject(RUNTIME_CLASS(CTestBase), &created));
        if (created) ownedLink.reset(link);
        schemaSeen = ar.GetObjectSchema();
        int8_t fail = 0;
        ar >> fail;
        if (fail) throw CArchiveException::withText("Error reading node");
    }
};
// VERSIONABLE_SCHEMA lets streams with a different schema number (1 in the hand-built streams)
// load and report it through GetObjectSchema; storing writes 2.
IMPLEMENT_SERIAL(CTestNode, CTestBase, VERSIONABLE_SCHEMA | 2)

// Not derived from CTestBase.
class CTestOther : public CObject {
    DECLARE_SERIAL(CTestOther)
};
// Registered but not derived from CTestBase, so naming it where a CTestBase is expected fails with
// badClass.
IMPLEMENT_SERIAL(CTestOther, CObject, 1)

// Strings and counts -------------------------------------------------------

TEST(ArchiveStrings, LengthFormsAtEveryBoundary) {
    // Each case gives a string length, whether it takes the wide form, and the exact prefix
    // expected before the characters.
    struct Case {
        qsizetype len;
        bool wide;
        QByteArray prefix;
    };
    // Narrow lengths below 255 take one byte; 255 and up escape with ff and a 16-bit length (255
    // gives ff ff00); 0xFFFE and up add ffff and a 32-bit length, so 0xFFFE gives ff ffff
    // feff0000. Wide strings start with the fffeff marker and then use the same length forms,
    // counted in characters.
    const Case cases[] = {
        {0, false, Hex("00")},
        {254, false, Hex("fe")},
        {255, false, Hex("ffff00")},
        {0xFFFD, false, Hex("fffdff")},
        {0xFFFE, false,
         Hex("ffffff"
             "feff0000")},
        {0xFFFF, false,
         Hex("ffffff"
             "ffff0000")},
        {0x10000, false,
         Hex("ffffff"
             "00000100")},
        {1, true,
         Hex("fffeff"
             "01")},
        {254, true,
         Hex("fffeff"
             "fe")},
        {255, true,
         Hex("fffeff"
             "ffff00")},
        {0xFFFD, true,
         Hex("fffeff"
             "fffdff")},
        {0xFFFE, true,
         Hex("fffeff"
             "ffffff"
             "feff0000")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "len " << c.len << (c.wide ? " wide" : ""));
        // A string of é takes the wide form and a string of 'x' the narrow one, as the expected
        // prefixes show.
        const QString s(c.len, c.wide ? QChar(0xE9) : QChar('x'));
        const QByteArray bytes = ArchiveBytes([&](CArchive& ar) { ar << s; });
        const qsizetype unit = c.wide ? 2 : 1;
        // Total size is the prefix plus one byte per character when narrow or two when wide, so no
        // terminator or padding is written.
        ASSERT_EQ(bytes.size(), c.prefix.size() + c.len * unit);
        EXPECT_EQ(bytes.left(c.prefix.size()).toHex(), c.prefix.toHex());
        CArchive in(bytes);
        EXPECT_EQ(in.ReadString(), s);
        // Reading must consume exactly what was written, prefix and characters alike.
        EXPECT_EQ(in.BytesLeft(), 0u);
    }
}

TEST(ArchiveStrings, UnicodeFormAndEightBitDecoding) {
    // Wide form: marker, a one-byte count of 4, then UTF-16 little-endian units; plain ASCII is
    // stored as count 8 followed by the eight bytes.
    EXPECT_EQ(ArchiveBytes([](CArchive& ar) { ar << QString::fromUtf8("caf\xc3\xa9"); }).toHex(),
              QByteArray("fffeff04630061006600e900"));
    EXPECT_EQ(ArchiveBytes([](CArchive& ar) { ar << QString("Quillane"); }).toHex(), QByteArray("085175696c6c616e65"));

    // 8-bit strings are in the writers' code page, GBK (also when the bytes
    // happen to be valid UTF-8).
    struct Case {
        QByteArray stored;
        QString expected;
    };
    const Case cases[] = {
        {"plain", "plain"},
        {"\xcb\xce\xcc\xe5", QString::fromUtf8("\xe5\xae\x8b\xe4\xbd\x93")},  // song ti
        {"C:\\\xd5\xd5\xc6\xac\\a.jpg", QString::fromUtf8("C:\\\xe7\x85\xa7\xe7\x89\x87\\a.jpg")},
        {"caf\xa8\xa6 \x80", QString::fromUtf8("caf\xc3\xa9 \xe2\x82\xac")},
        {"\xe5\xae\x8b", QString::fromUtf8("\xe7\x80\xb9\xef\xbf\xbd")},  // UTF-8 bytes, read as GBK
        {"a\xcb", QString::fromUtf8("a\xef\xbf\xbd")},                    // lead byte cut off
        {"\xcb a", QString::fromUtf8("\xef\xbf\xbd a")},                  // lead byte without trail
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toHex().constData());
        QByteArray bytes;
        // Builds a narrow string record by hand with a one-byte length, which holds because every
        // sample is under 255 bytes.
        bytes.append(char(c.stored.size()));
        bytes.append(c.stored);
        CArchive in(bytes);
        // ReadString and DecodeEightBitText must give the same result for every sample; a cut-off
        // or unpaired lead byte still yields text rather than an exception.
        EXPECT_EQ(in.ReadString(), c.expected);
        EXPECT_EQ(DecodeEightBitText(c.stored), c.expected);
    }
}

TEST(ArchiveStrings, EightBitFieldsAreEncodedInGbkWithinTheirSize) {
    const QString song = QString::fromUtf8("\xe5\xae\x8b");  // CB CE in GBK
    struct Case {
        QString text;
        qsizetype max;
        QByteArray expected;
    };
    // The limit counts bytes, and a double-byte character that would cross it is dropped whole: 16
    // of them (32 bytes) keep only 15 (30 bytes), while "a" plus 15 fills all 31. Characters GBK
    // lacks become '?', text over the limit is cut, and an embedded NUL ends the field.
    const Case cases[] = {
        {"Arial", 31, "Arial"},
        {QString::fromUtf8("\xe5\xae\x8b\xe4\xbd\x93"), 31, "\xcb\xce\xcc\xe5"},
        {QString::fromUtf8("caf\xc3\xa9\xe2\x82\xac"), 31, "caf\xa8\xa6\x80"},
        {QString(16, song[0]), 31, QByteArray("\xcb\xce").repeated(15)},  // never half a character
        {"a" + QString(15, song[0]), 31, "a" + QByteArray("\xcb\xce").repeated(15)},
        {QString::fromUtf8("x\xed\x95\x9c\xf0\x9f\x98\x80y"), 31, "x??y"},  // not in GBK
        {QString(40, 'x'), 31, QByteArray(31, 'x')},
        {QStringLiteral("ab") + QChar(0) + QStringLiteral("cd"), 31, "ab"},
        {QString(), 31, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const QByteArray bytes = EncodeEightBitText(c.text, c.max);
        EXPECT_EQ(bytes.toHex(), c.expected.toHex());
        // Cases containing '?' are lossy, so only the others are checked for a round trip, against
        // the prefix of the input that survived truncation.
        if (!c.expected.contains('?')) {
            EXPECT_EQ(DecodeEightBitText(bytes), c.text.left(DecodeEightBitText(bytes).size()));
        }
    }
}

TEST(ArchiveCounts, BoundaryForms) {
    struct Case {
        uint32_t count;
        QByteArray bytes;
    };
    // Counts below 0xFFFF take two little-endian bytes; 0xFFFF is the escape, so it and anything
    // larger take ffff followed by 32 bits, e.g. 0x10000 gives ffff 00000100.
    const Case cases[] = {
        {0, Hex("0000")},
        {0xFFFE, Hex("feff")},
        {0xFFFF, Hex("ffff"
                     "ffff0000")},
        {0x10000, Hex("ffff"
                      "00000100")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        const QByteArray bytes = ArchiveBytes([&](CArchive& ar) { ar.WriteCount(c.count); });
        EXPECT_EQ(bytes.toHex(), c.bytes.toHex());
        CArchive in(bytes);
        EXPECT_EQ(in.ReadCount(0), c.count);
    }
}

TEST(ArchiveScalars, LittleEndianRoundTrip) {
    const QByteArray bytes = ArchiveBytes([](CArchive& ar) {
        // Each scalar is written little-endian at its natural width with no alignment or padding;
        // float 1.0 is 0000803f and double -0.5 ends in e0bf.
        ar << int32_t(-2) << uint16_t(0x1234) << float(1.0f) << double(-0.5) << int8_t(-1) << uint64_t(1);
    });
    EXPECT_EQ(bytes.toHex(), QByteArray("feffffff"
                                        "3412"
                                        "0000803f"
                                        "000000000000e0bf"
                                        "ff"
                                        "0100000000000000"));
    CArchive in(bytes);
    int32_t i;
    uint16_t w;
    float f;
    double dd;
    int8_t c;
    uint64_t q;
    in >> i >> w >> f >> dd >> c >> q;
    EXPECT_EQ(i, -2);
    EXPECT_EQ(w, 0x1234);
    EXPECT_EQ(f, 1.0f);
    EXPECT_EQ(dd, -0.5);
    EXPECT_EQ(c, -1);
    EXPECT_EQ(q, 1u);
    // All bytes are consumed, so one more read throws instead of yielding a stale or zero value.
    EXPECT_THROW(in >> i, CArchiveException);
}

// Objects --------------------------------------------------------------------

TEST(ArchiveObjects, KnownTagSequence) {
    // Two objects of one class, a null and a repeat, so each tag form appears once.
    CTestRect a, b;
    a.value = 7;
    b.value = 8;
    const QByteArray bytes = ArchiveBytes([&](CArchive& ar) {
        ar.WriteObject(&a);
        ar.WriteObject(&b);
        ar.WriteObject(nullptr);
        ar.WriteObject(&a);
    });
    // a: new-class tag ffff, schema 0, name length 9 and the name, then value 7; the class becomes
    // index 1 and a index 2. b: class reference 0x8001 (the high bit marks a class) and value 8,
    // becoming index 3. Null is 0000, and the repeat of a is the plain index 0002.
    EXPECT_EQ(bytes.toHex(), (QByteArray("ffff"
                                         "0000"
                                         "0900") +
                              QByteArray("CDrawRect").toHex() +
                              "07000000"
                              "0180"
                              "08000000"
                              "0000"
                              "0200"));

    CArchive in(bytes);
    std::unique_ptr<CTestRect> ra = in.ReadOwned<CTestRect>();
    std::unique_ptr<CTestRect> rb = in.ReadOwned<CTestRect>();
    ASSERT_TRUE(ra && rb);
    EXPECT_EQ(ra->value, 7);
    EXPECT_EQ(rb->value, 8);
    EXPECT_EQ(in.ReadObject(RUNTIME_CLASS(CTestRect)), nullptr);
    bool created = true;
    // A back reference returns the pointer already handed out and reports created as false, so ra
    // stays its only owner.
    EXPECT_EQ(in.ReadObject(RUNTIME_CLASS(CTestBase), &created), ra.get());  // same object, not a copy
    EXPECT_FALSE(created);
}

TEST(ArchiveObjects, BigTagsPastTheIndexLimit) {
    // Class CTestEmpty gets index 1, its objects 2 .. N+1. Then a second class
    // and objects whose indices lie beyond 0x7FFF.
    constexpr int kCount = 0x8000;
    // 0x8000 objects push later indices past 0x7FFF, where tags no longer fit the two-byte forms.
    std::vector<CTestEmpty> many(kCount);
    CTestRect late1, late2;
    const QByteArray bytes = ArchiveBytes([&](CArchive& ar) {
        for (const CTestEmpty& e : many) ar.WriteObject(&e);
        ar.WriteObject(&late1);         // new class at index 0x8002, object 0x8003
        ar.WriteObject(&late2);         // class tag in the big form
        ar.WriteObject(&many[0x7FFC]);  // index 0x7FFE: last small reference
        ar.WriteObject(&many[0x7FFD]);  // index 0x7FFF: big reference
        ar.WriteObject(&late2);
    });
    // First object: new class "CTestEmpty" (16 bytes) and no data; later
    // ones the class tag 0x8001.
    EXPECT_EQ(bytes.mid(16, 2).toHex(), QByteArray("0180"));
    // Offset of late1's record: the first CTestEmpty took 16 bytes and each of the remaining
    // 0x7FFF took 2.
    const qsizetype tail = 16 + 2 * (kCount - 1);
    EXPECT_EQ(bytes.mid(tail, 6).toHex(), QByteArray("ffff"
                                                     "0000"
                                                     "0900"));
    // late1's record is the 6-byte header, nine name bytes and four data bytes.
    const qsizetype afterLate1 = tail + 6 + 9 + 4;
    // Class index 0x8002 no longer fits, so the tag is the escape 7fff followed by the 32-bit
    // 0x80008002, whose top bit marks a class.
    EXPECT_EQ(bytes.mid(afterLate1, 6).toHex(), QByteArray("ff7f"
                                                           "02800080"));  // class 0x8002
    // Skips late2's class tag and its four data bytes. Index 0x7FFE still fits the short form;
    // 0x7FFF equals the escape, so it is written ff7f ff7f0000, and late2 at 0x8004 is ff7f
    // 04800000.
    const qsizetype refs = afterLate1 + 6 + 4;
    EXPECT_EQ(bytes.mid(refs).toHex(), QByteArray("fe7f"
                                                  "ff7f"
                                                  "ff7f0000"
                                                  "ff7f"
                                                  "04800000"));

    CArchive in(bytes);
    std::vector<std::unique_ptr<CTestBase>> owned;
    owned.reserve(kCount + 2);
    // Objects read in order get the same indices as when written, so owned[0x7FFC] is index 0x7FFE
    // and owned[kCount + 1] is late2.
    for (int i = 0; i < kCount + 2; ++i) owned.push_back(in.ReadOwned<CTestBase>());
    EXPECT_EQ(owned[kCount]->GetRuntimeClass(), RUNTIME_CLASS(CTestRect));
    // Each of these reads resolves a small or big reference to an object already held in owned.
    EXPECT_EQ(in.ReadObject(nullptr), owned[0x7FFC].get());
    EXPECT_EQ(in.ReadObject(nullptr), owned[0x7FFD].get());
    EXPECT_EQ(in.ReadObject(nullptr), owned[kCount + 1].get());
    EXPECT_EQ(in.BytesLeft(), 0u);
}

TEST(ArchiveObjects, NestedObjectsSchemaAndLinks) {
    // outer owns inner, inner owns a rect, and outer links to that rect, so the link must come
    // back as a pointer to the rect inner owns, not a copy.
    CTestNode outer;
    outer.child = std::make_unique<CTestNode>();
    auto* inner = static_cast<CTestNode*>(outer.child.get());
    inner->child = std::make_unique<CTestRect>();
    outer.link = inner->child.get();
    {
        // Round trip through the writer: schemaSeen reports the stored schema 2.
        CArchive in(ArchiveBytes([&](CArchive& ar) { ar.WriteObject(&outer); }));
        std::unique_ptr<CTestNode> node = in.ReadOwned<CTestNode>();
        ASSERT_TRUE(node && node->child);
        auto* innerRead = static_cast<CTestNode*>(node->child.get());
        EXPECT_EQ(node->schemaSeen, 2u);
        EXPECT_EQ(node->link, innerRead->child.get());
        EXPECT_EQ(in.BytesLeft(), 0u);
    }
    // Build the stream explicitly: outer node (schema 1 stored), inner node,
    // its rect child, inner link null, inner flag, outer link -> rect, flag.
    const QByteArray bytes = Hex("ffff"
                                 "0100"
                                 "0900") +
                             QByteArray("CTestNode") +  // class 1, outer obj 2
                             Hex("0180") +              // inner node obj 3
                             Hex("ffff"
                                 "0000"
                                 "0900") +
                             QByteArray("CDrawRect") +  // class 4, rect obj 5
                             Hex("2a000000") +          // rect value
                             Hex("0000") + Hex("00") +  // inner: link null, flag
                             Hex("0500") + Hex("00");   // outer: link rect, flag
    // Indices in this stream: class CTestNode 1, outer 2, inner 3 through the class reference
    // 0180, class CDrawRect 4, rect 5; outer's link 0500 therefore points at the rect that inner
    // read.
    CArchive in(bytes);
    std::unique_ptr<CTestNode> node = in.ReadOwned<CTestNode>();
    ASSERT_TRUE(node);
    // The rect, with schema 0, is read between the start of outer and its GetObjectSchema call, so
    // the archive must restore the current object's schema after each nested read.
    EXPECT_EQ(node->schemaSeen, 1u);  // not clobbered by the nested node
    auto* innerRead = dynamic_cast<CTestNode*>(node->child.get());
    ASSERT_TRUE(innerRead);
    EXPECT_EQ(innerRead->schemaSeen, 1u);
    ASSERT_TRUE(innerRead->child);
    EXPECT_EQ(static_cast<CTestRect*>(innerRead->child.get())->value, 42);
    EXPECT_EQ(node->link, innerRead->child.get());
}

TEST(ArchiveObjects, FailedObjectIsDeletedWithWhatItRead) {
    // Live count before reading; after the throw it must be back here, meaning the node, its child
    // rect and the rect reached through the link are all gone, and nothing was destroyed twice.
    const int before = g_liveObjects;
    // Node with schema 2 at index 2, rect class 3 and rect 4; the node's link 0400 refers to its
    // own child, and then flag 1 makes Serialize throw.
    const QByteArray bytes = Hex("ffff"
                                 "0200"
                                 "0900") +
                             QByteArray("CTestNode") +
                             Hex("ffff"
                                 "0000"
                                 "0900") +
                             QByteArray("CDrawRect") + Hex("01000000") + Hex("0400") +
                             Hex("01");  // link to the rect, then fail
    CArchive in(bytes);
    try {
        // The exception from Serialize passes out through ReadObject and keeps its own text.
        in.ReadObject(RUNTIME_CLASS(CTestBase));
        FAIL() << "no exception";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.ErrorText(), "Error reading node");
    }
    EXPECT_EQ(g_liveObjects, before);
}

// Hostile input ----------------------------------------------------------------

TEST(ArchiveHostile, RefusedWithTheRightCause) {
    using C = CArchiveException::Cause;
    // New-class record for the rect class, reused by cases that need a readable first object.
    const QByteArray drawRectClass = Hex("ffff"
                                         "0000"
                                         "0900") +
                                     QByteArray("CDrawRect");
    // Deletes whatever comes back, so a read that succeeds when it should not still leaves the
    // live count intact.
    auto readBase = [](CArchive& ar) { delete ar.ReadObject(RUNTIME_CLASS(CTestBase)); };
    // Reads into unique_ptrs, so objects made before the throw are released during unwinding and
    // the live-count check still holds.
    auto readTwoOwned = [](CArchive& ar) {
        auto a = ar.ReadOwned<CTestBase>();
        auto b = ar.ReadOwned<CTestBase>();
    };
    struct Case {
        const char* name;
        QByteArray bytes;
        std::function<void(CArchive&)> read;
        C cause;
    };
    // Truncation anywhere gives endOfFile; lengths or counts the reader will not attempt give
    // genericException; class names that are empty, too long, unknown, not creatable or of the
    // wrong base give badClass; a schema other than the registered one gives badSchema; tags
    // naming nothing, the wrong kind of entry, an already owned object, or nesting 300 deep give
    // badIndex; reading or writing against the archive's direction gives writeOnly or readOnly.
    const Case cases[] = {
        {"empty", {}, [](CArchive& ar) { ar.ReadString(); }, C::endOfFile},
        {"string beyond data", Hex("05") + "ab", [](CArchive& ar) { ar.ReadString(); }, C::endOfFile},
        {"u16 string beyond data", Hex("ff0001") + "ab", [](CArchive& ar) { ar.ReadString(); }, C::endOfFile},
        {"wide string beyond data",
         Hex("fffeff"
             "0a") +
             "ab",
         [](CArchive& ar) { ar.ReadString(); }, C::endOfFile},
        {"huge string",
         Hex("ffffff"
             "ffffff7f"),
         [](CArchive& ar) { ar.ReadString(); }, C::genericException},
        {"64-bit length form",
         Hex("ffffff"
             "ffffffff"),
         [](CArchive& ar) { ar.ReadString(); }, C::genericException},
        {"count beyond data",
         Hex("ffff"
             "00000100") +
             QByteArray(100, 'x'),
         [](CArchive& ar) { ar.ReadCount(2); }, C::endOfFile},
        {"count above limit",
         Hex("ffff"
             "ffffff7f"),
         [](CArchive& ar) { ar.ReadCount(0, 1000); }, C::genericException},
        {"truncated tag", Hex("ff"), readBase, C::endOfFile},
        {"truncated class name",
         Hex("ffff"
             "0000"
             "0900") +
             "CDraw",
         readBase, C::endOfFile},
        {"truncated object data", drawRectClass + Hex("0700"), readBase, C::endOfFile},
        {"unknown class",
         Hex("ffff"
             "0000"
             "0400") +
             "CBad",
         readBase, C::badClass},
        {"wrong base class",
         Hex("ffff"
             "0100"
             "0a00") +
             "CTestOther",
         readBase, C::badClass},
        {"abstract class",
         Hex("ffff"
             "ffff"
             "0900") +
             "CTestBase",
         readBase, C::badClass},
        {"empty class name",
         Hex("ffff"
             "0000"
             "0000"),
         readBase, C::badClass},
        {"long class name",
         Hex("ffff"
             "0000"
             "c800") +
             QByteArray(200, 'C'),
         readBase, C::badClass},
        {"bad schema",
         Hex("ffff"
             "0700"
             "0900") +
             "CDrawRect" + Hex("00000000"),
         readBase, C::badSchema},
        {"object ref before any", Hex("0500"), readBase, C::badIndex},
        {"class ref before any", Hex("0580"), readBase, C::badIndex},
        {"class index 0", Hex("0080"), readBase, C::badIndex},
        {"big ref out of range",
         Hex("ff7f"
             "00010000"),
         readBase, C::badIndex},
        {"big class out of range",
         Hex("ff7f"
             "00010080"),
         readBase, C::badIndex},
        {"object ref to a class", drawRectClass + Hex("00000000") + Hex("0100"), readTwoOwned, C::badIndex},
        {"class ref to an object", drawRectClass + Hex("00000000") + Hex("0280"), readTwoOwned, C::badIndex},
        {"nesting too deep",
         Hex("ffff"
             "0200"
             "0900") +
             "CTestNode" + Hex("0180").repeated(300),
         readBase, C::badIndex},
        {"second owner of an object", drawRectClass + Hex("00000000") + Hex("0200"), readTwoOwned, C::badIndex},
        {"read on a storing archive",
         {},
         [](CArchive&) {
             QByteArray out;
             // An archive over a QByteArray pointer stores, so reading from it is refused.
             CArchive st(&out);
             st.ReadString();
         },
         C::writeOnly},
        {"write on a loading archive", {}, [](CArchive& ar) { ar << int32_t(1); }, C::readOnly},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = g_liveObjects;
        CArchive in(c.bytes);
        try {
            c.read(in);
            ADD_FAILURE() << "no exception";
        } catch (const CArchiveException& e) {
            // m_cause tells the kind of failure, and each one must also carry a non-empty user
            // text.
            EXPECT_EQ(e.m_cause, c.cause) << e.what();
            EXPECT_FALSE(e.ErrorText().isEmpty());
        }
        // No case may leave an object alive, however far the read got.
        EXPECT_EQ(g_liveObjects, before);
    }
}

TEST(ArchiveHostile, ReferenceToAFailedObjectIsRefused) {
    // The caller catches the first failure and (wrongly) goes on reading: the
    // deleted object must not come back as a reference.
    const QByteArray bytes = Hex("ffff"
                                 "0200"
                                 "0900") +
                             QByteArray("CTestNode") +
                             Hex("0000"
                                 "0000"
                                 "01") +   // child, link null, fail
                             Hex("0200");  // reference to the failed node
    // Index 2 was already given to the node before its Serialize threw, so the second read's 0200
    // must fail with badIndex instead of returning the destroyed node.
    CArchive in(bytes);
    EXPECT_THROW(in.ReadObject(nullptr), CArchiveException);
    try {
        in.ReadObject(nullptr);
        FAIL() << "no exception";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::badIndex);
    }
}

// Devices and messages ---------------------------------------------------------

TEST(ArchiveDevice, FlushWritesAndReportsFailures) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        CArchive ar(&buffer);
        // A const char* is written in the narrow form, one length byte and eight characters, then
        // four bytes of int, which makes the position 13.
        ar << "Quillane" << int32_t(5);
        EXPECT_EQ(ar.Position(), 13u);
        ar.Flush();
    }
    EXPECT_EQ(buffer.data().toHex(), QByteArray("085175696c6c616e65"
                                                "05000000"));

    QBuffer readOnly;
    readOnly.open(QIODevice::ReadOnly);
    // The archive stores although its device cannot be written to, so the write below is accepted
    // and the failure shows up at Flush as a CArchiveException.
    CArchive ar(&readOnly);
    ar << int32_t(1);
    EXPECT_THROW(ar.Flush(), CArchiveException);
}

// Each cause maps to a fixed user text, and withText keeps the caller's text.
TEST(ArchiveException, UserTexts) {
    EXPECT_EQ(CArchiveException(CArchiveException::endOfFile).ErrorText(),
              "An unexpected end of file was encountered.");
    EXPECT_EQ(CArchiveException::withText("Not a BMP").ErrorText(), "Not a BMP");
    EXPECT_NE(CArchiveException(CArchiveException::badClass).ErrorText(),
              CArchiveException(CArchiveException::badSchema).ErrorText());
}

TEST(ArchiveRegistry, FindsByNameAndBase) {
    // Lookup goes by the stored name, so the alias finds CTestRect; FindDerived also demands the
    // base, and CTestRect does not derive from CTestOther.
    EXPECT_EQ(CRuntimeClass::Find("CDrawRect"), RUNTIME_CLASS(CTestRect));
    EXPECT_EQ(CRuntimeClass::FindDerived("CDrawRect", RUNTIME_CLASS(CTestOther)), nullptr);
    EXPECT_EQ(CRuntimeClass::Find("CTestRect"), nullptr);
    EXPECT_EQ(CRuntimeClass::Find("CTestBase"), nullptr);  // not creatable, not registered
    EXPECT_TRUE(RUNTIME_CLASS(CTestRect)->IsDerivedFrom(RUNTIME_CLASS(CObject)));
}

}  // namespace
