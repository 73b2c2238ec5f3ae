// The acquire road after the wizard: the target folder, the copy run from a
// card with its overwrite questions and cancel, and scanned pictures saved
// under numbered names.

#include "common/widgets/qtsourcechooser.h"
#include "common/widgets/scannerdlg.h"
#include "common/widgets/wizacquiredlg.h"
#include "fixture.h"

#include "platform/fileio/filenames.h"
#include "platform/fileio/readfile.h"
#include "platform/fileio/safefile.h"
#include "platform/image/picturesource.h"
#include "tests/support/filesizelimit.h"
#include "tests/support/scratchdir.h"
#include "tests/support/whenmodal.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

using ombrevane::CSelectImagesPage;

namespace {

// Each test gets a fresh card folder and target folder; SetUp lays out the card, and the runs copy
// from it into the target.
class AcquireTest : public PageTest {
protected:
    void SetUp() override {
        PageTest::SetUp();
        // Both scratch folders must exist before anything is written into them.
        ASSERT_TRUE(m_card.isValid() && m_target.isValid());
        // A camera card: pictures in nested folders, and other files.
        ASSERT_TRUE(QDir(m_card.path()).mkpath("DCIM/100CAM"));
        ASSERT_TRUE(QDir(m_card.path()).mkpath("MISC"));
        ASSERT_TRUE(WriteAll(m_card.filePath("DCIM/100CAM/IMG_0001.JPG"), "one"));
        ASSERT_TRUE(WriteAll(m_card.filePath("DCIM/100CAM/IMG_0002.jpg"), "two"));
        ASSERT_TRUE(WriteAll(m_card.filePath("DCIM/IMG_0003.png"), "three"));
        ASSERT_TRUE(WriteAll(m_card.filePath("MISC/AUTPRINT"), "no extension"));
        ASSERT_TRUE(WriteAll(m_card.filePath("MISC/info.txt"), "text"));
        ASSERT_TRUE(WriteAll(m_card.filePath("MISC/clip.jpgx"), "not a jpeg"));
    }
    // A copy run from m_card into m_target; tests that need another target change the returned
    // value.
    CSelectImagesPage::AcquireChoice CardChoice() const {
        CSelectImagesPage::AcquireChoice c;
        c.acquireFrom = 0;
        c.sourceKind = 1;
        c.folder = m_target.path();
        c.mediaRoot = m_card.path();
        return c;
    }
    // Names only, sorted, so the lists compare the same whatever order the run wrote the files in.
    QStringList TargetFiles() const { return QDir(m_target.path()).entryList(QDir::Files, QDir::Name); }
    // One file takes the singular; any other count, zero included, takes the plural, so Saved(0)
    // reads "0 files saved to [...]!".
    QString Saved(int n) const {
        return n == 1 ? QStringLiteral("1 file saved to [%1]!").arg(m_target.path())
                      : QStringLiteral("%1 files saved to [%2]!").arg(n).arg(m_target.path());
    }

    CScratchDir m_card, m_target;
};

}  // namespace

TEST_F(AcquireTest, CopyRunKeepsNamesAndCopiesOnlyPictures) {
    page->RunAcquire(CardChoice());
    // The files from DCIM and DCIM/100CAM all land directly in the target under their own names,
    // extension case kept.
    EXPECT_EQ(TargetFiles(), (QStringList{"IMG_0001.JPG", "IMG_0002.jpg", "IMG_0003.png"}));
    EXPECT_EQ(m_boxes.Texts(), QStringList{Saved(3)});
    EXPECT_EQ(m_boxes.Last().type, unsigned(MB_OK));
    EXPECT_EQ(m_progress.title, "Copying Progress");
    // The bar is sized to the three pictures found and stepped once per copied file.
    EXPECT_EQ(m_progress.upper, 3);
    EXPECT_TRUE(m_progress.ended);
    EXPECT_EQ(m_progress.steps, 3);
    // Progress lines put the full path in brackets after a CR LF.
    EXPECT_TRUE(m_progress.texts.contains("Searching image file:\r\n[" + m_card.filePath("DCIM/IMG_0003.png") + "]"));
    EXPECT_TRUE(m_progress.texts.contains("Copying image file:\r\n[" + m_card.filePath("DCIM/IMG_0003.png") + "]"));
    // The list shows the target folder.
    EXPECT_EQ(page->CurrentFolder(), m_target.path());
}

