// The browser's commands as a user reaches them in the real main frame: the
// thumbnail list's context menu, moving pictures to the trash, mail through
// the desktop's xdg-email (a recording stand-in on PATH), the extend bar's
// turns that follow the focus, and File > Acquire from a memory card and
// from the scanner library's virtual test scanner.

#include "quillane/document/drawimage.h"
#include "quillane/document/pagelayout.h"
#include "quillane/document/quillanedoc.h"
#include "quillane/layout/dialogs/layoutdlg.h"
#include "quillane/layout/pagelayoutwnd.h"
#include "quillane/layout/quillaneview.h"
#include "quillane/shell/acquirecommand.h"
#include "quillane/shell/commandtable.h"
#include "quillane/shell/listcontainerwnd.h"
#include "quillane/shell/mainframe.h"
#include "quillane/shell/pageviewfactory.h"
#include "quillane/shell/picturemail.h"
#include "quillane/shell/quillaneapp.h"
#include "quillane/shell/thumblist.h"
#include "quillane/shell/thumblistcommands.h"
#include "tests/common/thumbs/thumbtestutil.h"
#include "tests/quillane/shell/app/shelltest.h"
#include "tests/support/fakeimageeditorservices.h"
#include "tests/support/files.h"
#include "tests/support/sanetestconfig.h"
#include "tests/support/scopedinstall.h"
#include "tests/support/scriptedmessageboxes.h"
#include "tests/support/testprofile.h"
#include "tests/support/whenmodal.h"

#include "common/imageeditop.h"
#include "common/thumbs/thumblistmodel.h"
#include "common/thumbs/thumbobj.h"
#include "common/widgets/scannerdlg.h"
#include "common/widgets/uitranslations.h"
#include "common/widgets/wizacquiredlg.h"
#include "common/widgets/wizcameradlg.h"
#include "common/widgets/wizpropertysheet.h"
#include "platform/fileio/filenames.h"
#include "platform/profile/profile.h"
#include "tests/support/mnemonics.h"
#include "tests/support/scratchdir.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <cstdio>

#include <sys/stat.h>
#include <unistd.h>

using namespace quillane;

namespace {

class BrowserCommandsTest : public testing::Test {
protected:
    BrowserCommandsTest() {
        shelltest::TurnOffStartupWizard();
        m_app.SetTipsPath(m_dir.filePath(QStringLiteral("no-tips.tip")));
        EXPECT_TRUE(m_app.ParseCommandLine({QStringLiteral("quillane")}));
        EXPECT_TRUE(m_app.InitInstance());
        m_frame = m_app.MainFrame();
        m_frame->resize(1200, 900);
        m_frame->show();
        QApplication::processEvents();
        m_pics = m_dir.filePath(QStringLiteral("pics"));
        QDir().mkpath(m_pics);
    }
    ~BrowserCommandsTest() override { m_app.ExitInstance(); }

    CThumbList& List() { return *m_frame->GetListContainer()->m_pThumbList; }
    QString Pic(const QString& name) const { return m_pics + QLatin1Char('/') + name; }
    // The browser shows `count` pictures of the scratch folder, all loaded.
    void ShowPictures(int count) {
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(WritePicture(Pic(QStringLiteral("p%1.png").arg(i)), 40, 30, ImageFormat::Png));
        m_frame->OpenImageFolder(m_pics);
        ASSERT_TRUE(QTest::qWaitFor([&] {
            CThumbListCore& core = List().Core();
            if (core.GetItemCount() != count || core.GetLoadedCount() != 0) return false;
            for (int i = 0; i < count; ++i)
                if (!core.GetItem(i)->IsLoaded()) return false;
            return true;
        }));
        QApplication::processEvents();
    }
    void Select(const QList<int>& rows) {
        List().clearSelection();
        for (int row : rows) List().selectionModel()->select(List().Model()->index(row), QItemSelectionModel::Select);
    }
    CThumbObj* Thumb(int row) { return List().Model()->ItemAt(row)->GetThumbObj(); }
    // The page window, its pages arranged by `layoutCommand` (for all pages).
    CPageLayoutWnd* PageWindow(int layoutCommand) {
        auto* view = qobject_cast<CQuillaneView*>(m_frame->GetLayoutViewWidget());
        if (!view) return nullptr;
        m_boxes.Answer(IDYES);
        shelltest::ActionOf(*m_frame, layoutCommand)->trigger();
        return view->GetLayoutWnd();
    }
    // What another program's drag of these files carries: a file manager's
    // list of file: URLs, each name's bytes %-escaped.
    static std::unique_ptr<QMimeData> FilesDrag(const QStringList& paths) {
        auto data = std::make_unique<QMimeData>();
        QByteArray list;
        for (const QString& path : paths) list += "file://" + fileio::EncodeName(path).toPercentEncoding("/") + "\r\n";
        data->setData(QStringLiteral("text/uri-list"), list);
        return data;
    }
    QAction* MenuItem(QMenu& menu, int id) {
        for (QAction* a : menu.actions())
            if (a->data().toInt() == id) return a;
        return nullptr;
    }

