#include "quillane/document/commands/movetoendcommand.h"

#include "quillane/document/drawobj.h"
#include "quillane/document/pagewindow.h"
#include "quillane/document/quillanedoc.h"

#include <algorithm>
#include <utility>

namespace quillane {

namespace {

using ObjList = CMoveToEndCommand::ObjList;

ObjList::iterator Find(ObjList& list, const CDrawObj* obj) {
    return std::find_if(list.begin(), list.end(), [obj](const auto& o) { return o.get() == obj; });
}

}  // namespace

CMoveToEndCommand::CMoveToEndCommand(CQuillaneDoc* doc, IPageWindow* wnd, bool toFront, CDrawObj* successor,
                                     CDrawObj* obj, unsigned nameId)
    : CLayoutCommand(doc, wnd, nameId), m_pObject(obj), m_bToFront(toFront), m_pSuccessor(successor) {}

CMoveToEndCommand::~CMoveToEndCommand() = default;

void CMoveToEndCommand::ToFront() {
    MoveWithinPage([](ObjList& list, const CDrawObj& obj) {
        // After the last other object of its page.
        auto last = std::find_if(list.rbegin(), list.rend(), [&](const auto& o) { return o->m_nPage == obj.m_nPage; });
        return last == list.rend() ? std::optional<ObjList::iterator>() : last.base();
    });
}

void CMoveToEndCommand::ToBack() {
    MoveWithinPage([](ObjList& list, const CDrawObj& obj) {
        // Before the first other object of its page.
        auto first = std::find_if(list.begin(), list.end(), [&](const auto& o) { return o->m_nPage == obj.m_nPage; });
        return first == list.end() ? std::optional<ObjList::iterator>() : first;
    });
}

void CMoveToEndCommand::MoveWithinPage(
    const std::function<std::optional<ObjList::iterator>(ObjList&, const CDrawObj&)>& place) {
    ObjList& list = m_pDoc->Objects();
    auto it = Find(list, m_pObject);
    if (it == list.end()) return;
    const auto index = it - list.begin();
    std::unique_ptr<CDrawObj> obj = std::move(*it);
    list.erase(it);
    // The only object of its page is already in front of and behind all
    // others there: it stays where it is rather than leave its page's run
    // of the list (the arrangement fills cells in list order).
    const std::optional<ObjList::iterator> where = place(list, *obj);
    list.insert(where ? *where : list.begin() + index, std::move(obj));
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
    list.insert(m_pSuccessor ? Find(list, m_pSuccessor) : list.end(), std::move(obj));
    if (m_pWnd) m_pWnd->InvalidateObj(m_pObject);
}

void CMoveToEndCommand::Redo() {
    CLayoutCommand::Redo();
    Move();
}

}  // namespace quillane
