#include "ombrevane/core/batchexporter.h"
#include "ombrevane/core/drawimage.h"
#include "ombrevane/core/drawtext.h"
#include "ombrevane/core/exportoptions.h"
#include "tests/support/testprofile.h"
#include "tests/support/scriptedmessageboxes.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ombrevane;
using omb_test::FakeProgress;
using omb_test::PixelAt;
using omb_test::WritePicture;

TEST(BatchResize, RulesOfTheResizeStep) {
    struct Case { int w, h; ResizeRule rule; CSize out; };
    const Case cases[] = {
        // aspect on, restrict width (height governs), pixels
        {1600, 1200, {0, 600, 0, false, true, true, false}, {800, 600}},
        {400, 300, {0, 600, 0, false, true, true, false}, {400, 300}},
        {400, 300, {0, 600, 0, true, true, true, false}, {800, 600}},
        // aspect on, restrict height (width governs), pixels: the height follows, the width stays W
        {1600, 1200, {800, 0, 0, false, true, false, true}, {800, 600}},
        {400, 300, {800, 0, 0, false, true, false, true}, {400, 300}},
        // aspect on, percent
        {1000, 500, {0, 50, 1, false, true, true, false}, {500, 250}},
        {1000, 500, {0, 150, 1, false, true, true, false}, {1000, 500}},
        {1000, 500, {30, 0, 1, true, true, false, true}, {300, 150}},
        // aspect on, neither restricted: (W, H)
        {1000, 500, {640, 480, 0, false, true, false, false}, {640, 480}},
        // aspect off
        {1600, 1200, {800, 600, 0, false, false, true, false}, {800, 600}},
        {640, 480, {800, 600, 0, false, false, true, false}, {640, 480}},
        {640, 480, {800, 600, 0, true, false, true, false}, {800, 600}},
        {1001, 333, {50, 50, 1, true, false, true, false}, {500, 166}},
        {1001, 333, {50, 150, 1, false, false, true, false}, {1001, 333}},
        {1001, 333, {50, 50, 1, false, false, true, false}, {500, 166}},
        // text that is no number: 0, which means no resize
        {100, 100, {0, 0, 0, true, false, true, false}, {0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ComputeResize(c.w, c.h, c.rule), c.out) << c.w << "x" << c.h << " -> " << c.rule.width << "x"
                                                          << c.rule.height;
}

namespace {

class BatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(src.isValid() && out.isValid());
        options.Load();
        options.OnSpecifyFolder();
        options.m_strFolder = out.path();
        exporter.SetProgressFactory([this](const QString&) {
            auto p = std::make_unique<FakeProgress>();
            p->log = &log;
            p->cancelAtPump = cancelAtPump;
            return p;
        });
    }

    QString Src(const QString& name) const { return src.filePath(name); }
    QString Out(const QString& name) const { return out.filePath(name); }

    BatchRow AddPicture(const QString& name, int w = 16, int h = 8, ImageFormat f = ImageFormat::Bmp,
                        const QString& rotation = QStringLiteral("0")) {
        EXPECT_TRUE(WritePicture(Src(name), w, h, RGB(40, 80, 120), f));
        return BatchRow{name, Src(name), rotation};
    }

    QStringList OutFiles() const { return QDir(out.path()).entryList(QDir::Files, QDir::Name); }

    CTestProfile profile;
    CScriptedMessageBoxes boxes;
    QTemporaryDir src, out;
    CExportOptions options;
    CBatchExporter exporter{options};
    QStringList log;
    int cancelAtPump = 0;
};

}  // namespace

TEST_F(BatchTest, ValidationStopsBeforeAnything) {
    options.m_strFolder.clear();
    EXPECT_EQ(exporter.Run({AddPicture("a.bmp")}).stop, CBatchExporter::Stop::NotStarted);
    options.m_strFolder = out.path();
    options.OnSpecifyName();
    options.m_strPrefix.clear();
    EXPECT_EQ(exporter.Run({AddPicture("a.bmp")}).stop, CBatchExporter::Stop::NotStarted);
    options.m_strPrefix = QStringLiteral("P");
    EXPECT_EQ(exporter.Run({}).stop, CBatchExporter::Stop::NotStarted);
    EXPECT_EQ(boxes.Texts(), (QStringList{QStringLiteral("You must specify output folder!"),
                                          QStringLiteral("You must specify filename prefix!"),
                                          QStringLiteral("You must select image file at first!")}));
    EXPECT_EQ(boxes.Messages()[0].type, MB_OK | MB_ICONINFORMATION);
    EXPECT_TRUE(log.isEmpty());
    EXPECT_TRUE(OutFiles().isEmpty());
    // Nothing was stored either.
    EXPECT_TRUE(CProfile::GetProfileString(QStringLiteral("Export Option"), QStringLiteral("SaveFormat")).isEmpty());
}