    CTestProfile m_profile;
    CScriptedMessageBoxes m_boxes;
    CScratchDir m_dir{shelltest::TempRoot() + QStringLiteral("/browseXXXXXX")};
    QString m_pics;
    CQuillaneApp m_app{PageViewOfDocument()};
    CMainFrame* m_frame = nullptr;
};

TEST_F(BrowserCommandsTest, TheContextMenuOffersWhatTheSelectionAllowsAndRunsIt) {
    ShowPictures(3);
    CThumbListCommands& commands = *List().Commands();
    struct Row {
        QList<int> selection;
        QList<int> enabled;
        QList<int> disabled;
    } rows[] = {
        {{},
         {cmd::kListBrowseImages, cmd::kSortByName, cmd::kListSelectAll, cmd::kListEmail, cmd::kRefresh},
         {cmd::kViewRotateLeft, cmd::kDeleteImage, cmd::kListMoveToTrash, cmd::kListRename, cmd::kEditImage,
          cmd::kListClearAction}},
        {{0, 2},
         {cmd::kViewRotateLeft, cmd::kViewFlipVertical, cmd::kDeleteImage, cmd::kListMoveToTrash},
         {cmd::kListRename, cmd::kEditImage, cmd::kListClearAction}},
        {{1}, {cmd::kListRename, cmd::kEditImage}, {cmd::kListClearAction}},
    };
    for (const Row& r : rows) {
        Select(r.selection);
        std::unique_ptr<QMenu> menu = commands.MakeContextMenu();
        ASSERT_NE(menu, nullptr);
        for (int id : r.enabled) EXPECT_TRUE(MenuItem(*menu, id)->isEnabled()) << id;
        for (int id : r.disabled) EXPECT_FALSE(MenuItem(*menu, id)->isEnabled()) << id;
        EXPECT_TRUE(MenuItem(*menu, cmd::kSortByName)->isChecked());
        EXPECT_EQ(MenuItem(*menu, cmd::kListRename)->text(), "Re&name... \tF2");
        // The double click is named in the list's menu only.
        EXPECT_EQ(MenuItem(*menu, cmd::kAddToPage)->text(), "Add Image(s) to Page\tDbl+Click");
        EXPECT_EQ(shelltest::ActionOf(*m_frame, cmd::kAddToPage)->text(), "Add Image(s) to Page");
    }

    // Rotate Left from the menu records the turn; Clear Action forgets it
    // and the thumbnail comes back from its file.
    Select({1});
    const CxImage before = *Thumb(1)->GetImage();
    MenuItem(*commands.MakeContextMenu(), cmd::kViewRotateLeft)->trigger();
    ASSERT_EQ(Thumb(1)->m_editOps.size(), 2u);
    EXPECT_EQ(Thumb(1)->m_editOps[1]->p1, ImageEditOp::kTurnLeft);
    EXPECT_EQ(Thumb(1)->GetImage()->GetWidth(), before.GetHeight());
    std::unique_ptr<QMenu> menu = commands.MakeContextMenu();
    ASSERT_TRUE(MenuItem(*menu, cmd::kListClearAction)->isEnabled());
    MenuItem(*menu, cmd::kListClearAction)->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return List().Model()->ItemAt(1)->IsLoaded(); }));
    EXPECT_TRUE(Thumb(1)->m_editOps.empty());
    EXPECT_EQ(Thumb(1)->GetImage()->GetWidth(), before.GetWidth());

    // Sort by size from the menu takes its check mark.
    MenuItem(*commands.MakeContextMenu(), cmd::kSortBySize)->trigger();
    menu = commands.MakeContextMenu();
    EXPECT_TRUE(MenuItem(*menu, cmd::kSortBySize)->isChecked());
    EXPECT_FALSE(MenuItem(*menu, cmd::kSortByName)->isChecked());

    // A right click opens it; a list whose first selected item is still
    // loading opens none.
    QString seen;
    QTimer::singleShot(50, [&] {
        if (auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            seen = popup->objectName();
            popup->close();
        }
    });
    const QRect item = List().visualRect(List().Model()->index(0));
    QContextMenuEvent right(QContextMenuEvent::Mouse, item.center(), List().viewport()->mapToGlobal(item.center()));
    QApplication::sendEvent(List().viewport(), &right);
    EXPECT_EQ(seen, "ThumbMenu");
    List().Model()->ItemAt(0)->GetThumbObj()->m_bLoaded = false;
    Select({0});
    EXPECT_EQ(commands.MakeContextMenu(), nullptr);
}

TEST_F(BrowserCommandsTest, MoveToTrashTakesTheFilesIntoTheDesktopTrash) {
    const QString data = m_dir.filePath(QStringLiteral("data"));
    const QByteArray previous = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", data.toLocal8Bit());
    ShowPictures(3);
    Select({0, 2});
    List().setFocus();
    QTest::keyClick(&List(), Qt::Key_Delete, Qt::ShiftModifier);
    qputenv("XDG_DATA_HOME", previous);
    EXPECT_EQ(List().Core().GetItemCount(), 1);
    EXPECT_FALSE(QFileInfo::exists(Pic("p0.png")));
    EXPECT_FALSE(QFileInfo::exists(Pic("p2.png")));
    EXPECT_TRUE(QFileInfo::exists(Pic("p1.png")));
    const QStringList trashed = QDir(data + QStringLiteral("/Trash/files")).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(trashed, (QStringList{"p0.png", "p2.png"}));
    EXPECT_EQ(m_boxes.Count(), 0);

    // A picture that is gone meanwhile is named, and its item stays.
    Select({0});
    ASSERT_TRUE(QFile::remove(Pic("p1.png")));
    List().Commands()->MoveSelectedToTrash();
    ASSERT_EQ(m_boxes.Count(), 1);
    EXPECT_TRUE(m_boxes.Texts()[0].contains(Pic("p1.png")));
    EXPECT_EQ(List().Core().GetItemCount(), 1);

    // A trash whose files folder is a link takes nothing; the message names
    // the picture and the reason.
    ASSERT_TRUE(WritePicture(Pic("p1.png"), 40, 30, ImageFormat::Png));
    const QString files = data + QStringLiteral("/Trash/files");
    ASSERT_TRUE(QFile::rename(files, data + QStringLiteral("/elsewhere")));
    ASSERT_TRUE(QFile::link(data + QStringLiteral("/elsewhere"), files));
    qputenv("XDG_DATA_HOME", data.toLocal8Bit());
    Select({0});
    QTest::keyClick(&List(), Qt::Key_Delete, Qt::ShiftModifier);
    qputenv("XDG_DATA_HOME", previous);
    ASSERT_EQ(m_boxes.Count(), 2);
    EXPECT_TRUE(m_boxes.Texts()[1].contains(Pic("p1.png") + ": The trash folder \"" + files + "\" is a symbolic link"))
        << m_boxes.Texts()[1].toStdString();
    EXPECT_TRUE(QFileInfo::exists(Pic("p1.png")));
    EXPECT_EQ(List().Core().GetItemCount(), 1);
}

// A picture whose name is not valid UTF-8 goes to the trash by the bytes of
// its name, as Shift+Delete on any other.
TEST_F(BrowserCommandsTest, MoveToTrashTakesAPictureWhoseNameIsNotText) {
    const QString data = m_dir.filePath(QStringLiteral("data"));
    const QByteArray previous = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", data.toLocal8Bit());
    ASSERT_TRUE(WritePicture(Pic("plain.png"), 40, 30, ImageFormat::Png));
    const QByteArray latin = QFile::encodeName(m_pics) + "/caf\xe9.png";
    ASSERT_EQ(::rename(QFile::encodeName(Pic("plain.png")).constData(), latin.constData()), 0);
    m_frame->OpenImageFolder(m_pics);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return List().Core().GetItemCount() == 1 && List().Core().GetItem(0)->IsLoaded(); }));
    Select({0});
    List().setFocus();
    QTest::keyClick(&List(), Qt::Key_Delete, Qt::ShiftModifier);
    qputenv("XDG_DATA_HOME", previous);
    EXPECT_EQ(m_boxes.Texts(), QStringList());
    EXPECT_EQ(List().Core().GetItemCount(), 0);
    struct stat st {};
    EXPECT_NE(::lstat(latin.constData(), &st), 0);
    EXPECT_EQ(::lstat((QFile::encodeName(data) + "/Trash/files/caf\xe9.png").constData(), &st), 0);
}

