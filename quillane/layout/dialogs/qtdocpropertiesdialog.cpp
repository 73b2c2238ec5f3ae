/*
 * Shows the properties sheet modally over the active window. The sheet's values are copied back
 * into the caller's exchange only when the user accepts.
 */
#include "quillane/layout/dialogs/qtdocpropertiesdialog.h"

#include "quillane/layout/dialogs/docpropertiessheet.h"

#include <QApplication>

namespace quillane {

// On Cancel, values is left untouched and the result is false.
bool CQtDocPropertiesDialog::Run(CDocPropertiesExchange& values) {
    CDocPropertiesSheet sheet(values, QApplication::activeWindow());
    if (sheet.exec() != QDialog::Accepted) return false;
    values = sheet.Values();
    return true;
}

}  // namespace quillane
