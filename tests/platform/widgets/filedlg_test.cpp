// The open dialog as a user drives it, over a folder whose names are bytes.

#include "platform/widgets/filedlg.h"

#include "platform/fileio/filenames.h"
#include "tests/support/scratchdir.h"
#include "tests/support/scriptedmessageboxes.h"
#include "tests/support/whenchooser.h"
#include "tests/support/widgetinput.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Makes an empty file or a folder by its bytes, as another program would.
void MakeFile(const QByteArray& path) {
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0) << path.constData();
    ::close(fd);
}

class FileOpenDlgTest : public testing::Test {
protected:
    FileOpenDlgTest() {
        m_dlg.show();
        m_dlg.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&m_dlg));
    }

    QStringList Listed() const {
        QStringList texts;
        for (int i = 0; i < m_dlg.List()->count(); ++i) texts << m_dlg.List()->item(i)->text();
        return texts;
    }

    bool MakeFiles() {
        for (const char* name : {"caf\xe9.qlx", "b.qlx", "img10.qlx", "img2.qlx", "notes.txt", ".hidden.qlx"})
            MakeFile(m_bytes + name);
        EXPECT_EQ(::mkdir((m_bytes + "sub\xe8").constData(), 0700), 0);
        MakeFile(m_bytes + "sub\xe8/inner.qlx");
        return true;
    }

    CScriptedMessageBoxes m_boxes;
    CScratchDir m_dir;
    QByteArray m_bytes = QFile::encodeName(m_dir.path()) + '/';
    bool m_made = MakeFiles();  // before the dialog lists the folder
    CFileDlg m_dlg{nullptr,
                   CFileDlg::Mode::Open,
                   QStringLiteral("Open"),
                   m_dir.path(),
                   {QStringLiteral("Quillane Layouts (*.qlx)"), QStringLiteral("All Files (*)")}};
};

const QString kFffd(QChar(0xFFFD));

TEST_F(FileOpenDlgTest, EnterOnAByteNameHandsBackTheNameTheFolderHolds) {
    EXPECT_EQ(Listed(), QStringList({"sub" + kFffd, "b.qlx", "caf" + kFffd + ".qlx", "img2.qlx", "img10.qlx"}));
    // Typed into the list, the name is found; Enter opens it.
    QListWidget* list = m_dlg.List();
    list->setFocus();
    QTest::keyClicks(list, QStringLiteral("caf"));
    ASSERT_TRUE(list->currentItem());
    EXPECT_EQ(list->currentItem()->text(), "caf" + kFffd + ".qlx");
    EXPECT_EQ(m_dlg.NameEdit()->text(), "caf" + kFffd + ".qlx");
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(m_dlg.result(), QDialog::Accepted);
    EXPECT_EQ(fileio::EncodeName(m_dlg.SelectedFile()), m_bytes + "caf\xe9.qlx");
    EXPECT_TRUE(m_boxes.Texts().isEmpty());
}

