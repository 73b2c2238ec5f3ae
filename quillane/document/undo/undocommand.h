#pragma once
// Base of every undoable command. A command is created by its window or tool,
// handed to its target's undo stack by Do (the stack owns it from then on),
// moved to the redo side by Undo and back by Redo.

#include <QString>

class CObject;

namespace quillane {

class CUndoCommand {
public:
    // `nameId` is a string resource id; the layout commands' ids have no
    // string, so their names stay empty.
    CUndoCommand(CObject* target, unsigned nameId, bool registered);
    virtual ~CUndoCommand();

    CUndoCommand(const CUndoCommand&) = delete;
    CUndoCommand& operator=(const CUndoCommand&) = delete;

    // Hands the command to the target's stack through g_pUndoManager (when
    // registered), then marks it done. After a successful hand-over the stack
    // owns the command; the caller keeps only a non-owning pointer. When the
    // target has no stack (or there is no manager) the caller keeps ownership;
    // IsOwnedByStack() tells which.
    virtual void Do();
    virtual void Undo();
    virtual void Redo();
    virtual void Close();
    virtual bool IsUndone() const { return m_bUndone; }

    bool IsClosed() const { return m_bClosed; }
    bool IsDone() const { return m_bDone; }
    bool IsOwnedByStack() const { return m_bOwnedByStack; }
    CObject* GetTarget() const { return m_pTarget; }

protected:
    CObject* m_pTarget;
    bool m_bRegistered;
    bool m_bClosed = false;
    bool m_bUndone = false;
    unsigned m_nNameId;
    bool m_bDone = false;

private:
    friend class CUndoStack;
    bool m_bOwnedByStack = false;
};

}  // namespace quillane