TEST_F(BatchTest, PrefixNamesSkipTakenNumbersWithoutRegardToCase) {
    options.OnSpecifyName();
    options.m_nFormat = 1;
    ASSERT_TRUE(WritePicture(Out("photo0000.jpg"), 4, 4, 0, ImageFormat::Jpg));
    QDir(out.path()).mkdir(QStringLiteral("Photo0002.JPG"));   // sub-folders do not count
    const auto res = exporter.Run({AddPicture("a.bmp"), AddPicture("b.bmp"), AddPicture("c.bmp")});
    EXPECT_EQ(res.stop, CBatchExporter::Stop::Finished);
    EXPECT_EQ(res.written, 1);
    EXPECT_EQ(OutFiles(), (QStringList{QStringLiteral("Photo0001.JPG"), QStringLiteral("photo0000.jpg")}));
    // The next pictures are named Photo0002.JPG, which a folder of that name
    // blocks: they are asked about and then cannot be written.
    EXPECT_EQ(boxes.Texts().first(), QStringLiteral("File already exists,overwrite?"));
    EXPECT_EQ(res.failed.size(), 2);
    EXPECT_EQ(res.folder, out.path());
    EXPECT_TRUE(res.message.startsWith(QStringLiteral("1 files saved to [%1]!").arg(out.path())));
    EXPECT_TRUE(res.message.contains(QStringLiteral("Photo0002.JPG")));
    // The settings were stored before the run.
    EXPECT_EQ(CProfile::GetProfileString(QStringLiteral("Export Option"), QStringLiteral("SaveFormat")),
              QStringLiteral("1"));
}

TEST_F(BatchTest, ProgressTextsAndFirstNumbers) {
    options.OnSpecifyName();
    options.m_nFormat = 1;
    const auto res = exporter.Run({AddPicture("a.bmp"), AddPicture("b.bmp")});
    EXPECT_EQ(res.written, 2);
    EXPECT_EQ(OutFiles(), (QStringList{QStringLiteral("Photo0000.JPG"), QStringLiteral("Photo0001.JPG")}));
    const QStringList expected = {
        QStringLiteral("modal Export Progress"), QStringLiteral("pos 0"), QStringLiteral("range 0 2 1"),
        QStringLiteral("pos 0"), QStringLiteral("text Export image file:"), QStringLiteral("pump"),
        QStringLiteral("text Export image file:\r\n[a.bmp]"),
        QStringLiteral("text Export image file:\r\n[a.bmp] as [Photo0000.JPG]"), QStringLiteral("pump"),
        QStringLiteral("step"), QStringLiteral("text Export image file:\r\n[b.bmp]"),
        QStringLiteral("text Export image file:\r\n[b.bmp] as [Photo0001.JPG]"), QStringLiteral("pump"),
        QStringLiteral("step"),
    };
    EXPECT_EQ(log, expected);
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("2 files saved to [%1]!").arg(out.path())});
    EXPECT_EQ(boxes.Last().type, MB_OK);
}

TEST_F(BatchTest, OwnNamesTakeTheNewExtensionAndOriginalFormatKeepsTheOwn) {
    options.m_nFormat = 1;
    auto res = exporter.Run({AddPicture("IMG_1.jpeg", 16, 8, ImageFormat::Jpg)});
    EXPECT_EQ(res.written, 1);
    EXPECT_TRUE(QFile::exists(Out("IMG_1.JPG")));

    options.m_nFormat = 0;
    res = exporter.Run({AddPicture("Scan.TIFF", 16, 8, ImageFormat::Tif)});
    EXPECT_EQ(res.written, 1);
    CxImage back;
    ASSERT_TRUE(back.LoadFormat(Out("Scan.TIFF"), ImageFormat::Unknown));
    EXPECT_EQ(back.GetFormat(), ImageFormat::Tif);
}