TEST_F(FileOpenDlgTest, FoldersAreEnteredAndLeftByKeysAndTheNameLineTakesNamesAsShown) {
    QListWidget* list = m_dlg.List();
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Home);
    QTest::keyClick(list, Qt::Key_Return);  // into "sub\xe8"
    EXPECT_EQ(fileio::EncodeName(m_dlg.Folder()), m_bytes + "sub\xe8");
    EXPECT_EQ(Listed(), QStringList({"inner.qlx"}));
    QTest::keyClick(list, Qt::Key_Backspace);
    EXPECT_EQ(fileio::EncodeName(m_dlg.Folder()) + '/', m_bytes);
    ASSERT_TRUE(list->currentItem());
    EXPECT_EQ(list->currentItem()->text(), "sub" + kFffd);  // where the user came from

    // Every file under "All Files", the hidden ones after Ctrl+H.
    m_dlg.FilterBox()->setCurrentIndex(1);
    EXPECT_TRUE(Listed().contains("notes.txt"));
    EXPECT_FALSE(Listed().contains(".hidden.qlx"));
    QTest::keyClick(list, Qt::Key_H, Qt::ControlModifier);
    EXPECT_TRUE(Listed().contains(".hidden.qlx"));

    // A name that is not there says so and keeps the dialog open.
    QLineEdit* name = m_dlg.NameEdit();
    name->setText(QStringLiteral("missing.qlx"));
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_TRUE(m_dlg.isVisible());
    ASSERT_EQ(m_boxes.Texts().size(), 1);
    EXPECT_TRUE(m_boxes.Texts()[0].startsWith("missing.qlx\nFile not found.")) << m_boxes.Texts()[0].toStdString();

    // A folder typed in is entered; a name typed as shown is the file.
    name->setText("sub" + kFffd);
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_EQ(fileio::EncodeName(m_dlg.Folder()), m_bytes + "sub\xe8");
    name->setText(QStringLiteral(".."));
    QTest::keyClick(name, Qt::Key_Return);
    name->setText("caf" + kFffd + ".qlx");
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_EQ(m_dlg.result(), QDialog::Accepted);
    EXPECT_EQ(fileio::EncodeName(m_dlg.SelectedFile()), m_bytes + "caf\xe9.qlx");
    EXPECT_EQ(m_dlg.SelectedFilter(), "All Files (*)");
}

TEST_F(FileOpenDlgTest, EveryControlHasANameAndTheDialogFitsASmallScreen) {
    for (QWidget* w : m_dlg.findChildren<QWidget*>()) {
        if (w->focusPolicy() != Qt::NoFocus && w->isVisibleTo(&m_dlg) && !w->inherits("QScrollBar") &&
            w->parentWidget() == &m_dlg) {
            EXPECT_FALSE(w->accessibleName().isEmpty()) << w->metaObject()->className();
        }
    }
    EXPECT_LE(m_dlg.minimumSizeHint().width(), 800);
    EXPECT_LE(m_dlg.minimumSizeHint().height(), 500);
    EXPECT_LE(m_dlg.width(), 800);
    EXPECT_LE(m_dlg.height(), 500);
}

// The save and folder choices over the same folder.
class FileChoiceTest : public testing::Test {
protected:
    FileChoiceTest() {
        MakeFile(m_bytes + "caf\xe9.qlx");
        EXPECT_EQ(::mkdir((m_bytes + "sub\xe8").constData(), 0700), 0);
        MakeFile(m_bytes + "sub\xe8/inner.qlx");
        EXPECT_EQ(::mkdir((m_bytes + "sub\xe8/deeper").constData(), 0700), 0);
    }

    static void Show(CFileDlg& dlg) {
        dlg.show();
        dlg.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dlg));
    }
    static QStringList Listed(const CFileDlg& dlg) {
        QStringList texts;
        for (int i = 0; i < dlg.List()->count(); ++i) texts << dlg.List()->item(i)->text();
        return texts;
    }

    CScriptedMessageBoxes m_boxes;
    CScratchDir m_dir;
    QByteArray m_bytes = QFile::encodeName(m_dir.path()) + '/';
    const QStringList m_filters{QStringLiteral("Quillane Layouts (*.qlx)")};
};

