#pragma once
// The menu of fields behind the "Insert..." button of the dialogs that put
// fields into a text (Edit Text, Header/Footer).

class QMenu;
class QWidget;

namespace quillane {

// Once a field is picked from `menu` the focus goes back to `text`, so that
// what the user types next goes on there instead of reopening the menu.
void FocusTextAfterPick(QMenu* menu, QWidget* text);

}  // namespace quillane