TEST(PictureMail, BodyCountsAttachmentsAndSizesIn64Bits) {
    std::vector<CPictureMail::Picture> pictures = {
        {"/p/a.jpg", "a.jpg", 100000, true},
        {"/p/b b.jpg", "b b.jpg", 200000, true},
        {"/p/c.jpg", "c.jpg", 5, false},
    };
    QStringList skipped;
    MailMessage m = CPictureMail::Compose(pictures, &skipped);
    EXPECT_EQ(m.subject, " 2 pictures for you");
    EXPECT_EQ(m.attachments, (QStringList{"/p/a.jpg", "/p/b b.jpg"}));
    EXPECT_EQ(skipped, QStringList{"c.jpg"});
    EXPECT_TRUE(m.body.startsWith("You have received 2 pictures.\r\n\r\na.jpg\r\nb b.jpg\r\n\r\nTotal is 300,000 "
                                  "bytes(40 seconds at 56k)\r\nThese pictures were sent via Quillane"))
        << m.body.toStdString();
    const struct {
        int64_t bytes;
        const char* text;
    } times[] = {{0, "0 seconds"},
                 {60 * 7168, "56 seconds"},
                 {70 * 7168, "1 minutes 4 seconds"},
                 {int64_t(5000000000), "193 hours 45 minutes 44 seconds"}};
    for (const auto& t : times) EXPECT_EQ(CPictureMail::TransferTime(t.bytes), t.text) << t.bytes;
    EXPECT_EQ(CPictureMail::GroupDigits(5000000000), "5,000,000,000");
    EXPECT_EQ(CPictureMail::GroupDigits(999), "999");
}

// A stand-in for xdg-email that records its arguments, one per line, and
// ends with `status`.
class FakeMailer {
public:
    explicit FakeMailer(int status) {
        const QString script = m_bin.filePath(QStringLiteral("xdg-email"));
        EXPECT_TRUE(WriteAll(script, QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n--\\n' \"$a\" >> "
                                                    "'%1'; done\nexit %2\n")
                                         .arg(Log())
                                         .arg(status)
                                         .toUtf8()));
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_path = qgetenv("PATH");
        qputenv("PATH", m_bin.path().toLocal8Bit() + (status < 0 ? QByteArray() : ":" + m_path));
        if (status < 0) QFile::remove(script);  // no mail program at all
    }
    ~FakeMailer() { qputenv("PATH", m_path); }
    QString Log() const { return m_bin.filePath(QStringLiteral("args.log")); }
    QStringList Arguments() const {
        QStringList args = QString::fromUtf8(ReadAll(Log())).split(QStringLiteral("\n--\n"));
        args.removeAll(QString());
        return args;
    }

private:
    CScratchDir m_bin;
    QByteArray m_path;
};

TEST_F(BrowserCommandsTest, EmailSendsTheLoadedUneditedPicturesThroughXdgEmail) {
    // Nothing to send: the list is empty, then nothing is selected.
    shelltest::ActionOf(*m_frame, cmd::kEmailImages)->trigger();
    ShowPictures(3);
    Select({});
    shelltest::ActionOf(*m_frame, cmd::kEmailImages)->trigger();
    EXPECT_EQ(m_boxes.Texts(), (QStringList{"Please add images to image list by browse image folder!",
                                            "Please select at least one email images to the others!"}));

    FakeMailer mailer(0);
    Select({0, 1, 2});
    List().setFocus();
    QTest::keyClick(&List(), Qt::Key_L, Qt::ControlModifier);  // p0..p2 now carry a turn
    Select({0, 2});
    List().Commands()->ClearActions();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return List().Model()->ItemAt(0)->IsLoaded() && List().Model()->ItemAt(2)->IsLoaded(); }));
    m_boxes.Clear();
    Select({0, 1, 2});
    QSignalSpy done(List().Commands(), &CThumbListCommands::mailDone);
    shelltest::ActionOf(*m_frame, cmd::kEmailImages)->trigger();
    ASSERT_TRUE(done.wait(5000));
    EXPECT_TRUE(done[0][0].toBool());
    ASSERT_EQ(m_boxes.Count(), 1);  // the edited one is named
    EXPECT_TRUE(m_boxes.Texts()[0].startsWith("1 of the selected pictures are not attached"))
        << m_boxes.Texts()[0].toStdString();
    EXPECT_TRUE(m_boxes.Texts()[0].contains("p1.png"));
    const QStringList args = mailer.Arguments();
    ASSERT_GE(args.size(), 9);
    EXPECT_EQ(args.mid(0, 3), (QStringList{"--utf8", "--subject", " 2 pictures for you"}));
    EXPECT_EQ(args[3], "--body");
    EXPECT_TRUE(args[4].startsWith("You have received 2 pictures.")) << args[4].toStdString();
    EXPECT_EQ(args.mid(5), (QStringList{"--attach", Pic("p0.png"), "--attach", Pic("p2.png")}));
}

// A picture whose name is not valid UTF-8 (Latin-1 "café"): the mail's
// UTF-8 body names it as the window does, with U+FFFD for the stray byte,
// and gives its real size; the attachment keeps the name's bytes.
TEST_F(BrowserCommandsTest, EmailNamesAPictureWhoseNameIsNotTextAsShownAndAttachesItsBytes) {
    ASSERT_TRUE(WritePicture(Pic("plain.png"), 40, 30, ImageFormat::Png));
    const QByteArray latin = QFile::encodeName(m_pics) + "/caf\xe9.png";
    ASSERT_EQ(::rename(QFile::encodeName(Pic("plain.png")).constData(), latin.constData()), 0);
    struct stat st {};
    ASSERT_EQ(::stat(latin.constData(), &st), 0);
    m_frame->OpenImageFolder(m_pics);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return List().Core().GetItemCount() == 1 && List().Core().GetItem(0)->IsLoaded(); }));
    Select({0});
    FakeMailer mailer(0);
    QSignalSpy done(List().Commands(), &CThumbListCommands::mailDone);
    shelltest::ActionOf(*m_frame, cmd::kEmailImages)->trigger();
    ASSERT_TRUE(done.wait(5000));
    EXPECT_TRUE(done[0][0].toBool());
    const QByteArray log = ReadAll(mailer.Log());
    const QByteArray body = "You have received 1 pictures.\r\n\r\ncaf\xef\xbf\xbd.png\r\n\r\nTotal is " +
                            CPictureMail::GroupDigits(int64_t(st.st_size)).toUtf8() + " bytes";
    EXPECT_TRUE(log.contains(body)) << log.toStdString();
    EXPECT_TRUE(log.endsWith("--attach\n--\n" + latin + "\n--\n")) << log.toStdString();
}

TEST_F(BrowserCommandsTest, AMissingOrRefusingMailProgramIsReported) {
    ShowPictures(1);
    Select({0});
    const struct {
        int status;
        const char* text;
    } cases[] = {{-1, "Unable to load mail system support."},
                 {3, "Unable to load mail system support."},
                 // Silent about why: how it ended is the reason given.
                 {4, "Send Mail failed to send message.\r\nThe mail program ended with exit status 4."}};
    for (const auto& c : cases) {
        FakeMailer mailer(c.status);
        m_boxes.Clear();
        QSignalSpy done(List().Commands(), &CThumbListCommands::mailDone);
        // The list's own context menu item.
        List().Commands()->Run(cmd::kListEmail);
        ASSERT_TRUE(done.wait(5000)) << c.status;
        EXPECT_FALSE(done[0][0].toBool());
        EXPECT_EQ(m_boxes.Texts(), QStringList{c.text}) << c.status;
    }
}