// Saving: the folder is entered by its bytes, the typed name gets the
// default suffix, an existing file is replaced only when the user says so,
// and a proposed name that is not text keeps its bytes.
TEST_F(FileChoiceTest, SaveEntersAByteFolderAndNamesTheFileByItsBytes) {
    {
        CFileDlg dlg(nullptr, CFileDlg::Mode::Save, QStringLiteral("Save As"), m_dir.filePath("Untitled.qlx"),
                     m_filters);
        dlg.SetDefaultSuffix(QStringLiteral("qlx"));
        Show(dlg);
        EXPECT_EQ(dlg.NameEdit()->text(), QStringLiteral("Untitled.qlx"));
        EXPECT_EQ(dlg.NameEdit()->selectedText(), QStringLiteral("Untitled"));
        ASSERT_TRUE(CWhenChooser::Enter(dlg, "sub" + kFffd));
        EXPECT_EQ(fileio::EncodeName(dlg.Folder()), m_bytes + "sub\xe8");
        EXPECT_EQ(Listed(dlg), QStringList({"deeper", "inner.qlx"}));
        EXPECT_EQ(dlg.NameEdit()->text(), QStringLiteral("Untitled.qlx"));  // the name stays

        // "inner" is inner.qlx, which is there: No keeps the dialog open.
        m_boxes.Answer(IDNO);
        dlg.NameEdit()->setText(QStringLiteral("inner"));
        QTest::keyClick(dlg.NameEdit(), Qt::Key_Return);
        EXPECT_TRUE(dlg.isVisible());
        ASSERT_EQ(m_boxes.Texts().size(), 1);
        EXPECT_EQ(m_boxes.Texts()[0], "inner.qlx already exists.\nDo you want to replace it?");
        dlg.NameEdit()->setText(QStringLiteral("Album"));
        QTest::keyClick(dlg.NameEdit(), Qt::Key_Return);
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_EQ(fileio::EncodeName(dlg.SelectedFile()), m_bytes + "sub\xe8/Album.qlx");
        EXPECT_EQ(m_boxes.Texts().size(), 1);
    }
    {
        // Proposed by its bytes: kept while the line shows it; replacing it asks.
        const QString proposed = fileio::DecodeName(m_bytes + "caf\xe9.qlx");
        CFileDlg dlg(nullptr, CFileDlg::Mode::Save, QString(), proposed, m_filters);
        Show(dlg);
        EXPECT_EQ(dlg.NameEdit()->text(), "caf" + kFffd + ".qlx");
        EXPECT_EQ(fileio::EncodeName(dlg.TypedPath()), m_bytes + "caf\xe9.qlx");
        m_boxes.Answer(IDYES);
        QTest::keyClick(dlg.NameEdit(), Qt::Key_Return);
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_EQ(fileio::EncodeName(dlg.SelectedFile()), m_bytes + "caf\xe9.qlx");
        ASSERT_EQ(m_boxes.Texts().size(), 2);
        EXPECT_EQ(m_boxes.Texts()[1], "caf" + kFffd + ".qlx already exists.\nDo you want to replace it?");
    }
    {
        // A folder that is not there is said so.
        CFileDlg dlg(nullptr, CFileDlg::Mode::Save, QString(), m_dir.path(), m_filters);
        Show(dlg);
        dlg.NameEdit()->setText(QStringLiteral("gone/a.qlx"));
        QTest::keyClick(dlg.NameEdit(), Qt::Key_Return);
        EXPECT_TRUE(dlg.isVisible());
        ASSERT_EQ(m_boxes.Texts().size(), 3);
        EXPECT_TRUE(m_boxes.Texts()[2].contains(QStringLiteral("Path not found."))) << m_boxes.Texts()[2].toStdString();
    }
}

// A name that is a link (another user's, in a shared folder) asks about
// the file the save would replace, which is elsewhere; No keeps the dialog
// open, Yes takes the name.
TEST_F(FileChoiceTest, SavingOverALinkAsksAboutTheFileItLeadsTo) {
    ASSERT_EQ(::symlink("sub\xe8/inner.qlx", (m_bytes + "out.qlx").constData()), 0);
    const QString target = QFileInfo(m_dir.path()).canonicalFilePath() + "/sub" + kFffd + "/inner.qlx";
    CFileDlg dlg(nullptr, CFileDlg::Mode::Save, QStringLiteral("Save As"), m_dir.filePath("Untitled.qlx"), m_filters);
    dlg.SetDefaultSuffix(QStringLiteral("qlx"));
    Show(dlg);
    m_boxes.Answer(IDNO).Answer(IDYES);
    for (int i = 0; i < 2; ++i) {
        dlg.NameEdit()->setText(QStringLiteral("out"));
        QTest::keyClick(dlg.NameEdit(), Qt::Key_Return);
        EXPECT_EQ(dlg.isVisible(), i == 0);
    }
    EXPECT_EQ(m_boxes.Texts(),
              QStringList(2, "out.qlx is a link to " + target + ".\nDo you want to replace " + target + "?"));
    EXPECT_EQ(dlg.SelectedFile(), m_dir.filePath("out.qlx"));
}

