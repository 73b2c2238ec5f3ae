#pragma once
// The Print command of a layout: the Print dialog, then one print job on the
// document's printer (the default printer when the document has none) with
// the chosen pages and copies, each page drawn straight onto the printer
// (Normal, Optimize) or into a picture of 100 dots per inch that is then
// stretched onto the page (Alpha). A modal progress window names each
// picture as it prints and can cancel the job.
//
// Pictures print from renderings made for the printer's dots, built from
// the object's inputs taken under the render lock and never installed in
// the object: what the screen shows, and the background renderer that
// builds it, are left alone. On pages drawn straight onto the printer a
// picture's rendering is the pixels it puts down there, so that the thread
// that draws the pages only copies them (and the printer's writer encodes
// them) while the render pool decodes the next ones.

#include "platform/geometry/geometry.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <vector>

class CQtPrintJob;
class QPainter;
class QWidget;

namespace quillane {

class CDrawImage;
class CQuillaneDoc;
class CRenderPool;
class IPageWindow;

class CDocPrinter {
public:
    // `wnd`: the page window to repaint around the job, or null.
    CDocPrinter(CQuillaneDoc& doc, IPageWindow* wnd, QWidget* parent);

    // The Print command.
    void Run();

    // The pages in the order they are sent: with collation every copy runs
    // through the range, else every page is repeated `copies` times. Empty
    // when first lies beyond last.
    static std::vector<int> PageOrder(int first, int last, int copies, bool collate);
    // The range the dialog's answer names, limited to the document's pages.
    struct Range {
        int first = 1, last = 0;
    };
    static Range PageRange(int range, int from, int to, int currentPage, int pageCount);

    // Prints `order` onto a started job in the document's print mode; false
    // when the user cancelled or the printer failed (the job is then to be
    // aborted).
    bool PrintPages(CQtPrintJob& job, const std::vector<int>& order, int first, int last);
    // Threads that render the job's pictures (0: one per usable processor);
    // the printed pages do not depend on it.
    void SetRenderWorkers(int count) { m_nRenderWorkers = count; }

private:
    bool PrintPageDirect(QPainter& dc, int page, int first, int last);
    bool PrintPageOffscreen(QPainter& dc, int page, int first, int last);
    // Draws the objects of one page onto a painter marked as printing.
    bool DrawObjects(QPainter& dc, CRect pageRect, int page, int first, int last);

    CQuillaneDoc& m_doc;
    // The job's pictures in the order they are drawn, rendered ahead on one
    // pool for the whole job, and the next one to draw.
    std::vector<CDrawImage*> m_jobPictures;
    CRenderPool* m_pPool = nullptr;
    size_t m_nNextPicture = 0;
    int m_nRenderWorkers = 0;
    IPageWindow* m_pWnd;
    QWidget* m_pParent;
    int m_nDpiX = 0, m_nDpiY = 0;
    QStringList m_missingFiles;  // pictures printed without their file, this job
};

}  // namespace quillane
