#pragma once
// The Header/Footer sheet: a "Header" and a "Footer" page, OK, Cancel and
// Help (F1 too). Edit() runs the whole command on a document: on OK both
// blocks go back as one undoable change, their date and time fields take
// the moment, and a header or footer that reaches into the printer's
// unprintable border is warned about.

#include <QDialog>

class QTabWidget;

namespace quillane {

class CHeaderFooterPage;
class IPageCommandWindow;
class CQuillaneDoc;

class CHeaderFooterSheet : public QDialog {
    Q_OBJECT
public:
    explicit CHeaderFooterSheet(QWidget* parent = nullptr);

    CHeaderFooterPage& HeaderPage() { return *m_pHeader; }
    CHeaderFooterPage& FooterPage() { return *m_pFooter; }
    void SetActivePage(bool header);

    // The document's Header/Footer command; `header` chooses the page shown
    // first.
    static void Edit(CQuillaneDoc& doc, IPageCommandWindow* wnd, QWidget* parent, bool header);

    void accept() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ShowHelp();

    QTabWidget* m_pTabs;
    CHeaderFooterPage* m_pHeader;
    CHeaderFooterPage* m_pFooter;
};

}  // namespace quillane