TEST_F(BrowserCommandsTest, ExtendBarTurnsFollowTheFocus) {
    ShowPictures(2);
    // The list has the focus: its selection turns; nothing selected is told.
    List().setFocus();
    Select({});
    shelltest::ActionOf(*m_frame, cmd::kRotateRight)->trigger();
    EXPECT_EQ(m_boxes.Texts(), QStringList{"Please select one image to edit in image list or preview pane!"});
    Select({1});
    shelltest::ActionOf(*m_frame, cmd::kRotate180)->trigger();
    ASSERT_EQ(Thumb(1)->m_editOps.size(), 2u);
    EXPECT_EQ(Thumb(1)->m_editOps[1]->p1, ImageEditOp::kTurnHalf);
    EXPECT_TRUE(Thumb(0)->m_editOps.empty());
    // The page has the focus and holds nothing: the user is told to add
    // pictures first; the list is left alone.
    m_boxes.Clear();
    auto* view = qobject_cast<CQuillaneView*>(m_frame->GetLayoutViewWidget());
    ASSERT_NE(view, nullptr);
    view->GetLayoutWnd()->setFocus();
    ASSERT_TRUE(view->GetLayoutWnd()->hasFocus());
    shelltest::ActionOf(*m_frame, cmd::kRotateLeft)->trigger();
    ASSERT_EQ(m_boxes.Count(), 1);
    EXPECT_TRUE(m_boxes.Texts()[0].startsWith("Please add one or more images to preview pane"));
    EXPECT_EQ(Thumb(1)->m_editOps.size(), 2u);
}

// Add Image(s) to Page and Replace Selected Image(s), from the Image menu,
// the list's menu and a double-click: each says what is missing first, and
// each is one undoable change of the page.
// The browser's context menu reaches each entry by a letter of its own, in
// either language.
TEST_F(BrowserCommandsTest, TheContextMenuReachesEachEntryByALetterOfItsOwn) {
    ShowPictures(1);
    Select({0});
    for (const char* language : {"en_US", "zh_CN"}) {
        const CUiTranslations texts(QStringLiteral("quillane"), QLocale(QString::fromLatin1(language)));
        const std::unique_ptr<QMenu> menu = List().Commands()->MakeContextMenu();
        ASSERT_NE(menu, nullptr);
        const QStringList clashes = DuplicateMnemonics(menu->actions(), QString::fromLatin1(language));
        EXPECT_TRUE(clashes.isEmpty()) << clashes.join(u'\n').toStdString();
    }
}

// On a fresh profile the browser shows a folder the user never chose: Add
// Images does not start there (it then opens the Pictures folder) until the
// user opens a folder in the browser.
TEST_F(BrowserCommandsTest, AddImagesStartsInTheBrowsersFolderOnlyOnceTheUserChoseIt) {
    auto* view = qobject_cast<CQuillaneView*>(m_frame->GetLayoutViewWidget());
    ASSERT_TRUE(view && view->GetLayoutWnd());
    CPageLayoutWnd* wnd = view->GetLayoutWnd();
    ASSERT_TRUE(wnd->m_browserFolder);
    EXPECT_EQ(QDir::cleanPath(m_frame->GetListContainer()->GetFolder()), CQuillaneApp::DefaultImageFolder());
    EXPECT_EQ(wnd->m_browserFolder(), QString());
    m_frame->OpenImageFolder(m_pics);
    EXPECT_EQ(QDir::cleanPath(wnd->m_browserFolder()), m_pics);
}

