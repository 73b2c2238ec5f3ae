#pragma once
// The Setup Margins dialog: the four layout margins in millimetres or
// inches (the unit only changes what is shown; the margins stay in
// millimetres). The caller sets m_margins before exec() and reads them after
// Accepted.

#include "quillane/document/docgeometry.h"

#include <QDialog>

class QComboBox;
class QDoubleSpinBox;

namespace quillane {

class CSetupMarginsDlg : public QDialog {
    Q_OBJECT
public:
    explicit CSetupMarginsDlg(QWidget* parent = nullptr);

    CMarginsF m_margins;  // millimetres

    int exec() override;
    bool IsInches() const;

private:
    void ShowMargins();

    QDoubleSpinBox* m_pEdits[4];
    QComboBox* m_pUnits;
    bool m_bShowing = false;
};

}  // namespace quillane