// Choosing a folder: only folders are listed; Enter enters one, Choose
// takes the selected one or else the one listed; a new folder is made by
// its name.
TEST_F(FileChoiceTest, FolderChoiceEntersAndChoosesAByteFolder) {
    {
        CFileDlg dlg(nullptr, CFileDlg::Mode::Folder, QStringLiteral("Select folder for images."), m_dir.path());
        Show(dlg);
        EXPECT_FALSE(dlg.FilterBox()->isVisible());
        EXPECT_EQ(Listed(dlg), QStringList({"sub" + kFffd}));
        ASSERT_TRUE(CWhenChooser::Enter(dlg, "sub" + kFffd));
        EXPECT_EQ(Listed(dlg), QStringList({"deeper"}));
        QTest::mouseClick(dlg.AcceptButton(), Qt::LeftButton);
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_EQ(fileio::EncodeName(dlg.SelectedFile()), m_bytes + "sub\xe8");
    }
    {
        CFileDlg dlg(nullptr, CFileDlg::Mode::Folder, QString(), m_dir.path());
        Show(dlg);
        dlg.List()->setCurrentRow(0);  // selected, not entered
        EXPECT_EQ(dlg.NameEdit()->text(), "sub" + kFffd);
        QTest::mouseClick(dlg.AcceptButton(), Qt::LeftButton);
        EXPECT_EQ(fileio::EncodeName(dlg.SelectedFile()), m_bytes + "sub\xe8");
    }
    {
        CFileDlg dlg(nullptr, CFileDlg::Mode::Folder, QString(), fileio::DecodeName(m_bytes + "sub\xe8"));
        Show(dlg);
        CWhenModal<QInputDialog> name([](QInputDialog& input) {
            input.setTextValue(QStringLiteral("n\u00e9e"));
            input.accept();
        });
        dlg.NewFolder();
        EXPECT_TRUE(name.Seen());
        EXPECT_TRUE(fileio::IsFolder(fileio::DecodeName(m_bytes + "sub\xe8/n\xc3\xa9"
                                                                  "e")));
        ASSERT_TRUE(dlg.List()->currentItem());
        EXPECT_EQ(dlg.List()->currentItem()->text(), QStringLiteral("n\u00e9e"));
        dlg.NameEdit()->setText(QStringLiteral("missing"));
        QTest::keyClick(dlg.NameEdit(), Qt::Key_Return);
        EXPECT_TRUE(dlg.isVisible());
        ASSERT_EQ(m_boxes.Texts().size(), 1);
        EXPECT_TRUE(m_boxes.Texts()[0].startsWith(QStringLiteral("missing\nFolder not found.")));
    }
}

