#include "quillane/layout/dialogs/fieldmenu.h"

#include <QMenu>

namespace quillane {

void FocusTextAfterPick(QMenu* menu, QWidget* text) {
    // Queued: the closing menu hands the focus back to its button first.
    QObject::connect(
        menu, &QMenu::triggered, text, [text] { text->setFocus(Qt::PopupFocusReason); }, Qt::QueuedConnection);
}

}  // namespace quillane
