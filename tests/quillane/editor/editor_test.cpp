// The Image Editor driven through its actions: operations and their
// records, undo and redo, Apply and Cancel, crop and red-eye selections,
// zoom, a picture that cannot be read, and export.

#include "quillane/editor/dialogs/cropmodedlg.h"
#include "quillane/editor/dialogs/effectdlg.h"
#include "quillane/editor/dialogs/selectionpaneldlg.h"
#include "quillane/editor/editorcommands.h"
#include "quillane/editor/imageeditordlg.h"
#include "quillane/editor/imageeditwnd.h"
#include "tests/quillane/editor/editorfixture.h"
#include "tests/support/scopedinstall.h"
#include "tests/support/scriptedmessageboxes.h"
#include "tests/support/whenmodal.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>

using namespace quillane;
using namespace editortest;
namespace ec = quillane::editorcmd;

namespace {

std::string Codes(const ImageEditOpList& list) {
    std::string s;
    for (const ImageEditOpPtr& r : list) s += (s.empty() ? "" : " ") + std::to_string(r->op);
    return s;
}

struct Editor {
    explicit Editor(const QString& path, ImageEditOpList* records)
        : source(new CTestSource(path, records)), dlg(std::unique_ptr<IEditSource>(source)) {
        dlg.resize(800, 600);
        dlg.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    }
    void Trigger(int id) {
        dlg.UpdateCommandStates();
        dlg.Action(id)->trigger();
    }
    CTestSource* source;
    CImageEditorDlg dlg;
};

TEST(ImageEditor, OperationsUndoRedoAndApplyHandBackTheRecords) {
    EditorFiles files;
    ImageEditOpList records;
    Editor e(files.Picture(), &records);
    EXPECT_EQ(e.dlg.windowTitle().left(9), QStringLiteral("photo.png"));
    EXPECT_FALSE(e.dlg.Action(ec::kUndo)->isEnabled());
    // Menu commands without dialogs.
    e.Trigger(ec::kGrays);
    EXPECT_TRUE(e.dlg.Canvas()->Image().IsGrayScale());
    e.Trigger(ec::kGrays);  // greyscale already: nothing
    e.Trigger(ec::kErode);
    EXPECT_EQ(Codes(e.dlg.Canvas()->History().Records()), "0 7 14");
    EXPECT_TRUE(e.dlg.Action(ec::kGrays)->isChecked());
    e.Trigger(ec::kUndo);
    EXPECT_TRUE(e.dlg.Action(ec::kRedo)->isEnabled());
    e.Trigger(ec::kApply);
    EXPECT_TRUE(e.dlg.Applied());
    EXPECT_EQ(Codes(records), "0 7");
    ASSERT_TRUE(e.source->applied);
    EXPECT_TRUE(e.source->applied->IsGrayScale());
}

TEST(ImageEditor, AnotherEditorReplaysTheHandedRecordsAndCancelLeavesThemAlone) {
    EditorFiles files;
    ImageEditOpList records;
    std::shared_ptr<CxImage> shown;
    {
        Editor e(files.Picture(), &records);
        e.dlg.RunOperation(ImageEditOp::OpFlip, 1, 0);
        e.dlg.RunOperation(ImageEditOp::OpColorize, 12, 50);
        e.dlg.ApplyToSource();
        shown = std::make_shared<CxImage>(e.dlg.Canvas()->Image());
    }
    ASSERT_EQ(Codes(records), "0 3 4");
    const ImageEditOpPtr flip = records[1];
    Editor again(files.Picture(), &records);
    // The picture as the first editor showed it, and both steps undoable.
    EXPECT_TRUE(SamePixels(again.dlg.Canvas()->Image(), *shown));
    again.Trigger(ec::kUndo);
    again.Trigger(ec::kUndo);
    EXPECT_FALSE(again.dlg.Action(ec::kUndo)->isEnabled());
    again.Trigger(ec::kTwoColors);
    EXPECT_EQ(Codes(again.dlg.Canvas()->History().Records()), "0 8");
    again.dlg.reject();
    EXPECT_FALSE(again.dlg.Applied());
    EXPECT_EQ(Codes(records), "0 3 4");
    EXPECT_EQ(records[1], flip);
}

TEST(ImageEditor, EffectDialogRunsItsRecordAndNeutralValuesRunNothing) {
    EditorFiles files;
    ImageEditOpList records;
    Editor e(files.Picture(), &records);
    {
        CWhenModal<CEffectDlg> user([](CEffectDlg& dlg) {
            dlg.SetValue(0, 30);  // brightness
            dlg.accept();
        });
        e.Trigger(ec::kLevels);
        EXPECT_TRUE(user.Seen());
    }
    {
        CWhenModal<CEffectDlg> user([](CEffectDlg& dlg) { dlg.accept(); });  // all three shifts 0
        e.Trigger(ec::kBalance);
        EXPECT_TRUE(user.Seen());
    }
    {
        CWhenModal<CEffectDlg> user([](CEffectDlg& dlg) { dlg.reject(); });
        e.Trigger(ec::kBlur);
    }
    const ImageEditOpList& h = e.dlg.Canvas()->History().Records();
    ASSERT_EQ(Codes(h), "0 5");
    EXPECT_EQ(*h[1], ImageEditOp(ImageEditOp::OpLevels, 30, 0, 100));
}

TEST(ImageEditor, CropSelectionFromThePanelCropsAndUndoRestores) {
    EditorFiles files(64, 48);
    ImageEditOpList records;
    Editor e(files.Picture(), &records);
    e.Trigger(ec::kCrop);
    CImageEditWnd* canvas = e.dlg.Canvas();
    EXPECT_EQ(canvas->GetMode(), CImageEditWnd::kModeCrop);
    EXPECT_TRUE(e.dlg.IsPanelShown());
    EXPECT_TRUE(e.dlg.Action(ec::kCrop)->isChecked());
    // Typed into the panel's spins.
    const int typed[4] = {4, 6, 40, 30};
    for (int i = 0; i < 4; ++i) e.dlg.Panel()->Spin(i)->setValue(typed[i]);
    EXPECT_EQ(canvas->SelectionPixels(), CRect(4, 6, 44, 36));
    // A print ratio in landscape shrinks the selection to 6 : 4.
    e.dlg.Panel()->SetLandscape(true);
    e.dlg.Panel()->RatioList()->setCurrentIndex(13);  // "4 x 6"
    EXPECT_EQ(canvas->RatioWidth(), 60);
    EXPECT_EQ(canvas->RatioHeight(), 40);
    EXPECT_EQ(canvas->SelectionPixels(), CRect(4, 6, 44, 32));
    EXPECT_TRUE(e.dlg.StatusText(3).contains(QStringLiteral("Ratio:[60:40]")));
    Grab(e.dlg, "editor-crop");
    canvas->ApplySelection();
    EXPECT_EQ(canvas->Image().GetWidth(), 40u);
    EXPECT_EQ(canvas->Image().GetHeight(), 26u);
    EXPECT_EQ(canvas->GetMode(), CImageEditWnd::kModeNone);
    EXPECT_FALSE(e.dlg.IsPanelShown());
    EXPECT_EQ(e.dlg.StatusText(3), QString());  // the crop's position and ratio went with it
    EXPECT_EQ(*canvas->History().Records().back(), ImageEditOp(ImageEditOp::OpCrop, 4, 6, 44, 32));
    e.Trigger(ec::kUndo);
    EXPECT_EQ(canvas->Image().GetWidth(), 64u);
}

TEST(ImageEditor, CustomizeGivesAFixedSizeOrARatioOfOneToTwenty) {
    EditorFiles files(64, 48);
    ImageEditOpList records;
    Editor e(files.Picture(), &records);
    CImageEditWnd* canvas = e.dlg.Canvas();
    e.Trigger(ec::kCrop);
    canvas->SetSelectionRect(40, 10, 20, 20);
    {
        // A size that would pass the right edge moves the selection left.
        CWhenModal<CCropModeDlg> user([](CCropModeDlg& dlg) {
            dlg.Field(0)->setValue(30);
            dlg.Field(1)->setValue(16);
            dlg.accept();
        });
        e.Trigger(ec::kCustomize);
        EXPECT_TRUE(user.Seen());
    }
    EXPECT_EQ(canvas->GetPreset(), CImageEditWnd::kFixedSize);
    EXPECT_EQ(canvas->SelectionPixels(), CRect(34, 10, 64, 26));
    {
        // Ratio sides run from 1 to 20: a typed 0 cannot be taken.
        CWhenModal<CCropModeDlg> user([](CCropModeDlg& dlg) {
            dlg.RatioButton()->setChecked(true);
            dlg.Field(2)->setValue(0);
            dlg.Field(3)->setValue(25);
            dlg.accept();
        });
        e.Trigger(ec::kCustomize);
        EXPECT_TRUE(user.Seen());
    }
    EXPECT_EQ(canvas->GetPreset(), CImageEditWnd::kRatio);
    EXPECT_EQ(canvas->RatioWidth(), 1);
    EXPECT_EQ(canvas->RatioHeight(), 20);
}

TEST(ImageEditor, ASelectionDrawnWithTheMouseIsAppliedByADoubleClick) {
    EditorFiles files(64, 48);
    ImageEditOpList records;
    Editor e(files.Picture(), &records);
    CImageEditWnd* canvas = e.dlg.Canvas();
    e.Trigger(ec::kActualSize);
    e.Trigger(ec::kRedEye);
    EXPECT_EQ(canvas->GetMode(), CImageEditWnd::kModeRedEye);
    const QRect img = canvas->ImageRect();
    QWidget* vp = canvas->viewport();
    // A press off the selection starts a new one.
    const QPoint from = img.topLeft() + QPoint(5, 5), to = img.topLeft() + QPoint(25, 20);
    QTest::mousePress(vp, Qt::LeftButton, {}, from);
    QTest::mouseMove(vp, to);
    QTest::mouseRelease(vp, Qt::LeftButton, {}, to);
    EXPECT_EQ(canvas->SelectionPixels(), CRect(5, 5, 25, 20));
    EXPECT_EQ(e.dlg.Panel()->Field(2), 20);
    QTest::mouseDClick(vp, Qt::LeftButton, {}, img.topLeft() + QPoint(10, 10));
    EXPECT_EQ(*canvas->History().Records().back(), ImageEditOp(ImageEditOp::OpRedEye, 5, 5, 25, 20));
    EXPECT_EQ(canvas->GetMode(), CImageEditWnd::kModeNone);
    EXPECT_FALSE(e.dlg.Applied());
}

TEST(ImageEditor, AClickWithoutADragLeavesNoSelection) {
    EditorFiles files(64, 48);
    ImageEditOpList records;
    Editor e(files.Picture(), &records);
    CImageEditWnd* canvas = e.dlg.Canvas();
    e.Trigger(ec::kActualSize);
    e.Trigger(ec::kCrop);
    const QPoint at = canvas->ImageRect().topLeft() + QPoint(2, 2);
    QTest::mouseClick(canvas->viewport(), Qt::LeftButton, {}, at);
    EXPECT_FALSE(canvas->HasSelection());
}

TEST(ImageEditor, ZoomStepsAndFits) {
    // Fit zoom and its half index between the steps.
    EXPECT_FLOAT_EQ(CImageEditWnd::FitIndex(0.37f, 19.0f), 16.5f);
    EXPECT_FLOAT_EQ(CImageEditWnd::FitIndex(1.0f, 0.0f), 19.5f);
    EXPECT_FLOAT_EQ(CImageEditWnd::FitIndex(0.05f, 3.0f), -0.5f);
    EXPECT_FLOAT_EQ(CImageEditWnd::FitZoom(2000, 1000, 500, 500), 0.25f);
    EXPECT_FLOAT_EQ(CImageEditWnd::FitZoom(100, 100, 500, 300), 1.0f);

    EditorFiles files(64, 48);
    ImageEditOpList records;
    Editor e(files.Picture(), &records);
    CImageEditWnd* canvas = e.dlg.Canvas();
    // A small picture fits at 100 % between the steps: out stays at 100 %,
    // in goes to 150 %.
    e.Trigger(ec::kFitWindow);
    EXPECT_FLOAT_EQ(canvas->ZoomIndex(), 19.5f);
    e.Trigger(ec::kZoomOut);
    EXPECT_FLOAT_EQ(canvas->Zoom(), 1.0f);
    e.Trigger(ec::kZoomIn);
    EXPECT_FLOAT_EQ(canvas->Zoom(), 1.5f);
    EXPECT_TRUE(e.dlg.windowTitle().endsWith(QStringLiteral("[150%]")));
    for (int i = 0; i < 40; ++i) e.Trigger(ec::kZoomIn);
    EXPECT_FLOAT_EQ(canvas->Zoom(), 16.0f);
    EXPECT_TRUE(e.dlg.Action(ec::kScroll)->isChecked());  // the picture is larger than the canvas
}

TEST(ImageEditor, APictureThatCannotBeReadOffersNoCommands) {
    EditorFiles files;
    const QString broken = files.File(QStringLiteral("broken.jpg"));
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture");
    f.close();
    ImageEditOpList records;
    Editor e(broken, &records);
    for (int id : {ec::kExport, ec::kApply, ec::kRotate, ec::kFlip, ec::kCrop, ec::kRedEye, ec::kColorize, ec::kLevels,
                   ec::kBlur, ec::kOpacity, ec::kGrays, ec::kZoomIn})
        EXPECT_FALSE(e.dlg.Action(id)->isEnabled()) << id;
    EXPECT_TRUE(e.dlg.Action(ec::kCancel)->isEnabled());
    e.dlg.RunOperation(ImageEditOp::OpBlur, 0);  // nothing to run on
    EXPECT_EQ(Codes(e.dlg.Canvas()->History().Records()), "0");
    EXPECT_FALSE(e.dlg.StatusText(3).isEmpty());
}

TEST(ImageEditor, ExportSavesACopyAndARefusedNameSaysWhy) {
    EditorFiles files;
    ImageEditOpList records;
    Editor e(files.Picture(), &records);
    CScriptedMessageBoxes boxes;
    ScopedInstall<IMessageBoxes> installed(InstallMessageBoxes, &boxes);
    const QString out = files.File(QStringLiteral("out.wbmp"));
    e.dlg.RunOperation(ImageEditOp::OpBlackWhite);
    ASSERT_TRUE(e.dlg.SaveEditedImage(out));
    EXPECT_TRUE(QFileInfo::exists(out));
    EXPECT_EQ(e.dlg.StatusText(0).trimmed(), out);
    EXPECT_TRUE(e.dlg.windowTitle().startsWith(QStringLiteral("out[")));
    EXPECT_TRUE(boxes.Texts().isEmpty());
    // The source is not touched by an export.
    EXPECT_TRUE(records.empty());

    EXPECT_FALSE(e.dlg.SaveEditedImage(files.File(QStringLiteral("out.xyz"))));
    ASSERT_EQ(boxes.Texts().size(), 1);
    EXPECT_TRUE(boxes.Texts().front().contains(QStringLiteral("wbmp")));
    EXPECT_FALSE(QFileInfo::exists(files.File(QStringLiteral("out.xyz"))));
}

TEST(ImageEditor, EnterAppliesAndStaysOpen) {
    EditorFiles files;
    ImageEditOpList records;
    Editor e(files.Picture(), &records);
    e.Trigger(ec::kDilate);
    QTest::keyClick(&e.dlg, Qt::Key_Return);
    EXPECT_TRUE(e.dlg.isVisible());
    EXPECT_EQ(Codes(records), "0 15");
    // Escape in full screen only leaves full screen.
    e.Trigger(ec::kFullScreen);
    EXPECT_TRUE(e.dlg.IsFullScreen());
    e.dlg.reject();
    EXPECT_FALSE(e.dlg.IsFullScreen());
    EXPECT_TRUE(e.dlg.isVisible());
}

}  // namespace
