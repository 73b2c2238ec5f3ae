// The editor services the program installs: the page picture's source
// comes from the factory the program hands over, on the page window the
// services find; without a picture nothing opens.

#include "quillane/editor/imageeditordlg.h"
#include "quillane/editor/qtimageeditorservices.h"
#include "tests/quillane/editor/editorfixture.h"
#include "tests/support/fakedocumentview.h"
#include "tests/support/whenmodal.h"

using namespace quillane;
using namespace editortest;

namespace {

// Without a selected picture or a made thumbnail nothing opens: the
// dialogs would have no picture to preview.
TEST(EditorServices, NothingOpensWithoutAPictureToShow) {
    int asked = 0;
    CQtImageEditorServices services([]() -> IPageWindow* { return nullptr; }, []() -> IBrowserList* { return nullptr; },
                                    [&](IPageWindow*) -> std::unique_ptr<IEditSource> {
                                        ++asked;
                                        return nullptr;
                                    });
    EXPECT_FALSE(services.RunImageEditor(EDITOR_SOURCE_PAGE_PICTURE));
    EXPECT_FALSE(services.RunImageEditor(EDITOR_SOURCE_THUMBNAIL));
    EXPECT_FALSE(services.RunRotateDialog(DIALOG_SOURCE_PAGE_PICTURE));
    EXPECT_FALSE(services.RunFlipDialog(DIALOG_SOURCE_THUMBNAIL));
    EXPECT_FALSE(services.RunRotateDialog(7));
    EXPECT_EQ(services.GetMainThumbList(), nullptr);
    EXPECT_EQ(asked, 0);
}

// The page window found is the one the factory makes the source for; the
// editor opens on it and Apply hands the records back.
TEST(EditorServices, ThePagePictureSourceComesFromTheHandedFactory) {
    EditorFiles files;
    CFakePageWindow page;
    ImageEditOpList records;
    std::vector<IPageWindow*> asked;
    bool selected = false;
    CQtImageEditorServices services([&]() -> IPageWindow* { return &page; }, []() -> IBrowserList* { return nullptr; },
                                    [&](IPageWindow* wnd) -> std::unique_ptr<IEditSource> {
                                        asked.push_back(wnd);
                                        if (!selected) return nullptr;
                                        return std::make_unique<CTestSource>(files.Picture(), &records);
                                    });
    EXPECT_FALSE(services.RunImageEditor(EDITOR_SOURCE_PAGE_PICTURE));
    selected = true;
    CWhenModal<CImageEditorDlg> user([](CImageEditorDlg& dlg) {
        dlg.RunOperation(ImageEditOp::OpFlip, 0, 1);
        dlg.OnOK();
    });
    EXPECT_TRUE(services.RunImageEditor(EDITOR_SOURCE_PAGE_PICTURE));
    EXPECT_TRUE(user.Seen());
    EXPECT_EQ(asked, (std::vector<IPageWindow*>{&page, &page}));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(*records[1], ImageEditOp(ImageEditOp::OpFlip, 0, 1));
}

}  // namespace
