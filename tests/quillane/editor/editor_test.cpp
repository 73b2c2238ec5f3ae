// The Image Editor driven through its actions: operations and their
// records, undo and redo, Apply and Cancel, crop and red-eye selections,
// zoom, a picture that cannot be read, and export.

#include "platform/fileio/filenames.h"
#include "platform/image/picturesource.h"
#include "quillane/document/quillanedoc.h"
#include "quillane/editor/dialogs/cropmodedlg.h"
#include "quillane/editor/dialogs/effectdlg.h"
#include "quillane/editor/dialogs/filesavedlg.h"
#include "quillane/editor/dialogs/selectionpaneldlg.h"
#include "quillane/editor/editorcommands.h"
#include "quillane/editor/exporttransparency.h"
#include "quillane/editor/imageeditordlg.h"
#include "quillane/editor/imageeditwnd.h"
#include "quillane/editor/imagefiletypes.h"
#include "tests/quillane/editor/editorfixture.h"
#include "tests/support/files.h"
#include "tests/support/flatjpeg.h"
#include "tests/support/scopedinstall.h"
#include "tests/support/scriptedmessageboxes.h"
#include "tests/support/whenchooser.h"
#include "tests/support/whenmodal.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>

#include <filesystem>
#include <optional>

#include <sys/stat.h>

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
        EXPECT_TRUE(QTest::qWaitFor([this] { return dlg.HasReplayedSource(); }));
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
    // The fix takes its rectangle's edges as fixed pixels: just those selected.
    EXPECT_EQ(*canvas->History().Records().back(), ImageEditOp(ImageEditOp::OpRedEye, 5, 5, 24, 19));
    EXPECT_FALSE(e.dlg.Applied());
    // The view and the selection stay where they were for the other eye.
    EXPECT_EQ(canvas->GetMode(), CImageEditWnd::kModeRedEye);
    EXPECT_EQ(canvas->ImageRect(), img);
    EXPECT_EQ(canvas->SelectionPixels(), CRect(5, 5, 25, 20));
}

TEST(ImageEditor, AFittedPictureFollowsTheWindowsFinalSizeUntilTheUserZooms) {
    EditorFiles files(1200, 960);
    ImageEditOpList records;
    Editor e(files.Picture(), &records);
    CImageEditWnd* canvas = e.dlg.Canvas();
    auto fitted = [canvas] {
        return CImageEditWnd::FitZoom(1200, 960, canvas->viewport()->width(), canvas->viewport()->height());
    };
    EXPECT_FLOAT_EQ(canvas->Zoom(), fitted());
    const float small = canvas->Zoom();
    // The window manager maximises the editor after it is shown.
    e.dlg.resize(1000, 800);
    EXPECT_TRUE(QTest::qWaitFor([&] { return canvas->Zoom() != small; }, 1000));
    EXPECT_GT(canvas->Zoom(), small);
    EXPECT_FLOAT_EQ(canvas->Zoom(), fitted());
    // A zoom of the user's own stays as it is.
    e.Trigger(ec::kZoomIn);
    const float chosen = canvas->Zoom();
    const int width = canvas->viewport()->width();
    e.dlg.resize(800, 600);
    EXPECT_TRUE(QTest::qWaitFor([&] { return canvas->viewport()->width() != width; }, 1000));
    EXPECT_FLOAT_EQ(canvas->Zoom(), chosen);
    // A crop keeps the zoom.
    e.Trigger(ec::kCrop);
    const float crop = canvas->Zoom();
    canvas->SetSelectionRect(100, 100, 400, 300);
    canvas->ApplySelection();
    EXPECT_EQ(canvas->Image().GetWidth(), 400u);
    EXPECT_FLOAT_EQ(canvas->Zoom(), crop);
}

