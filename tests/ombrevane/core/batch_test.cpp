#include "common/imageeditop.h"
#include "ombrevane/core/batchexporter.h"
#include "ombrevane/core/drawimage.h"
#include "ombrevane/core/drawtext.h"
#include "ombrevane/core/exportoptions.h"
#include "ombrevane/core/watermarkstamp.h"
#include "platform/fileio/filenames.h"
#include "platform/fileio/safefile.h"
#include "platform/image/codecs/codectable.h"
#include "platform/image/imageerror.h"
#include "platform/image/imagefile.h"
#include "platform/image/imagesave.h"
#include "platform/image/memorybudget.h"
#include "platform/image/ops/resample.h"
#include "platform/image/picturesource.h"
#include "platform/image/ximage.h"
#include "tests/support/fakeprogress.h"
#include "tests/support/files.h"
#include "tests/support/filesizelimit.h"
#include "tests/support/flatjpeg.h"
#include "tests/support/nameoccupants.h"
#include "tests/support/orientationcases.h"
#include "tests/support/scopedinstall.h"
#include "tests/support/scratchdir.h"
#include "tests/support/scriptedmessageboxes.h"
#include "tests/support/testprofile.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace ombrevane;
using omb_test::SeamHost;
using omb_test::WritePicture;

TEST(BatchResize, RulesOfTheResizeStep) {
    struct Case {
        int w, h;
        ResizeRule rule;
        CSize out;
    };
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
        EXPECT_EQ(ComputeResize(c.w, c.h, c.rule), c.out)
            << c.w << "x" << c.h << " -> " << c.rule.width << "x" << c.rule.height;
}

namespace {

// Puts the shared memory budget back to its default.
struct RestoreBudget {
    RestoreBudget() = default;
    RestoreBudget(const RestoreBudget&) = delete;
    RestoreBudget& operator=(const RestoreBudget&) = delete;
    ~RestoreBudget() { CxMemoryBudget::Shared().SetLimit(0); }
};

class BatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(src.isValid() && out.isValid());
        options.Load();
        options.OnSpecifyFolder();
        options.m_strFolder = out.path();
    }

    QString Src(const QString& name) const { return src.filePath(name); }
    QString Out(const QString& name) const { return out.filePath(name); }

    BatchRow AddPicture(const QString& name, int w = 16, int h = 8, ImageFormat f = ImageFormat::Bmp,
                        QuarterTurn turn = QuarterTurn::None) {
        EXPECT_TRUE(WritePicture(Src(name), w, h, RGB(40, 80, 120), f));
        return BatchRow{name, Src(name), turn};
    }

    QStringList OutFiles() const { return QDir(out.path()).entryList(QDir::Files, QDir::Name); }

    CTestProfile profile;
    CScriptedMessageBoxes boxes;
    CScratchDir src, out;
    CExportOptions options;
    CBatchExporter exporter{options};
    QStringList log;
    CFakeProgress progress{&log};
    ScopedInstall<IProgressWindow> progressGuard{InstallProgressWindow, &progress};
};

}  // namespace

TEST_F(BatchTest, ValidationStopsBeforeAnything) {
    options.m_strFolder.clear();
    EXPECT_EQ(exporter.Run({AddPicture("a.bmp")}, SeamHost()).stop, CBatchExporter::Stop::NotStarted);
    options.m_strFolder = out.path();
    options.OnSpecifyName();
    options.m_strPrefix.clear();
    EXPECT_EQ(exporter.Run({AddPicture("a.bmp")}, SeamHost()).stop, CBatchExporter::Stop::NotStarted);
    options.m_strPrefix = QStringLiteral("P");
    EXPECT_EQ(exporter.Run({}, SeamHost()).stop, CBatchExporter::Stop::NotStarted);
    EXPECT_EQ(boxes.Texts(), (QStringList{QStringLiteral("You must specify output folder!"),
                                          QStringLiteral("You must specify filename prefix!"),
                                          QStringLiteral("You must select image file at first!")}));
    EXPECT_EQ(boxes.Messages()[0].type, MB_OK | MB_ICONINFORMATION);
    EXPECT_TRUE(log.isEmpty());
    EXPECT_TRUE(OutFiles().isEmpty());
    // Nothing was stored either.
    EXPECT_TRUE(CProfile::GetProfileString(QStringLiteral("Export Option"), QStringLiteral("SaveFormat")).isEmpty());
}

// A prefix that names another folder would write every picture under one
// name outside the chosen folder: the run is refused before it starts.
TEST_F(BatchTest, APrefixWithAFolderInItIsRefused) {
    options.OnSpecifyName();
    const QString escape = QStringLiteral("escape%1").arg(QCoreApplication::applicationPid());
    options.m_strPrefix = QStringLiteral("../") + escape;
    const CBatchExporter::Result r = exporter.Run({AddPicture("a.bmp"), AddPicture("b.bmp")}, SeamHost());
    EXPECT_EQ(r.stop, CBatchExporter::Stop::NotStarted);
    ASSERT_EQ(boxes.Texts().size(), 1);
    EXPECT_TRUE(boxes.Texts()[0].startsWith(QStringLiteral("The filename prefix can't contain")));
    EXPECT_TRUE(log.isEmpty());
    EXPECT_TRUE(OutFiles().isEmpty());
    EXPECT_TRUE(QDir(out.filePath(QStringLiteral(".."))).entryList({escape + u'*'}, QDir::Files).isEmpty());
}

// A picture its file holds only part of (cut off) is not exported as if it
// were whole: the failure list names it with the reason; the others go on.
TEST_F(BatchTest, CutOffPicturesAreNamedInTheFailureList) {
    const BatchRow whole = AddPicture(QStringLiteral("whole.jpg"), 256, 192, ImageFormat::Jpg);
    const BatchRow cut = AddPicture(QStringLiteral("cut.jpg"), 256, 192, ImageFormat::Jpg);
    const QByteArray bytes = ReadAll(cut.path);
    ASSERT_TRUE(WriteAll(cut.path, bytes.left(bytes.size() - 64)));
    const auto res = exporter.Run({whole, cut}, SeamHost());
    EXPECT_EQ(res.written, 1);
    ASSERT_EQ(res.failed.size(), 1);
    EXPECT_EQ(res.failed[0], QStringLiteral("cut.jpg -> cut.jpg: ") + DecodeWarningForUser(CxDecodeWarning::CutOff));
    EXPECT_EQ(OutFiles(), QStringList{QStringLiteral("whole.jpg")});
}

TEST_F(BatchTest, PrefixNamesSkipTakenNumbersWithoutRegardToCase) {
    options.OnSpecifyName();
    options.m_nFormat = 1;
    ASSERT_TRUE(WritePicture(Out("photo0000.jpg"), 4, 4, 0, ImageFormat::Jpg));
    QDir(out.path()).mkdir(QStringLiteral("Photo0002.JPG"));  // sub-folders do not count
    const auto res = exporter.Run({AddPicture("a.bmp"), AddPicture("b.bmp"), AddPicture("c.bmp")}, SeamHost());
    EXPECT_EQ(res.stop, CBatchExporter::Stop::Finished);
    EXPECT_EQ(res.written, 1);
    EXPECT_EQ(OutFiles(), (QStringList{QStringLiteral("Photo0001.JPG"), QStringLiteral("photo0000.jpg")}));
    // The next pictures are named Photo0002.JPG, which a folder of that name
    // blocks: they are asked about and then cannot be written.
    EXPECT_TRUE(boxes.Texts().first().startsWith(QStringLiteral("File already exists, overwrite?")));
    EXPECT_EQ(res.failed.size(), 2);
    EXPECT_EQ(res.folder, out.path());
    EXPECT_TRUE(res.message.startsWith(QStringLiteral("1 file saved to [%1]!").arg(out.path())));
    EXPECT_TRUE(res.message.contains(QStringLiteral("Photo0002.JPG")));
    // The settings were stored before the run.
    EXPECT_EQ(CProfile::GetProfileString(QStringLiteral("Export Option"), QStringLiteral("SaveFormat")),
              QStringLiteral("1"));
}

