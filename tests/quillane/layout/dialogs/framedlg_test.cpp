// The frame list and the Frame dialog: the frames of a folder with their
// thumbnails, the frame chosen by its full path, a click on empty space
// for no frame, a missing folder said in words, and rows copied from
// another list that each own their thumbnail.

#include "quillane/layout/dialogs/framedlg.h"
#include "quillane/layout/dialogs/framelist.h"
#include "quillane/layout/dialogs/picturepreview.h"
#include "tests/quillane/layout/dialogs/dialogstest.h"
#include "tests/support/scriptedmessageboxes.h"

#include "common/thumbs/thumblistitem.h"
#include "common/thumbs/thumblistmodel.h"

#include <gtest/gtest.h>

#include <QTest>

using namespace quillane;

namespace {

// A frame folder whose two frames share their first eight characters.
struct FrameFolder {
    FrameFolder() {
        EXPECT_TRUE(dialogstest::WritePicture(first, 60, 40, Qt::red, true));
        EXPECT_TRUE(dialogstest::WritePicture(second, 60, 40, Qt::blue, true));
    }
    QTemporaryDir dir;
    QString folder = dir.path() + QLatin1Char('/');
    QString first = folder + QStringLiteral("frameset_a.png");
    QString second = folder + QStringLiteral("frameset_b.png");
};

CImagePropertiesExchange Picture(const QString& framePath) {
    CImagePropertiesExchange v;
    v.object = CRect(0, 0, 400, 300);
    v.fitMode = 1;
    v.framePath = framePath;
    return v;
}

bool AllLoaded(CFrameList& list) {
    for (int row = 0; row < list.Count(); ++row)
        if (!list.Model()->ItemAt(row)->IsLoaded()) return false;
    return true;
}

TEST(FrameDlg, OpensOnTheCurrentFrameByItsFullPath) {
    FrameFolder frames;
    CFrameDlg dlg(Picture(frames.second), nullptr, frames.folder);
    dlg.show();
    ASSERT_EQ(dlg.List()->Count(), 2);
    const QList<int> rows = dlg.List()->SelectedRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(dlg.List()->PathAt(rows.front()), frames.second);
    EXPECT_EQ(dlg.FramePath(), frames.second);
    EXPECT_NE(dlg.FrameImage(), nullptr);
    QTRY_VERIFY(AllLoaded(*dlg.List()));
    EXPECT_TRUE(dlg.grab().save(dialogstest::GrabPath("quillane-frame.png")));
}

TEST(FrameDlg, AClickChoosesAFrameAndEmptySpaceChoosesNone) {
    FrameFolder frames;
    CFrameDlg dlg(Picture(QString()), nullptr, frames.folder);
    dlg.show();
    QTRY_VERIFY(AllLoaded(*dlg.List()));
    const int row = dlg.List()->FindPath(frames.first);
    const QRect cell = dlg.List()->visualRect(dlg.List()->model()->index(row, 0));
    QTest::mouseClick(dlg.List()->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(dlg.FramePath(), frames.first);
    EXPECT_EQ(dlg.Preview()->GetLook().frame, dlg.FrameImage());
    ASSERT_NE(dlg.FrameImage(), nullptr);
    const QPoint empty(dlg.List()->viewport()->width() - 3, dlg.List()->viewport()->height() - 3);
    ASSERT_FALSE(dlg.List()->indexAt(empty).isValid());
    QTest::mouseClick(dlg.List()->viewport(), Qt::LeftButton, {}, empty);
    dlg.accept();
    EXPECT_TRUE(dlg.FramePath().isEmpty());
    EXPECT_EQ(dlg.FrameImage(), nullptr);
}

TEST(FrameDlg, AFrameFromElsewhereStaysUntilAnotherIsChosen) {
    FrameFolder frames;
    QTemporaryDir elsewhere;
    const QString own = elsewhere.filePath("own.png");
    ASSERT_TRUE(dialogstest::WritePicture(own, 50, 50, Qt::green, true));
    CFrameDlg dlg(Picture(own), nullptr, frames.folder);
    dlg.accept();
    EXPECT_EQ(dlg.FramePath(), own);
    EXPECT_NE(dlg.FrameImage(), nullptr);
    // A frame file that is gone is no frame.
    CFrameDlg gone(Picture(elsewhere.filePath("gone.png")), nullptr, frames.folder);
    gone.accept();
    EXPECT_TRUE(gone.FramePath().isEmpty());
    EXPECT_EQ(gone.FrameImage(), nullptr);
}

TEST(FrameDlg, MissingFrameFolderIsSaidAndTheListStaysEmpty) {
    CScriptedMessageBoxes messages;
    QTemporaryDir dir;
    CFrameDlg dlg(Picture(QString()), nullptr, dir.filePath("no-such-folder/"));
    EXPECT_EQ(messages.Texts(), QStringList{"Could not find frame folder."});
    EXPECT_EQ(dlg.List()->Count(), 0);
    dlg.accept();
    EXPECT_TRUE(dlg.FramePath().isEmpty());
}

TEST(FrameList, RowsCopiedFromAnotherListOwnTheirThumbnails) {
    FrameFolder frames;
    auto source = std::make_unique<CFrameList>();
    source->ActivateIconView();
    source->SetFolder(frames.folder);
    QTRY_VERIFY(AllLoaded(*source));
    CFrameList chosen;
    chosen.Core().m_bCaching = false;
    chosen.ActivateIconView();
    const CThumbListItem& item = *source->Model()->ItemAt(0);
    chosen.AddFile(0, item);
    chosen.AddFile(5, item);  // past the end: appended
    ASSERT_EQ(chosen.Count(), 2);
    CThumbObj* a = chosen.Model()->ItemAt(0)->GetThumbObj();
    CThumbObj* b = chosen.Model()->ItemAt(1)->GetThumbObj();
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, b);
    EXPECT_NE(a, item.GetThumbObj());
    // The source going away and one copy removed leave the other whole.
    source.reset();
    chosen.selectionModel()->select(chosen.model()->index(0, 0), QItemSelectionModel::Select);
    chosen.RemoveSelected();
    ASSERT_EQ(chosen.Count(), 1);
    EXPECT_TRUE(chosen.Model()->ItemAt(0)->HasThumbnail());
    // A row copied before its thumbnail was made gets one of its own.
    CThumbListItem bare(frames.second);
    chosen.AddFile(0, bare);
    QTRY_VERIFY(AllLoaded(chosen));
}

}  // namespace