TEST_F(AcquireTest, SecondRunAsksForEachFile) {
    struct Case {
        std::vector<int> answers;
        int copied;
        int questions;
    } cases[] = {
        {{IDYES, IDYES, IDYES}, 3, 3}, {{IDNO, IDYES, IDNO}, 1, 3},
        {{IDNO, IDNO, IDNO}, 0, 3},    {{IDCANCEL}, 0, 1},  // ends the run at the next file
        {{IDYES, IDCANCEL}, 1, 2},
    };
    for (const Case& c : cases) {
        // A trace of 13 means one file copied after three questions.
        SCOPED_TRACE(c.copied * 10 + c.questions);
        // The target holds older copies of all three.
        for (const char* name : {"IMG_0001.JPG", "IMG_0002.jpg", "IMG_0003.png"})
            ASSERT_TRUE(WriteAll(m_target.filePath(name), "old"));
        // Drops the messages left over from the previous case before this case's answers are
        // queued.
        m_boxes.Clear();
        for (int a : c.answers) m_boxes.Answer(a);
        page->RunAcquire(CardChoice());
        const QStringList texts = m_boxes.Texts();
        // One question per file asked about, then the closing count.
        ASSERT_EQ(texts.size(), c.questions + 1);
        for (int i = 0; i < c.questions; ++i) {
            EXPECT_EQ(texts[i], "File already exists, overwrite?");
            EXPECT_EQ(m_boxes.Messages()[size_t(i)].type, unsigned(MB_YESNOCANCEL | MB_ICONQUESTION));
        }
        EXPECT_EQ(texts.last(), Saved(c.copied));
        int renewed = 0;
        // A file counts as renewed once its content is no longer "old".
        for (const QString& name : TargetFiles()) renewed += ReadAll(m_target.filePath(name)) != "old";
        EXPECT_EQ(renewed, c.copied);
    }
}

// A card's folder and picture whose names are not valid UTF-8 are found and
// copied by their bytes into a target folder of such a name, which is there
// already; scans into it are numbered on after the scans there.
TEST_F(AcquireTest, NamesThatAreNotTextAreCopiedAndNumberedByTheirBytes) {
    // The paths are kept as bytes and the folders made with mkdir, so the names on disk hold
    // exactly these bytes; DecodeName turns them into the strings the page takes.
    const QByteArray card = QFile::encodeName(m_card.path());
    const QByteArray target = QFile::encodeName(m_target.path()) + "/photos\xe9";
    ASSERT_EQ(::mkdir(card + "/DCIM/caf\xe9", 0700), 0);
    ASSERT_EQ(::mkdir(target, 0700), 0);
    ASSERT_TRUE(CSafeFile::WriteFile(fileio::DecodeName(card + "/DCIM/caf\xe9/IMG_\xe9.jpg"), "four"));
    CSelectImagesPage::AcquireChoice choice = CardChoice();
    choice.folder = fileio::DecodeName(target);
    page->RunAcquire(choice);
    // Four: the three pictures from SetUp plus the one in the new folder.
    EXPECT_EQ(m_boxes.Texts(), QStringList{QStringLiteral("4 files saved to [%1]!").arg(choice.folder)});
    EXPECT_EQ(fileio::ListFiles(choice.folder).size(), 4);
    QByteArray copied;
    // Reads the copy back by its byte name, at most 100 bytes, to see the content arrived intact.
    EXPECT_EQ(fileio::ReadWholeFile(fileio::DecodeName(target + "/IMG_\xe9.jpg"), 100, &copied),
              fileio::ReadStatus::Ok);
    EXPECT_EQ(copied, "four");

    const QByteArray scans = target + "/scans\xe9";
    ASSERT_EQ(::mkdir(scans, 0700), 0);
    // An earlier scan already holds number 0000 in this folder, so the next scan must take 0001.
    ASSERT_TRUE(CSafeFile::WriteFile(fileio::DecodeName(scans + "/Scan0000.PNG"), "earlier"));
    page->SetAcquireSettings(fileio::DecodeName(scans), "Scan", 3);
    page->OnImageAcquired(Make24(8, 6, [](int, int) { return RGB(10, 20, 30); }), {});
    // Format 3 saves PNG, as in the numbering test below.
    EXPECT_EQ(page->SavedScans(), QStringList{fileio::DecodeName(scans + "/Scan0001.PNG")});
    // The single message is the copy run's count; saving the scan adds none.
    EXPECT_EQ(m_boxes.Count(), 1);
}

