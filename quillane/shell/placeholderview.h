#pragma once
// The stand-in for the page view while none is given: an empty grey pane
// that answers the document's view calls without doing anything.

#include "quillane/document/documentview.h"

#include <QWidget>

namespace quillane {

class CPlaceholderView : public QWidget, public IDocumentView {
    Q_OBJECT
public:
    explicit CPlaceholderView(QWidget* parent = nullptr);

    IPageWindow* GetPageWindow() override { return nullptr; }
    int GetZoomMode() const override { return m_nZoomMode; }
    void SetZoomMode(int mode) override { m_nZoomMode = mode; }
    void RecalcPageLayout(bool) override { update(); }
    void UpdateRulers() override {}
    void ShowPageOptions(CQuillaneDoc&) override {}
    void ShowHeaderFooter(CQuillaneDoc&, int) override {}
    void PrintLayout(CQuillaneDoc&) override {}
    std::optional<QString> PromptSaveFileName(const QString&) override { return std::nullopt; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    int m_nZoomMode = 0;
};

}  // namespace quillane
