/*
 * Writes the date field as yyyy-MM-dd and the time field as 24-hour HH:mm:ss from one moment.
 */
#include "quillane/document/datetimefields.h"

#include <QDateTime>

namespace quillane {

void SetDateTimeFields(FieldPairs& fields, const QDateTime& when) {
    fields[kDateFieldIndex] = {QStringLiteral("#dt"), when.toString(QStringLiteral("yyyy-MM-dd"))};
    fields[kTimeFieldIndex] = {QStringLiteral("#tm"), when.toString(QStringLiteral("HH:mm:ss"))};
}

}  // namespace quillane