TEST_F(BatchTest, OwnFoldersAskAboutTheSourceItselfAndNoWritesNothing) {
    options.OnKeepFolder();
    options.m_nFormat = 0;
    const BatchRow row = AddPicture("Scan.bmp");
    QFile f(row.path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();
    boxes.Answer(IDNO);
    const auto res = exporter.Run({row});
    EXPECT_EQ(res.written, 0);
    EXPECT_EQ(boxes.Texts().first(), QStringLiteral("File already exists,overwrite?"));
    EXPECT_EQ(boxes.Messages().front().type, MB_YESNOCANCEL | MB_ICONQUESTION);
    EXPECT_EQ(boxes.Last().text, QStringLiteral("0 files saved to [%1/]!").arg(src.path()));
    EXPECT_EQ(options.m_strRememberedFolder, src.path() + u'/');
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}

TEST_F(BatchTest, OverwriteAnswersAndCancelDecideTheCount) {
    options.m_nFormat = 3;
    const std::vector<BatchRow> rows = {AddPicture("a.bmp"), AddPicture("b.bmp"), AddPicture("c.bmp")};
    for (const char* n : {"a.BMP", "b.BMP", "c.BMP"}) ASSERT_TRUE(WritePicture(Out(n), 2, 2, 0, ImageFormat::Bmp));

    boxes.Answer(IDNO).Answer(IDYES).Answer(IDNO);
    auto res = exporter.Run(rows);
    EXPECT_EQ(res.written, 1);
    EXPECT_EQ(res.stop, CBatchExporter::Stop::Finished);
    EXPECT_EQ(boxes.Last().text, QStringLiteral("1 files saved to [%1]!").arg(out.path()));

    boxes.Clear();
    boxes.Answer(IDYES).Answer(IDCANCEL);
    res = exporter.Run(rows);
    EXPECT_EQ(res.written, 1);
    EXPECT_EQ(res.stop, CBatchExporter::Stop::OverwriteCancel);
    EXPECT_EQ(boxes.Count(), 3);   // two questions and the closing message
    EXPECT_EQ(boxes.Last().text, QStringLiteral("1 files saved to [%1]!").arg(out.path()));
}

TEST_F(BatchTest, CancelInTheProgressWindowAfterTheThirdPicture) {
    options.OnSpecifyName();
    options.m_nFormat = 5;
    cancelAtPump = 4;   // the first pump is before the first picture
    std::vector<BatchRow> rows;
    for (int i = 0; i < 6; ++i) rows.push_back(AddPicture(QStringLiteral("p%1.bmp").arg(i)));
    for (int workers : {1, 3}) {
        for (const QString& f : OutFiles()) QFile::remove(Out(f));
        exporter.SetWorkerCount(workers);
        boxes.Clear();
        const auto res = exporter.Run(rows);
        EXPECT_EQ(res.stop, CBatchExporter::Stop::Cancelled);
        EXPECT_EQ(res.written, 3) << workers;
        EXPECT_EQ(OutFiles().size(), 3) << workers;
        EXPECT_EQ(boxes.Last().text, QStringLiteral("3 files saved to [%1]!").arg(out.path()));
    }
}

TEST_F(BatchTest, UnreadableOutputFolderIsReportedAndStopsTheRun) {
    options.OnSpecifyName();
    options.m_strFolder = out.filePath(QStringLiteral("missing"));
    const auto res = exporter.Run({AddPicture("a.bmp"), AddPicture("b.bmp")});
    EXPECT_EQ(res.stop, CBatchExporter::Stop::FolderUnreadable);
    EXPECT_EQ(res.written, 0);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().text, QStringLiteral("Can't read the output folder [%1]!").arg(options.m_strFolder));
    EXPECT_EQ(boxes.Last().type & MB_ICONMASK, MB_ICONSTOP);
}