TEST_F(BrowserCommandsTest, AddAndReplaceTakeTheListSelectionToThePage) {
    CQuillaneDoc& doc = *m_app.Document();
    auto* view = qobject_cast<CQuillaneView*>(m_frame->GetLayoutViewWidget());
    ASSERT_NE(view, nullptr);
    CPageLayoutWnd* wnd = view->GetLayoutWnd();
    QAction* add = shelltest::ActionOf(*m_frame, cmd::kAddToPage);
    QAction* replace = shelltest::ActionOf(*m_frame, cmd::kReplaceImages);
    ASSERT_TRUE(add->isEnabled());
    add->trigger();
    EXPECT_EQ(m_boxes.Last().text, "Please add images to image list by browse image folder!");
    ShowPictures(3);
    add->trigger();
    EXPECT_EQ(m_boxes.Last().text, "Please select at least one image to add images from image list to preview pane!");
    replace->trigger();
    EXPECT_EQ(m_boxes.Last().text, "Please select at least one image to replace in image list!");
    // A page whose layout is not chosen yet asks for one first; cancelled,
    // nothing is placed.
    Select({0});
    {
        CWhenModal<CLayoutDlg> user([](CLayoutDlg& dlg) { dlg.reject(); });
        add->trigger();
        EXPECT_TRUE(user.Seen());
    }
    EXPECT_TRUE(doc.GetObjects().empty());
    // A chosen layout, so that the drop does not ask for one.
    m_boxes.Answer(IDYES);
    shelltest::ActionOf(*m_frame, cmd::kLayout2x2)->trigger();

    Select({0, 2});
    add->trigger();
    ASSERT_EQ(doc.GetObjects().size(), 2u);
    const auto path = [&](size_t i) { return static_cast<CDrawImage*>(doc.GetObjects()[i].get())->m_strPath; };
    EXPECT_EQ(QStringList({path(0), path(1)}), QStringList({Pic("p0.png"), Pic("p2.png")}));
    EXPECT_EQ(wnd->GetSelection().size(), 2u);
    shelltest::ActionOf(*m_frame, cmd::kUndo)->trigger();
    EXPECT_TRUE(doc.GetObjects().empty());

    // A double-click on a selected thumbnail adds it as well.
    Select({1});
    const QRect cell = List().visualRect(List().Model()->index(1));
    QTest::mouseDClick(List().viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_EQ(doc.GetObjects().size(), 1u);
    EXPECT_EQ(path(0), Pic("p1.png"));

    // Replace needs a picture selected on the page; the list's menu offers it then.
    wnd->SetSelection({});
    Select({2});
    EXPECT_FALSE(MenuItem(*List().Commands()->MakeContextMenu(), cmd::kReplaceImages)->isEnabled());
    replace->trigger();
    EXPECT_EQ(m_boxes.Last().text, "Please select at least one image to replace in preview pane!");
    wnd->SetSelection({doc.GetObjects()[0].get()});
    const std::unique_ptr<QMenu> menu = List().Commands()->MakeContextMenu();
    QAction* item = MenuItem(*menu, cmd::kReplaceImages);
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    ASSERT_EQ(doc.GetObjects().size(), 1u);
    EXPECT_EQ(path(0), Pic("p2.png"));
    shelltest::ActionOf(*m_frame, cmd::kUndo)->trigger();
    EXPECT_EQ(path(0), Pic("p1.png"));
}

// Pictures added to a Manual page each show whole, side by side inside the
// margins (none on top of another), and are the selection; one Undo takes
// them all away.
TEST_F(BrowserCommandsTest, AddingSeveralPicturesToAManualPageSpreadsThem) {
    CQuillaneDoc& doc = *m_app.Document();
    auto* view = qobject_cast<CQuillaneView*>(m_frame->GetLayoutViewWidget());
    ASSERT_NE(view, nullptr);
    CPageLayoutWnd* wnd = view->GetLayoutWnd();
    ShowPictures(5);
    m_boxes.Answer(IDYES);
    shelltest::ActionOf(*m_frame, cmd::kManual)->trigger();
    ASSERT_EQ(doc.FindPageLayout(1)->m_nArrangeMode, ARRANGE_MANUAL);
    Select({0, 1, 2, 3, 4});
    shelltest::ActionOf(*m_frame, cmd::kAddToPage)->trigger();
    ASSERT_EQ(doc.GetObjects().size(), 5u);
    const CRect area = wnd->MarginRect(wnd->GetPageRect(1)).Normalized();
    std::vector<CRect> rects;
    for (const auto& obj : doc.GetObjects()) {
        const CRect r = obj->m_rcWindow.Normalized();
        EXPECT_EQ(obj->m_nPage, 1);
        EXPECT_GE(r.Width(), 4);
        EXPECT_TRUE(r.left >= area.left && r.top >= area.top && r.right <= area.right && r.bottom <= area.bottom)
            << r.left << "," << r.top << " in " << area.left << "," << area.top;
        for (const CRect& other : rects) {
            CRect both;
            EXPECT_FALSE(both.IntersectRect(r, other)) << "two pictures overlap";
        }
        rects.push_back(r);
    }
    EXPECT_EQ(wnd->GetSelection().size(), 5u);
    shelltest::ActionOf(*m_frame, cmd::kUndo)->trigger();
    EXPECT_TRUE(doc.GetObjects().empty());
}

// Several pictures added at once, some of which cannot be read: the
// readable ones are placed as one undoable step, and one message names
// every picture left out, each with the reason the list shows for it.
TEST_F(BrowserCommandsTest, AddingPicturesSomeUnreadablePlacesTheOthersAndNamesEachLeftOut) {
    CQuillaneDoc& doc = *m_app.Document();
    ASSERT_TRUE(WritePicture(Pic("good.png"), 40, 30, ImageFormat::Png));
    ASSERT_TRUE(WritePicture(Pic("cut.png"), 40, 30, ImageFormat::Png));
    ASSERT_TRUE(WriteAll(Pic("cut.png"), ReadAll(Pic("cut.png")).left(60)));
    ASSERT_TRUE(WriteAll(Pic("empty.png"), QByteArray()));
    ASSERT_TRUE(WriteAll(Pic("notes.png"), "Shopping list: milk, bread.\n"));
    QStringList bad{Pic("cut.png"), Pic("empty.png"), Pic("notes.png")};
    // Root reads whatever the mode says.
    if (::geteuid() != 0) {
        ASSERT_TRUE(WritePicture(Pic("locked.png"), 40, 30, ImageFormat::Png));
        ASSERT_EQ(::chmod(QFile::encodeName(Pic("locked.png")).constData(), 0), 0);
        bad << Pic("locked.png");
    }
    const int count = int(bad.size()) + 1;
    m_frame->OpenImageFolder(m_pics);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        CThumbListCore& core = List().Core();
        if (core.GetItemCount() != count) return false;
        for (int i = 0; i < count; ++i)
            if (!core.GetItem(i)->IsLoaded()) return false;
        return true;
    }));
    ASSERT_NE(PageWindow(cmd::kLayout2x2), nullptr);
    const int boxes = m_boxes.Count();
    QList<int> all;
    for (int i = 0; i < count; ++i) all << i;
    Select(all);
    shelltest::ActionOf(*m_frame, cmd::kAddToPage)->trigger();

    ASSERT_EQ(doc.GetObjects().size(), 1u);
    EXPECT_EQ(static_cast<CDrawImage*>(doc.GetObjects()[0].get())->m_strPath, Pic("good.png"));
    ASSERT_EQ(m_boxes.Count(), boxes + 1);
    const QString text = m_boxes.Last().text;
    EXPECT_FALSE(text.contains(Pic("good.png"))) << text.toStdString();
    for (int row = 0; row < count; ++row) {
        const QString path = List().Model()->ItemAt(row)->GetFullPath();
        if (!bad.contains(path)) continue;
        const QString why = Thumb(row)->GetFailure();
        EXPECT_FALSE(why.isEmpty()) << path.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("\"%1\": %2").arg(path, why))) << text.toStdString();
    }
    shelltest::ActionOf(*m_frame, cmd::kUndo)->trigger();
    EXPECT_TRUE(doc.GetObjects().empty());
}

// Files dragged in from another program: pictures let go on a page land on
// that page, placed by its layout, as one undoable step; a folder let go on
// the browser opens there; anything else is refused where it is offered.
TEST_F(BrowserCommandsTest, FilesFromAnotherProgramDropOntoThePageAndFoldersOntoTheBrowser) {
    CQuillaneDoc& doc = *m_app.Document();
    CPageLayoutWnd* wnd = PageWindow(cmd::kLayout2x2);
    ASSERT_NE(wnd, nullptr);
    CScratchDir elsewhere(shelltest::TempRoot() + QStringLiteral("/dropXXXXXX"));
    const QString a = elsewhere.filePath("a.png"), b = elsewhere.filePath("b.png"), note = elsewhere.filePath("n.txt");
    ASSERT_TRUE(WritePicture(a, 40, 30, ImageFormat::Png));
    ASSERT_TRUE(WritePicture(b, 30, 40, ImageFormat::Png));
    ASSERT_TRUE(shelltest::WriteText(note, "not a picture"));
    // A name that is not valid UTF-8 (made by its bytes, as a camera card has it).
    const QString e = fileio::DecodeName(QFile::encodeName(elsewhere.path()) + "/\xe9t\xe9.png");
    ASSERT_TRUE(WritePicture(elsewhere.filePath("e.png"), 30, 30, ImageFormat::Png));
    ASSERT_EQ(::rename(QFile::encodeName(elsewhere.filePath("e.png")).constData(), fileio::EncodeName(e).constData()),
              0);
    // What each target makes of a drag entering it and moving over it.
    auto offered = [](QWidget* target, const QMimeData* data, QPoint at) {
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, {});
        QApplication::sendEvent(target, &enter);
        if (!enter.isAccepted()) return false;
        QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, {});
        QApplication::sendEvent(target, &move);
        return move.isAccepted() && move.dropAction() == Qt::CopyAction;
    };
    const QPoint onPage = wnd->GetPageRect(1).ToQRect().center();
    QWidget* browser = List().viewport();
    auto text = std::make_unique<QMimeData>();
    text->setText(a);
    const std::unique_ptr<QMimeData> pictures = FilesDrag({a, note, b, e}), noPictures = FilesDrag({note}),
                                     folder = FilesDrag({elsewhere.path()});
    const QString bytesFolder = fileio::DecodeName(QFile::encodeName(elsewhere.path()) + "/d\xe9j\xe0");
    ASSERT_EQ(::mkdir(fileio::EncodeName(bytesFolder).constData(), 0700), 0);
    const std::unique_ptr<QMimeData> folderOfBytes = FilesDrag({bytesFolder});
    struct Case {
        const char* what;
        QWidget* target;
        const QMimeData* data;
        QPoint at;
        bool accepted;
    } cases[] = {
        {"pictures on a page", wnd, pictures.get(), onPage, true},
        {"pictures beside the pages", wnd, pictures.get(), QPoint(1, 1), false},
        {"no picture on a page (its drop says why)", wnd, noPictures.get(), onPage, true},
        {"plain text on a page", wnd, text.get(), onPage, false},
        {"a folder on a page", wnd, folder.get(), onPage, false},
        {"a folder on the browser", browser, folder.get(), QPoint(5, 5), true},
        {"a folder whose name is not text on the browser", browser, folderOfBytes.get(), QPoint(5, 5), true},
        {"pictures on the browser", browser, pictures.get(), QPoint(5, 5), false},
    };
    for (const Case& c : cases) EXPECT_EQ(offered(c.target, c.data, c.at), c.accepted) << c.what;

    ASSERT_TRUE(offered(wnd, pictures.get(), onPage));
    QDropEvent drop(onPage, Qt::CopyAction | Qt::MoveAction, pictures.get(), Qt::LeftButton, {});
    QApplication::sendEvent(wnd, &drop);
    EXPECT_TRUE(drop.isAccepted());
    ASSERT_TRUE(QTest::qWaitFor([&] { return doc.GetObjects().size() == 3u; }));
    QStringList placed;
    for (const auto& obj : doc.GetObjects()) {
        placed << static_cast<CDrawImage*>(obj.get())->m_strPath;
        EXPECT_EQ(obj->m_nPage, 1);
    }
    placed.sort();
    QStringList want{a, b, e};
    want.sort();
    EXPECT_EQ(placed, want);
    EXPECT_EQ(m_frame->GetListContainer()->GetFolder(), elsewhere.path() + "/");
    shelltest::ActionOf(*m_frame, cmd::kUndo)->trigger();
    EXPECT_TRUE(doc.GetObjects().empty());

    // A folder let go on the browser is the folder it shows.
    ShowPictures(1);
    ASSERT_TRUE(offered(browser, folder.get(), QPoint(5, 5)));
    QDropEvent folderDrop(QPoint(5, 5), Qt::CopyAction, folder.get(), Qt::LeftButton, {});
    QApplication::sendEvent(browser, &folderDrop);
    EXPECT_TRUE(folderDrop.isAccepted());
    EXPECT_EQ(m_frame->GetListContainer()->GetFolder(), elsewhere.path() + "/");
}