// A disk that fills up: the copy over an older one stops with the
// system's reason and the older copy stays whole; a scan that cannot be
// written is named so and kept, and saved with the next one.
TEST_F(AcquireTest, AFullDiskKeepsTheEarlierFilesAndSaysWhy) {
    for (const char* name : {"DCIM/100CAM/IMG_0001.JPG", "DCIM/100CAM/IMG_0002.jpg", "DCIM/IMG_0003.png"})
        ASSERT_TRUE(WriteAll(m_card.filePath(name), QByteArray(3000, 'p')));
    const QStringList names = {"IMG_0001.JPG", "IMG_0002.jpg", "IMG_0003.png"};
    for (const QString& name : names) ASSERT_TRUE(WriteAll(m_target.filePath(name), "old"));
    CxImage img = Make24(40, 30, [](int x, int y) { return RGB(x * 6, y * 8, 30); });
    // 40 x 30 at 24 bits is 120 bytes per row, 3600 bytes of pixels plus a 54-byte header, again
    // over the limit.
    page->SetAcquireSettings(m_target.path(), "Scan", 1);  // BMP, 3654 bytes
    {
        // The limit holds only inside this block; leaving it gives room again for the second half.
        ScopedFileSizeLimit limit(1000);
        ASSERT_TRUE(limit.Active());
        // Only the first overwrite question is answered; the copy that follows fails and the run
        // stops there.
        m_boxes.Answer(IDYES);
        page->RunAcquire(CardChoice());
        page->OnImageAcquired(img, {});
    }
    const auto messages = m_boxes.Messages();
    // The overwrite question, the copy failure and, last, the scan failure.
    ASSERT_GE(messages.size(), 3u);
    // Which file could not be copied, and why.
    EXPECT_TRUE(messages[1].text.startsWith(QStringLiteral("Could not copy [%1/DCIM/").arg(m_card.path())))
        << messages[1].text.toStdString();
    // The reason is the system's file-too-large text, placed after the bracketed path.
    EXPECT_TRUE(messages[1].text.endsWith(QStringLiteral("]:\r\n") + FileTooLargeText()))
        << messages[1].text.toStdString();
    EXPECT_EQ(messages[1].type, unsigned(MB_OK | MB_ICONINFORMATION));
    EXPECT_TRUE(messages.back().text.startsWith("Could't save image file!\r\n")) << messages.back().text.toStdString();
    EXPECT_TRUE(messages.back().text.contains(FileTooLargeText()));
    EXPECT_TRUE(messages.back().text.contains(m_target.path())) << messages.back().text.toStdString();
    for (const QString& name : names) EXPECT_EQ(ReadAll(m_target.filePath(name)), "old") << name.toStdString();
    // No hidden file remains in the target, so nothing written along the way is left behind.
    EXPECT_EQ(QDir(m_target.path()).entryList({".*"}, QDir::Files | QDir::Hidden), QStringList{});  // no temporary
    EXPECT_TRUE(page->SavedScans().isEmpty());

    // With room again the kept scan is saved first.
    m_boxes.Clear();
    // The scan kept from the failed save is written as Scan0000 before this one as Scan0001, and
    // no message follows.
    page->OnImageAcquired(img, {});
    EXPECT_EQ(page->SavedScans(), (QStringList{m_target.filePath("Scan0000.BMP"), m_target.filePath("Scan0001.BMP")}));
    EXPECT_TRUE(m_boxes.Texts().isEmpty());
}

TEST_F(AcquireTest, CancelDuringTheSearchCopiesNothing) {
    // Cancel comes at the second progress pump; the run then copies nothing, still reports a count
    // of zero and marks the copy as cancelled.
    m_progress.cancelAtPump = 2;  // the second picture found
    page->RunAcquire(CardChoice());
    EXPECT_TRUE(TargetFiles().isEmpty());
    EXPECT_EQ(m_boxes.Texts(), QStringList{Saved(0)});
    EXPECT_TRUE(page->CopyCancelled());
}

