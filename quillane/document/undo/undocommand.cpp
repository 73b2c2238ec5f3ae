#include "quillane/document/undo/undocommand.h"

#include "quillane/document/undo/undomanager.h"

namespace quillane {

CUndoCommand::CUndoCommand(CObject* target, unsigned nameId, bool registered)
    : m_pTarget(target), m_bRegistered(registered), m_nNameId(nameId) {}

CUndoCommand::~CUndoCommand() = default;

void CUndoCommand::Do() {
    // Hand over first: the stack sees the command with done still false.
    if (m_bRegistered && g_pUndoManager) g_pUndoManager->Do(m_pTarget, this);
    m_bDone = true;
}

void CUndoCommand::Undo() { m_bUndone = true; }
void CUndoCommand::Redo() { m_bUndone = false; }
void CUndoCommand::Close() { m_bClosed = true; }

}  // namespace quillane
