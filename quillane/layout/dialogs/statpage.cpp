/*
 * Builds a form of the document statistics from the exchange values, one selectable label per row,
 * filled once at construction.
 */
#include "quillane/layout/dialogs/statpage.h"

#include "quillane/document/docpropertiesdialog.h"

#include <QFormLayout>
#include <QLabel>

namespace quillane {

CStatPage::CStatPage(const CDocPropertiesExchange& v, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("StatPage"));
    auto* form = new QFormLayout(this);
    // Each row's value label is selectable with the mouse. Its accessible name is the row label
    // with every colon removed, so "Last Saved:" gives "Last Saved".
    auto row = [&](const QString& label, const QString& value) {
        auto* text = new QLabel(value, this);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        QString name = label;
        name.remove(QLatin1Char(':'));
        text->setAccessibleName(name);
        form->addRow(label, text);
    };
    row(tr("Last Saved By:"), v.lastAuthor);
    row(tr("Revision number:"), v.revision);
    row(tr("Total Editing Time:"), v.editTime);
    row(tr("Last Printed:"), v.lastPrinted);
    row(tr("Created:"), v.created);
    row(tr("Last Saved:"), v.lastSaved);
    row(tr("# Pages:"), v.pages);
    row(tr("# words:"), v.words);
    row(tr("# chars:"), v.chars);
    row(tr("Security Level:"), v.security);
}

}  // namespace quillane
