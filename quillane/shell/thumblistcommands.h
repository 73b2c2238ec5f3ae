#pragma once
// The thumbnail list's commands: its context menu with the enabled and
// checked states the list decides itself, and the operations behind them
// that the list window does not do on its own (clearing recorded edits,
// moving pictures to the trash, sending them by mail). Add, Replace and
// Browse go to the main window, which owns them.

#include "quillane/document/commandregistry.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>

class QMenu;
class QWidget;

namespace quillane {

class CThumbList;

class CThumbListCommands : public QObject {
    Q_OBJECT
public:
    explicit CThumbListCommands(CThumbList& list);

    using State = CommandState;
    // The commands of the list's context menu, each with the state the
    // list decides.
    const CCommandSet& Commands() const { return m_commands; }
    // The state of a command of the list's context menu.
    State GetState(int id) const;
    // Runs a command of the context menu; false for a command the list does
    // not know or that is disabled.
    bool Run(int id);

    // The context menu as it opens at a right click: null when the list is
    // empty, or while its first selected item is still loading.
    std::unique_ptr<QMenu> MakeContextMenu(QWidget* parent = nullptr);

    // Forgets the recorded edits of the selected items and loads their
    // thumbnails again; stops at the first item that is not loaded yet.
    void ClearActions();
    // Moves the selected pictures to the desktop's trash and takes their
    // items out; a picture that cannot be moved is named, with the reason,
    // and stays.
    void MoveSelectedToTrash();
    // Opens the mail program on a message with the selected pictures.
    void SendByMail();

    // The main window's side of Add, Replace and Browse: whether it enables
    // a command, and running it there.
    std::function<bool(int)> frameEnables;
    std::function<void(int)> runOnFrame;

signals:
    // The mail program has the message, or could not take it.
    void mailDone(bool handedOver);

private:
    bool FrameEnables(int id) const { return frameEnables && frameEnables(id); }
    void AddCommands();

    CThumbList& m_list;
    CCommandSet m_commands;
};

}  // namespace quillane
