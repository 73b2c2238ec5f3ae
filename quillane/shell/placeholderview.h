#pragma once
// The stand-in for the page view while none is given: the current page as a
// blank sheet of the document's paper on a grey desk. It answers the
// document's view calls with the least they need (the save dialog for
// Save As) and draws nothing of the page's contents.

#include "quillane/document/documentview.h"

#include <QWidget>

namespace quillane {

class CPlaceholderView : public QWidget, public IDocumentView {
    Q_OBJECT
public:
    explicit CPlaceholderView(CQuillaneDoc& doc, QWidget* parent = nullptr);

    IPageWindow* GetPageWindow() override { return nullptr; }
    int GetZoomMode() const override { return m_nZoomMode; }
    void SetZoomMode(int mode) override { m_nZoomMode = mode; }
    void RecalcPageLayout(bool) override { update(); }
    void UpdateRulers() override {}
    void ShowPageOptions(CQuillaneDoc&) override {}
    void ShowHeaderFooter(CQuillaneDoc&, int) override {}
    void PrintLayout(CQuillaneDoc&) override {}
    std::optional<QString> PromptSaveFileName(const QString& proposedName) override;

    // Where the page sheet is drawn in a view of `size` (fit page, margin 20).
    QRect PageRect(QSize size) const;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    CQuillaneDoc& m_doc;
    int m_nZoomMode = 0;
};

}  // namespace quillane
