// The picture object's archive record: exact layout, round trip, the fields
// gated by the file version, and damaged or hostile records.
#include "support.h"

#include "quillane/document/archivecontext.h"
#include "quillane/document/quillanedoc.h"
#include "tests/support/archivebytes.h"
#include "tests/support/bytes.h"

#include <gtest/gtest.h>

using namespace quillane;

using namespace pictest;

namespace {

// Calls the base class's Serialize without virtual dispatch, so the bytes are only the rect
// record, the prefix that every picture record here starts with.
QByteArray RectPart(CDrawRect& r) {
    return ArchiveBytes([&](CArchive& ar) { r.CDrawRect::Serialize(ar); });
}

// Gives each stored field a value that stands out in the bytes; the rotate angle 70000 does not
// fit 16 bits and the levels record carries a negative parameter, so the edit words must be 32-bit
// and signed.
void Fill(CDrawImage& o) {
    o.m_rcfPage = CFloatRect{1, 2, 30, 40};
    o.m_nPage = 3;
    o.m_fPanX = 1.5f;
    o.m_pImage = Picture(3, 2, kRed);
    o.m_pImage->SetOrignWidth(300);
    o.m_pImage->SetOrignHeight(200);
    o.m_strPath = QStringLiteral("C:\\photos\\a.jpg");
    o.m_strName = QStringLiteral("a.jpg");
    o.m_strFramePath = QStringLiteral("f.png");
    o.m_bRendered = 1;
    o.m_bUseAlpha = 1;
    o.m_fCaptionHeight = 7.5f;
    o.m_nBorderSides = 9;
    o.m_bHasCaption = 0;
    o.m_editOps = {std::make_shared<ImageEditOp>(ImageEditOp::OpRotate, 70000, 1, 2, 3),
                   std::make_shared<ImageEditOp>(ImageEditOp::OpLevels, -20, 300, 100, 0)};
}

TEST(DrawImageRecord, LayoutAfterTheRectRecord) {
    CDrawImage o(CRect(0, 0, 10, 10));
    Fill(o);
    const QByteArray all = Store(o);
    const QByteArray rect = RectPart(o);
    ASSERT_TRUE(all.startsWith(rect));

    // The expected bytes are the picture's own record, the path and name strings, a run of fixed
    // fields, the frame path, then the edit count 2 and each edit as its kind followed by four
    // 32-bit parameters.
    Bytes e;
    e.raw(Store(*o.m_pImage))
        .str("C:\\photos\\a.jpg")
        .str("a.jpg")
        .i32(0)
        .i32(0)
        .i32(1)
        .i32(1)
        .f32(7.5f)
        .i32(0)
        .i32(9)
        .i32(0)
        .str("f.png")
        .i32(2)
        .i32(2)
        .i32(70000)
        .i32(1)
        .i32(2)
        .i32(3)  // 32-bit parameters
        .i32(5)
        .i32(-20)
        .i32(300)
        .i32(100)
        .i32(0);
    // Only the tail after the rect prefix is compared, so a change in CDrawRect's record does not
    // break this layout check.
    EXPECT_EQ(all.mid(rect.size()), e.b);
    // A 24-bit picture of 3 x 2 pixels is a 118-byte record.
    EXPECT_EQ(Store(*o.m_pImage).size(), 118);
}

TEST(DrawImageRecord, RoundTripKeepsEveryStoredField) {
    CDrawImage o(CRect(0, 0, 10, 10));
    Fill(o);
    o.m_pImage->SetXDPI(300);
    o.m_pFrameImage = Picture(2, 2, kGreen);
    const QByteArray bytes = Store(o);

    CQuillaneDoc doc;
    // From 2.11 on, the edit parameters are read as 32-bit words; an earlier version string would
    // read the same bytes as 16-bit words and run out of step.
    doc.m_strVersionRead = QStringLiteral("2.11");
    CArchive in(bytes);
    // The scope attaches the document while Serialize runs; the check on m_pDocument below depends
    // on it.
    CArchiveDocumentScope scope(in, &doc);
    CDrawImage back;
    back.Serialize(in);
    EXPECT_EQ(in.BytesLeft(), 0u);
    EXPECT_EQ(back.m_pDocument, &doc);
    EXPECT_EQ(back.m_rcfPage, o.m_rcfPage);
    EXPECT_FLOAT_EQ(back.m_fPanX, 1.5f);
    EXPECT_EQ(back.m_strPath, o.m_strPath);
    EXPECT_EQ(back.m_strName, o.m_strName);
    EXPECT_EQ(back.m_strFramePath, o.m_strFramePath);
    EXPECT_EQ(back.m_bRendered, 0);  // stored, but cleared on load
    EXPECT_EQ(back.m_bUseAlpha, 1);
    EXPECT_FLOAT_EQ(back.m_fCaptionHeight, 7.5f);
    EXPECT_EQ(back.m_nBorderSides, 9);
    EXPECT_EQ(back.m_bHasCaption, 0);
    ASSERT_EQ(back.m_editOps.size(), 2u);
    EXPECT_EQ(*back.m_editOps[0], ImageEditOp(ImageEditOp::OpRotate, 70000, 1, 2, 3));
    EXPECT_EQ(*back.m_editOps[1], ImageEditOp(ImageEditOp::OpLevels, -20, 300, 100, 0));
    // The frame picture is never written into the record, so the reader leaves it empty whatever
    // the source held.
    EXPECT_FALSE(back.m_pFrameImage);  // loaded again by the next rendering
    ASSERT_TRUE(back.Picture() && back.Picture()->IsValid());
    EXPECT_EQ(back.Picture()->GetRuntimeClass(), RUNTIME_CLASS(CxImageBMP));
    EXPECT_EQ(back.Picture()->GetWidth(), 3u);
    EXPECT_EQ(back.Picture()->GetOrignWidth(), 300u);
    EXPECT_EQ(back.Picture()->GetOrignHeight(), 200u);
    EXPECT_EQ(back.Picture()->GetXDPI(), 300);
    EXPECT_EQ(At(*back.Picture(), 2, 1), kRed);
    // Saved again, the record is the same (with the rendered flag cleared).
    o.m_bRendered = 0;
    // Byte equality proves the loaded object keeps every field it wrote, with the flag that
    // loading clears set to match.
    EXPECT_EQ(Store(back), Store(o));
}

// One picture record in the form of a file version: the rect record (pan
// offsets from 1.5), the caption switch (from 1.5), the frame path (from
// 1.55) and 16-bit edit words before 2.11.
QByteArray OldRecord(const char* version, CDrawImage& model) {
    // Versions are compared as numbers, so "2.10" counts as below 2.11 and "1.55" as above 1.5.
    const double v = CQuillaneDoc::VersionNumber(QString::fromLatin1(version));
    QByteArray rect = RectPart(model);
    // Files before 1.5 have no pan offsets: the two trailing floats, 8 bytes, are dropped from the
    // rect record.
    if (v < 1.5) rect.chop(8);
    Bytes e;
    e.raw(rect)
        .raw(Store(*model.m_pImage))
        .str("p.jpg")
        .str("p.jpg")
        .i32(0)
        .i32(0)
        .i32(1)
        .i32(0)
        .f32(5.0f)
        .i32(0)
        .i32(0);
    if (v >= 1.5) e.i32(0);
    if (v >= 1.55) e.str("frame.png");
    e.i32(2);
    if (v >= 2.11) {
        e.i32(2).i32(70000).i32(0).i32(0).i32(0);
        e.i32(5).i32(-20).i32(-3).i32(150).i32(0);
    } else {
        // Before 2.11 each word is 16 bits: 70000 & 0xffff is 4464, and -20 is stored as 65516,
        // which a signed read turns back into -20.
        e.le16(2).le16(uint16_t(70000 & 0xffff)).le16(0).le16(0).le16(0);
        e.le16(5).le16(uint16_t(-20)).le16(uint16_t(-3)).le16(150).le16(0);
    }
    return e.b;
}

// In 1.4 neither the pan nor the caption switch is stored, so the loaded pan is 0 and the caption
// stays at its default of 1.
TEST(DrawImageRecord, FieldsAreGatedByTheFileVersion) {
    struct Case {
        const char* version;
        int hasCaption;
        const char* framePath;
        float panX;
        int32_t angle;
    };
    // 70000 does not fit 16 bits: older files hold 4464.
    const Case cases[] = {
        {"1.4", 1, "", 0.0f, 4464},
        {"1.5", 0, "", 2.0f, 4464},
        {"1.55", 0, "frame.png", 2.0f, 4464},
        {"2.10", 0, "frame.png", 2.0f, 4464},
        {"2.11", 0, "frame.png", 2.0f, 70000},
    };
    CDrawImage model(CRect(0, 0, 10, 10));
    model.m_pImage = Picture(2, 2, kBlue);
    model.m_fPanX = 2.0f;
    for (const Case& c : cases) {
        const QByteArray bytes = OldRecord(c.version, model);
        CQuillaneDoc doc;
        doc.m_strVersionRead = QString::fromLatin1(c.version);
        CArchive in(bytes);
        CArchiveDocumentScope scope(in, &doc);
        CDrawImage back;
        back.Serialize(in);
        EXPECT_EQ(in.BytesLeft(), 0u) << c.version;
        EXPECT_EQ(back.m_bHasCaption, c.hasCaption) << c.version;
        EXPECT_EQ(back.m_strFramePath, QString::fromLatin1(c.framePath)) << c.version;
        EXPECT_FLOAT_EQ(back.m_fPanX, c.panX) << c.version;
        ASSERT_EQ(back.m_editOps.size(), 2u) << c.version;
        EXPECT_EQ(back.m_editOps[0]->p1, c.angle) << c.version;
        // Signed parameters of the levels record come back negative.
        EXPECT_EQ(*back.m_editOps[1], ImageEditOp(ImageEditOp::OpLevels, -20, -3, 150, 0)) << c.version;
        EXPECT_EQ(At(*back.Picture(), 1, 1), kBlue) << c.version;
        // Whatever was read, the record is written in the current form.
        const QByteArray again = Store(back);
        // Two edits of five 32-bit words take 40 bytes, so the count sits 44 bytes from the end;
        // finding it there as a 32-bit 2 shows the current form is written.
        EXPECT_EQ(again.right(44).left(4), Bytes().i32(2).b) << c.version;
    }
}

TEST(DrawImageRecord, EmptyAndMissingPicturesRoundTrip) {
    EnsureGuiApplication();
    CDrawImage o(CRect(0, 0, 10, 10));
    o.m_rcfPage = CFloatRect{0, 0, 50, 50};
    o.m_strPath = QStringLiteral("/nowhere/photo.jpg");
    o.m_fillBrush = LOGBRUSH{BS_SOLID, kBlue, 0};
    // With no picture the object stores an empty picture record, yet loading still gives a picture
    // object, only an invalid one.
    const QByteArray bytes = Store(o);  // no picture: an empty record
    CArchive in(bytes);
    CDrawImage back;
    back.Serialize(in);
    EXPECT_EQ(in.BytesLeft(), 0u);
    ASSERT_TRUE(back.Picture());
    EXPECT_FALSE(back.Picture()->IsValid());
    EXPECT_EQ(Store(back), bytes);
    // The path does not exist and there is no stored picture to fall back on, so the reload fails
    // and drawing leaves the blank canvas untouched.
    EXPECT_FALSE(back.ReloadImage(nullptr, CRect(0, 0, 50, 50)));
    QImage c = Canvas();
    QPainter p(&c);
    back.Draw(&p, nullptr, CRect(0, 0, 300, 200));
    p.end();
    EXPECT_EQ(c, Canvas());
}

// ------------------------------------------------------------------ damaged records

void ExpectRefused(const QByteArray& bytes, const char* what) {
    CArchive in(bytes);
    CDrawImage back;
    EXPECT_THROW(back.Serialize(in), CArchiveException) << what;
}

// Every prefix shorter than the full record, the empty one included, must throw rather than leave
// a partly read object.
TEST(DrawImageRecord, EveryTruncationIsRefused) {
    CDrawImage o(CRect(0, 0, 10, 10));
    Fill(o);
    const QByteArray bytes = Store(o);
    for (qsizetype n = 0; n < bytes.size(); ++n) {
        CArchive in(bytes.left(n));
        CDrawImage back;
        EXPECT_THROW(back.Serialize(in), CArchiveException) << n;
    }
}

TEST(DrawImageRecord, HostileCountsSizesAndPicturesAreRefused) {
    CDrawImage o(CRect(0, 0, 10, 10));
    Fill(o);
    // With no edits the record ends in the 4-byte edit count, so countAt is its offset and
    // withCount can swap in any count followed by extra zero bytes.
    o.m_editOps.clear();
    const QByteArray good = Store(o);
    const qsizetype countAt = good.size() - 4;
    auto withCount = [&](int32_t count, qsizetype extra) {
        QByteArray b = good.left(countAt);
        b.append(Bytes().i32(count).b);
        b.append(QByteArray(extra, '\0'));
        return b;
    };
    ExpectRefused(withCount(0x7fffffff, 100), "huge edit count");
    ExpectRefused(withCount(-1, 0), "negative edit count");
    // Three edits need 3 x 20 = 60 bytes; 59 falls one byte short, and the block below shows that
    // 60 loads.
    ExpectRefused(withCount(3, 59), "count beyond the data");
    // Here all 100000 bytes are present, so the refusal comes from a limit on the count itself,
    // not from running out of data.
    ExpectRefused(withCount(5000, 5000 * 20), "count beyond any editor history");
    {
        CArchive in(withCount(3, 60));
        CDrawImage back;
        back.Serialize(in);
        EXPECT_EQ(back.m_editOps.size(), 3u);
    }

    // A path longer than any file system takes.
    {
        CDrawImage p(CRect(0, 0, 10, 10));
        p.m_strPath = QString(40000, QLatin1Char('a'));
        // The writer keeps the 40000-character path; only reading it back is refused.
        ExpectRefused(Store(p), "long path");
    }

    // A picture record claiming a picture far beyond the limits.
    {
        const QByteArray rect = RectPart(o);
        Bytes e;
        // A bitmap file header (type, size, reserved word, pixel offset 54) and a 40-byte info
        // header claiming 30000 x 30000 pixels at 24 bits, followed by only 64 bytes of pixel
        // data.
        e.raw(rect).raw("BM").i32(0).i32(0).i32(54);
        e.i32(40).i32(30000).i32(30000).le16(1).le16(24).i32(0).i32(0).i32(0).i32(0).i32(0).i32(0);
        e.raw(QByteArray(64, '\0'));
        ExpectRefused(e.b, "oversized picture");
    }
    // A picture record with an unknown header size.
    {
        QByteArray b = good;
        // 14 bytes into the picture record, past the file header, is the info header's size field;
        // 99 is not a size the reader accepts.
        const qsizetype at = RectPart(o).size() + 14;
        b.replace(at, 4, Bytes().i32(99).b);
        ExpectRefused(b, "bad info header");
    }
}

}  // namespace
