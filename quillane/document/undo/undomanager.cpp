/*
 * Keeps one owned CUndoStack per target in a vector, found by linear search on the target pointer.
 * Each public call looks up the stack and forwards to it, doing nothing or returning false for an
 * unknown target. Register reuses an existing stack, so a second registration only replaces the
 * callback and limit. The three event codes are assigned during static initialisation from a name
 * table, so their values follow the order in which names are first registered.
 */
#include "quillane/document/undo/undomanager.h"

#include "quillane/document/undo/undocommand.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <string>

namespace quillane {

namespace {

// Process-wide codes for named events, unique per name, in the range that
// registered message numbers use.
unsigned RegisterEventName(const char* name) {
    static std::mutex mutex;
    static std::map<std::string, unsigned> codes;
    std::lock_guard lock(mutex);
    // emplace leaves an existing name untouched, so a repeated name returns its first code. A new
    // name takes the next code after those handed out so far; for example, the third distinct name
    // gets base + 2.
    auto [it, inserted] = codes.emplace(name, 0xC000u + unsigned(codes.size()));
    return it->second;
}

}  // namespace

const unsigned UWM_UNDOMANAGER_DO = RegisterEventName("UndoManager:Do");
const unsigned UWM_UNDOMANAGER_UNDO = RegisterEventName("UndoManager:Undo");
const unsigned UWM_UNDOMANAGER_REDO = RegisterEventName("UndoManager:Redo");

UndoManager* g_pUndoManager = nullptr;

UndoManager::~UndoManager() = default;

CUndoStack* UndoManager::FindStack(const CObject* target) const {
    for (const auto& s : m_stacks)
        if (s->GetTarget() == target) return s.get();
    return nullptr;
}

void UndoManager::Register(CObject* target, unsigned depth, UndoNotifyCallback callback) {
    if (CUndoStack* s = FindStack(target)) {
        s->SetCallback(callback);
        s->SetLimit(depth);
        return;
    }
    m_stacks.push_back(std::make_unique<CUndoStack>(target, callback, depth));
}

void UndoManager::Unregister(CObject* target) {
    auto it = std::find_if(m_stacks.begin(), m_stacks.end(),
                           [target](const auto& s) { return s->GetTarget() == target; });
    // Erasing the unique_ptr destroys the stack and every command it owns.
    if (it != m_stacks.end()) m_stacks.erase(it);
}

bool UndoManager::Do(CObject* target, CUndoCommand* command) {
    CUndoStack* s = FindStack(target);
    if (!s || !command) return false;
    s->Add(command);
    return true;
}

void UndoManager::Undo(CObject* target, int n) {
    if (CUndoStack* s = FindStack(target)) s->Undo(n);
}

bool UndoManager::CanUndo(CObject* target, unsigned n) const {
    const CUndoStack* s = FindStack(target);
    return s && s->CanUndo(n);
}

void UndoManager::Redo(CObject* target, int n) {
    if (CUndoStack* s = FindStack(target)) s->Redo(n);
}

bool UndoManager::CanRedo(CObject* target, unsigned n) const {
    const CUndoStack* s = FindStack(target);
    return s && s->CanRedo(n);
}

void UndoManager::Clear(CObject* target) {
    if (CUndoStack* s = FindStack(target)) s->Clear();
}

void UndoManager::MarkClean(CObject* target) {
    if (CUndoStack* s = FindStack(target)) s->MarkClean();
}

}  // namespace quillane