// Picture files from another program let go on a Manual page land where
// they were let go, as the browser's own drag of them does, in one undoable
// step; pictures of a second folder and files that are no pictures are left
// out with a word in the status bar, never silently.
TEST_F(BrowserCommandsTest, FilesDroppedOnAManualPageLandAtTheDropPointAndWhatIsLeftOutIsSaid) {
    CQuillaneDoc& doc = *m_app.Document();
    auto* view = qobject_cast<CQuillaneView*>(m_frame->GetLayoutViewWidget());
    ASSERT_NE(view, nullptr);
    CPageLayoutWnd* wnd = view->GetLayoutWnd();
    m_boxes.Answer(IDYES);
    shelltest::ActionOf(*m_frame, cmd::kManual)->trigger();
    ASSERT_EQ(doc.FindPageLayout(1)->m_nArrangeMode, ARRANGE_MANUAL);
    CScratchDir one(shelltest::TempRoot() + QStringLiteral("/dropXXXXXX"));
    CScratchDir two(shelltest::TempRoot() + QStringLiteral("/dropXXXXXX"));
    const QString a = one.filePath("a.png"), other = two.filePath("c.png"), note = one.filePath("n.txt");
    ASSERT_TRUE(WritePicture(a, 40, 30, ImageFormat::Png));
    ASSERT_TRUE(WritePicture(other, 40, 30, ImageFormat::Png));
    ASSERT_TRUE(shelltest::WriteText(note, "not a picture"));
    QLabel* pane = m_frame->GetPane(CMainFrame::kPaneIcon);
    auto dropAt = [&](const QStringList& paths, QPoint at) {
        const std::unique_ptr<QMimeData> data = FilesDrag(paths);
        QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::LeftButton, {});
        QApplication::sendEvent(wnd, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, data.get(), Qt::LeftButton, {});
        QApplication::sendEvent(wnd, &move);
        QDropEvent drop(at, Qt::CopyAction, data.get(), Qt::LeftButton, {});
        QApplication::sendEvent(wnd, &drop);
        return drop.isAccepted();
    };

    // Only a file that is no picture: nothing placed, the status bar says
    // why, and the program it came from is not told it was copied.
    const CRect page = wnd->GetPageRect(1);
    const float z = wnd->EffectiveZoom();
    const QPoint at(page.left + int(400 * z), page.top + int(500 * z));
    EXPECT_FALSE(dropAt({note}, at));
    EXPECT_TRUE(doc.GetObjects().empty());
    EXPECT_TRUE(pane->text().contains("not a picture")) << pane->text().toStdString();

    EXPECT_TRUE(dropAt({a, other, note}, at));
    EXPECT_TRUE(pane->text().contains("1 picture(s) from other folders")) << pane->text().toStdString();
    EXPECT_TRUE(pane->text().contains("1 dropped file(s)")) << pane->text().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return doc.GetObjects().size() == 1u; }));
    QTest::qWait(50);
    ASSERT_EQ(doc.GetObjects().size(), 1u);
    const CDrawObj& placed = *doc.GetObjects().front();
    EXPECT_EQ(static_cast<const CDrawImage&>(placed).m_strPath, a);
    EXPECT_EQ(placed.m_nPage, 1);
    // The picture's corner lies just above and left of the drop point, as a
    // drag from the browser puts it.
    EXPECT_NEAR(placed.m_rcfPage.left, 400 - 11, 2.0 / z);
    EXPECT_NEAR(placed.m_rcfPage.top, 500 - 10, 2.0 / z);
    shelltest::ActionOf(*m_frame, cmd::kUndo)->trigger();
    EXPECT_TRUE(doc.GetObjects().empty());
}