TEST_F(BatchTest, ProgressTextsAndFirstNumbers) {
    options.OnSpecifyName();
    options.m_nFormat = 1;
    const auto res = exporter.Run({AddPicture("a.bmp"), AddPicture("b.bmp")}, SeamHost());
    EXPECT_EQ(res.written, 2);
    EXPECT_EQ(OutFiles(), (QStringList{QStringLiteral("Photo0000.JPG"), QStringLiteral("Photo0001.JPG")}));
    // The window is pumped as often as a picture keeps it waiting: once
    // or more.
    log.erase(std::unique(log.begin(), log.end(),
                          [](const QString& a, const QString& b) { return a == b && a == QStringLiteral("pump"); }),
              log.end());
    const QStringList expected = {
        QStringLiteral("modal Export Progress"),
        QStringLiteral("pos 0"),
        QStringLiteral("range 0 2 1"),
        QStringLiteral("counts 1"),  // "N of M" beside the percentage
        QStringLiteral("pos 0"),
        QStringLiteral("text Export image file:"),
        QStringLiteral("pump"),
        QStringLiteral("text Export image file:\r\n[a.bmp]"),
        QStringLiteral("pump"),  // shown while it is prepared
        QStringLiteral("text Export image file:\r\n[a.bmp] as [Photo0000.JPG]"),
        QStringLiteral("pump"),
        QStringLiteral("step"),
        QStringLiteral("text Export image file:\r\n[b.bmp]"),
        QStringLiteral("pump"),
        QStringLiteral("text Export image file:\r\n[b.bmp] as [Photo0001.JPG]"),
        QStringLiteral("pump"),
        QStringLiteral("step"),
        QStringLiteral("end"),  // the window goes before the closing message
    };
    EXPECT_EQ(log, expected);
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("2 files saved to [%1]!").arg(out.path())});
    EXPECT_EQ(boxes.Last().type, MB_OK);
}

TEST_F(BatchTest, OwnNamesTakeTheNewExtensionAndOriginalFormatKeepsTheOwn) {
    options.m_nFormat = 1;
    auto res = exporter.Run({AddPicture("IMG_1.jpeg", 16, 8, ImageFormat::Jpg)}, SeamHost());
    EXPECT_EQ(res.written, 1);
    EXPECT_TRUE(QFile::exists(Out("IMG_1.JPG")));

    options.m_nFormat = 0;
    res = exporter.Run({AddPicture("Scan.TIFF", 16, 8, ImageFormat::Tif)}, SeamHost());
    EXPECT_EQ(res.written, 1);
    CxImage back;
    ASSERT_TRUE(ximage::Load(back, Out("Scan.TIFF")));
    EXPECT_EQ(back.GetFormat(), ImageFormat::Tif);
}

// An output that would be one of the selected originals is refused before
// anything is written, whatever the folder, the name or a link makes it;
// the other pictures go on and the closing message names the refused ones.
TEST_F(BatchTest, AnOriginalIsNeverReplaced) {
    struct Case {
        const char* what;
        bool keepFolders;
        int format;
    };
    const Case cases[] = {
        {"own folder, own name, own format", true, 0},
        {"the source folder chosen as output folder", false, 0},
        {"another source's name after the new extension", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString& f : QDir(src.path()).entryList(QDir::Files | QDir::System)) QFile::remove(Src(f));
        boxes.Clear();
        if (c.keepFolders)
            options.OnKeepFolder();
        else
            options.OnSpecifyFolder();
        options.m_strFolder = src.path();
        options.m_nFormat = c.format;
        // a.JPG and a.bmp are both selected: a.bmp as JPEG would be a.JPG.
        std::vector<BatchRow> rows = {AddPicture("a.JPG", 16, 8, ImageFormat::Jpg), AddPicture("a.bmp"),
                                      AddPicture("b.png", 16, 8, ImageFormat::Png)};
        ASSERT_TRUE(QFile::link(Src("b.png"), Src("link.png")));
        rows.push_back(BatchRow{"link.png", Src("link.png")});
        std::vector<QByteArray> before;
        before.reserve(rows.size());
        for (const BatchRow& r : rows) before.push_back(ReadAll(r.path));

        const auto res = exporter.Run(rows, SeamHost());
        for (size_t i = 0; i < rows.size(); ++i)
            EXPECT_EQ(ReadAll(rows[i].path), before[i]) << rows[i].name.toStdString();
        for (const auto& m : boxes.Messages()) EXPECT_FALSE(m.text.startsWith(QStringLiteral("File already exists")));
        EXPECT_TRUE(res.failed.isEmpty()) << res.failed.join(u'\n').toStdString();
        // Only b.png and link.png as JPEG make new files.
        const int fresh = c.format == 1 ? 2 : 0;
        EXPECT_EQ(res.written, fresh);
        EXPECT_EQ(res.refused.size(), qsizetype(rows.size()) - fresh);
        EXPECT_TRUE(res.refused.contains(QStringLiteral("a.bmp -> a.%1").arg(c.format == 1 ? "JPG" : "bmp")));
        EXPECT_TRUE(res.message.contains(QStringLiteral("the original photos are never replaced")));
        EXPECT_TRUE(res.message.contains(QStringLiteral("a.bmp -> ")));
    }
}

// A closing message names the first ten of a long list; the box offers all
// of them as details to unfold, and a short list needs none.
TEST_F(BatchTest, ALongFailureListIsOfferedWhole) {
    options.OnKeepFolder();
    options.m_nFormat = 0;  // each output would be its own original: all refused
    for (const int count : {3, 14}) {
        SCOPED_TRACE(count);
        boxes.Clear();
        std::vector<BatchRow> rows;
        rows.reserve(size_t(count));
        for (int i = 0; i < count; ++i)
            rows.push_back(AddPicture(QStringLiteral("p%1.bmp").arg(i, 2, 10, QLatin1Char('0'))));
        const auto res = exporter.Run(rows, SeamHost());
        ASSERT_EQ(res.refused.size(), count);
        const auto shown = boxes.Last();
        EXPECT_EQ(shown.text, res.message);
        if (count <= 10) {
            EXPECT_TRUE(shown.details.isEmpty());
            continue;
        }
        EXPECT_TRUE(shown.text.endsWith(QStringLiteral("\r\n... and 4 more")));
        EXPECT_FALSE(shown.text.contains(res.refused.last()));
        EXPECT_EQ(shown.details, QStringLiteral("Not written, the original photos are never replaced (14):\r\n") +
                                     res.refused.join(QStringLiteral("\r\n")));
    }
}

