#pragma once
// The list of common print sizes of the Layout and Set Dimensions dialogs:
// "Free" and the twenty standard sizes, named or shown as their width and
// height in inches.

#include <QComboBox>

namespace quillane {

class CPrintSizeCombo : public QComboBox {
    Q_OBJECT
public:
    static constexpr int kRows = 21;

    explicit CPrintSizeCombo(QWidget* parent = nullptr);

    // The text of row i: "Free", a name ("Passport") or 2" x 2.5".
    static QString RowText(int row);
    // The size of row i in millimetres (0 x 0 for "Free").
    static float WidthMm(int row);
    static float HeightMm(int row);
    // The first row whose size in whole millimetres is that of the given
    // size, 0 ("Free") when none is.
    static int FindRow(float widthMm, float heightMm);
};

}  // namespace quillane