// Photos dragged from a folder whose name is not valid UTF-8 (Latin-1
// "café", as an old disk or a camera card has it) land on the page by the
// bytes of their names, the browser showing that folder.
TEST_F(BrowserCommandsTest, PicturesDroppedFromAFolderWhoseNameIsNotTextArePlaced) {
    CQuillaneDoc& doc = *m_app.Document();
    CPageLayoutWnd* wnd = PageWindow(cmd::kLayout2x2);
    ASSERT_NE(wnd, nullptr);
    const QByteArray folder = QFile::encodeName(m_dir.path()) + "/caf\xe9";
    ASSERT_EQ(::mkdir(folder.constData(), 0700), 0);
    QStringList dropped;
    for (const char* name : {"/a.png", "/\xe9t\xe9.png"}) {
        ASSERT_TRUE(WritePicture(Pic("plain.png"), 40, 30, ImageFormat::Png));
        ASSERT_EQ(::rename(QFile::encodeName(Pic("plain.png")).constData(), (folder + name).constData()), 0);
        dropped << fileio::DecodeName(folder + name);
    }
    const std::unique_ptr<QMimeData> data = FilesDrag(dropped);
    const QPoint at = wnd->GetPageRect(1).ToQRect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::LeftButton, {});
    QApplication::sendEvent(wnd, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDragMoveEvent move(at, Qt::CopyAction, data.get(), Qt::LeftButton, {});
    QApplication::sendEvent(wnd, &move);
    QDropEvent drop(at, Qt::CopyAction, data.get(), Qt::LeftButton, {});
    QApplication::sendEvent(wnd, &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(drop.dropAction(), Qt::CopyAction);
    ASSERT_TRUE(QTest::qWaitFor([&] { return doc.GetObjects().size() == 2u; }));
    QStringList placed;
    for (const auto& obj : doc.GetObjects()) placed << static_cast<CDrawImage*>(obj.get())->m_strPath;
    placed.sort();
    dropped.sort();
    EXPECT_EQ(placed, dropped);
    EXPECT_EQ(fileio::EncodeName(m_frame->GetListContainer()->GetFolder()), folder + "/");
}

// The list's Rotate... and Flip... open their dialogs on the first selected
// thumbnail and turn or flip every selected one.
TEST_F(BrowserCommandsTest, RotateAndFlipDialogsOfTheListTurnTheSelectedThumbnails) {
    CFakeImageEditorServices dialogs;
    ScopedInstall<IImageEditorServices> install(&InstallImageEditorServices, &dialogs);
    ShowPictures(2);
    Select({0, 1});
    dialogs.m_rotateAnswer = CRotateChoice{30000, RGB(0, 0, 255)};
    MenuItem(*List().Commands()->MakeContextMenu(), cmd::kListRotateDialog)->trigger();
    EXPECT_EQ(dialogs.m_rotateSources, std::vector<int>{DIALOG_SOURCE_THUMBNAIL});
    for (int row : {0, 1}) {
        ASSERT_EQ(Thumb(row)->m_editOps.size(), 2u);
        EXPECT_EQ(*Thumb(row)->m_editOps[1], ImageEditOp(ImageEditOp::OpRotate, 30000, 0, 0, 255));
    }
    Select({1});
    dialogs.m_flipAnswer = CFlipChoice{true, false};
    MenuItem(*List().Commands()->MakeContextMenu(), cmd::kListFlipDialog)->trigger();
    EXPECT_EQ(Thumb(0)->m_editOps.size(), 2u);
    ASSERT_EQ(Thumb(1)->m_editOps.size(), 3u);
    EXPECT_EQ(*Thumb(1)->m_editOps[2], ImageEditOp(ImageEditOp::OpFlip, 1, 0));
    EXPECT_TRUE(List().hasFocus());
}

TEST_F(BrowserCommandsTest, RecentLayoutsOpenFromTheOpenDropDownAndOneThatIsGoneLeavesIt) {
    const QString first = m_dir.filePath(QStringLiteral("first.qlx"));
    const QString second = m_dir.filePath(QStringLiteral("second.qlx"));
    ASSERT_TRUE(shelltest::WriteEmptyLayout(first));
    ASSERT_TRUE(shelltest::WriteEmptyLayout(second));
    ASSERT_TRUE(m_app.OpenDocumentFile(first));
    ASSERT_TRUE(m_app.OpenDocumentFile(second));
    QMenu* drop = m_frame->DropDownMenu(cmd::kOpen);
    ASSERT_NE(drop, nullptr);
    auto items = [&] {
        emit drop->aboutToShow();
        QStringList texts;
        for (QAction* a : drop->actions()) texts << a->text();
        return texts;
    };
    ASSERT_EQ(items(), (QStringList{"&1 " + second, "&2 " + first}));
    drop->actions()[1]->trigger();
    EXPECT_EQ(m_app.Document()->GetPathName(), first);
    EXPECT_EQ(items(), (QStringList{"&1 " + first, "&2 " + second}));

    // A layout deleted meanwhile: the user is told, the open layout stays
    // and the list forgets the lost one.
    ASSERT_TRUE(QFile::remove(second));
    drop->actions()[1]->trigger();
    EXPECT_EQ(m_boxes.Texts(),
              QStringList{"The layout [" + second + "] cannot be found. It is taken off the recent files."});
    EXPECT_EQ(m_app.Document()->GetPathName(), first);
    EXPECT_EQ(items(), QStringList{"&1 " + first});
    EXPECT_EQ(CProfile::GetProfileString("Recent File List", "File2"), "");
}

class AcquireCommandTest : public BrowserCommandsTest {
protected:
    AcquireCommandTest() {
        m_card = m_dir.filePath(QStringLiteral("card"));
        m_target = m_dir.filePath(QStringLiteral("target"));
        QDir().mkpath(m_card + QStringLiteral("/DCIM/100CAM"));
        QDir().mkpath(m_card + QStringLiteral("/DCIM/101CAM"));
        QDir().mkpath(m_target);
        EXPECT_TRUE(WriteAll(m_card + QStringLiteral("/DCIM/100CAM/IMG_0001.JPG"), "one"));
        EXPECT_TRUE(WriteAll(m_card + QStringLiteral("/DCIM/101CAM/IMG_0002.jpeg"), "two"));
        EXPECT_TRUE(WriteAll(m_card + QStringLiteral("/DCIM/101CAM/IMG_0003.png"), "three"));
        // No pictures: a part of an extension and no extension.
        EXPECT_TRUE(WriteAll(m_card + QStringLiteral("/DCIM/101CAM/IMG_0004.jp"), "four"));
        EXPECT_TRUE(WriteAll(m_card + QStringLiteral("/DCIM/101CAM/AUTPRINT"), "no extension"));
        EXPECT_TRUE(WriteAll(m_card + QStringLiteral("/DCIM/101CAM/info.txt"), "text"));
        m_frame->m_strImageFolder = m_pics;
    }
    AcquireChoice CardChoice() const {
        AcquireChoice c;
        c.sourceKind = CWizCameraDlg::kRemovableSource;
        c.folder = m_target;
        c.mediaRoot = m_card;
        return c;
    }
    QStringList TargetFiles() const { return QDir(m_target).entryList(QDir::Files, QDir::Name); }
    CAcquireCommand& Acquire() { return m_frame->GetAcquireCommand(); }

    QString m_card, m_target;
};

TEST_F(AcquireCommandTest, TheWizardCopiesTheCardFlatIntoTheSaveFolderAndTheBrowserShowsIt) {
    Acquire().enumVolumes = [this] { return std::vector<RemovableVolume>{{m_card, "CARD", "/dev/sdz1"}}; };
    QTimer poll;
    bool seen = false;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* sheet = qobject_cast<CWizPropertySheet*>(QApplication::activeModalWidget());
        if (!sheet) return;
        poll.stop();
        seen = true;
        auto* first = qobject_cast<CWizAcquireDlg*>(sheet->currentPage());
        ASSERT_NE(first, nullptr);
        first->CameraRadio()->click();
        sheet->next();
        auto* camera = qobject_cast<CWizCameraDlg*>(sheet->currentPage());
        ASSERT_NE(camera, nullptr);
        camera->RemovableRadio()->click();
        camera->FolderEdit()->setText(m_target);
        sheet->button(QWizard::FinishButton)->click();
    });
    poll.start(10);
    shelltest::ActionOf(*m_frame, cmd::kAcquire)->trigger();
    EXPECT_TRUE(seen);
    EXPECT_EQ(TargetFiles(), (QStringList{"IMG_0001.JPG", "IMG_0002.jpeg", "IMG_0003.png"}));
    EXPECT_EQ(m_boxes.Texts(), QStringList{QStringLiteral("3 files saved to [%1]!").arg(m_target)});
    EXPECT_EQ(m_frame->GetListContainer()->GetFolder(), m_target + QLatin1Char('/'));
    // The browsed folder stays the one the user chose.
    EXPECT_EQ(m_frame->m_strImageFolder, m_pics);
}