// Earlier exports replaced with Yes: a disk that fills up meanwhile costs
// none of them; each failure names the picture and its target with the
// system's reason, and with room again the same run replaces them.
TEST_F(BatchTest, AFullDiskKeepsThePreviousFilesAndNamesEachFailure) {
    options.m_nFormat = 0;
    std::vector<BatchRow> rows;
    std::vector<QByteArray> before;
    for (const char* name : {"a.bmp", "b.png", "c.jpg"}) {
        const QString n = QString::fromLatin1(name);
        rows.push_back(AddPicture(n, 400, 300, CxFormatOfName(n)));
        ASSERT_TRUE(WritePicture(Out(n), 2, 2, 0, CxFormatOfName(n)));
        before.push_back(ReadAll(Out(n)));
    }
    // Every overwrite question is answered with its first button, Yes.
    CBatchExporter::Result res;
    {
        ScopedFileSizeLimit limit(300);  // less than any of the three takes
        ASSERT_TRUE(limit.Active());
        res = exporter.Run(rows, SeamHost());
    }
    EXPECT_EQ(res.written, 0);
    ASSERT_EQ(res.failed.size(), 3);
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(ReadAll(Out(rows[i].name)), before[i]) << rows[i].name.toStdString();
        EXPECT_EQ(res.failed[qsizetype(i)],
                  rows[i].name + QStringLiteral(" -> ") + rows[i].name + QStringLiteral(": ") + FileTooLargeText());
    }
    EXPECT_TRUE(boxes.Last().text.contains(res.failed[0]));
    EXPECT_EQ(OutFiles().size(), 3);

    res = exporter.Run(rows, SeamHost());
    EXPECT_EQ(res.written, 3);
    EXPECT_TRUE(res.failed.isEmpty());
}

// Names that differ only in case are different files here: only the exact
// target is asked about (numbered names still skip case variants, above).
TEST_F(BatchTest, OverwriteQuestionOnlyForTheExactName) {
    options.m_nFormat = 1;  // ".JPG"
    ASSERT_TRUE(WritePicture(Out("photo.jpg"), 2, 2, 0, ImageFormat::Jpg));
    QFile other(Out("photo.jpg"));
    ASSERT_TRUE(other.open(QIODevice::ReadOnly));
    const QByteArray before = other.readAll();
    other.close();
    const std::vector<BatchRow> rows = {AddPicture("photo.bmp")};

    auto res = exporter.Run(rows, SeamHost());
    EXPECT_EQ(res.written, 1);
    EXPECT_EQ(boxes.Count(), 1);  // the closing message only
    EXPECT_EQ(OutFiles(), (QStringList{QStringLiteral("photo.JPG"), QStringLiteral("photo.jpg")}));
    ASSERT_TRUE(other.open(QIODevice::ReadOnly));
    EXPECT_EQ(other.readAll(), before);
    other.close();

    // The exact name now exists: asked, and No keeps it.
    boxes.Clear();
    boxes.Answer(IDNO);
    res = exporter.Run(rows, SeamHost());
    EXPECT_EQ(res.written, 0);
    EXPECT_EQ(boxes.Texts().first(), QStringLiteral("File already exists, overwrite?\r\n[%1]").arg(Out("photo.JPG")));
    EXPECT_EQ(boxes.Messages().front().type, MB_YESNOALLCANCEL | MB_ICONQUESTION);
}

// An output whose earlier save in place (it has a second name) was cut
// off is saved over when the user says so, and the closing message tells
// of the cut-off save and where its old content is kept.
int KillAtSecondWrite(safefile_testing::Step step, int count) {
    if (step == safefile_testing::Step::TargetWrite && count == 2) ::raise(SIGKILL);
    return 0;
}

TEST_F(BatchTest, AnOutputWhoseEarlierSaveWasCutOffIsToldInTheClosingMessage) {
    options.m_nFormat = 3;
    const std::vector<BatchRow> rows = {AddPicture("a.bmp")};
    const QString output = Out(QStringLiteral("a.BMP"));
    ASSERT_TRUE(WritePicture(output, 2, 2, 0, ImageFormat::Bmp));
    ASSERT_EQ(
        ::link(QFile::encodeName(output).constData(), QFile::encodeName(Src(QStringLiteral("linked"))).constData()), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        safefile_testing::SetHooks({KillAtSecondWrite, 10, 2000});
        ::_exit(CSafeFile::WriteFile(output, QByteArray(200, 'x')) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status));
    if (!QFileInfo::exists(output + QLatin1Char('~'))) GTEST_SKIP() << "no extended attributes here";

    boxes.Answer(IDYES);
    const auto res = exporter.Run(rows, SeamHost());
    EXPECT_EQ(res.written, 1);
    ASSERT_EQ(res.interrupted.size(), 1);
    EXPECT_TRUE(res.interrupted.front().contains(QStringLiteral("a.BMP~"))) << res.interrupted.front().toStdString();
    EXPECT_TRUE(boxes.Last().text.contains(QStringLiteral("Earlier saves that were cut off (1):")))
        << boxes.Last().text.toStdString();
}

TEST_F(BatchTest, OverwriteAnswersAndCancelDecideTheCount) {
    options.m_nFormat = 3;
    const std::vector<BatchRow> rows = {AddPicture("a.bmp"), AddPicture("b.bmp"), AddPicture("c.bmp")};
    for (const char* n : {"a.BMP", "b.BMP", "c.BMP"}) ASSERT_TRUE(WritePicture(Out(n), 2, 2, 0, ImageFormat::Bmp));

    boxes.Answer(IDNO).Answer(IDYES).Answer(IDNO);
    auto res = exporter.Run(rows, SeamHost());
    EXPECT_EQ(res.written, 1);
    EXPECT_EQ(res.stop, CBatchExporter::Stop::Finished);
    EXPECT_EQ(boxes.Last().text, QStringLiteral("1 file saved to [%1]!").arg(out.path()));
    // Each question names its file.
    EXPECT_TRUE(boxes.Texts()[1].endsWith(QStringLiteral("[%1]").arg(Out("b.BMP"))));

    boxes.Clear();
    boxes.Answer(IDYES).Answer(IDCANCEL);
    res = exporter.Run(rows, SeamHost());
    EXPECT_EQ(res.written, 1);
    EXPECT_EQ(res.stop, CBatchExporter::Stop::OverwriteCancel);
    EXPECT_EQ(boxes.Count(), 3);  // two questions and the closing message
    EXPECT_EQ(boxes.Last().text, QStringLiteral("1 file saved to [%1]!").arg(out.path()));

    // One answer for all: asked once more, then the rest follow it.
    for (const auto& [all, written] : {std::pair{IDYESTOALL, 3}, std::pair{IDNOTOALL, 1}}) {
        boxes.Clear();
        boxes.Answer(IDYES).Answer(all);
        res = exporter.Run(rows, SeamHost());
        EXPECT_EQ(res.written, written) << all;
        EXPECT_EQ(boxes.Count(), 3) << all;
        EXPECT_EQ(res.stop, CBatchExporter::Stop::Finished);
    }
}