TEST_F(BatchTest, FailedPicturesAreNamedAndNotCounted) {
    options.m_nFormat = 1;
    QFile bad(Src("broken.jpg"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("\xFF\xD8\xFF\xE0 not really a jpeg");
    bad.close();
    const auto res = exporter.Run({AddPicture("good.bmp"), BatchRow{"broken.jpg", Src("broken.jpg"), "0"},
                                   BatchRow{"gone.png", Src("gone.png"), "0"}});
    EXPECT_EQ(res.written, 1);
    EXPECT_EQ(res.failed.size(), 2);
    EXPECT_TRUE(res.message.startsWith(QStringLiteral("1 files saved to [")));
    EXPECT_TRUE(res.message.contains(QStringLiteral("broken.jpg")));
    EXPECT_TRUE(res.message.contains(QStringLiteral("gone.png")));
    EXPECT_EQ(OutFiles(), QStringList{QStringLiteral("good.JPG")});

    // A folder that cannot be written: every save fails and is named.
    options.m_strFolder = out.filePath(QStringLiteral("no/such/folder"));
    const auto res2 = exporter.Run({AddPicture("good.bmp")});
    EXPECT_EQ(res2.written, 0);
    EXPECT_EQ(res2.failed.size(), 1);
    EXPECT_TRUE(res2.message.contains(QStringLiteral("good.BMP")) || res2.message.contains(QStringLiteral("good.JPG")));
}

TEST_F(BatchTest, OriginalFormatThatCannotBeWrittenBecomesJpeg) {
    options.m_nFormat = 0;
    const auto res = exporter.Run({AddPicture("scan.j2k", 16, 8, ImageFormat::Jpc), AddPicture("keep.bmp")});
    EXPECT_EQ(res.written, 2);
    EXPECT_EQ(OutFiles(), (QStringList{QStringLiteral("keep.bmp"), QStringLiteral("scan.JPG")}));
    CxImage back;
    ASSERT_TRUE(back.LoadFormat(Out("scan.JPG"), ImageFormat::Unknown));
    EXPECT_EQ(back.GetFormat(), ImageFormat::Jpg);
    EXPECT_EQ(res.savedAsJpeg, QStringList{QStringLiteral("scan.j2k")});
    EXPECT_TRUE(res.message.contains(QStringLiteral("Saved as JPEG")));
    EXPECT_TRUE(res.message.contains(QStringLiteral("scan.j2k")));
}

TEST_F(BatchTest, TurnResizeQualityAndResolutionReachTheFile) {
    options.m_nFormat = 1;
    options.m_nJpegQuality = 50;
    options.m_nXResolution = 150;
    options.m_nYResolution = 200;
    options.m_bResize = true;
    options.m_bAspectRatio = true;
    options.m_bRestrictWidth = true;
    options.m_bAllowStretch = false;
    options.m_strHeight = QStringLiteral("20");
    const auto res = exporter.Run({AddPicture("t.bmp", 80, 40, ImageFormat::Bmp, QStringLiteral("90")),
                                   AddPicture("u.bmp", 80, 40, ImageFormat::Bmp, QStringLiteral("45"))});
    EXPECT_EQ(res.written, 2);
    CxImage t, u;
    ASSERT_TRUE(t.LoadFormat(Out("t.JPG"), ImageFormat::Jpg));
    ASSERT_TRUE(u.LoadFormat(Out("u.JPG"), ImageFormat::Jpg));
    EXPECT_EQ(t.GetWidth(), 10u);    // turned to 40 x 80, then height 20 keeps the aspect
    EXPECT_EQ(t.GetHeight(), 20u);
    EXPECT_EQ(u.GetWidth(), 40u);    // any other turn value: no turn
    EXPECT_EQ(u.GetHeight(), 20u);
    EXPECT_EQ(t.GetXDPI(), 150);
    EXPECT_EQ(t.GetYDPI(), 200);
}

TEST_F(BatchTest, WorkersWriteTheSameBytesAsOneThread) {
    options.OnSpecifyName();
    options.m_nFormat = 1;
    options.m_bResize = true;
    options.m_strWidth = QStringLiteral("50");
    options.m_strHeight = QStringLiteral("50");
    options.m_nUnit = 1;
    CDrawText text;
    text.m_strText = QStringLiteral("Sample");
    text.m_rcAnchored = {4, 4, 60, 24};
    text.m_nHUnit = text.m_nVUnit = UnitPixels;
    text.m_bShadow = 1;
    text.m_bEmboss = 1;
    CDrawImage logo;
    QImage pic(8, 8, QImage::Format_ARGB32);
    pic.fill(QColor(0, 200, 0, 128));
    logo.SetImage(pic);
    logo.m_rcAnchored = {20, 20, 4, 4};
    logo.m_nAnchor = AnchorBottomRight;
    logo.m_nHUnit = logo.m_nVUnit = UnitPixels;
    logo.m_nTransparency = 50;
    exporter.SetObjects({&text, &logo});

    std::vector<BatchRow> rows;
    for (int i = 0; i < 8; ++i)
        rows.push_back(AddPicture(QStringLiteral("w%1.bmp").arg(i), 64 + i, 48, ImageFormat::Bmp,
                                  i % 2 ? QStringLiteral("90") : QStringLiteral("0")));
    auto readAll = [&] {
        QList<QByteArray> files;
        for (const QString& f : OutFiles()) {
            QFile file(Out(f));
            EXPECT_TRUE(file.open(QIODevice::ReadOnly));
            files << file.readAll();
            file.close();
            QFile::remove(Out(f));
        }
        return files;
    };
    exporter.SetWorkerCount(1);
    ASSERT_EQ(exporter.Run(rows).written, 8);
    const QList<QByteArray> single = readAll();
    exporter.SetWorkerCount(4);
    ASSERT_EQ(exporter.Run(rows).written, 8);
    const QList<QByteArray> multi = readAll();
    ASSERT_EQ(single.size(), 8);
    EXPECT_TRUE(single == multi);
}
