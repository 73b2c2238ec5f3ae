#pragma once
// Changes the document's header and footer (text, look and the four
// distances). The constructor keeps them; the creator then changes them.

#include "quillane/document/commands/layoutcommand.h"
#include "quillane/document/headerfootertext.h"

namespace quillane {

class CHeaderFooterCommand : public CLayoutCommand {
public:
    CHeaderFooterCommand(CQuillaneDoc* doc, IPageWindow* wnd, unsigned nameId = IDS_CMD_HEADER_FOOTER);
    ~CHeaderFooterCommand() override;

    void Do() override;
    void Undo() override;
    void Redo() override;
    // Trades the header (header set) or footer block and its offset and
    // height with the kept ones.
    void Exchange(bool header);

private:
    // Copies the document's header or footer block and distances.
    void CopyBlock(bool header);

    CHeaderFooterText m_header;
    CHeaderFooterText m_footer;
    float m_fHeaderOffset = 0;
    float m_fFooterOffset = 0;
    float m_fHeaderHeight = 0;
    float m_fFooterHeight = 0;
};

}  // namespace quillane