TEST(ImageEditor, ASelectionKeepsItsExactSizeWhenClickedOrMovedAtAFitZoom) {
    EditorFiles files(1200, 960);
    ImageEditOpList records;
    Editor e(files.Picture(), &records);
    CImageEditWnd* canvas = e.dlg.Canvas();
    QWidget* vp = canvas->viewport();
    e.Trigger(ec::kCrop);
    ASSERT_LT(canvas->Zoom(), 1.0f);
    canvas->SetSelectionRect(7, 5, 1000, 800);
    // A click inside it, then a drag by a few screen pixels.
    const QPoint mid = canvas->SelectionScreenRect().center();
    QTest::mouseClick(vp, Qt::LeftButton, {}, mid);
    EXPECT_EQ(canvas->SelectionPixels(), CRect(7, 5, 1007, 805));
    QTest::mousePress(vp, Qt::LeftButton, {}, mid);
    QTest::mouseMove(vp, mid + QPoint(13, 9));
    QTest::mouseRelease(vp, Qt::LeftButton, {}, mid + QPoint(13, 9));
    const CRect moved = canvas->SelectionPixels();
    EXPECT_GT(moved.left, 7);
    EXPECT_EQ(moved.Width(), 1000);
    EXPECT_EQ(moved.Height(), 800);
    // A ratio selection applied by a double click keeps its ratio.
    canvas->SetCropRatio(4, 6);
    const CRect ratio = canvas->SelectionPixels();
    QTest::mouseDClick(vp, Qt::LeftButton, {}, canvas->SelectionScreenRect().center());
    EXPECT_EQ(*canvas->History().Records().back(),
              ImageEditOp(ImageEditOp::OpCrop, int32_t(ratio.left), int32_t(ratio.top), int32_t(ratio.right),
                          int32_t(ratio.bottom)));
    EXPECT_EQ(canvas->Image().GetWidth(), uint32_t(ratio.Width()));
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
    // A scan of 201 million pixels would take more memory than a picture
    // may: refused, with the sentence a user reads for that.
    const QString scan = files.File(QStringLiteral("scan.jpg"));
    ASSERT_TRUE(WriteFlatJpeg(scan, 16400, 12300));
    const struct {
        QString path, says;
    } cases[] = {
        {broken, QString()},
        {scan, QStringLiteral("The picture cannot be read: The picture is too large: it would take more than 512 MB "
                              "of memory.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        ImageEditOpList records;
        Editor e(c.path, &records);
        for (int id : {ec::kExport, ec::kApply, ec::kRotate, ec::kFlip, ec::kCrop, ec::kRedEye, ec::kColorize,
                       ec::kLevels, ec::kBlur, ec::kOpacity, ec::kGrays, ec::kZoomIn})
            EXPECT_FALSE(e.dlg.Action(id)->isEnabled()) << id;
        EXPECT_TRUE(e.dlg.Action(ec::kCancel)->isEnabled());
        e.dlg.RunOperation(ImageEditOp::OpBlur, 0);  // nothing to run on
        EXPECT_EQ(Codes(e.dlg.Canvas()->History().Records()), "0");
        EXPECT_FALSE(e.dlg.StatusText(3).isEmpty());
        if (!c.says.isEmpty()) {
            EXPECT_EQ(e.dlg.StatusText(3), c.says);
        }
    }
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

TEST(ImageEditor, ExportProposesAnEditedCopyAndNeverReplacesThePictureBeingEdited) {
    EditorFiles files;
    const QByteArray original = ReadAll(files.Picture());
    // photo-edited.png exists already: the proposal takes the next number.
    ASSERT_TRUE(QFile::copy(files.Picture(), files.File(QStringLiteral("photo-edited.png"))));
    ImageEditOpList records;
    Editor e(files.Picture(), &records);
    CScriptedMessageBoxes boxes;
    e.Trigger(ec::kGrays);
    QString proposed, second;
    std::optional<CWhenModal<CFileSaveDlg>> again;
    CWhenModal<CFileSaveDlg> user([&](CFileSaveDlg& dlg) {
        proposed = dlg.SelectedFile();
        // The user types the original's name over the proposal.
        again.emplace([&](CFileSaveDlg& next) {
            second = next.SelectedFile();
            static_cast<QDialog&>(next).done(QDialog::Accepted);
        });
        // Save on the original's name: refused, the dialog stays open
        // before any question of replacing it.
        dlg.NameEdit()->setText(files.Picture());
        dlg.accept();
        EXPECT_EQ(boxes.Count(), 1);
        EXPECT_TRUE(dlg.isVisible());
        // Enter on the picture in the list is refused the same way.
        const QList<QListWidgetItem*> source = dlg.List()->findItems(QStringLiteral("photo.png"), Qt::MatchExactly);
        ASSERT_EQ(source.size(), 1);
        dlg.List()->setCurrentItem(source.front());
        QTest::keyClick(dlg.List(), Qt::Key_Return);
        EXPECT_EQ(boxes.Count(), 2);
        EXPECT_TRUE(dlg.isVisible());
        // A name that reaches the editor all the same is refused there.
        static_cast<QDialog&>(dlg).done(QDialog::Accepted);
    });
    QTest::keyClick(&e.dlg, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(user.Seen());
    ASSERT_TRUE(again && again->Seen());
    const QString copy = files.File(QStringLiteral("photo-edited-2.png"));
    EXPECT_EQ(proposed, copy);
    EXPECT_EQ(second, copy);
    ASSERT_EQ(boxes.Count(), 3);
    for (const QString& text : boxes.Texts()) EXPECT_TRUE(text.contains(QStringLiteral("picture being edited")));
    EXPECT_EQ(ReadAll(files.Picture()), original);
    CxImage saved;
    ASSERT_TRUE(ximage::Load(saved, copy));
    EXPECT_TRUE(saved.IsGrayScale());
    // Saving straight to the original's path is refused as well.
    EXPECT_FALSE(e.dlg.SaveEditedImage(files.Picture()));
    EXPECT_EQ(ReadAll(files.Picture()), original);
    EXPECT_EQ(boxes.Count(), 4);
}

// Beside a picture in a folder whose name is not valid UTF-8: the proposal
// passes over the edited copy already there, and a link to the picture is
// refused as the picture itself.
TEST(ImageEditor, ExportBesideAPictureInAFolderWhoseNameIsNotText) {
    namespace fs = std::filesystem;
    EditorFiles files;
    const QByteArray folder = fileio::EncodeName(files.File(QStringLiteral("caf"))) + "\xe9";
    const fs::path dir(folder.toStdString());
    ASSERT_TRUE(fs::create_directory(dir));
    fs::copy_file(files.Picture().toStdString(), dir / "photo.png");
    fs::copy_file(files.Picture().toStdString(), dir / "photo-edited.png");
    fs::create_symlink("photo.png", dir / "alias.png");
    const auto written = [&] { return fs::last_write_time(dir / "photo.png"); };
    const auto before = written();
    ImageEditOpList records;
    Editor e(fileio::DecodeName(folder + "/photo.png"), &records);
    CScriptedMessageBoxes boxes;
    e.Trigger(ec::kGrays);
    QString proposed;
    CWhenModal<CFileSaveDlg> user([&](CFileSaveDlg& dlg) {
        proposed = dlg.SelectedFile();
        dlg.NameEdit()->setText(fileio::DecodeName(folder + "/alias.png"));
        dlg.accept();
        EXPECT_EQ(boxes.Count(), 1);
        EXPECT_TRUE(dlg.isVisible());
        dlg.reject();
    });
    QTest::keyClick(&e.dlg, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(user.Seen());
    EXPECT_EQ(fileio::EncodeName(proposed), folder + "/photo-edited-2.png");
    for (const QString& text : boxes.Texts()) EXPECT_TRUE(text.contains(QStringLiteral("picture being edited")));
    EXPECT_TRUE(fs::is_symlink(dir / "alias.png"));
    EXPECT_EQ(written(), before);
}

// Export enters a folder whose name is not valid UTF-8 and writes there by
// its bytes; the chosen type gives the name its extension.
TEST(ImageEditor, ExportSavesIntoAFolderWhoseNameIsNotText) {
    EditorFiles files;
    const QByteArray folder = fileio::EncodeName(files.File(QStringLiteral("caf"))) + "\xe9";
    ASSERT_EQ(::mkdir(folder.constData(), 0700), 0);
    ImageEditOpList records;
    Editor e(files.Picture(), &records);
    CScriptedMessageBoxes boxes;
    e.Trigger(ec::kGrays);
    CWhenChooser user([&](CFileDlg& dlg) {
        if (!CWhenChooser::Enter(dlg, "caf" + QString(QChar(0xFFFD)))) return;
        dlg.SelectFilter(BuildImageFileFilter(true).at(FormatToFilterIndex(ImageFormat::Jpg, true)));
        EXPECT_EQ(dlg.NameEdit()->text(), QStringLiteral("photo-edited.jpg"));
        QTest::keyClick(dlg.NameEdit(), Qt::Key_Return);
    });
    QTest::keyClick(&e.dlg, Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(user.Seen());
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join('|').toStdString();
    CxImage saved;
    EXPECT_TRUE(ximage::Load(saved, fileio::DecodeName(folder + "/photo-edited.jpg")));
}

// The transparent colour and the opacity as the canvas shows them reach the
// file where the format can hold them; where it cannot, the user is asked
// first.
TEST(ImageEditor, ExportKeepsTheTransparencyTheCanvasShowsOrSaysWhatIsLost) {
    EditorFiles files(64, 48);
    ImageEditOpList records;
    Editor e(files.Picture(), &records);
    e.dlg.SetTransparency(false, 10, 5);
    e.dlg.RunOperation(ImageEditOp::OpAlpha, 0, 128);
    ASSERT_GE(e.dlg.Canvas()->Image().GetTransIndex(), 0);
    const struct {
        const char* name;
        bool alphaKept;  // else only the keyed colour (GIF) or nothing
        const char* asked;
    } cases[] = {
        {"out.png", true, nullptr}, {"out.tif", true, nullptr}, {"out.tga", true, nullptr},
        {"out.bmp", true, nullptr}, {"out.gif", false, "GIF"},  {"out.jpg", false, "saved on white"},
    };
    for (const auto& c : cases) {
        CScriptedMessageBoxes boxes;
        const QString path = files.File(QLatin1String(c.name));
        ASSERT_TRUE(e.dlg.SaveEditedImage(path)) << c.name;
        ASSERT_EQ(boxes.Count(), c.asked ? 1 : 0) << c.name;
        if (c.asked) {
            EXPECT_TRUE(boxes.Texts().front().contains(QLatin1String(c.asked))) << c.name;
        }
        CxImage saved;
        ASSERT_TRUE(ximage::Load(saved, path)) << c.name;
        if (c.alphaKept) {
            ASSERT_TRUE(saved.AlphaIsValid()) << c.name;
            EXPECT_EQ(AlphaAt(saved, 10, 5), 0) << c.name;
            EXPECT_EQ(AlphaAt(saved, 30, 20), 128) << c.name;
        } else if (std::string(c.name) == "out.gif") {
            const bool keyed = saved.AlphaIsValid() ? AlphaAt(saved, 10, 5) == 0
                                                    : saved.GetPixelIndex(10, 47 - 5) == saved.GetTransIndex();
            EXPECT_TRUE(keyed);
        } else {
            // On white, as the thumbnails show it: the half-opaque picture
            // halfway to white (the green runs smoothly, so the JPEG keeps it).
            const RGBQUAD shown = e.dlg.Canvas()->Image().GetPixelColor(30, 47 - 20);
            const RGBQUAD half = saved.GetPixelColor(30, 47 - 20);
            EXPECT_NEAR(half.rgbGreen, (shown.rgbGreen + 255) / 2.0, 12);
        }
    }
    // Saying No to a loss writes nothing.
    CScriptedMessageBoxes boxes;
    boxes.Answer(IDNO);
    EXPECT_FALSE(e.dlg.SaveEditedImage(files.File(QStringLiteral("no.jpg"))));
    EXPECT_FALSE(QFileInfo::exists(files.File(QStringLiteral("no.jpg"))));
}

// A photo exported as GIF keeps its shapes: a colour table made for it,
// not a fixed cube of a few dozen colours.
TEST(ImageEditor, AGifOfAPhotoKeepsItsColours) {
    EditorFiles files;
    CxImage photo = PhotoLike(160, 120);
    ASSERT_TRUE(ximage::SaveFormat(photo, files.Picture(), ImageFormat::Png));
    ImageEditOpList records;
    Editor e(files.Picture(), &records);
    const QString path = files.File(QStringLiteral("photo.gif"));
    CScriptedMessageBoxes boxes;
    CWhenModal<CFileSaveDlg> user([&](CFileSaveDlg& dlg) {
        dlg.NameEdit()->setText(path);
        dlg.accept();
    });
    QTest::keyClick(&e.dlg, Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(user.Seen());
    EXPECT_EQ(boxes.Count(), 0) << boxes.Texts().join(u'|').toStdString();
    CxImage saved;
    ASSERT_TRUE(ximage::Load(saved, path));
    EXPECT_TRUE(KeepsThePhotosColours(photo, saved));
}

TEST(ImageEditor, ExportSaysBeforeAnIconIsShrunkOrFaxBecomesLzw) {
    EditorFiles files(300, 20);
    ImageEditOpList records;
    Editor e(files.Picture(), &records);
    {
        CScriptedMessageBoxes boxes;
        ASSERT_TRUE(e.dlg.SaveEditedImage(files.File(QStringLiteral("big.ico"))));
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_TRUE(boxes.Texts().front().contains(QStringLiteral("256 x 256")));
    }
    {
        CScriptedMessageBoxes boxes;
        e.dlg.m_dwExportOption = 4;  // TIF : Fax4
        ASSERT_TRUE(e.dlg.SaveEditedImage(files.File(QStringLiteral("fax.tif"))));
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_TRUE(boxes.Texts().front().contains(QStringLiteral("LZW")));
        // A black-and-white picture takes Fax4 without a word.
        e.dlg.RunOperation(ImageEditOp::OpBlackWhite);
        boxes.Clear();
        ASSERT_TRUE(e.dlg.SaveEditedImage(files.File(QStringLiteral("fax1.tif"))));
        EXPECT_EQ(boxes.Count(), 0);
    }
}

TEST(ImageEditor, TheStatusBarShowsTheFilesIconBeforeItsPath) {
    EditorFiles files;
    ImageEditOpList records;
    QPixmap red(16, 16);
    red.fill(Qt::red);
    CImageEditorDlg dlg(std::make_unique<CTestSource>(files.Picture(), &records, QIcon(red)));
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    ASSERT_TRUE(dlg.FileIcon()->isVisible());
    EXPECT_EQ(dlg.FileIcon()->pixmap().toImage().pixelColor(8, 8), QColor(Qt::red));
    EXPECT_TRUE(dlg.StatusText(0).startsWith(files.Picture()));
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

// A format without transparency gets what the canvas shows see-through laid
// on white: the keyed colour white, partial alpha blended with white.
TEST(ImageEditor, FlatteningLaysTheTransparencyOnWhite) {
    CxImage img = Pattern(8, 4, 24);
    ASSERT_TRUE(img.AlphaCreate());
    img.AlphaSet(255);
    img.AlphaSet(0, 0, 0);
    img.AlphaSet(1, 0, 128);
    const RGBQUAD keyed = img.GetPixelColor(2, 0);
    img.SetTransIndex(0);
    img.SetTransColor(keyed);
    const RGBQUAD half = img.GetPixelColor(1, 0), opaque = img.GetPixelColor(5, 3);
    ASSERT_TRUE(FlattenOnWhite(img));
    EXPECT_FALSE(img.AlphaIsValid());
    EXPECT_LT(img.GetTransIndex(), 0);
    for (const long x : {0L, 2L}) {
        const RGBQUAD c = img.GetPixelColor(x, 0);
        EXPECT_EQ(c.rgbRed + c.rgbGreen + c.rgbBlue, 3 * 255) << x;
    }
    EXPECT_NEAR(img.GetPixelColor(1, 0).rgbGreen, (half.rgbGreen * 128 + 255 * 127) / 255.0, 2);
    EXPECT_EQ(img.GetPixelColor(5, 3).rgbBlue, opaque.rgbBlue);
}

// What the status bar says of a selection is what is applied, at any zoom
// (a fit zoom puts the selection between pixels); typed values that pass
// the picture are kept within it with a word in the status bar.
TEST(ImageEditor, TheStatusBarShowsTheSelectionAsApplied) {
    EditorFiles files(1200, 960);
    ImageEditOpList records;
    Editor e(files.Picture(), &records);
    CImageEditWnd* canvas = e.dlg.Canvas();
    QWidget* vp = canvas->viewport();
    ASSERT_LT(canvas->Zoom(), 1.0f);
    const auto shown = [&](const CRect& r) {
        return QStringLiteral("Position: [(%1,%2) (%3,%4)] ").arg(r.left).arg(r.top).arg(r.Width()).arg(r.Height());
    };
    for (const int mode : {ec::kCrop, ec::kRedEye}) {
        SCOPED_TRACE(mode);
        e.Trigger(mode);
        const QRect img = canvas->ImageRect();
        const QPoint from = img.topLeft() + QPoint(13, 17), to = img.topLeft() + QPoint(231, 147);
        QTest::mousePress(vp, Qt::LeftButton, {}, from);
        QTest::mouseMove(vp, to);
        const QString dragging = e.dlg.StatusText(3);
        QTest::mouseRelease(vp, Qt::LeftButton, {}, to);
        const CRect sel = canvas->SelectionPixels();
        ASSERT_FALSE(sel.IsRectEmpty());
        EXPECT_EQ(dragging, shown(sel));
        EXPECT_EQ(e.dlg.StatusText(3), shown(sel));
        if (mode == ec::kCrop) {
            canvas->ApplySelection();
            EXPECT_EQ(canvas->Image().GetWidth(), uint32_t(sel.Width()));
            EXPECT_EQ(canvas->Image().GetHeight(), uint32_t(sel.Height()));
            e.Trigger(ec::kUndo);
        } else {
            canvas->ApplySelection();
            const ImageEditOp& fix = *canvas->History().Records().back();
            EXPECT_EQ(fix.p3 - fix.p1 + 1, sel.Width());
            EXPECT_EQ(fix.p4 - fix.p2 + 1, sel.Height());
            canvas->EndSelectionMode();
        }
    }
    e.Trigger(ec::kCrop);
    canvas->SetSelectionRect(1100, 900, 300, 200);
    EXPECT_EQ(canvas->SelectionPixels(), CRect(1100, 900, 1200, 960));
    EXPECT_EQ(e.dlg.Panel()->Field(2), 100);
    EXPECT_TRUE(e.dlg.StatusMessage().contains(QStringLiteral("1200 x 960")));
}

}  // namespace
