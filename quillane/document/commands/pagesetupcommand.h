#pragma once
// Changes the printer, paper, orientation or margins. The constructor keeps
// where every object lies, the paper and page sizes, margins, header and
// footer offsets, the printer (its name, device names and settings), paper
// name and id, printable margins, every page layout record and the page count; the creator then changes the page and
// re-arranges all pages. Rendering is paused while objects are read or
// traded, so that no picture is rendered with a geometry being changed.

#include "quillane/document/commands/layoutcommand.h"
#include "quillane/document/docgeometry.h"

#include "platform/print/devmode.h"

#include <QString>

#include <optional>

namespace quillane {

class CPageSetupCommand : public CLayoutCommand {
public:
    // `objects`: the document's object list.
    CPageSetupCommand(CQuillaneDoc* doc, IPageWindow* wnd, const std::vector<CDrawObj*>& objects,
                      unsigned nameId = IDS_CMD_PAGE_SETUP);
    ~CPageSetupCommand() override;

    void Do() override;
    void Undo() override;
    void Redo() override;
    virtual void Exchange();

private:
    std::vector<CObjectPlacement> m_placements;
    int m_nPaperWidth = 0, m_nPaperHeight = 0;
    float m_fPageWidth = 0, m_fPageHeight = 0;
    CMarginsF m_margins;
    float m_fFooterOffset = 0, m_fHeaderOffset = 0;
    std::vector<CDrawObj*> m_selection;
    int m_nPageCount = 0;
    std::vector<std::unique_ptr<CPageLayout>> m_layoutCopies;
    std::optional<CDevMode> m_devMode;
    QString m_strPaperName;
    int m_nPaperId = 0;
    QString m_strPrinterName;
    CDevNames m_deviceNames;
    CMarginsF m_printableMargins;
    // Re-arranging all pages may make text boxes for caption cells; the
    // object list trades too, so that undo takes them away again.
    std::vector<CDrawObj*> m_objectList;
    std::vector<std::unique_ptr<CDrawObj>> m_held;
};

}  // namespace quillane
