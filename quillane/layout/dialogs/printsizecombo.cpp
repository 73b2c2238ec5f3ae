/*
 * Builds the print-size list from RowName and kStandardPrintSizes. Row 0 is "Free" and has no
 * size. Row i, from 1 to 20, takes table entry i-1, whose inches become millimetres at 25.4 per
 * inch. FindRow maps a size back to a row by comparing whole millimetres.
 */
#include "quillane/layout/dialogs/printsizecombo.h"

#include "quillane/document/arrange.h"

#include <QCoreApplication>

namespace quillane {

namespace {

// Rows with a name of their own; the others show their size.
const char* RowName(int row) {
    switch (row) {
    case 0: return QT_TRANSLATE_NOOP("CPrintSizeCombo", "Free");
    case 1: return QT_TRANSLATE_NOOP("CPrintSizeCombo", "Mini ID");
    case 2: return QT_TRANSLATE_NOOP("CPrintSizeCombo", "Passport");
    case 4: return QT_TRANSLATE_NOOP("CPrintSizeCombo", "Wallet");
    case 15: return QT_TRANSLATE_NOOP("CPrintSizeCombo", "CD Label");
    default: return nullptr;
    }
}

}  // namespace

CPrintSizeCombo::CPrintSizeCombo(QWidget* parent) : QComboBox(parent) {
    for (int i = 0; i < kRows; ++i) addItem(RowText(i));
}

QString CPrintSizeCombo::RowText(int row) {
    // Named rows show their translated name. Only unnamed rows fall through to the size text.
    if (const char* name = RowName(row)) return QCoreApplication::translate("CPrintSizeCombo", name);
    if (row <= 0 || row >= kRows) return QString();
    const CPrintSize& s = kStandardPrintSizes[row - 1];
    return QStringLiteral("%1\" x %2\"").arg(double(s.width)).arg(double(s.height));
}

float CPrintSizeCombo::WidthMm(int row) {
    // Example: a 4 x 6 inch entry gives 101.6 x 152.4 mm. Row 0 and rows out of range give 0.
    return row > 0 && row < kRows ? kStandardPrintSizes[row - 1].width * 25.4f : 0.0f;
}

float CPrintSizeCombo::HeightMm(int row) {
    return row > 0 && row < kRows ? kStandardPrintSizes[row - 1].height * 25.4f : 0.0f;
}

int CPrintSizeCombo::FindRow(float widthMm, float heightMm) {
    for (int i = 0; i < kRows; ++i)
        if (int(WidthMm(i)) == int(widthMm) && int(HeightMm(i)) == int(heightMm)) return i;
    return 0;
}

}  // namespace quillane
