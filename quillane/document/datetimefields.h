#pragma once
// The date and time fields of text blocks: "#dt" shows the date and "#tm"
// the time of the moment the block was last edited.

#include "quillane/document/headerfootertext.h"

class QDateTime;

namespace quillane {

// Field pair indexes of the date and the time.
constexpr int kDateFieldIndex = 6;
constexpr int kTimeFieldIndex = 7;

// ("#dt", "2026-12-15") and ("#tm", "01:02:03") of `when`.
void SetDateTimeFields(FieldPairs& fields, const QDateTime& when);

}  // namespace quillane
