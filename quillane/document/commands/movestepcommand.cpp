/*
 * Moves one object a single place forward or back in the document's object list by swapping it
 * with its neighbour, and reverses that by stepping the other way.
 */
#include "quillane/document/commands/movestepcommand.h"

#include "quillane/document/pagewindow.h"
#include "quillane/document/quillanedoc.h"

#include <algorithm>
#include <utility>

namespace quillane {

CMoveStepCommand::CMoveStepCommand(CQuillaneDoc* doc, IPageWindow* wnd, bool forward, CDrawObj* obj, unsigned nameId)
    : CLayoutCommand(doc, wnd, nameId), m_pObject(obj), m_bForward(forward) {}

CMoveStepCommand::~CMoveStepCommand() = default;

bool CMoveStepCommand::Step(bool forward) {
    auto& list = m_pDoc->Objects();
    auto it = std::find_if(list.begin(), list.end(), [this](const auto& o) { return o.get() == m_pObject; });
    if (it == list.end()) return false;
    if (forward) {
        // An object that is already last cannot step forward; the false result keeps Undo and Redo
        // from moving it.
        if (std::next(it) == list.end()) return false;
        std::iter_swap(it, std::next(it));
    } else {
        if (it == list.begin()) return false;
        std::iter_swap(it, std::prev(it));
    }
    if (m_pWnd) m_pWnd->InvalidateObj(m_pObject);
    return true;
}

void CMoveStepCommand::Do() {
    CUndoCommand::Do();
    m_bMoved = Step(m_bForward);
    Close();
}

void CMoveStepCommand::Undo() {
    CLayoutCommand::Undo();
    // One swap with a neighbour is undone by the swap in the opposite direction, so stepping the
    // other way restores the list.
    if (m_bMoved) Step(!m_bForward);
}

void CMoveStepCommand::Redo() {
    CLayoutCommand::Redo();
    if (m_bMoved) Step(m_bForward);
}

}  // namespace quillane
