/*
 * Reorders one object within the document's object list, where each page's objects keep their
 * drawing order. ToFront puts the object after the last object on its page, and ToBack puts it
 * before the first. Do and Redo run the chosen move. Undo reinserts the object before the
 * successor given at construction, or at the end when that is null. Each path repaints the object
 * when a window is given.
 */
#include "quillane/document/movetoendcommand.h"

#include "quillane/document/drawobj.h"
#include "quillane/document/pagewindow.h"
#include "quillane/document/quillanedoc.h"

#include <algorithm>
#include <utility>

namespace quillane {

namespace {

using ObjList = std::vector<std::unique_ptr<CDrawObj>>;

// Returns list.end() when obj is not in the list, and every caller then does nothing.
ObjList::iterator Find(ObjList& list, const CDrawObj* obj) {
    return std::find_if(list.begin(), list.end(), [obj](const auto& o) { return o.get() == obj; });
}

}  // namespace

CMoveToEndCommand::CMoveToEndCommand(CQuillaneDoc* doc, IPageWindow* wnd, bool toFront, CDrawObj* successor,
                                     CDrawObj* obj, unsigned nameId)
    : CLayoutCommand(doc, wnd, nameId), m_pObject(obj), m_bToFront(toFront), m_pSuccessor(successor) {}

CMoveToEndCommand::~CMoveToEndCommand() = default;

void CMoveToEndCommand::ToFront() {
    ObjList& list = m_pDoc->Objects();
    auto it = Find(list, m_pObject);
    if (it == list.end()) return;
    // The object is taken out before the search so that it cannot match itself. m_pObject stays
    // valid because ownership only moves to the local pointer and back.
    std::unique_ptr<CDrawObj> obj = std::move(*it);
    list.erase(it);
    // After the last object of its page.
    auto last = std::find_if(list.rbegin(), list.rend(), [&](const auto& o) { return o->m_nPage == obj->m_nPage; });
    // base() of the found reverse iterator points just after that object. With no other object on
    // the page, the object goes to the end of the list.
    list.insert(last == list.rend() ? list.end() : last.base(), std::move(obj));
    if (m_pWnd) m_pWnd->InvalidateObj(m_pObject);
}

void CMoveToEndCommand::ToBack() {
    ObjList& list = m_pDoc->Objects();
    auto it = Find(list, m_pObject);
    if (it == list.end()) return;
    std::unique_ptr<CDrawObj> obj = std::move(*it);
    list.erase(it);
    // Before the first object of its page.
    auto first = std::find_if(list.begin(), list.end(), [&](const auto& o) { return o->m_nPage == obj->m_nPage; });
    list.insert(first, std::move(obj));
    if (m_pWnd) m_pWnd->InvalidateObj(m_pObject);
}

void CMoveToEndCommand::Move() {
    if (m_bToFront)
        ToFront();
    else
        ToBack();
}

void CMoveToEndCommand::Do() {
    CUndoCommand::Do();
    Move();
    Close();
}

void CMoveToEndCommand::Undo() {
    CLayoutCommand::Undo();
    ObjList& list = m_pDoc->Objects();
    auto it = Find(list, m_pObject);
    if (it == list.end()) return;
    std::unique_ptr<CDrawObj> obj = std::move(*it);
    list.erase(it);
    // If the successor is no longer in the list, Find yields end and the object goes last.
    list.insert(m_pSuccessor ? Find(list, m_pSuccessor) : list.end(), std::move(obj));
    if (m_pWnd) m_pWnd->InvalidateObj(m_pObject);
}

void CMoveToEndCommand::Redo() {
    CLayoutCommand::Redo();
    Move();
}

}  // namespace quillane