// A path typed in "Look in" (absolute, or from the folder shown, its byte
// names as the list shows them) is listed while it is typed; Return there
// goes to it only (a user may browse on from it), and a second Return on
// that path chooses it when a folder is chosen.
TEST_F(FileChoiceTest, LookInListsATypedPathAndReturnGoesToIt) {
    const QString deeper = m_dir.path() + "/sub" + kFffd + "/deeper";
    struct Case {
        CFileDlg::Mode mode;
        QString typed;
        QByteArray folder;  // under the scratch folder
        bool chosen;
    };
    const Case cases[] = {
        {CFileDlg::Mode::Folder, deeper, "sub\xe8/deeper", true},
        {CFileDlg::Mode::Folder, "sub" + kFffd + "/deeper/..", "sub\xe8", true},
        {CFileDlg::Mode::Open, deeper, "sub\xe8/deeper", false},
        {CFileDlg::Mode::Save, "sub" + kFffd, "sub\xe8", false},
    };
    for (const Case& c : cases) {
        const std::string name = c.typed.toStdString();
        CFileDlg dlg(nullptr, c.mode, QString(), m_dir.path(), m_filters);
        Show(dlg);
        QLineEdit* look = dlg.LookEdit();
        Retype(look, c.typed);
        EXPECT_EQ(fileio::EncodeName(dlg.Folder()), m_bytes + c.folder) << name;
        EXPECT_EQ(look->text(), c.typed) << name << ": the line keeps what is typed";
        QTest::keyClick(look, Qt::Key_Return);
        EXPECT_EQ(fileio::EncodeName(dlg.Folder()), m_bytes + c.folder) << name;
        EXPECT_EQ(look->text(), fileio::ShownName(dlg.Folder())) << name;
        EXPECT_TRUE(dlg.isVisible()) << name << ": going there is not choosing it";
        EXPECT_EQ(dlg.result(), 0) << name;
        if (c.mode == CFileDlg::Mode::Folder) {
            EXPECT_TRUE(look->hasFocus()) << name << ": a second Return goes there";
        }
        QTest::keyClick(look, Qt::Key_Return);
        EXPECT_EQ(dlg.result() == QDialog::Accepted, c.chosen) << name;
        EXPECT_EQ(dlg.isVisible(), !c.chosen) << name;
        if (c.chosen) {
            EXPECT_EQ(fileio::EncodeName(dlg.SelectedFile()), m_bytes + c.folder) << name;
        }
    }
    EXPECT_TRUE(m_boxes.Texts().isEmpty()) << m_boxes.Texts().join(u'|').toStdString();
}

// A path in "Look in" that leads nowhere says so, Return or Choose alike,
// and chooses nothing: not the folder listed before either.
TEST_F(FileChoiceTest, LookInSaysAPathLeadsNowhereAndChoosesNothing) {
    CFileDlg dlg(nullptr, CFileDlg::Mode::Folder, QString(), fileio::DecodeName(m_bytes + "sub\xe8"));
    Show(dlg);
    QLineEdit* look = dlg.LookEdit();
    const QString gone = m_dir.path() + QStringLiteral("/gone");
    Retype(look, gone);
    QTest::keyClick(look, Qt::Key_Return);
    QTest::mouseClick(dlg.AcceptButton(), Qt::LeftButton);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    ASSERT_EQ(m_boxes.Count(), 2);
    for (const CScriptedMessageBoxes::Message& m : m_boxes.Messages()) {
        EXPECT_EQ(m.text, gone + QStringLiteral("\nFolder not found.\nCheck the folder name and try again."));
        EXPECT_EQ(m.type, MB_OK | MB_ICONEXCLAMATION);
    }
    EXPECT_EQ(look->text(), gone);
}

// Every mode names its controls and fits a small screen.
TEST_F(FileChoiceTest, EveryModeNamesItsControlsAndFitsASmallScreen) {
    for (CFileDlg::Mode mode : {CFileDlg::Mode::Save, CFileDlg::Mode::Folder}) {
        CFileDlg dlg(nullptr, mode, QString(), m_dir.path(), m_filters);
        Show(dlg);
        for (QWidget* w : dlg.findChildren<QWidget*>()) {
            if (w->focusPolicy() != Qt::NoFocus && w->isVisibleTo(&dlg) && w->parentWidget() == &dlg) {
                EXPECT_FALSE(w->accessibleName().isEmpty()) << w->metaObject()->className();
            }
        }
        EXPECT_LE(dlg.minimumSizeHint().width(), 800);
        EXPECT_LE(dlg.minimumSizeHint().height(), 500);
    }
}

}  // namespace