// A save folder whose name is not valid UTF-8 is the folder it names: it is
// not made again under another name, the copies go there, and a picture
// already there is asked about before it is replaced.
TEST_F(AcquireCommandTest, TheCardIsCopiedIntoASaveFolderWhoseNameIsNotText) {
    const QByteArray folder = QFile::encodeName(m_target) + "/caf\xe9";
    ASSERT_EQ(::mkdir(folder.constData(), 0700), 0);
    const QByteArray there = folder + "/IMG_0001.JPG";
    std::FILE* old = std::fopen(there.constData(), "wb");
    ASSERT_NE(old, nullptr);
    std::fputs("old", old);
    std::fclose(old);
    m_boxes.Answer(IDNO);  // keep the picture there
    AcquireChoice c = CardChoice();
    c.folder = fileio::DecodeName(folder);
    Acquire().RunAcquire(c);
    EXPECT_EQ(m_boxes.Texts(),
              (QStringList{"File already exists, overwrite?", QStringLiteral("2 files saved to [%1]!").arg(c.folder)}));
    QStringList copied = fileio::ListFiles(c.folder);
    copied.sort();
    EXPECT_EQ(copied, (QStringList{"IMG_0001.JPG", "IMG_0002.jpeg", "IMG_0003.png"}));
    EXPECT_EQ(fileio::ListFolder(m_target).size(), 1u);  // no other folder made
    char kept[8] = {};
    std::FILE* in = std::fopen(there.constData(), "rb");
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(std::fread(kept, 1, sizeof kept, in), 3u);
    std::fclose(in);
    EXPECT_STREQ(kept, "old");
}

TEST_F(AcquireCommandTest, AltAOpensTheWizardAndAltNOpensTheArrangeMenu) {
    QApplication::setActiveWindow(m_frame);
    List().setFocus();
    CWhenModal<CWizPropertySheet> user([](CWizPropertySheet& sheet) { sheet.reject(); });
    QTest::keyClick(&List(), Qt::Key_A, Qt::AltModifier);
    EXPECT_TRUE(user.Seen());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);  // the Arrange menu stays shut
    // The menu has a key of its own, which no command and no key of the
    // list (Alt+R renames) takes.
    QApplication::setActiveWindow(m_frame);
    List().setFocus();
    QTest::keyClick(&List(), Qt::Key_N, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 2000));
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title(), QStringLiteral("Arra&nge"));
    menu->close();
}

TEST_F(AcquireCommandTest, OnlyRealCopiesCountAndEachFailureIsNamed) {
    // A folder stands where the second picture would go: that copy fails,
    // the next one is still made.
    ASSERT_TRUE(QDir().mkpath(m_target + QStringLiteral("/IMG_0002.jpeg")));
    m_boxes.Answer(IDYES);
    Acquire().RunAcquire(CardChoice());
    const QStringList texts = m_boxes.Texts();
    ASSERT_EQ(texts.size(), 3) << texts.join('|').toStdString();
    EXPECT_EQ(texts[0], "File already exists, overwrite?");
    EXPECT_TRUE(texts[1].startsWith("Could not copy [" + m_card + "/DCIM/101CAM/IMG_0002.jpeg]"))
        << texts[1].toStdString();
    EXPECT_EQ(texts[2], QStringLiteral("2 files saved to [%1]!").arg(m_target));
    EXPECT_EQ(Acquire().Copy().m_nFailures, 1);
    EXPECT_TRUE(QFileInfo::exists(m_target + QStringLiteral("/IMG_0001.JPG")));

    // A save folder that cannot be made is reported, and nothing is copied.
    m_boxes.Clear();
    m_boxes.Answer(IDYES);
    AcquireChoice c = CardChoice();
    c.folder = m_target + QStringLiteral("/IMG_0001.JPG/sub");
    Acquire().RunAcquire(c);
    EXPECT_EQ(m_boxes.Texts(), (QStringList{"Folder not exists, create or not?",
                                            QStringLiteral("The folder [%1] could not be created.").arg(c.folder)}));
    // No: the run ends, saying that nothing was acquired.
    m_boxes.Clear();
    m_boxes.Answer(IDNO);
    c.folder = m_dir.filePath(QStringLiteral("new"));
    Acquire().RunAcquire(c);
    EXPECT_EQ(m_boxes.Texts(), (QStringList{"Folder not exists, create or not?", "Failure to acquire image file!"}));
    EXPECT_FALSE(QFileInfo::exists(c.folder));
}

TEST_F(AcquireCommandTest, ScannedPagesGetTheNextFreeNumberedNames) {
    if (const QString why = CSaneTestConfig::SkipReason(); !why.isEmpty()) GTEST_SKIP() << why.toStdString();
    CSaneTestConfig sane;
    ASSERT_TRUE(WriteAll(m_target + QStringLiteral("/Photo0000.JPG"), "old"));
    ASSERT_TRUE(WriteAll(m_target + QStringLiteral("/photo0001.jpg"), "old"));
    AcquireChoice c;
    c.acquireFrom = CWizAcquireDlg::kScanner;
    c.folder = m_target;
    c.prefix = QStringLiteral("Photo");
    c.format = 0;
    // The scanner's own window comes first; the user starts the scan there.
    CWhenModal<CScannerDlg> user([](CScannerDlg& dlg) { dlg.ScanButton()->click(); });
    Acquire().RunAcquire(c);
    EXPECT_TRUE(user.Seen());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Acquire().IsSourceEnabled(); }, 20000));
    EXPECT_TRUE(Acquire().GetLastError().isEmpty()) << Acquire().GetLastError().toStdString();
    EXPECT_EQ(TargetFiles(), (QStringList{"Photo0000.JPG", "Photo0002.JPG", "photo0001.jpg"}));
    EXPECT_EQ(Acquire().Scans().SavedScans(), QStringList{m_target + QStringLiteral("/Photo0002.JPG")});
    EXPECT_EQ(m_boxes.Count(), 0) << m_boxes.Texts().join('|').toStdString();
}

}  // namespace
