#pragma once
// The process's undo manager: one undo stack per registered target (in this
// program the layout document). After every Do, Undo and Redo the stack calls
// the callback its target registered with an UndoNotification.

#include "quillane/document/undo/undostack.h"

#include <cstdint>
#include <memory>
#include <vector>

class CObject;

namespace quillane {

class CUndoCommand;
class UndoManager;

// Event codes of the notifications ("UndoManager:Do", ":Undo", ":Redo"),
// registered once per process.
extern const unsigned UWM_UNDOMANAGER_DO;
extern const unsigned UWM_UNDOMANAGER_UNDO;
extern const unsigned UWM_UNDOMANAGER_REDO;

struct UndoNotification {
    UndoManager* manager = nullptr;  // g_pUndoManager
    unsigned event = 0;              // one of the UWM_UNDOMANAGER_* codes
    int32_t count = 0;               // commands asked for (1 for Do)
    uint8_t modified = 0;            // 1 when the clean position differs from the undo count
};

class UndoManager {
public:
    UndoManager() = default;
    virtual ~UndoManager();

    UndoManager(const UndoManager&) = delete;
    UndoManager& operator=(const UndoManager&) = delete;

    // A new stack for a new target; for a known target a new callback and
    // limit (the commands stay, trimmed to the limit).
    virtual void Register(CObject* target, unsigned depth, UndoNotifyCallback callback);
    virtual void Unregister(CObject* target);
    // Hands `command` to the target's stack, which takes ownership. Returns
    // false (ownership stays with the caller) when the target is unknown.
    virtual bool Do(CObject* target, CUndoCommand* command);
    virtual void Undo(CObject* target, int n);
    virtual bool CanUndo(CObject* target, unsigned n) const;
    virtual void Redo(CObject* target, int n);
    virtual bool CanRedo(CObject* target, unsigned n) const;

    void Clear(CObject* target);
    // The target's current state becomes its unmodified state.
    void MarkClean(CObject* target);
    CUndoStack* FindStack(const CObject* target) const;
    size_t GetStackCount() const { return m_stacks.size(); }

private:
    std::vector<std::unique_ptr<CUndoStack>> m_stacks;
};

// The one manager of the process, created at start-up and deleted at exit.
extern UndoManager* g_pUndoManager;

}  // namespace quillane
