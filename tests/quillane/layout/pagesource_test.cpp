// Apply to a page picture: the picture takes the edit records as one
// undoable layout command, renders afresh from its file with them, and
// Edit > Undo gives the picture back its records as they were.

#include "quillane/document/drawimage.h"
#include "quillane/document/quillanedoc.h"
#include "quillane/document/undo/undomanager.h"
#include "quillane/editor/imageeditordlg.h"
#include "quillane/editor/imageeditwnd.h"
#include "quillane/layout/pagelayoutwnd.h"
#include "quillane/layout/pagepicturesource.h"
#include "quillane/layout/quillaneview.h"
#include "tests/quillane/editor/editorfixture.h"
#include "tests/support/layoutdocstate.h"
#include "tests/support/pageviewfixture.h"
#include "tests/support/scriptedmessageboxes.h"

#include "platform/fileio/filenames.h"

#include <QFile>

#include <filesystem>
#include <memory>

using namespace quillane;

namespace {

// A page with one picture from a file, shown in a view, with the document
// registered for undo.
class PagePictureSource : public PageViewFixture {
protected:
    void SetUp() override {
        PageViewFixture::SetUp();
        picture = AddFilePicture(m_doc, 1, CRect(80, 120, 747, 540), files.Picture());
        ShowView(800, 600);
    }

    editortest::EditorFiles files{80, 60};
    CDrawImage* picture = nullptr;
};

TEST_F(PagePictureSource, ApplyIsOneUndoableEditOfThePicture) {
    m_view->RecalcPageLayout(true);
    CPageLayoutWnd& wnd = Wnd();

    // No picture selected: nothing to edit.
    EXPECT_EQ(MakePagePictureSource(&wnd), nullptr);
    wnd.Select(picture, false);
    auto source = MakePagePictureSource(&wnd);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->DimensionsText(CxImage(Pattern(80, 60, 24))), QStringLiteral("80x60x24M"));
    {
        CImageEditorDlg dlg(std::move(source));
        dlg.RunOperation(ImageEditOp::OpFlip, 0, 1);
        dlg.ApplyToSource();
        EXPECT_TRUE(dlg.Applied());
    }
    ASSERT_EQ(picture->m_editOps.size(), 2u);
    EXPECT_EQ(*picture->m_editOps[1], ImageEditOp(ImageEditOp::OpFlip, 0, 1));
    EXPECT_EQ(picture->m_bRendered, 0);
    ASSERT_TRUE(m_doc.CanUndo());
    m_manager.Undo(&m_doc, 1);
    EXPECT_TRUE(picture->m_editOps.empty());
}

// The file goes away while the editor is open: Apply still gives the page
// what the editor showed, says so, and undo takes it back.
TEST_F(PagePictureSource, ApplyKeepsTheEditedPictureWhenTheFileCannotBeReadAgain) {
    CPageLayoutWnd& wnd = Wnd();
    wnd.Select(picture, false);
    CScriptedMessageBoxes boxes;
    std::unique_ptr<CxImage> shown;
    {
        CImageEditorDlg dlg(MakePagePictureSource(&wnd));
        dlg.RunOperation(ImageEditOp::OpFlip, 1, 1);
        dlg.RunOperation(ImageEditOp::OpGrayScale);
        shown = std::make_unique<CxImage>(dlg.Canvas()->Image());
        ASSERT_TRUE(QFile::remove(files.Picture()));
        dlg.ApplyToSource();
    }
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_TRUE(boxes.Texts().front().contains(QStringLiteral("can no longer be read")));
    EXPECT_FALSE(picture->ReloadImage(nullptr, CRect(0, 0, 80, 60)));
    EXPECT_TRUE(picture->IsShowingStoredPicture());
    ASSERT_TRUE(picture->m_pImage);
    EXPECT_TRUE(SamePixels(*picture->m_pImage, *shown));
    m_manager.Undo(&m_doc, 1);
    EXPECT_TRUE(picture->m_editOps.empty());
    EXPECT_EQ(picture->GetStandIn().picture, nullptr);
}

// A picture in a folder whose name is not valid UTF-8: the editor gives its
// file's size, and Apply says nothing of a file that cannot be read.
TEST_F(PagePictureSource, APictureInAFolderWhoseNameIsNotTextIsItsFile) {
    namespace fs = std::filesystem;
    const QByteArray folder = fileio::EncodeName(files.File(QStringLiteral("caf"))) + "\xe9";
    const fs::path dir(folder.toStdString());
    ASSERT_TRUE(fs::create_directory(dir));
    fs::copy_file(files.Picture().toStdString(), dir / "photo.png");
    CDrawImage* there = AddFilePicture(m_doc, 1, CRect(80, 120, 747, 540), fileio::DecodeName(folder + "/photo.png"));
    CPageLayoutWnd& wnd = Wnd();
    wnd.Select(there, false);
    auto source = MakePagePictureSource(&wnd);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->SizeText(), FormatByteCount(qint64(fs::file_size(dir / "photo.png"))));
    CScriptedMessageBoxes boxes;
    {
        CImageEditorDlg dlg(std::move(source));
        dlg.RunOperation(ImageEditOp::OpFlip, 0, 1);
        dlg.ApplyToSource();
    }
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join('|').toStdString();
    ASSERT_FALSE(there->m_editOps.empty());
    EXPECT_EQ(*there->m_editOps.back(), ImageEditOp(ImageEditOp::OpFlip, 0, 1));
}

// A large picture with slow edits renders from its file a while after
// Apply: until then the page shows the editor's result, shrunk as the
// rendering will be, not the picture before the edits.
TEST_F(PagePictureSource, ThePageShowsTheEditedPictureUntilItIsRenderedAgain) {
    editortest::EditorFiles large(1600, 1200);
    picture->m_strPath = large.Picture();
    CPageLayoutWnd& wnd = Wnd();
    const CRect target = picture->RenderTargetAt(wnd.EffectiveZoom());
    ASSERT_TRUE(picture->ReloadImage(&wnd, target));
    ASSERT_EQ(picture->m_pImage->GetBpp(), 24u);
    wnd.Select(picture, false);
    {
        CImageEditorDlg dlg(MakePagePictureSource(&wnd));
        dlg.RunOperation(ImageEditOp::OpFlip, 1, 0);
        dlg.RunOperation(ImageEditOp::OpGrayScale);
        ASSERT_TRUE(dlg.ApplyToSource());
    }
    ASSERT_TRUE(picture->m_pImage);
    const CxImage& shown = *picture->m_pImage;
    EXPECT_TRUE(shown.IsGrayScale());
    // Shrunk to the picture area (no 1600 x 1200 copy to draw at every
    // paint), as its fit mode places it.
    EXPECT_TRUE(int(shown.GetWidth()) == target.Width() || int(shown.GetHeight()) == target.Height());
    EXPECT_LT(shown.GetWidth(), 1600u);
    EXPECT_NEAR(double(shown.GetWidth()) / shown.GetHeight(), 4.0 / 3.0, 0.01);
    // The rendering from the file then takes its place.
    ASSERT_TRUE(picture->ReloadImage(&wnd, target));
    EXPECT_TRUE(picture->m_pImage->IsGrayScale());
}

}  // namespace
