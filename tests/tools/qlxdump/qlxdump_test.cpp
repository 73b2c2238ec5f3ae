// Runs the qlxdump binary on layouts written by the document and checks its
// JSON key by key, its messages and its exit codes.
#include "quillane/document/drawimage.h"
#include "quillane/document/drawpoly.h"
#include "quillane/document/drawtext.h"
#include "quillane/document/pagelayout.h"
#include "quillane/document/quillanedoc.h"
#include "quillane/document/undo/undomanager.h"

#include "common/thumbs/thumbcache.h"
#include "platform/image/ximagebmp.h"
#include "tests/support/fakeprinterservice.h"
#include "tests/support/files.h"
#include "tests/support/scopedinstall.h"
#include "tests/support/scratchdir.h"
#include "tests/support/scriptedmessageboxes.h"
#include "tests/support/toolrun.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace quillane;

namespace {

// Runs the qlxdump binary on files written through the document and thumbnail-cache code, then
// checks its exit code, its stdout and its stderr. The fixture installs an undo manager and a fake
// printer service with one printer, "Photo", and writes a one-byte picture file. SaveKnownLayout
// builds and saves a two-page document with four objects, recording the page width, paper width
// and devmode size, since the document computes those itself. Successful runs are parsed as JSON
// and compared key by key. Damaged, missing or foreign files must exit 1 with a stderr message and
// empty stdout, and bad command lines must exit 2.
ToolRun RunTool(const QStringList& args) { return RunTool(QStringLiteral("qlxdump"), args); }

// Sets the page and both rectangles before the document takes ownership. The pointer AddObject
// returns is cast back so callers keep the concrete type.
template <class T>
T* Add(CQuillaneDoc& doc, std::unique_ptr<T> obj, int page, CFloatRect r) {
    obj->m_nPage = page;
    obj->m_rcfPage = r;
    // The integer rectangle is derived by rounding, while the JSON "rect" key is compared against
    // the float one, e.g. 10.5 and 20.25 survive exactly.
    obj->m_rcPage = r.Rounded();
    return static_cast<T*>(doc.AddObject(std::move(obj)));
}

// A missing key or a non-array value gives an empty vector, so a size or equality check fails
// instead of crashing.
std::vector<float> Floats(const QJsonValue& v) {
    const QJsonArray values = v.toArray();
    std::vector<float> out;
    out.reserve(size_t(values.size()));
    for (const auto& x : values) out.push_back(float(x.toDouble()));
    return out;
}

class QlxdumpTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        // Points the global at this fixture's manager; TearDown clears it so nothing keeps a
        // pointer to a destroyed member.
        g_pUndoManager = &m_manager;
        // The saved document takes this printer's name, which the tool later reports as missing.
        m_printers.AddPrinter(CFakePrinterService::SamplePrinter(QStringLiteral("Photo")));
        m_picture = m_dir.filePath(QStringLiteral("photo.jpg"));
        // The image object's path points at this file, and the JSON "path" key is compared against
        // it.
        ASSERT_TRUE(WriteAll(m_picture, "x"));
    }
    void TearDown() override { g_pUndoManager = nullptr; }

    // A known layout, saved to `path`.
    void SaveKnownLayout(const QString& path) {
        CQuillaneDoc doc;
        ASSERT_TRUE(doc.OnNewDocument());
        doc.m_nPageCount = 2;
        doc.m_nCurrentPage = 2;
        doc.m_nPagesPerRow = 2;
        doc.SetZoomMode(3);
        doc.m_crBackground = 0x00102030;
        doc.m_margins = CMarginsF{30.5f, 31.25f, 32.0f, 33.0f};
        doc.m_fHeaderHeight = 25.0f;
        doc.m_header.m_strRtf = QStringLiteral("{\\rtf1 H #pn \"q\"\\par}");
        doc.m_header.m_font.SetFaceName("Courier New");
        doc.m_header.m_font.SetHeight(-20);
        doc.m_footer.m_nFrameSides = 12;
        doc.m_footer.m_font.SetFaceName(QString::fromUtf8("\xe5\xae\x8b\xe4\xbd\x93"));  // stored in GBK
        doc.m_footer.m_crBack = 0x00abcdef;
        auto page2 = CPageLayout::CreateDefault();
        page2->m_nPage = 2;
        page2->m_nArrangeMode = ARRANGE_MANUAL;
        // Both cells are then overwritten, so the JSON expects exactly [0,1,0] and [1,0,1], with
        // ARRANGE_MANUAL coming back as mode 0.
        page2->SetGrid(1, 2, CLayoutCell{1, 0, 1});
        page2->m_cells[0] = CLayoutCell{0, 1, 0};
        page2->m_cells[1] = CLayoutCell{1, 0, 1};
        // The test expects two layouts and reads index 1, so this page-2 layout follows one the
        // new document already holds.
        doc.PageLayouts().push_back(std::move(page2));

        auto shape = std::make_unique<CDrawRect>(CRect(0, 0, 5, 5));
        // The JSON reports this shape as 3.
        shape->m_nShape = SHAPE_LINE;
        Add(doc, std::move(shape), 1, CFloatRect{10.5f, 20.25f, 110.0f, 220.0f});
        auto text = std::make_unique<CDrawText>(CRect(0, 0, 5, 5));
        text->m_strRtf = QStringLiteral("{\\rtf1 T\\par}");
        Add(doc, std::move(text), 2, CFloatRect{1, 2, 3, 4});
        auto poly = std::make_unique<CDrawPoly>(CRect(0, 0, 5, 5));
        poly->AddPoint(CPoint(1, 2), nullptr);
        poly->AddPoint(CPoint(-3, 4), nullptr);
        Add(doc, std::move(poly), 1, CFloatRect{0, 0, 1, 1});
        auto image = std::make_unique<CDrawImage>(CRect(0, 0, 5, 5));
        auto pic = std::make_unique<CxImageBMP>();
        // The pixels are 3x2 at 24 bpp, but the stored original header claims 300x200. The JSON
        // must report both sizes separately.
        pic->Create(3, 2, 24);
        BITMAPINFOHEADER full = pic->GetOrignHeader();
        full.biWidth = 300;
        full.biHeight = 200;
        pic->SetOrignHeader(full);
        image->m_pImage = std::move(pic);
        image->m_strPath = m_picture;
        image->m_strName = QStringLiteral("photo.jpg");
        image->m_strFramePath = QStringLiteral("frame.png");
        image->m_editOps.push_back(std::make_shared<ImageEditOp>(ImageEditOp::OpLevels, -20, 30, 120));
        // The bottom edge 650.5 is later searched for in the raw output to check decimal
        // formatting.
        Add(doc, std::move(image), 2, CFloatRect{400.0f, 500.0f, 600.0f, 650.5f});
        ASSERT_TRUE(doc.OnSaveDocument(path));
        // Recorded after saving because these come from the document and printer setup, not from
        // the test; -1 marks a missing devmode.
        m_pageWidth = doc.m_fPageWidth;
        m_paperWidth = doc.m_nPaperWidth;
        m_devModeSize = doc.GetDevMode() ? doc.GetDevMode()->Size() : -1;
    }

    CScratchDir m_dir;
    UndoManager m_manager;
    CFakePrinterService m_printers;
    // Declared after m_printers, so the fake exists before it is installed and is uninstalled
    // before it is destroyed.
    ScopedInstall<IPrinterService> m_installPrinters{InstallPrinterService, &m_printers};
    CScriptedMessageBoxes m_boxes;
    QString m_picture;
    float m_pageWidth = 0;
    int m_paperWidth = 0;
    int m_devModeSize = 0;
};