TEST_F(AcquireTest, MissingTargetFolderIsCreatedOrTheRunEnds) {
    CSelectImagesPage::AcquireChoice c = CardChoice();
    c.folder = m_target.filePath("new");
    // Declining to create the folder ends the run with the failure message, and the folder stays
    // absent.
    m_boxes.Answer(IDNO);
    page->RunAcquire(c);
    EXPECT_EQ(m_boxes.Texts(), (QStringList{"Folder not exists, create or not?", "Failure to acquire image file!"}));
    EXPECT_EQ(m_boxes.Messages()[0].type, unsigned(MB_YESNO | MB_ICONQUESTION));
    EXPECT_FALSE(QFileInfo::exists(c.folder));

    m_boxes.Clear();
    m_boxes.Answer(IDYES);
    // Agreeing creates it, and the three pictures are copied into it.
    page->RunAcquire(c);
    EXPECT_TRUE(QFileInfo(c.folder).isDir());
    EXPECT_EQ(QDir(c.folder).entryList(QDir::Files).size(), 3);
}

TEST_F(AcquireTest, ScansAreNumberedAndAFolderThatCannotBeMadeIsReported) {
    CxImage img = Make24(8, 6, [](int, int) { return RGB(10, 20, 30); });
    page->SetAcquireSettings(m_target.path(), "Photo", 0);
    // The lower-case photo0000.jpg still holds number 0000, so the first save under prefix Photo
    // becomes Photo0001.JPG; prefix Scan, with no file yet, starts at 0000.
    ASSERT_TRUE(WriteAll(m_target.filePath("photo0000.jpg"), "x"));
    page->OnImageAcquired(img, {});
    page->SetAcquireSettings(m_target.path(), "Scan", 3);
    page->OnImageAcquired(img, {});
    page->OnImageAcquired(img, {});
    EXPECT_EQ(page->SavedScans(), (QStringList{m_target.filePath("Photo0001.JPG"), m_target.filePath("Scan0000.PNG"),
                                               m_target.filePath("Scan0001.PNG")}));
    EXPECT_TRUE(m_boxes.Texts().isEmpty());

    // A folder below a file cannot be made: the scan goes to the user's
    // documents and the user is told where.
    QTemporaryDir home;
    ASSERT_TRUE(QDir(home.path()).mkpath("Documents"));
    const QByteArray oldHome = qgetenv("HOME");
    // HOME and XDG_CONFIG_HOME point into a scratch home holding a Documents folder, so the
    // fallback save lands there and not among the real user's documents.
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.filePath(".config").toLocal8Bit());
    // Scan0000.PNG is a file, so no folder can be made below it.
    const QString blocked = m_target.filePath("Scan0000.PNG/sub");
    page->SetAcquireSettings(blocked, "Scan", 3);
    page->OnImageAcquired(img, {});
    // Restored right after the save, before any assert can leave the test early.
    qputenv("HOME", oldHome);
    qunsetenv("XDG_CONFIG_HOME");
    ASSERT_EQ(m_boxes.Count(), 1);
    EXPECT_TRUE(m_boxes.Last().text.startsWith("The folder [" + blocked + "] can't be read or created."))
        << m_boxes.Last().text.toStdString();
    // The three earlier scans plus this one, saved under the scratch home.
    ASSERT_EQ(page->SavedScans().size(), 4);
    EXPECT_TRUE(page->SavedScans().last().startsWith(home.path())) << page->SavedScans().last().toStdString();
    EXPECT_TRUE(QFileInfo::exists(page->SavedScans().last()));
}

