/*
 * Shows the image properties dialog modally over the active window. Its values are written back to
 * the caller only on OK; Cancel leaves them untouched and returns false.
 */
#include "quillane/layout/dialogs/qtimagepropertiesdialog.h"

#include "quillane/layout/dialogs/imagepropertiesdlg.h"

#include <QApplication>

namespace quillane {

bool CQtImagePropertiesDialog::Run(CImagePropertiesExchange& values, IPageWindow*) {
    CImagePropertiesDlg dlg(values, QApplication::activeWindow());
    if (dlg.exec() != QDialog::Accepted) return false;
    values = dlg.Values();
    return true;
}

}  // namespace quillane