// Cancel stops the run after the picture being written; the pictures in
// preparation are dropped.
TEST_F(BatchTest, CancelInTheProgressWindowAfterTheThirdPicture) {
    options.OnSpecifyName();
    options.m_nFormat = 5;
    progress.cancelAtStep = 3;  // pressed once the third picture is saved
    std::vector<BatchRow> rows;
    rows.reserve(6);
    for (int i = 0; i < 6; ++i) rows.push_back(AddPicture(QStringLiteral("p%1.bmp").arg(i)));
    for (int workers : {1, 3}) {
        for (const QString& f : OutFiles()) QFile::remove(Out(f));
        exporter.SetWorkerCount(workers);
        boxes.Clear();
        const auto res = exporter.Run(rows, SeamHost());
        EXPECT_EQ(res.stop, CBatchExporter::Stop::Cancelled);
        EXPECT_EQ(res.written, 3) << workers;
        // Only whole files, under their names: nothing half-written.
        EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 3) << workers;
        // The window said it was stopping, and the closing message says
        // the run was cancelled and what it saved.
        EXPECT_TRUE(progress.texts.contains(QStringLiteral("Stopping the export..."))) << workers;
        EXPECT_EQ(boxes.Last().text,
                  QStringLiteral("The export was cancelled.\r\n3 files saved to [%1]!").arg(out.path()));
    }
}

namespace {

// Holds the shared memory budget whole, so that a picture waits to be
// prepared, and gives it back at the third pump that shows `waitFor`. A
// run that never pumps while it waits gets it back from a watchdog after a
// minute, and fails instead of hanging.
class CHoldingProgress : public CFakeProgress {
public:
    ~CHoldingProgress() override { Give(); }
    void Hold() {
        Give();
        namedPumps = 0;
        m_held = CxMemoryBudget::Shared().Reserve(CxMemoryBudget::Shared().Limit());
        m_given = false;
        m_watchdog = std::thread([this] {
            std::unique_lock lock(m_mutex);
            if (!m_changed.wait_for(lock, std::chrono::seconds(60), [this] { return m_given; })) m_held.Release();
        });
    }
    void Give() {
        {
            std::lock_guard lock(m_mutex);
            m_given = true;
            m_held.Release();
        }
        m_changed.notify_all();
        if (m_watchdog.joinable()) m_watchdog.join();
    }
    void PeekAndPump(bool escapeCancels) override {
        CFakeProgress::PeekAndPump(escapeCancels);
        if (!texts.isEmpty() && texts.last() == waitFor && ++namedPumps == 3) {
            std::lock_guard lock(m_mutex);
            m_held.Release();
        }
    }
    QString waitFor;
    int namedPumps = 0;

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_given = true;
    CxMemoryReservation m_held;
    std::thread m_watchdog;
};

}  // namespace

// While a picture is prepared (a large one takes seconds) the window names
// it and keeps answering: the first picture waits here for memory until
// the window was pumped three times with its name on show.
TEST_F(BatchTest, TheWindowNamesThePictureBeingPreparedAndAnswersMeanwhile) {
    CHoldingProgress holding;
    const ScopedInstall<IProgressWindow> guard(InstallProgressWindow, &holding);
    options.m_nFormat = 1;
    const std::vector<BatchRow> rows = {AddPicture("first.bmp"), AddPicture("second.bmp")};
    holding.waitFor = QStringLiteral("Export image file:\r\n[first.bmp]");
    for (int workers : {1, 2}) {
        for (const QString& f : OutFiles()) QFile::remove(Out(f));
        holding.Hold();
        exporter.SetWorkerCount(workers);
        const auto res = exporter.Run(rows, SeamHost());
        holding.Give();
        EXPECT_EQ(res.written, 2) << workers;
        EXPECT_GE(holding.namedPumps, 3) << workers;
    }
}

// A folder that takes no files is reported, with the system's reason,
// before any picture is worked (not after every picture was decoded,
// stamped and encoded).
TEST_F(BatchTest, AnOutputFolderThatTakesNoFilesStopsTheRunBeforeItStarts) {
    const QString file = Out("plain.txt");
    ASSERT_TRUE(QFile(file).open(QIODevice::WriteOnly));
    std::vector<std::pair<QString, QString>> folders = {
        {out.filePath(QStringLiteral("missing")), qt_error_string(ENOENT)}, {file, qt_error_string(ENOTDIR)}};
    // Permissions hold for everyone but root.
    const QString readOnly = Out("read-only");
    ASSERT_TRUE(QDir().mkdir(readOnly));
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ExeOwner));
    if (::geteuid() != 0) folders.emplace_back(readOnly, qt_error_string(EACCES));
    for (const auto& [folder, reason] : folders) {
        for (bool prefix : {false, true}) {
            boxes.Clear();
            log.clear();
            prefix ? options.OnSpecifyName() : options.OnKeepName();
            options.m_strFolder = folder;
            const auto res = exporter.Run({AddPicture("a.bmp"), AddPicture("b.bmp")}, SeamHost());
            EXPECT_EQ(res.stop, CBatchExporter::Stop::FolderUnwritable);
            EXPECT_EQ(res.written, 0);
            EXPECT_TRUE(log.isEmpty());  // no progress: nothing was worked
            ASSERT_EQ(boxes.Count(), 1);
            EXPECT_EQ(boxes.Last().text,
                      QStringLiteral("Can't write to the output folder [%1]: %2").arg(folder, reason));
            EXPECT_EQ(boxes.Last().type & MB_ICONMASK, MB_ICONSTOP);
        }
    }
}

