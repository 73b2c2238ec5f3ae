/*
 * Adapts the first selected picture of a page layout window to the image editor's source
 * interface. MakePagePictureSource accepts only a CPageLayoutWnd whose first selected object is a
 * CDrawImage. The source then hands the editor the picture's path, its edit records and a size
 * text for the loaded image. Apply runs a CEditImageCommand on the window; the command's action
 * gives the edited image and records to the picture under the render lock, then the picture is
 * redrawn and a new render is requested.
 */
#include "quillane/layout/pagepicturesource.h"

#include "platform/fileio/filenames.h"
#include "platform/image/ximage.h"
#include "platform/ui/messagebox.h"
#include "quillane/document/commands/editimagecommand.h"
#include "quillane/document/drawimage.h"
#include "quillane/document/rendermutex.h"
#include "quillane/layout/pagelayoutwnd.h"

#include <QCoreApplication>
#include <QDir>

namespace quillane {

namespace {

class CPagePictureSource final : public IEditSource {
public:
    CPagePictureSource(CPageLayoutWnd* wnd, CDrawImage* picture) : m_pWnd(wnd), m_pPicture(picture) {}

    QString Path() const override { return m_pPicture->m_strPath; }
    ImageEditOpList Records() const override { return m_pPicture->m_editOps; }
    QString DimensionsText(const CxImage& loaded) const override {
        // Width, height and bits per pixel joined by "x" with a trailing "M"; a 640 by 480 image
        // at 24 bits gives "640x480x24M".
        return QStringLiteral("%1x%2x%3M").arg(loaded.GetWidth()).arg(loaded.GetHeight()).arg(loaded.GetBpp());
    }
    void Apply(const CxImage& edited, const ImageEditOpList& records) override {
        // One undoable step; the page renders the picture afresh from its
        // file and these records, at its own scale, and shows the editor's
        // result while the file cannot be read.
        // Until that rendering is in, the page shows the editor's result.
        CDrawImage* picture = m_pPicture;
        // The target rectangle is taken at the window's zoom before the command runs, and it is
        // passed to TakeEditedPicture as the place where the picture was shown.
        const CRect shownAt = picture->RenderTargetAt(m_pWnd->EffectiveZoom());
        m_pWnd->RunCommand(std::make_unique<CEditImageCommand>(m_pWnd->GetLayoutDoc(), m_pWnd, m_pWnd->GetSelection()),
                           [picture, &edited, &records, shownAt] {
                               // The picture's image and records are replaced while g_renderMutex
                               // is held, so the swap and any other code holding that mutex do not
                               // overlap.
                               CRenderLock lock(g_renderMutex);
                               picture->TakeEditedPicture(edited, records, shownAt);
                           });
        m_pWnd->InvalidateObj(picture);
        m_pWnd->RequestNextRender();
        // The edit stays applied whatever this check finds; the message only informs the user.
        if (!fileio::IsReadable(Path()))
            AfxMessageBox(QCoreApplication::translate("CImageEditorDlg",
                                                      "The picture file \"%1\" can no longer be read. The page "
                                                      "keeps the picture as the editor showed it, and the layout "
                                                      "saves it so.")
                              .arg(QDir::toNativeSeparators(Path())),
                          MB_OK | MB_ICONINFORMATION);
    }

private:
    CPageLayoutWnd* m_pWnd;
    CDrawImage* m_pPicture;
};

}  // namespace

std::unique_ptr<IEditSource> MakePagePictureSource(IPageWindow* wnd) {
    // Returns null for any window that is not a page layout window.
    auto* layout = dynamic_cast<CPageLayoutWnd*>(wnd);
    if (!layout) return nullptr;
    const std::vector<CDrawObj*> selection = layout->GetSelection();
    // Only the front of the selection counts: when it is no picture, pictures selected later are
    // ignored and the result is null.
    auto* picture = selection.empty() ? nullptr : dynamic_cast<CDrawImage*>(selection.front());
    if (!picture) return nullptr;
    // The source keeps plain pointers to the window and the picture and owns neither of them.
    return std::make_unique<CPagePictureSource>(layout, picture);
}

}  // namespace quillane
