#pragma once
// Changes what the document holds beside its pages: the page background
// colour and the summary texts. The constructor keeps both; the creator then
// changes either. Undo and Redo trade the kept values with the live ones.

#include "quillane/document/commands/layoutcommand.h"
#include "quillane/document/docsummaryinfo.h"

#include "platform/geometry/geometry.h"

namespace quillane {

inline constexpr unsigned IDS_CMD_DOC_SETTINGS = 61475;

class CDocSettingsCommand : public CLayoutCommand {
public:
    CDocSettingsCommand(CQuillaneDoc* doc, IPageWindow* wnd, unsigned nameId = IDS_CMD_DOC_SETTINGS);
    ~CDocSettingsCommand() override;

    void Do() override;
    void Undo() override;
    void Redo() override;

private:
    void Exchange();

    COLORREF m_crBackground;
    CSummaryTexts m_texts;
};

}  // namespace quillane