TEST_F(AcquireTest, ScannerPagesArriveAsNumberedFiles) {
    // Skipped with the reason CSaneTestConfig gives, whenever it gives one.
    if (const QString why = CSaneTestConfig::SkipReason(); !why.isEmpty()) GTEST_SKIP() << why.toStdString();
    page->SetAcquireSettings(m_target.path(), "Scan", 1);
    ASSERT_TRUE(page->IsValid());
    // Opens the test device and switches it to its feeder source, so a single Acquire call asks
    // for three pages.
    ASSERT_TRUE(page->OpenSource("test:1"));
    ASSERT_TRUE(page->Device()->SetString("source", "Automatic Document Feeder"));
    // Qualified so the CTwainAcquirer base's Acquire runs, not the page's own Acquire(int) used in
    // a later test.
    ASSERT_TRUE(page->CTwainAcquirer::Acquire(3));
    // Waits up to 20 seconds for the source to be disabled, which the test takes as the end of the
    // transfer.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !page->IsSourceEnabled(); }, 20000));
    EXPECT_TRUE(page->GetLastError().isEmpty()) << page->GetLastError().toStdString();
    page->DisableSource();
    // Format 1 saves BMP; the three pages are numbered from 0000.
    EXPECT_EQ(TargetFiles(), (QStringList{"Scan0000.BMP", "Scan0001.BMP", "Scan0002.BMP"}));
}

TEST_F(AcquireTest, TheWizardsScannerChoiceShowsTheScannersWindow) {
    if (const QString why = CSaneTestConfig::SkipReason(); !why.isEmpty()) GTEST_SKIP() << why.toStdString();
    CQtSourceChooser chooser;
    ScopedInstall<ISourceChooser> guard(InstallSourceChooser, &chooser);
    CSelectImagesPage::AcquireChoice c;
    c.acquireFrom = CWizAcquireDlg::kScanner;
    c.folder = m_target.path();
    c.prefix = "Scan";
    c.format = 3;
    // On the first pass the user closes the scanner window, on the second the user scans; only the
    // second may leave a file.
    for (bool scan : {false, true}) {
        CWhenModal<CScannerDlg> user([scan](CScannerDlg& dlg) {
            auto* mode = qobject_cast<QComboBox*>(dlg.Field("mode"));
            ASSERT_NE(mode, nullptr);
            mode->setFocus();
            QTest::keyClick(mode, Qt::Key_End);  // "Color"
            if (scan)
                QTest::mouseClick(dlg.ScanButton(), Qt::LeftButton);
            else
                dlg.reject();
        });
        page->RunAcquire(c);
        EXPECT_TRUE(user.Seen());
    }
    // Only the scanning pass saved, as Scan0000.PNG.
    ASSERT_EQ(TargetFiles(), QStringList{"Scan0000.PNG"});
    CxImage scanned;
    ASSERT_TRUE(ximage::Load(scanned, m_target.filePath("Scan0000.PNG")));
    // The mode picked with End gives a 24-bit picture.
    EXPECT_EQ(scanned.GetBpp(), 24u);
    EXPECT_TRUE(m_boxes.Texts().isEmpty());
}

TEST_F(AcquireTest, RemovedVolumeWithoutAWizardDoesNothing) {
    // Without a wizard run there is no target, so nothing is shown, nothing is asked and no folder
    // is set.
    page->Acquire(2);
    EXPECT_EQ(m_boxes.Count(), 0);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(page->TargetFolder().isEmpty());
}

// Acquire with no scanner attached says so instead of nothing.
TEST_F(AcquireTest, NoScannerIsReported) {
    if (!page->IsValid()) GTEST_SKIP() << "the scanner library does not load here";
    // An empty dll.conf in SANE_CONFIG_DIR leaves SANE with no backends to load, so no scanner can
    // be found.
    QTemporaryDir noScanners;  // a configuration without any backend
    {
        QFile dll(noScanners.filePath(QStringLiteral("dll.conf")));
        ASSERT_TRUE(dll.open(QIODevice::WriteOnly));
    }
    const QByteArray previous = qgetenv("SANE_CONFIG_DIR");
    qputenv("SANE_CONFIG_DIR", noScanners.path().toLocal8Bit());
    CSelectImagesPage::AcquireChoice c;
    c.acquireFrom = 1;
    c.folder = m_target.path();
    // Both values of twainSource run, and each must report once, so two messages in all.
    for (int prompt : {0, 1}) {
        c.twainSource = prompt;
        page->RunAcquire(c);
    }
    // Restored before the asserts, which may end the test early.
    qputenv("SANE_CONFIG_DIR", previous);
    ASSERT_EQ(m_boxes.Count(), 2);
    for (const QString& text : m_boxes.Texts()) EXPECT_TRUE(text.startsWith(QStringLiteral("No scanner was found.")));
    EXPECT_TRUE(TargetFiles().isEmpty());
}
