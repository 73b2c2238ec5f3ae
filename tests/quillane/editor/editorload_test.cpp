// The Image Editor decodes its picture off the user-interface thread: the
// window is up at once with every command that needs the picture off, and
// the picture and its saved edits come when the decode ends. A gate holds
// each decode until the test lets it through.

#include "platform/image/imagesave.h"
#include "platform/image/ops/transform.h"
#include "quillane/editor/editorcommands.h"
#include "quillane/editor/imageeditordlg.h"
#include "quillane/editor/imageeditwnd.h"
#include "tests/quillane/editor/editorfixture.h"
#include "tests/support/jobgate.h"
#include "tests/support/scriptedmessageboxes.h"

#include <QAction>
#include <QFile>
#include <QTest>

#include <functional>

using namespace quillane;
using namespace editortest;
namespace ec = quillane::editorcmd;

namespace {

// A 64 x 48 picture, and a file that is a GIF by its signature but holds
// no picture (only its decode tells). Not EditorFiles: that one decodes
// at once.
class LoadFiles {
public:
    LoadFiles() {
        CxImage pattern = Pattern(64, 48, 24);
        EXPECT_TRUE(ximage::SaveFormat(pattern, Picture(), ImageFormat::Png));
        QFile broken(Broken());
        EXPECT_TRUE(broken.open(QIODevice::WriteOnly));
        broken.write(QByteArray("GIF89a\x10\x00\x10\x00\x00\x00\x00;", 14));
    }
    QString Picture() const { return m_dir.filePath(QStringLiteral("photo.png")); }
    QString Broken() const { return m_dir.filePath(QStringLiteral("broken.gif")); }

private:
    CScratchDir m_dir;
};

void ShowAndHoldTheDecode(CImageEditorDlg& dlg, CJobGate& gate) {
    dlg.resize(800, 600);
    dlg.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    EXPECT_TRUE(gate.WaitArrived(1));
    // The replay the first show asks for finds no picture yet.
    QCoreApplication::processEvents();
}

TEST(EditorLoading, TheWindowIsUpWithItsCommandsOffUntilThePictureComesWithItsSavedEdits) {
    LoadFiles files;
    ImageEditOpList records{std::make_shared<ImageEditOp>(), std::make_shared<ImageEditOp>(ImageEditOp::OpFlip, 1, 0)};
    CJobGate gate;
    CImageEditorDlg dlg(std::make_unique<CTestSource>(files.Picture(), &records));
    ShowAndHoldTheDecode(dlg, gate);
    EXPECT_TRUE(dlg.IsLoading());
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(dlg.StatusText(3), QStringLiteral("Loading the picture..."));
    EXPECT_FALSE(dlg.Canvas()->History().HasPicture());
    EXPECT_FALSE(dlg.HasReplayedSource());
    for (int id : {ec::kExport, ec::kApply, ec::kUndo, ec::kRotate, ec::kFlip, ec::kCrop, ec::kColorize, ec::kBlur,
                   ec::kGrays, ec::kZoomIn, ec::kActualSize})
        EXPECT_FALSE(dlg.Action(id)->isEnabled()) << id;
    EXPECT_TRUE(dlg.Action(ec::kCancel)->isEnabled());

    gate.Release(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dlg.HasReplayedSource() && !dlg.IsBusy(); }));
    EXPECT_FALSE(dlg.IsLoading());
    EXPECT_TRUE(dlg.StatusText(3).isEmpty());
    const CxImage loaded(Pattern(64, 48, 24));
    CxImage flipped(loaded);
    ximage::Flip(flipped);
    EXPECT_TRUE(SamePixels(dlg.Canvas()->Image(), flipped));
    for (int id : {ec::kExport, ec::kApply, ec::kUndo, ec::kFlip, ec::kZoomIn})
        EXPECT_TRUE(dlg.Action(id)->isEnabled()) << id;
    // The saved edit is a step of its own.
    dlg.Action(ec::kUndo)->trigger();
    EXPECT_TRUE(SamePixels(dlg.Canvas()->Image(), loaded));
}

TEST(EditorLoading, ClosingWhileThePictureIsDecodedTakesNothingFromTheDecode) {
    LoadFiles files;
    const struct {
        const char* how;
        std::function<void(CImageEditorDlg&)> close;
    } cases[] = {
        {"Esc", [](CImageEditorDlg& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
        {"Cancel", [](CImageEditorDlg& d) { d.Action(ec::kCancel)->trigger(); }},
        {"closing the window", [](CImageEditorDlg& d) { d.close(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        ImageEditOpList records{std::make_shared<ImageEditOp>(),
                                std::make_shared<ImageEditOp>(ImageEditOp::OpFlip, 1, 0)};
        CScriptedMessageBoxes boxes;
        CJobGate gate;
        auto* source = new CTestSource(files.Picture(), &records);
        CImageEditorDlg dlg{std::unique_ptr<IEditSource>(source)};
        ShowAndHoldTheDecode(dlg, gate);
        c.close(dlg);
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_EQ(dlg.result(), QDialog::Rejected);
        gate.Release(1);
        QCoreApplication::processEvents();
        EXPECT_FALSE(dlg.Canvas()->History().HasPicture());
        EXPECT_FALSE(dlg.HasReplayedSource());
        EXPECT_FALSE(dlg.Applied());
        EXPECT_FALSE(source->applied);
        EXPECT_EQ(records.size(), 2u);
        EXPECT_EQ(boxes.Count(), 0);  // nothing to apply: nothing asked
    }
}

TEST(EditorLoading, APictureWhoseDecodeFailsIsToldAndTheEditorCloses) {
    LoadFiles files;
    ImageEditOpList records;
    CScriptedMessageBoxes boxes;
    CJobGate gate;
    CImageEditorDlg dlg(std::make_unique<CTestSource>(files.Broken(), &records));
    ShowAndHoldTheDecode(dlg, gate);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(boxes.Count(), 0);
    gate.Release(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.Count() > 0; }));
    EXPECT_EQ(boxes.Count(), 1);
    const QString opening =
        QStringLiteral("The picture \"%1\" cannot be opened in the Image Editor: ").arg(files.Broken());
    EXPECT_TRUE(boxes.Last().text.startsWith(opening)) << boxes.Last().text.toStdString();
    EXPECT_GT(boxes.Last().text.size(), opening.size() + 10);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_FALSE(dlg.Applied());
}

}  // namespace
