// The open dialog as a user drives it, over a folder whose names are bytes.

#include "platform/widgets/fileopendlg.h"

#include "platform/fileio/filenames.h"
#include "tests/support/scriptedmessageboxes.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>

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

    ~FileOpenDlgTest() override {
        // QTemporaryDir cannot remove names that are not valid UTF-8.
        std::error_code ignored;
        std::filesystem::remove_all(m_bytes.toStdString(), ignored);
    }

    bool MakeFiles() {
        for (const char* name : {"caf\xe9.qlx", "b.qlx", "img10.qlx", "img2.qlx", "notes.txt", ".hidden.qlx"})
            MakeFile(m_bytes + name);
        EXPECT_EQ(::mkdir((m_bytes + "sub\xe8").constData(), 0700), 0);
        MakeFile(m_bytes + "sub\xe8/inner.qlx");
        return true;
    }

    CScriptedMessageBoxes m_boxes;
    QTemporaryDir m_dir;
    QByteArray m_bytes = QFile::encodeName(m_dir.path()) + '/';
    bool m_made = MakeFiles();  // before the dialog lists the folder
    CFileOpenDlg m_dlg{nullptr,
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
    for (QWidget* w : m_dlg.findChildren<QWidget*>())
        if (w->focusPolicy() != Qt::NoFocus && w->isVisibleTo(&m_dlg) && !w->inherits("QScrollBar") &&
            w->parentWidget() == &m_dlg) {
            EXPECT_FALSE(w->accessibleName().isEmpty()) << w->metaObject()->className();
        }
    EXPECT_LE(m_dlg.minimumSizeHint().width(), 800);
    EXPECT_LE(m_dlg.minimumSizeHint().height(), 500);
    EXPECT_LE(m_dlg.width(), 800);
    EXPECT_LE(m_dlg.height(), 500);
}

}  // namespace