TEST_F(BatchTest, FailedPicturesAreNamedAndNotCounted) {
    options.m_nFormat = 1;
    QFile bad(Src("broken.jpg"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("\xFF\xD8\xFF\xE0 not really a jpeg");
    bad.close();
    const auto res = exporter.Run(
        {AddPicture("good.bmp"), BatchRow{"broken.jpg", Src("broken.jpg")}, BatchRow{"gone.png", Src("gone.png")}},
        SeamHost());
    EXPECT_EQ(res.written, 1);
    EXPECT_EQ(res.failed.size(), 2);
    EXPECT_TRUE(res.message.startsWith(QStringLiteral("1 file saved to [")));
    EXPECT_TRUE(res.message.contains(QStringLiteral("broken.jpg -> broken.JPG: ")));
    EXPECT_TRUE(res.message.contains(QStringLiteral("gone.png -> gone.JPG: ")));
    EXPECT_EQ(OutFiles(), QStringList{QStringLiteral("good.JPG")});
}

// The output folder may hold a link under an output's name (it came with
// an archive, say): the question names the output and says it is a link,
// and Yes replaces the link itself, never the file or folder it leads to; a
// FIFO there is not written.
TEST_F(BatchTest, AnOutputNameIsNeverWrittenThroughALink) {
    options.m_nFormat = 3;  // ".BMP"
    const std::vector<BatchRow> rows = {AddPicture("a.bmp")};
    for (const NameOccupant kind : kNameOccupants) {
        SCOPED_TRACE(NameOccupantName(kind));
        CScratchDir elsewhere;
        ASSERT_TRUE(elsewhere.isValid());
        const QString name = Out("a.BMP");
        const CNameOccupant occupant(kind, name, elsewhere.path());
        if (occupant.Skipped()) continue;
        ASSERT_TRUE(occupant.Built());
        boxes.Clear();
        boxes.Answer(IDYES);
        const auto res = exporter.Run(rows, SeamHost());
        const bool link = kind == NameOccupant::LinkToFile || kind == NameOccupant::DanglingLink ||
                          kind == NameOccupant::LinkToFolder;
        EXPECT_EQ(boxes.Texts().first(),
                  QStringLiteral("File already exists, overwrite?\r\n[%1]").arg(name) +
                      (link ? QStringLiteral("\n\na.BMP is a symbolic link: the link itself is replaced, and the file "
                                             "it leads to stays as it is.")
                            : QString()));
        EXPECT_TRUE(occupant.OutsideUntouched());
        if (kind == NameOccupant::Fifo) {
            EXPECT_EQ(res.written, 0);
            EXPECT_EQ(res.failed.size(), 1);
            EXPECT_TRUE(occupant.NameUnchanged());
        } else {
            EXPECT_EQ(res.written, 1);
            EXPECT_FALSE(QFileInfo(name).isSymLink());
            CxImage back;
            EXPECT_TRUE(ximage::Load(back, name));
        }
        ASSERT_TRUE(QFile::remove(name));
    }
}

// Two selected pictures whose own names lead to one output (IMG.jpg and
// IMG.png, both saved as JPEG): the second does not replace what the run
// made a moment ago, it is listed as not saved, and the closing count is
// the files on the disk.
TEST_F(BatchTest, TwoPicturesOfOneOutputNameMakeOneFileAndSaySo) {
    options.m_nFormat = 1;  // ".JPG"
    const std::vector<BatchRow> rows = {AddPicture("IMG.jpg", 16, 8, ImageFormat::Jpg),
                                        AddPicture("IMG.png", 16, 8, ImageFormat::Png)};
    const auto res = exporter.Run(rows, SeamHost());
    EXPECT_EQ(OutFiles(), QStringList{QStringLiteral("IMG.JPG")});
    EXPECT_EQ(res.written, 1);
    EXPECT_EQ(res.writtenPaths, QStringList{Out("IMG.JPG")});
    for (const QString& text : boxes.Texts()) EXPECT_FALSE(text.startsWith(QStringLiteral("File already exists")));
    ASSERT_EQ(res.failed.size(), 1);
    EXPECT_EQ(res.failed.front(),
              QStringLiteral("IMG.png -> IMG.JPG: another selected picture was saved under this name"));
    EXPECT_TRUE(boxes.Last().text.startsWith(QStringLiteral("1 file saved to [")));
}

// The original format is the one the codec table gives the source's name
// (a JPEG 2000 code stream is written as one); a name it does not know
// gives a format that cannot be written, and that becomes JPEG.
TEST_F(BatchTest, OriginalFormatThatCannotBeWrittenBecomesJpeg) {
    options.m_nFormat = 0;
    const auto res = exporter.Run({AddPicture("scan.pic", 16, 8, ImageFormat::Png), AddPicture("keep.bmp"),
                                   AddPicture("wave.j2k", 16, 8, ImageFormat::Jpc)},
                                  SeamHost());
    EXPECT_EQ(res.written, 3);
    EXPECT_EQ(OutFiles(),
              (QStringList{QStringLiteral("keep.bmp"), QStringLiteral("scan.JPG"), QStringLiteral("wave.j2k")}));
    CxImage back;
    ASSERT_TRUE(ximage::Load(back, Out("scan.JPG")));
    EXPECT_EQ(back.GetFormat(), ImageFormat::Jpg);
    ASSERT_TRUE(ximage::Load(back, Out("wave.j2k")));
    EXPECT_EQ(back.GetFormat(), ImageFormat::Jpc);
    EXPECT_EQ(res.savedAsJpeg, QStringList{QStringLiteral("scan.pic")});
    EXPECT_TRUE(res.message.contains(QStringLiteral("Saved as JPEG")));
    EXPECT_TRUE(res.message.contains(QStringLiteral("scan.pic")));
}

// GIF output of a photo: its own 256 colours and error diffusion, so smooth
// areas keep their shades on average instead of falling into bands.
TEST_F(BatchTest, GifOutputOfAPhotoHasNoBands) {
    constexpr int W = 192, H = 96;
    CxImage photo;
    ASSERT_TRUE(photo.Create(W, H, 24));
    for (int y = 0; y < H; ++y) {
        uint8_t* row = photo.GetBits(uint32_t(y));
        for (int x = 0; x < W; ++x) {
            row[3 * x] = uint8_t(40 + x * 180 / W);      // blue across
            row[3 * x + 1] = uint8_t(30 + y * 200 / H);  // green up
            row[3 * x + 2] = uint8_t(200 - (x + y) * 150 / (W + H));
        }
    }
    ASSERT_TRUE(ximage::SaveFormat(photo, Src("sky.bmp"), ImageFormat::Bmp));
    options.m_nFormat = 2;
    ASSERT_EQ(exporter.Run({BatchRow{"sky.bmp", Src("sky.bmp")}}, SeamHost()).written, 1);
    CxImage gif;
    ASSERT_TRUE(ximage::Load(gif, Out("sky.GIF")));
    ASSERT_EQ(gif.GetWidth(), uint32_t(W));
    ASSERT_EQ(gif.GetHeight(), uint32_t(H));

    // Per pixel, and per 8 x 8 block, where a band would show as a shift of
    // the block's average.
    double sum = 0;
    int worstBlock = 0;
    for (int by = 0; by < H; by += 8)
        for (int bx = 0; bx < W; bx += 8) {
            int blockSum[3] = {};
            for (int y = by; y < by + 8; ++y)
                for (int x = bx; x < bx + 8; ++x) {
                    const RGBQUAD a = photo.GetPixelColor(x, y, false), b = gif.GetPixelColor(x, y, false);
                    const int d[3] = {b.rgbRed - a.rgbRed, b.rgbGreen - a.rgbGreen, b.rgbBlue - a.rgbBlue};
                    for (int c = 0; c < 3; ++c) {
                        sum += std::abs(d[c]);
                        blockSum[c] += d[c];
                    }
                }
            for (int c = 0; c < 3; ++c) worstBlock = std::max(worstBlock, std::abs(blockSum[c]) / 64);
        }
    EXPECT_LT(sum / (3.0 * W * H), 4.0);
    EXPECT_LE(worstBlock, 3);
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
    const auto res = exporter.Run({AddPicture("t.bmp", 80, 40, ImageFormat::Bmp, QuarterTurn::Right),
                                   AddPicture("u.bmp", 80, 40, ImageFormat::Bmp, QuarterTurn::Half)},
                                  SeamHost());
    EXPECT_EQ(res.written, 2);
    CxImage t, u;
    ASSERT_TRUE(ximage::Load(t, Out("t.JPG")));
    ASSERT_TRUE(ximage::Load(u, Out("u.JPG")));
    EXPECT_EQ(t.GetWidth(), 10u);  // turned to 40 x 80, then height 20 keeps the aspect
    EXPECT_EQ(t.GetHeight(), 20u);
    EXPECT_EQ(u.GetWidth(), 40u);  // half a turn keeps the shape
    EXPECT_EQ(u.GetHeight(), 20u);
    EXPECT_EQ(t.GetXDPI(), 150);
    EXPECT_EQ(t.GetYDPI(), 200);
}

namespace {

// A text watermark of `pixels` height in pixels at (x, y), with or without shadow and emboss.
std::unique_ptr<CDrawText> WatermarkText(const QString& s, AnchoredRect at, int pixels, bool effects) {
    auto t = std::make_unique<CDrawText>();
    t->m_strText = s;
    t->m_rcAnchored = at;
    t->m_nHUnit = t->m_nVUnit = UnitPixels;
    t->m_font.SetHeight(-pixels);
    t->m_crText = RGB(250, 240, 200);
    t->m_nOpacity = 220;
    t->m_bShadow = effects;
    t->m_bEmboss = effects;
    return t;
}

}  // namespace

TEST_F(BatchTest, WorkersWriteTheSameBytesAsOneThread) {
    options.OnSpecifyName();
    options.m_nFormat = 1;
    options.m_nJpegQuality = 100;
    const auto small = WatermarkText(QStringLiteral("Sample mark 2024"), {6, 6, 230, 40}, 24, true);
    const auto large = WatermarkText(QStringLiteral("Ombrevane"), {200, 70, 10, 10}, 40, false);
    large->m_nAnchor = AnchorBottomRight;
    large->m_fAngle = 15;
    CDrawImage logo;
    QImage pic(8, 8, QImage::Format_ARGB32);
    pic.fill(QColor(0, 200, 0, 128));
    logo.SetImage(pic);
    logo.m_rcAnchored = {20, 20, 4, 4};
    logo.m_nAnchor = AnchorBottomRight;
    logo.m_nHUnit = logo.m_nVUnit = UnitPixels;
    logo.m_nTransparency = 50;
    exporter.SetObjects({small.get(), large.get(), &logo});

    std::vector<BatchRow> rows;
    rows.reserve(16);
    for (int i = 0; i < 16; ++i)
        rows.push_back(AddPicture(QStringLiteral("w%1.bmp").arg(i, 2, 10, QLatin1Char('0')), 240 + 3 * i, 150 + i,
                                  ImageFormat::Bmp, i % 4 == 1 ? QuarterTurn::Right : QuarterTurn::None));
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
    // The calling thread has drawn other texts before the single-thread run;
    // worker threads start fresh. Neither may change a byte.
    omb_test::DrawOtherTexts();
    exporter.SetWorkerCount(1);
    ASSERT_EQ(exporter.Run(rows, SeamHost()).written, 16);
    const QList<QByteArray> single = readAll();
    ASSERT_EQ(single.size(), 16);
    for (int round = 0; round < 2; ++round) {
        exporter.SetWorkerCount(8);
        ASSERT_EQ(exporter.Run(rows, SeamHost()).written, 16);
        const QList<QByteArray> multi = readAll();
        ASSERT_EQ(multi.size(), 16);
        for (int i = 0; i < 16; ++i) EXPECT_TRUE(single[i] == multi[i]) << "picture " << i << ", round " << round;
    }
    // Within a memory budget that holds one of these pictures at a time
    // the workers wait for each other, and write the same bytes.
    const RestoreBudget restore;
    CxMemoryBudget::Shared().SetLimit(300u << 10);
    exporter.SetWorkerCount(4);
    ASSERT_EQ(exporter.Run(rows, SeamHost()).written, 16);
    const QList<QByteArray> budgeted = readAll();
    ASSERT_EQ(budgeted.size(), 16);
    for (int i = 0; i < 16; ++i) EXPECT_TRUE(single[i] == budgeted[i]) << "picture " << i << " within the budget";
}

// A picture larger than the whole memory budget is refused in words that
// name the budget (not the larger per-picture limit); the others are
// exported.
TEST_F(BatchTest, APictureLargerThanTheWholeBudgetIsRefused) {
    // 1.4 MB of pixels.
    const std::vector<BatchRow> rows = {AddPicture(QStringLiteral("a.bmp")),
                                        AddPicture(QStringLiteral("big.bmp"), 800, 600),
                                        AddPicture(QStringLiteral("c.bmp"))};
    const RestoreBudget restore;
    CxMemoryBudget::Shared().SetLimit(1u << 20);
    exporter.SetWorkerCount(3);
    const auto res = exporter.Run(rows, SeamHost());
    EXPECT_EQ(res.written, 2);
    ASSERT_EQ(res.failed.size(), 1);
    EXPECT_TRUE(res.failed[0].startsWith(QLatin1String("big.bmp")));
    EXPECT_TRUE(res.failed[0].endsWith(ImageErrorForUser(CxImageError::OverMemory))) << res.failed[0].toStdString();
    EXPECT_TRUE(res.failed[0].contains(QLatin1String(" 1 MB"))) << res.failed[0].toStdString();
}

TEST_F(BatchTest, JpegPhotosStampedAndResizedAsTheyAreDecodedMatchTheWholePicture) {
    // JPEG photos are stamped and resized band by band while they are
    // decoded; the files must be those of the whole picture stamped and then
    // resized, whatever the objects and the resample filter.
    options.m_nFormat = 1;
    options.m_nJpegQuality = 95;
    options.m_bResize = true;
    options.m_nUnit = 0;
    options.m_bAspectRatio = true;
    options.m_bRestrictWidth = false;
    options.m_bRestrictHeight = true;

    const auto shadowed = WatermarkText(QStringLiteral("Sample mark 2024"), {6, 6, 330, 60}, 30, true);
    const auto turned = WatermarkText(QStringLiteral("Ombrevane"), {260, 120, 10, 10}, 48, false);
    turned->m_nAnchor = AnchorBottomRight;
    turned->m_fAngle = 15;
    const auto boxed = WatermarkText(QStringLiteral("boxed"), {0, 40, 120, 90}, 20, false);
    boxed->m_nHUnit = UnitPercent;
    boxed->m_fHPercent = 35.f;
    boxed->m_crBack = RGB(20, 40, 200);
    CDrawImage logo, plain;
    QImage pic(37, 23, QImage::Format_ARGB32);
    for (int y = 0; y < pic.height(); ++y)
        for (int x = 0; x < pic.width(); ++x) pic.setPixelColor(x, y, QColor(x * 6, 200 - y * 5, 90, 60 + 8 * y));
    logo.SetImage(pic);
    logo.m_rcAnchored = {150, 200, 30, 40};
    logo.m_nAnchor = AnchorBottomRight;
    logo.m_nHUnit = logo.m_nVUnit = UnitPixels;
    logo.m_nFitMode = FitWhole;
    logo.m_nTransparency = 35;
    plain.SetImage(pic);
    plain.m_rcAnchored = {300, 240, 337, 263};
    plain.m_nHUnit = plain.m_nVUnit = UnitPixels;
    exporter.SetObjects({shadowed.get(), turned.get(), boxed.get(), &logo, &plain});

    CxImage photo;
    ASSERT_TRUE(photo.Create(700, 530, 24));
    for (uint32_t y = 0; y < photo.GetHeight(); ++y) {
        uint8_t* row = photo.GetBits(y);
        for (uint32_t x = 0; x < photo.GetWidth(); ++x) {
            row[3 * x] = uint8_t(x * 255 / 700);
            row[3 * x + 1] = uint8_t((x * y) >> 6);
            row[3 * x + 2] = uint8_t(y * 255 / 530 ^ (x & 16));
        }
    }
    ASSERT_TRUE(ximage::SaveFormat(photo, Src(QStringLiteral("photo.jpg")), ImageFormat::Jpg));
    const BatchRow row{QStringLiteral("photo.jpg"), Src(QStringLiteral("photo.jpg"))};

    const CWatermarkStamp stamp({shadowed.get(), turned.get(), boxed.get(), &logo, &plain});
    struct Case {
        int width, quality;
    };
    for (const Case c : {Case{250, 1}, Case{500, 1}, Case{500, 2}, Case{330, 0}, Case{900, 1}}) {
        SCOPED_TRACE(testing::Message() << c.width << " wide, quality " << c.quality);
        options.m_strWidth = QString::number(c.width);
        options.m_nQuality = c.quality;
        ASSERT_EQ(exporter.Run({row}, SeamHost()).written, 1);
        QFile file(Out(QStringLiteral("photo.JPG")));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray banded = file.readAll();
        file.close();
        QFile::remove(Out(QStringLiteral("photo.JPG")));

        CxImage whole;
        ASSERT_TRUE(ximage::Load(whole, row.path));
        ASSERT_TRUE(stamp.Apply(whole));
        ASSERT_TRUE(ximage::Resample(whole, c.width, 530 * c.width / 700, ResampleModeForQuality(c.quality)));
        whole.SetJpegQuality(95);
        whole.SetXDPI(options.m_nXResolution);
        whole.SetYDPI(options.m_nYResolution);
        CxMemFile mem;
        ASSERT_TRUE(ximage::EncodeFormat(whole, &mem, ImageFormat::Jpg));
        EXPECT_TRUE(mem.Bytes() == banded);
    }
    EXPECT_GE(stamp.TextLayerCount(), 2u);
}

// Camera photos come out upright, turned before the user's own turn and
// the stamp; with the option off they keep the pixels as stored.
TEST_F(BatchTest, CameraPhotosAreExportedUpright) {
    options.m_nFormat = 3;  // BMP: the pixels compare exactly
    std::vector<BatchRow> rows;
    for (const orientation::Case& c : orientation::Cases()) {
        const QString name = QStringLiteral("o%1.jpg").arg(c.orientation);
        ASSERT_TRUE(orientation::WritePhoto(Src(name), c.orientation));
        rows.push_back(BatchRow{name, Src(name)});
    }
    // Photo 6 turned back left by the user: it lies as stored.
    rows[5].turn = QuarterTurn::Left;
    ASSERT_EQ(exporter.Run(rows, SeamHost()).written, 8);
    for (const orientation::Case& c : orientation::Cases()) {
        CxImage back;
        ASSERT_TRUE(ximage::Load(back, Out(QStringLiteral("o%1.BMP").arg(c.orientation))));
        orientation::ExpectUpright(back, c.orientation == 6 ? orientation::Cases()[0] : c);
    }

    QDir(out.path()).removeRecursively();
    QDir().mkpath(out.path());
    options.m_bUpright = false;
    rows[5].turn = QuarterTurn::None;
    ASSERT_EQ(exporter.Run(rows, SeamHost()).written, 8);
    for (const orientation::Case& c : orientation::Cases()) {
        CxImage back;
        ASSERT_TRUE(ximage::Load(back, Out(QStringLiteral("o%1.BMP").arg(c.orientation))));
        orientation::ExpectUpright(back, orientation::Cases()[0]);
    }
}

// A photo whose name is not valid UTF-8 is the file its bytes name: its row
// keeps them, the export never writes over it and names its output after it.
TEST_F(BatchTest, APhotoNamedInAnotherEncodingIsNeverReplacedAndKeepsItsName) {
    const auto bytesOf = [](const QString& path) {
        std::ifstream f(fileio::EncodeName(path).toStdString(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    };
    const QString name = fileio::DecodeName(QByteArray("caf\xe9.bmp"));
    const BatchRow row = AddPicture(name);
    const std::string before = bytesOf(row.path);
    ASSERT_FALSE(before.empty());

    // Its own folder, name and format: the output would be the original.
    options.OnKeepFolder();
    options.m_nFormat = 0;
    auto res = exporter.Run({row}, SeamHost());
    EXPECT_EQ(res.written, 0);
    EXPECT_EQ(res.refused.size(), 1);
    EXPECT_EQ(bytesOf(row.path), before);

    // Another folder and JPEG: a new file under the same bytes.
    options.OnSpecifyFolder();
    options.m_strFolder = out.path();
    options.m_nFormat = 1;
    res = exporter.Run({row}, SeamHost());
    EXPECT_EQ(res.written, 1) << res.message.toStdString();
    const QStringList written = fileio::ListFiles(out.path());
    ASSERT_EQ(written.size(), 1);
    EXPECT_EQ(fileio::EncodeName(written[0]), QByteArray("caf\xe9.JPG"));
}

namespace {

// Sets the image library's memory limit for one test.
struct MemoryLimit {
    const uint64_t before = CxImage::GetMaxBytes();
    explicit MemoryLimit(uint64_t bytes) {
        CxImage::SetMaxDimensions(CxImage::GetMaxWidth(), CxImage::GetMaxHeight(), bytes);
    }
    ~MemoryLimit() { CxImage::SetMaxDimensions(CxImage::GetMaxWidth(), CxImage::GetMaxHeight(), before); }
    MemoryLimit(const MemoryLimit&) = delete;
    MemoryLimit& operator=(const MemoryLimit&) = delete;
};

// The resize settings that make `percent` (unit 1) or `width` pixels the
// width and let the height follow.
void ResizeByWidth(CExportOptions& o, int width, int unit = 0) {
    o.m_bResize = true;
    o.m_nUnit = unit;
    o.m_bAspectRatio = true;
    o.m_bRestrictWidth = false;
    o.m_bRestrictHeight = true;
    o.m_bAllowStretch = false;
    o.m_strWidth = QString::number(width);
    o.m_strHeight = QString::number(width);
}

}  // namespace

// A panorama too large to hold whole is exported at any size a reduced
// decode serves; only an output that needs the whole picture is refused,
// for its memory.
TEST_F(BatchTest, APanoramaIsDecodedAtTheSizeItsOutputNeeds) {
    const QByteArray panorama = FlatJpeg(16400, 12300);
    ASSERT_TRUE(WriteAll(Src(QStringLiteral("pano.jpg")), panorama));
    ASSERT_TRUE(WriteAll(Src(QStringLiteral("portrait.jpg")), WithExifOrientation(panorama, 6)));
    options.m_nFormat = 1;
    struct Case {
        const char* name;
        QuarterTurn turn;
        bool resize;
        int width, unit;
        CSize out;  // 0 x 0: refused
    };
    const Case cases[] = {
        {"pano.jpg", QuarterTurn::None, true, 1600, 0, {1600, 1200}},
        {"pano.jpg", QuarterTurn::None, true, 1024, 0, {1024, 768}},
        {"pano.jpg", QuarterTurn::None, true, 10, 1, {1640, 1230}},
        // Upright by its orientation, or turned by the user: the height is the long side.
        {"portrait.jpg", QuarterTurn::None, true, 1024, 0, {1024, 1365}},
        {"pano.jpg", QuarterTurn::Right, true, 1024, 0, {1024, 1365}},
        // The whole picture, or more than half of it.
        {"pano.jpg", QuarterTurn::None, false, 0, 0, {}},
        {"pano.jpg", QuarterTurn::None, true, 9000, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " turned " << int(c.turn) << ", " << c.width << " unit "
                                        << c.unit);
        if (c.resize)
            ResizeByWidth(options, c.width, c.unit);
        else
            options.m_bResize = false;
        const auto res = exporter.Run({BatchRow{QString::fromLatin1(c.name), Src(QString::fromLatin1(c.name)), c.turn}},
                                      SeamHost());
        const QString written = Out(QFileInfo(QString::fromLatin1(c.name)).completeBaseName() + QStringLiteral(".JPG"));
        if (c.out.cx == 0) {
            EXPECT_EQ(res.written, 0);
            ASSERT_EQ(res.failed.size(), 1);
            EXPECT_TRUE(res.failed[0].endsWith(ImageErrorForUser(CxImageError::OverMemory)))
                << res.failed[0].toStdString();
            continue;
        }
        ASSERT_EQ(res.written, 1) << res.message.toStdString();
        CxImage back;
        ASSERT_TRUE(ximage::Load(back, written));
        EXPECT_EQ(CSize(int(back.GetWidth()), int(back.GetHeight())), c.out);
        const RGBQUAD middle = back.GetPixelColor(c.out.cx / 2, c.out.cy / 2);
        EXPECT_NEAR(middle.rgbGreen, 128, 2);
        ASSERT_TRUE(QFile::remove(written));
    }
}

// A PNG's or TIFF's header gives its size and its decode reduces as it
// reads: under a limit that refuses the whole picture the export is made.
TEST_F(BatchTest, APngOrTiffTooLargeToHoldWholeIsExportedReduced) {
    constexpr int W = 640, H = 480;
    const CxImage photo = Make24(W, H, [](int x, int y) { return RGB(40 + x * 160 / W, 30 + y * 180 / H, 90); });
    options.m_nFormat = 3;  // BMP: the pixels as made
    ResizeByWidth(options, 150);
    for (const auto& [base, format] : {std::pair{"wpng", ImageFormat::Png}, std::pair{"wtif", ImageFormat::Tif}}) {
        SCOPED_TRACE(base);
        const QString name = QString::fromLatin1(base) + (format == ImageFormat::Png ? ".png" : ".tif");
        CxMemFile bytes;
        CxImage encoded(photo);
        ASSERT_TRUE(ximage::EncodeFormat(encoded, &bytes, format));
        ASSERT_TRUE(WriteAll(Src(name), bytes.Bytes()));
        const MemoryLimit limit(uint64_t(W) * H);
        const auto res = exporter.Run({BatchRow{name, Src(name), QuarterTurn::None}}, SeamHost());
        ASSERT_EQ(res.written, 1) << res.failed.join(QLatin1Char('\n')).toStdString();
        CxImage made;
        ASSERT_TRUE(ximage::Load(made, Out(QString::fromLatin1(base) + QStringLiteral(".BMP"))));
        EXPECT_EQ(made.GetWidth(), 150u);
        EXPECT_EQ(made.GetHeight(), 112u);
        const RGBQUAD middle = made.GetPixelColor(75, 56);
        EXPECT_NEAR(middle.rgbRed, 120, 4);
        EXPECT_NEAR(middle.rgbGreen, 120, 4);
        EXPECT_NEAR(middle.rgbBlue, 90, 4);
    }
}

// A photo decoded at a reduced size is the one decoded whole, up to
// resampling: its watermark lies where it lies on the whole picture,
// scaled, upright and turned alike. The limit refuses the whole decode.
TEST_F(BatchTest, AReducedDecodeStampsWhereTheWholePictureIsStamped) {
    constexpr int W = 640, H = 480;
    const CxImage photo = Make24(
        W, H, [](int x, int y) { return RGB(40 + x * 160 / W, 30 + y * 180 / H, 150 - (x + y) * 100 / (W + H)); });
    CxMemFile jpeg;
    CxImage encoded(photo);
    encoded.SetJpegQuality(95);
    ASSERT_TRUE(ximage::EncodeFormat(encoded, &jpeg, ImageFormat::Jpg));

    // A boxed text from the bottom-right corner, one placed in percent, a picture.
    const auto boxed = WatermarkText(QStringLiteral("Mark"), {220, 130, 30, 40}, 48, true);
    boxed->m_nAnchor = AnchorBottomRight;
    boxed->m_crBack = RGB(20, 40, 200);
    const auto placed = WatermarkText(QStringLiteral("2024"), {0, 30, 160, 80}, 36, false);
    placed->m_nHUnit = UnitPercent;
    placed->m_fHPercent = 10.f;
    placed->m_crBack = RGB(230, 30, 30);
    CDrawImage logo;
    QImage pic(60, 40, QImage::Format_ARGB32);
    pic.fill(QColor(250, 250, 0, 200));
    logo.SetImage(pic);
    logo.m_rcAnchored = {40, 300, 160, 380};
    logo.m_nHUnit = logo.m_nVUnit = UnitPixels;
    logo.m_nFitMode = FitStretch;
    exporter.SetObjects({boxed.get(), placed.get(), &logo});
    const CWatermarkStamp stamp({boxed.get(), placed.get(), &logo});
    options.m_nFormat = 3;  // BMP: the pixels as made

    struct Case {
        int orientation;
        QuarterTurn turn;
        int width;
    };
    // Decoded at twice the output or more; 200 wide: at the output's size
    // itself, as twice that is more than half the photo.
    for (const Case c :
         {Case{1, QuarterTurn::None, 150}, Case{1, QuarterTurn::None, 200}, Case{6, QuarterTurn::None, 120},
          Case{1, QuarterTurn::Right, 100}, Case{8, QuarterTurn::Half, 60}}) {
        SCOPED_TRACE(testing::Message() << "orientation " << c.orientation << ", turn " << int(c.turn) << ", "
                                        << c.width << " wide");
        const QString name = QStringLiteral("p%1_%2.jpg").arg(c.orientation).arg(c.width);
        ASSERT_TRUE(WriteAll(Src(name), WithExifOrientation(jpeg.Bytes(), c.orientation)));
        ResizeByWidth(options, c.width);

        CxImage whole;
        ASSERT_TRUE(ximage::Load(whole, Src(name)));
        ASSERT_TRUE(TurnUpright(whole, c.orientation));
        ASSERT_TRUE(ApplyTurn(whole, c.turn));
        ASSERT_TRUE(stamp.Apply(whole));
        ASSERT_TRUE(ximage::Resample(whole, c.width, int(whole.GetHeight()) * c.width / int(whole.GetWidth()),
                                     ResampleModeForQuality(options.m_nQuality)));

        // Room for the photo decoded at half its size, not for all of it.
        const MemoryLimit limit(uint64_t(W) * H);
        ASSERT_EQ(exporter.Run({BatchRow{name, Src(name), c.turn}}, SeamHost()).written, 1);
        CxImage made;
        ASSERT_TRUE(ximage::Load(made, Out(QStringLiteral("p%1_%2.BMP").arg(c.orientation).arg(c.width))));
        ASSERT_EQ(made.GetWidth(), whole.GetWidth());
        ASSERT_EQ(made.GetHeight(), whole.GetHeight());
        // Per pixel, and per 4 x 4 block, where a misplaced or missized
        // object would show.
        const int w = int(made.GetWidth()), h = int(made.GetHeight());
        double sum = 0;
        int worstBlock = 0;
        for (int by = 0; by + 4 <= h; by += 4)
            for (int bx = 0; bx + 4 <= w; bx += 4) {
                int blockSum = 0;
                for (int y = by; y < by + 4; ++y)
                    for (int x = bx; x < bx + 4; ++x) {
                        const RGBQUAD a = whole.GetPixelColor(x, y, false), b = made.GetPixelColor(x, y, false);
                        const int d = std::abs(a.rgbRed - b.rgbRed) + std::abs(a.rgbGreen - b.rgbGreen) +
                                      std::abs(a.rgbBlue - b.rgbBlue);
                        sum += d;
                        blockSum += d;
                    }
                worstBlock = std::max(worstBlock, blockSum / 48);
            }
        EXPECT_LT(sum / (3.0 * w * h), 2.0);
        EXPECT_LE(worstBlock, 40);
    }
}
