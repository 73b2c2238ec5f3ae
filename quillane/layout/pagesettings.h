#pragma once
// The paper and margin commands of a layout: the paper sizes, portrait and
// landscape, printer, default and custom margins, Page Setup and Print
// Setup. Every change is one undoable page setup command made through the
// page layout window; the page size always follows the paper, and no
// change is made that leaves an object of a By Size page without room.

#include <QString>

#include <vector>

class QWidget;

namespace quillane {

class CCommandSet;
class IPageCommandWindow;
class CQuillaneDoc;
struct CMarginsF;

class CPageSettings {
public:
    CPageSettings(CQuillaneDoc& doc, IPageCommandWindow* wnd, QWidget* parent);

    // The paper, orientation and margin commands (checked as the printer
    // settings say), Print Setup and the page colour, for the page view
    // `view` over `doc` and its page window `wnd`.
    static void AddCommands(CQuillaneDoc& doc, QWidget& view, IPageCommandWindow* wnd, CCommandSet& commands);

    // The paper table row of a paper command: the paper id asked for
    // (DMPAPER_USER for sizes the printer may not name), its size in mm and
    // the paper name the document takes.
    struct PaperCommand {
        int command;
        int paperId;
        double widthMm, heightMm;
        const char* name;
    };
    // The paper commands the document's printer offers; finding them maps each paper to the printer's own id, so the
    // paper in use is checked from then on.
    static std::vector<int> OfferedPapers(CQuillaneDoc& doc);

    // Paper change (orientation 0) or orientation change (1 portrait, 2
    // landscape). False, with the message, when objects would not fit.
    bool SetPaperSize(int paperId, double widthMm, double heightMm, int orientation);
    // New layout margins (mm) for every page. False, with a message, when
    // they leave an object of a By Size page, or the page itself, no room.
    bool SetMargins(const CMarginsF& marginsMm);
    // The Setup Margins dialog.
    void CustomizeMargins();
    // The Page Setup dialog (titled `title` when one is given).
    void ShowPageOptions(const QString& title = QString());
    // The printer and its paper: the Page Setup dialog titled "Print
    // Setup", so the page size follows the paper chosen there.
    void PrintSetup();
    // The page background colour: a colour dialog, then one undoable change.
    void ChooseBackgroundColor();

private:
    // Whether margins (page units) leave a page of W x H and room for every
    // By Size object; says why not when they do not.
    bool PageFits(float W, float H, const CMarginsF& m) const;

    CQuillaneDoc& m_doc;
    IPageCommandWindow* m_pWnd;
    QWidget* m_pParent;
};

}  // namespace quillane
