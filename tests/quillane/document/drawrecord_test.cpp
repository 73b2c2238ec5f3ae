// Archive records of page objects: exact bytes, round trips, file versions
// and damaged polygon records.
#include "quillane/document/archivecontext.h"
#include "quillane/document/drawpoly.h"
#include "quillane/document/drawrect.h"
#include "quillane/document/quillanedoc.h"
#include "tests/support/archivebytes.h"
#include "tests/support/bytes.h"

#include <gtest/gtest.h>

using namespace quillane;

namespace {

// FillBase gives each base field a distinct value that is not the default, so a dropped or swapped
// field changes the stored bytes. It uses a rectangle with negative corners, a fill flag of 0xffff
// to test unsigned widening, and colour values with high bits set.
void FillBase(CDrawObj& o) {
    o.m_rcWindow = CRect(1, 2, 3, 4);
    o.m_nPage = 5;
    o.m_rcPage = CRect(6, 7, 8, 9);
    o.m_rcfPage = CFloatRect{6.25f, 7.0f, 8.5f, 9.0f};
    o.m_rcStart = CRect(-1, -2, -3, -4);
    o.m_rcTrack = CRect(10, 11, 12, 13);
    o.m_rcfPlaced = CFloatRect{1.5f, 2.5f, 3.5f, 4.5f};
    o.m_bOutline = 1;
    o.m_outlinePen = LOGPEN{PS_INSIDEFRAME, CPoint(2, 3), 0x00112233};
    o.m_bFill = 0xffff;
    o.m_fillBrush = LOGBRUSH{BS_NULL, 0xff000000, 1};
}

TEST(DrawRecord, BaseRecordIsExactly132Bytes) {
    CDrawObj obj;
    FillBase(obj);
    Bytes e;
    // The expected layout adds up to 132 bytes. Four rectangles and two float rectangles at 16
    // bytes each, plus the 4-byte page number, give 100. The two 16-bit flags add 4, the pen
    // (style, width x, width y, colour) adds 16, and the brush adds 12.
    e.rect(1, 2, 3, 4)
        .i32(5)
        .rect(6, 7, 8, 9)
        .frect(6.25f, 7.0f, 8.5f, 9.0f)
        .rect(-1, -2, -3, -4)
        .rect(10, 11, 12, 13)
        .frect(1.5f, 2.5f, 3.5f, 4.5f)
        .le16(1)
        .le32(PS_INSIDEFRAME)
        .i32(2)
        .i32(3)
        .le32(0x00112233)
        .le16(0xffff)
        .le32(BS_NULL)
        .le32(0xff000000)
        .le32(1);
    // This is an ASSERT so that a miscounted expectation stops the test before the comparison with
    // the stored bytes, whose failure would be misleading.
    ASSERT_EQ(e.b.size(), int(kDrawObjRecordSize));
    EXPECT_EQ(Store(obj), e.b);

    // Loading widens the 16-bit flags without sign and takes the document
    // of the archive.
    CQuillaneDoc doc;
    CArchive in(e.b);
    CArchiveDocumentScope scope(in, &doc);
    CDrawObj back;
    back.Serialize(in);
    // No bytes left means the loader read exactly one base record and nothing more.
    EXPECT_EQ(in.BytesLeft(), 0u);
    EXPECT_EQ(back.m_bFill, 0xffff);
    EXPECT_EQ(back.m_rcfPage, obj.m_rcfPage);
    EXPECT_EQ(back.m_rcStart, obj.m_rcStart);
    EXPECT_EQ(back.m_outlinePen, obj.m_outlinePen);
    EXPECT_EQ(back.m_fillBrush, obj.m_fillBrush);
    EXPECT_EQ(back.m_pDocument, &doc);
}

// FillSample builds on FillBase. The two RTF strings are 13 and 11 characters long, and the layout
// test below checks those exact lengths as one-byte prefixes.
void FillSample(CDrawRect& r) {
    FillBase(r);
    r.m_nShape = SHAPE_ROUND_RECTANGLE;
    r.m_ptRoundness = CPoint(16, 18);
    r.m_nFitMode = 2;
    r.m_nChosenFitMode = 1;
    r.m_strRenderedRtf = QStringLiteral("{\\rtf1 drawn}");
    r.m_strRtf = QStringLiteral("{\\rtf1 #fn}");
    r.m_font.SetFaceName("Arial");
    r.m_font.SetHeight(-14);
    r.m_crTextBack = 0xff000000;
    r.m_crText = 0x0000ff;
    r.m_nTextAlign = 5;
    r.m_nFrameStyle = 2;
    r.m_crFrame = 0x00ff00;
    r.m_nFrameWidth = 3;
    r.m_nFrameOption = 1;
    r.m_nFrameSides = 15;
    r.m_fRotation = 90.0f;
    // Pair i holds the i-th field token with the value "v" followed by i. For example, pair 0 is
    // stored as "v0" and then "#fn".
    for (int i = 0; i < kFieldPairCount; ++i)
        r.m_fieldTokens[size_t(i)] = {QString::fromLatin1(kFieldTokens[i]), QStringLiteral("v%1").arg(i)};
    r.m_fPanX = -3.5f;
    r.m_fPanY = 4.25f;
}

TEST(DrawRecord, RectRecordLayoutAndRoundTrip) {
    CDrawRect r(CRect(0, 0, 10, 10));
    FillSample(r);
    const QByteArray stored = Store(r);
    // Fixed part after the base: shape, roundness, fit modes.
    Bytes after;
    // After the base record come the 16-bit shape, the two roundness ints and the two fit modes: 2
    // + 16 = 18 bytes.
    after.le16(SHAPE_ROUND_RECTANGLE).i32(16).i32(18).i32(2).i32(1);
    EXPECT_EQ(stored.mid(kDrawObjRecordSize, after.b.size()), after.b);
    // Strings, then the 60-byte font, then nine ints, ten pairs (value
    // first), then the pan offsets.
    qsizetype pos = qsizetype(kDrawObjRecordSize) + after.b.size();
    // Each string has a one-byte length prefix. The rendered RTF (13 characters) comes before the
    // source RTF (11 characters).
    EXPECT_EQ(uint8_t(stored[pos]), 13);
    pos += 1 + 13;
    EXPECT_EQ(uint8_t(stored[pos]), 11);
    pos += 1 + 11;
    const auto font = LogFontToBytes(r.m_font.GetLogFont());
    EXPECT_EQ(stored.mid(pos, 60), QByteArray(reinterpret_cast<const char*>(font.data()), 60));
    pos += 60;
    Bytes ints;
    // The nine 4-byte values are 36 bytes: text background, text colour, alignment, frame style,
    // frame colour, width, option, sides, and the rotation stored as a float.
    ints.le32(0xff000000).le32(0x0000ff).i32(5).i32(2).le32(0x00ff00).i32(3).i32(1).i32(15).f32(90.0f);
    EXPECT_EQ(stored.mid(pos, 36), ints.b);
    pos += 36;
    // The first pair is written value first: length 2 and "v0", then length 3 and "#fn".
    EXPECT_EQ(stored.mid(pos, 7), QByteArray("\x02v0\x03#fn", 7));
    Bytes pan;
    pan.f32(-3.5f).f32(4.25f);
    EXPECT_EQ(stored.right(8), pan.b);

    CArchive in(stored);
    CDrawRect back;
    back.m_pRenderCache = std::make_unique<CDrawObj>();
    back.Serialize(in);
    EXPECT_EQ(in.BytesLeft(), 0u);
    EXPECT_EQ(back.m_nShape, r.m_nShape);
    EXPECT_EQ(back.m_ptRoundness, r.m_ptRoundness);
    EXPECT_EQ(back.m_nFitMode, 2);
    EXPECT_EQ(back.m_nChosenFitMode, 1);
    EXPECT_EQ(back.m_strRenderedRtf, r.m_strRenderedRtf);
    EXPECT_EQ(back.m_strRtf, r.m_strRtf);
    EXPECT_EQ(back.m_font.GetLogFont(), r.m_font.GetLogFont());
    EXPECT_EQ(back.m_crTextBack, r.m_crTextBack);
    EXPECT_EQ(back.m_crText, r.m_crText);
    EXPECT_EQ(back.m_nTextAlign, 5);
    EXPECT_EQ(back.m_nFrameStyle, 2);
    EXPECT_EQ(back.m_crFrame, r.m_crFrame);
    EXPECT_EQ(back.m_nFrameWidth, 3);
    EXPECT_EQ(back.m_nFrameOption, 1);
    EXPECT_EQ(back.m_nFrameSides, 15);
    EXPECT_EQ(back.m_fRotation, 90.0f);
    EXPECT_EQ(back.m_fieldTokens, r.m_fieldTokens);
    EXPECT_EQ(back.m_fPanX, -3.5f);
    EXPECT_EQ(back.m_fPanY, 4.25f);
    EXPECT_EQ(back.m_pRenderCache, nullptr);  // every load drops the cache
    // Storing the loaded object again gives the same bytes, so load and store are symmetric over
    // every field.
    EXPECT_EQ(Store(back), stored);
}

TEST(DrawRecord, PanOffsetsAreReadOnlyFromVersionOnePointFive) {
    CDrawRect r(CRect(0, 0, 10, 10));
    FillSample(r);
    const QByteArray stored = Store(r);
    struct {
        const char* version;
        bool pan;
    } cases[] = {
        {"1.4", false}, {"1.0", false}, {"garbage", false}, {"1.5", true}, {"1.55", true}, {"2.10", true},
    };
    for (const auto& c : cases) {
        CQuillaneDoc doc;
        // m_strVersionRead decides whether the pan offsets are read. "garbage" is treated like an
        // old file.
        doc.m_strVersionRead = QString::fromLatin1(c.version);
        // Older files do not hold the offsets at all.
        const QByteArray bytes = c.pan ? stored : stored.left(stored.size() - 8);
        CArchive in(bytes);
        CArchiveDocumentScope scope(in, &doc);
        CDrawRect back(CRect(0, 0, 1, 1));
        back.Serialize(in);
        EXPECT_EQ(in.BytesLeft(), 0u) << c.version;
        EXPECT_EQ(back.m_fPanX, c.pan ? -3.5f : 0.0f) << c.version;
        EXPECT_EQ(back.m_pDocument, &doc);
    }
    // VersionNumber reads a leading decimal number. "2.10" gives 2.1, which is still at least 1.5,
    // and trailing letters are ignored. A leading dot is accepted, while a leading non-digit or an
    // empty string gives 0.
    EXPECT_DOUBLE_EQ(CQuillaneDoc::VersionNumber("2.10"), 2.1);
    EXPECT_DOUBLE_EQ(CQuillaneDoc::VersionNumber("1.55b"), 1.55);
    EXPECT_DOUBLE_EQ(CQuillaneDoc::VersionNumber(".5"), 0.5);
    EXPECT_DOUBLE_EQ(CQuillaneDoc::VersionNumber("x1.5"), 0.0);
    EXPECT_DOUBLE_EQ(CQuillaneDoc::VersionNumber(""), 0.0);
}

TEST(DrawRecord, TruncatedRectRecordThrows) {
    CDrawRect r(CRect(0, 0, 10, 10));
    FillSample(r);
    const QByteArray stored = Store(r);
    // The cut points are: an empty record, inside the first rectangle, one byte short of the
    // 132-byte base, inside the rectangle's own fields, and one byte short of the pan offsets.
    // Each cut must throw, not return a partial object.
    for (qsizetype cut : {qsizetype(0), qsizetype(10), qsizetype(131), qsizetype(200), stored.size() - 1}) {
        CArchive in(stored.left(cut));
        CDrawRect back;
        EXPECT_THROW(back.Serialize(in), CArchiveException) << cut;
    }
}

// PolyRecord writes a default base record, the 16-bit point count and allocated count, then
// pointsStored pairs (i, -i). This lets the counts disagree with the points actually present.
QByteArray PolyRecord(uint16_t nPoints, uint16_t nAllocated, int pointsStored) {
    CDrawObj base;
    Bytes b;
    b.b = Store(base);
    b.le16(nPoints).le16(nAllocated);
    for (int i = 0; i < pointsStored; ++i) b.i32(i).i32(-i);
    return b.b;
}

TEST(DrawRecord, PolygonRoundTripKeepsRoomAndCounts) {
    CDrawPoly poly(CRect(0, 0, 0, 0));
    for (CPoint p : {CPoint(1, 2), CPoint(30, 4), CPoint(5, 60)}) poly.AddPoint(p, nullptr);
    const QByteArray stored = Store(poly);
    Bytes tail;
    // After three AddPoint calls, the stored tail shows count 3 with room for 10, then the three
    // points as x, y pairs.
    tail.le16(3).le16(10).i32(1).i32(2).i32(30).i32(4).i32(5).i32(60);
    EXPECT_EQ(stored.mid(kDrawObjRecordSize), tail.b);

    CArchive in(stored);
    CDrawPoly back;
    back.Serialize(in);
    EXPECT_EQ(back.GetPointCount(), 3);
    EXPECT_EQ(back.GetAllocatedCount(), 10);
    // Handles are numbered from 1, so handle 3 is the third point.
    EXPECT_EQ(back.GetHandle(3), CPoint(5, 60));
    // The loaded window matches the points' extent: smallest x 1, smallest y 2, largest x 30,
    // largest y 60.
    EXPECT_EQ(back.m_rcWindow, CRect(1, 2, 30, 60));
}

TEST(DrawRecord, HostilePolygonCountsAreRejected) {
    struct {
        uint16_t n, room;
        int stored;
        bool ok;
    } cases[] = {
        {0, 0, 0, true},      {3, 3, 3, true},          {0, 65535, 0, true},  // room only, bounded by the 16-bit count
        {4, 3, 4, false},                                                     // more points than room
        {65535, 1, 0, false}, {65535, 65535, 2, false},  // claims more points than the record holds
        {5, 10, 4, false},
    };
    for (const auto& c : cases) {
        CArchive in(PolyRecord(c.n, c.room, c.stored));
        CDrawPoly back;
        if (c.ok) {
            EXPECT_NO_THROW(back.Serialize(in));
            EXPECT_EQ(back.GetPointCount(), c.n);
            EXPECT_EQ(back.GetAllocatedCount(), c.room);
        } else {
            EXPECT_THROW(back.Serialize(in), CArchiveException) << c.n << "/" << c.room;
            // A rejected record leaves the point count at 0, not a count read before the failure.
            EXPECT_EQ(back.GetPointCount(), 0);  // nothing half-read
        }
    }
}

}  // namespace