TEST_F(QlxdumpTest, KnownLayoutKeyByKey) {
    const QString path = m_dir.filePath(QStringLiteral("known.qlx"));
    SaveKnownLayout(path);
    const ToolRun r = RunTool({path});
    // Stderr is streamed on failure because it carries the tool's own error text.
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The tool has no printers: the program's printer messages, on stderr.
    EXPECT_TRUE(r.err.startsWith("Open document failure ,due to unable to find printer of document[Photo]"))
        << r.err.toStdString();
    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(r.out, &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << r.out.toStdString();
    const QJsonObject o = json.object();

    // The version is never set by the test; it comes from saving.
    EXPECT_EQ(o["version"].toString(), QStringLiteral("2.10"));
    EXPECT_EQ(o["background"].toInteger(), 0x00102030);
    EXPECT_EQ(o["pageCount"].toInt(), 2);
    EXPECT_EQ(o["currentPage"].toInt(), 2);
    EXPECT_EQ(o["pagesPerRow"].toInt(), 2);
    EXPECT_EQ(o["zoomMode"].toInt(), 3);
    // Paper name and id depend on the printer setup, so only their types are checked, while the
    // width matches the value recorded at save time.
    EXPECT_EQ(o["paper"]["width"].toInt(), m_paperWidth);
    EXPECT_TRUE(o["paper"]["name"].isString());
    EXPECT_TRUE(o["paper"]["id"].isDouble());
    EXPECT_FLOAT_EQ(float(o["page"]["width"].toDouble()), m_pageWidth);
    EXPECT_EQ(Floats(o["margins"]), (std::vector<float>{30.5f, 31.25f, 32.0f, 33.0f}));
    EXPECT_EQ(Floats(o["rulerMarkers"]).size(), 4u);
    EXPECT_FLOAT_EQ(float(o["headerHeight"].toDouble()), 25.0f);
    // The footer offset, header alignment and text colour below are never set in SaveKnownLayout,
    // so these checks pin the values a new document starts with.
    EXPECT_FLOAT_EQ(float(o["footerOffset"].toDouble()), 19.685f);
    EXPECT_EQ(o["printer"]["name"].toString(), QStringLiteral("Photo"));
    EXPECT_EQ(o["printer"]["devmodeSize"].toInt(), m_devModeSize);

    const QJsonObject header = o["header"].toObject();
    EXPECT_EQ(header["rtf"].toString(), QStringLiteral("{\\rtf1 H #pn \"q\"\\par}"));
    EXPECT_EQ(header["face"].toString(), QStringLiteral("Courier New"));
    EXPECT_EQ(header["height"].toInt(), -20);
    EXPECT_EQ(header["alignment"].toInt(), 5);
    EXPECT_EQ(header["textColor"].toInt(), 0);
    const QJsonObject footer = o["footer"].toObject();
    EXPECT_EQ(footer["face"].toString(), QString::fromUtf8("\xe5\xae\x8b\xe4\xbd\x93"));
    EXPECT_EQ(footer["frameSides"].toInt(), 12);
    EXPECT_EQ(footer["background"].toInteger(), 0x00abcdef);

    // The default layout is left untouched: a 4 by 3 grid, hence 12 cells.
    const QJsonObject def = o["defaultLayout"].toObject();
    EXPECT_EQ(def["rows"].toInt(), 4);
    EXPECT_EQ(def["cols"].toInt(), 3);
    EXPECT_EQ(def["mode"].toInt(), 1);
    EXPECT_EQ(def["cells"].toArray().size(), 12);
    EXPECT_EQ(def["cells"][0].toArray(), (QJsonArray{0, 1, 0}));
    const QJsonArray layouts = o["layouts"].toArray();
    ASSERT_EQ(layouts.size(), 2);
    const QJsonObject l2 = layouts[1].toObject();
    EXPECT_EQ(l2["page"].toInt(), 2);
    EXPECT_EQ(l2["mode"].toInt(), 0);
    EXPECT_EQ(l2["rows"].toInt(), 1);
    EXPECT_EQ(l2["cols"].toInt(), 2);
    // Row spacing is not set on page2, so it is the value CreateDefault gives.
    EXPECT_FLOAT_EQ(float(l2["rowSpacing"].toDouble()), 11.811024f);
    EXPECT_EQ(l2["cells"].toArray(), (QJsonArray{QJsonArray{0, 1, 0}, QJsonArray{1, 0, 1}}));

    const QJsonArray objects = o["objects"].toArray();
    // Objects appear in insertion order, not grouped by page: rect and poly are on page 1, text
    // and image on page 2.
    ASSERT_EQ(objects.size(), 4);
    EXPECT_EQ(objects[0]["class"].toString(), QStringLiteral("CDrawRect"));
    EXPECT_EQ(objects[0]["page"].toInt(), 1);
    EXPECT_EQ(Floats(objects[0]["rect"]), (std::vector<float>{10.5f, 20.25f, 110.0f, 220.0f}));
    EXPECT_EQ(objects[0]["shape"].toInt(), 3);
    // A rectangle still carries an "rtf" string although none was set, while the polygon below has
    // no such key.
    EXPECT_TRUE(objects[0]["rtf"].isString());
    EXPECT_EQ(objects[1]["class"].toString(), QStringLiteral("CDrawText"));
    EXPECT_EQ(objects[1]["rtf"].toString(), QStringLiteral("{\\rtf1 T\\par}"));
    EXPECT_EQ(objects[1]["face"].toString(), QStringLiteral("Arial"));
    EXPECT_EQ(objects[2]["class"].toString(), QStringLiteral("CDrawPoly"));
    EXPECT_EQ(objects[2]["points"].toArray(), (QJsonArray{QJsonArray{1, 2}, QJsonArray{-3, 4}}));
    EXPECT_FALSE(objects[2].toObject().contains(QStringLiteral("rtf")));
    const QJsonObject image = objects[3].toObject();
    EXPECT_EQ(image["class"].toString(), QStringLiteral("CDrawImage"));
    EXPECT_EQ(image["path"].toString(), m_picture);
    EXPECT_EQ(image["name"].toString(), QStringLiteral("photo.jpg"));
    EXPECT_EQ(image["framePath"].toString(), QStringLiteral("frame.png"));
    // Caption flag and caption text were not set on the image, so these checks follow what the
    // image object starts with.
    EXPECT_EQ(image["hasCaption"].toInt(), 1);
    EXPECT_TRUE(image["rtf"].toString().contains(QStringLiteral("Text")));
    EXPECT_EQ(image["image"]["width"].toInt(), 3);
    EXPECT_EQ(image["image"]["height"].toInt(), 2);
    EXPECT_EQ(image["image"]["bpp"].toInt(), 24);
    EXPECT_EQ(image["image"]["fullWidth"].toInt(), 300);
    EXPECT_EQ(image["image"]["fullHeight"].toInt(), 200);
    EXPECT_EQ(image["image"]["fullBpp"].toInt(), 24);
    // The three arguments -20, 30, 120 pass through in order, between a leading 5 and a trailing
    // 0.
    EXPECT_EQ(image["edits"].toArray(), (QJsonArray{QJsonValue(QJsonArray{5, -20, 30, 120, 0})}));

    // Floats carry at least four decimals.
    EXPECT_TRUE(r.out.contains("\"headerHeight\": 25.0000")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("650.5000"));
}

TEST_F(QlxdumpTest, RefusedFilesUsageAndCaches) {
    const QString bad = m_dir.filePath(QStringLiteral("bad.qlx"));
    // The length is given explicitly so the file holds exactly these 14 bytes.
    ASSERT_TRUE(WriteAll(bad, QByteArray("\x08Quillanx\x04"
                                         "2.10",
                                         14)));
    ToolRun r = RunTool({bad});
    EXPECT_EQ(r.exitCode, 1);
    // Unlike the other failures, this message is matched exactly, newline included.
    EXPECT_EQ(r.err, QByteArray("Invalid file format.\n"));
    EXPECT_TRUE(r.out.isEmpty());

    const QString known = m_dir.filePath(QStringLiteral("known.qlx"));
    SaveKnownLayout(known);
    QFile f(known);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    const QString cut = m_dir.filePath(QStringLiteral("cut.qlx"));
    // Dropping the last 7 bytes of a valid layout must fail on open, not print partial JSON.
    ASSERT_TRUE(WriteAll(cut, bytes.left(bytes.size() - 7)));
    r = RunTool({cut});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("Cannot open the file")) << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty());

    r = RunTool({m_dir.filePath(QStringLiteral("absent.qlx"))});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.startsWith("Cannot open the file"));

    // No such file is written, and the .brw name gets the "qlxdump: " prefixed error that the
    // thumbnail-cache failures below also use, unlike the missing .qlx above.
    r = RunTool({m_dir.filePath(QStringLiteral("quillane.brw"))});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.startsWith("qlxdump: ")) << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty());

    // Exit code 2 covers no arguments, two files and an unknown option.
    EXPECT_EQ(RunTool({}).exitCode, 2);
    EXPECT_EQ(RunTool({known, known}).exitCode, 2);
    EXPECT_EQ(RunTool({QStringLiteral("--frobnicate")}).exitCode, 2);
}

