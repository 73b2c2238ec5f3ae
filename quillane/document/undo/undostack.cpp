/*
 * Holds one target's history as two deques of owned commands. Add pushes onto the undo side after
 * closing the previous top and discarding the redo side. Undo and Redo move commands between the
 * backs of the two sides, and each of the three ends with a notification carrying the modified
 * flag. The clean position is an undo count: dropping old commands shifts it down, and discarding
 * the state that held it sets it to -1. The limit is at least 1, and Add keeps the undo side
 * within it.
 */
#include "quillane/document/undo/undostack.h"

#include "quillane/document/undo/undocommand.h"
#include "quillane/document/undo/undomanager.h"

#include <algorithm>

namespace quillane {

CUndoStack::CUndoStack(CObject* target, UndoNotifyCallback callback, uint32_t limit)
    : m_pTarget(target), m_callback(callback), m_nLimit(std::max<uint32_t>(limit, 1)) {}

CUndoStack::~CUndoStack() {
    // Front first, undo side before redo side.
    while (!m_undo.empty()) m_undo.pop_front();
    while (!m_redo.empty()) m_redo.pop_front();
}

void CUndoStack::DropOldest(size_t n) {
    n = std::min(n, m_undo.size());
    if (n == 0) return;
    DeleteFront(m_undo, int(n));
    // The unmodified state moves down with the history; when it was among
    // the dropped states it can never be reached again.
    m_nCleanPos = m_nCleanPos >= int32_t(n) ? m_nCleanPos - int32_t(n) : -1;
}

void CUndoStack::Add(CUndoCommand* command) {
    // A command already owned by a stack is ignored, so handing the same pointer in twice never
    // deletes it twice.
    if (!command || command->m_bOwnedByStack) return;
    std::unique_ptr<CUndoCommand> owned(command);
    owned->m_bOwnedByStack = true;
    if (!m_undo.empty() && !m_undo.back()->IsClosed()) m_undo.back()->Close();
    // Discarding the redo side loses the unmodified state when it lay there.
    if (!m_redo.empty() && m_nCleanPos > int32_t(m_undo.size())) m_nCleanPos = -1;
    DeleteFront(m_redo, int(m_redo.size()));
    // With limit 3 and three commands held, 3 - 3 + 1 = 1 oldest command is dropped, so the new
    // one makes three again.
    if (m_undo.size() >= m_nLimit) DropOldest(m_undo.size() - m_nLimit + 1);
    m_undo.push_back(std::move(owned));
    Notify(UWM_UNDOMANAGER_DO, 1);
}

void CUndoStack::Undo(int n) {
    for (int i = 0; i < n && !m_undo.empty(); ++i) {
        std::unique_ptr<CUndoCommand> cmd = std::move(m_undo.back());
        m_undo.pop_back();
        if (!cmd->IsClosed()) cmd->Close();
        cmd->Undo();
        m_redo.push_back(std::move(cmd));
    }
    Notify(UWM_UNDOMANAGER_UNDO, n);
}

void CUndoStack::Redo(int n) {
    for (int i = 0; i < n && !m_redo.empty(); ++i) {
        std::unique_ptr<CUndoCommand> cmd = std::move(m_redo.back());
        m_redo.pop_back();
        cmd->Redo();
        m_undo.push_back(std::move(cmd));
    }
    Notify(UWM_UNDOMANAGER_REDO, n);
}

void CUndoStack::DeleteFront(Sequence& sequence, int n) {
    for (int i = 0; i < n && !sequence.empty(); ++i) sequence.pop_front();
}

void CUndoStack::Notify(unsigned event, int count) {
    if (!m_callback) return;
    UndoNotification n;
    n.manager = g_pUndoManager;
    n.event = event;
    n.count = count;
    n.modified = IsModified() ? 1 : 0;
    m_callback(m_pTarget, &n);
}

void CUndoStack::SetLimit(uint32_t limit) {
    limit = std::max<uint32_t>(limit, 1);
    if (m_undo.size() > limit) DropOldest(m_undo.size() - limit);
    if (m_redo.size() > limit) {
        DeleteFront(m_redo, int(m_redo.size() - limit));
        // Redo commands are deleted from the front, the states farthest from the current one. A
        // clean position beyond the undo count plus the redo commands kept lay among the deleted
        // states.
        if (m_nCleanPos > int32_t(m_undo.size() + m_redo.size())) m_nCleanPos = -1;
    }
    m_nLimit = limit;
}

void CUndoStack::Clear() {
    DeleteFront(m_undo, int(m_undo.size()));
    DeleteFront(m_redo, int(m_redo.size()));
    m_nCleanPos = 0;
}

}  // namespace quillane
