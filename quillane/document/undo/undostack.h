#pragma once
// One target's undo history: an undo sequence (oldest at the front) and a
// redo sequence (next to redo at the back), both owning their commands, and
// the clean position: the undo count at which the target is unmodified (-1:
// never again).

#include <cstdint>
#include <deque>
#include <memory>

class CObject;

namespace quillane {

class CUndoCommand;
struct UndoNotification;

using UndoNotifyCallback = void (*)(CObject* target, const UndoNotification* notification);

class CUndoStack {
public:
    using Sequence = std::deque<std::unique_ptr<CUndoCommand>>;

    CUndoStack(CObject* target, UndoNotifyCallback callback, uint32_t limit);
    virtual ~CUndoStack();

    CUndoStack(const CUndoStack&) = delete;
    CUndoStack& operator=(const CUndoStack&) = delete;

    // Takes ownership of `command`.
    virtual void Add(CUndoCommand* command);
    virtual void Undo(int n);
    virtual bool CanUndo(unsigned n) const { return m_undo.size() >= n; }
    virtual void Redo(int n);
    virtual bool CanRedo(unsigned n) const { return m_redo.size() >= n; }
    virtual void DeleteFront(Sequence& sequence, int n);
    virtual void Notify(unsigned event, int count);

    void SetLimit(uint32_t limit);
    // Deletes every command; the target counts as unmodified at the (now
    // empty) undo count 0.
    void Clear();
    // The current state becomes the unmodified one (after a save).
    void MarkClean() { m_nCleanPos = int32_t(m_undo.size()); }

    CObject* GetTarget() const { return m_pTarget; }
    void SetCallback(UndoNotifyCallback callback) { m_callback = callback; }
    UndoNotifyCallback GetCallback() const { return m_callback; }
    int32_t GetCleanPosition() const { return m_nCleanPos; }
    uint32_t GetLimit() const { return m_nLimit; }
    int GetUndoCount() const { return int(m_undo.size()); }
    int GetRedoCount() const { return int(m_redo.size()); }
    bool IsModified() const { return m_nCleanPos != int32_t(m_undo.size()); }
    // The command that the next Undo would take (null when none).
    CUndoCommand* PeekUndo() const { return m_undo.empty() ? nullptr : m_undo.back().get(); }

private:
    void DropOldest(size_t n);

    CObject* m_pTarget;
    Sequence m_undo;
    Sequence m_redo;
    UndoNotifyCallback m_callback;
    int32_t m_nCleanPos = 0;
    uint32_t m_nLimit;
};

}  // namespace quillane