// A thumbnail cache as the browser writes it, printed field by field.
TEST_F(QlxdumpTest, ThumbnailCache) {
    // The trailing slash lets file names be appended directly, and the JSON "folder" key must
    // match this string.
    const QString folder = m_dir.path() + QLatin1Char('/');
    std::vector<std::unique_ptr<CThumbObj>> thumbs;
    for (const char* name : {"a.bmp", "b.bmp"}) {
        auto obj = std::make_unique<CThumbObj>(folder + QString::fromUtf8(name));
        auto image = std::make_unique<CxImageBMP>();
        image->Create(85, 63, 24);
        image->SetOrignWidth(4000);
        image->SetOrignHeight(3000);
        obj->SetImage(std::move(image));
        obj->m_nResolution = 300;
        obj->m_mtime = 1700000000;
        thumbs.push_back(std::move(obj));
    }
    // Both thumbnails share size, resolution and time; only the name differs, and the test
    // inspects the second.
    ASSERT_EQ(WriteThumbCache(folder, {thumbs[0].get(), thumbs[1].get()}), ThumbCacheWrite::Written);
    const QString path = folder + kThumbCacheFileName;
    ToolRun r = RunTool({path});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Unlike the layout run, a thumbnail cache produces no printer warnings, so stderr must be
    // empty.
    EXPECT_TRUE(r.err.isEmpty());
    const QJsonObject root = QJsonDocument::fromJson(r.out).object();
    EXPECT_EQ(root["header"].toString(), QStringLiteral("Image Thumbnail File"));
    EXPECT_EQ(root["folder"].toString(), folder);
    const QJsonArray list = root["thumbs"].toArray();
    ASSERT_EQ(list.size(), 2);
    const QJsonObject b = list[1].toObject();
    EXPECT_EQ(b["name"].toString(), QStringLiteral("b.bmp"));
    EXPECT_EQ(b["path"].toString(), folder + QStringLiteral("b.bmp"));
    EXPECT_EQ(b["resolution"].toInt(), 300);
    EXPECT_EQ(b["time"].toInteger(), 1700000000);
    const QJsonObject image = b["image"].toObject();
    EXPECT_EQ(image["width"].toInt(), 85);
    EXPECT_EQ(image["height"].toInt(), 63);
    EXPECT_EQ(image["bpp"].toInt(), 24);
    EXPECT_EQ(image["fullWidth"].toInt(), 4000);
    EXPECT_EQ(image["fullHeight"].toInt(), 3000);

    // Damaged or foreign files: a message, nothing on stdout, exit 1.
    const QByteArray bytes = ReadAll(path);
    QByteArray elsewhere = bytes;
    // Overwrites the folder part of the first entry's stored path with the same number of 'x'
    // bytes, keeping the length the same while the stored folder no longer matches.
    elsewhere.replace(elsewhere.indexOf(folder.toUtf8() + "a.bmp"), folder.size(), QByteArray(folder.size(), 'x'));
    const struct {
        const char* name;
        QByteArray bytes;
        const char* message;
    } bad[] = {
        {"cut.brw", bytes.left(bytes.size() - 5), "An unexpected end of file was encountered."},
        {"header.brw", QByteArray(bytes).replace(1, 5, "Imago"), "not a thumbnail cache file"},
        {"short.brw", bytes.left(12), "not a thumbnail cache file"},
        {"elsewhere.brw", elsewhere, "The file has an incorrect format."},
        {"garbage.brw", QByteArray(5000, '\xff'), ""},
    };
    // SCOPED_TRACE labels each failure with the case's file name, since all cases share the same
    // assertions.
    for (const auto& c : bad) {
        SCOPED_TRACE(c.name);
        const QString file = m_dir.filePath(QString::fromUtf8(c.name));
        ASSERT_TRUE(WriteAll(file, c.bytes));
        r = RunTool({file});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.out.isEmpty());
        // The prefix uses the local 8-bit form of the path, as the tool prints it.
        EXPECT_TRUE(r.err.startsWith("qlxdump: " + file.toLocal8Bit() + ": ")) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
    }
}

}  // namespace
