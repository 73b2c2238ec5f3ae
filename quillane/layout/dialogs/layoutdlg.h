#pragma once
// The "Layout" dialog: how pictures are arranged on a range of pages. The
// arrange mode (Manual, Contact Sheet, By Size), the page range and, per
// mode, the cell grid (edited in the contact-sheet panel) or a print size
// with spacings and a live preview of how many prints fit on the page. The
// page layout window fills the public fields, runs it and reads them back.
// Every length here is in millimetres; the unit combos change only how
// lengths are shown.

#include "quillane/document/pagelayout.h"

#include "quillane/document/docgeometry.h"

#include <QDialog>
#include <QString>

#include <array>
#include <vector>

class CXPButton;
class QCheckBox;
class QComboBox;
class QRadioButton;
class QSpinBox;

namespace quillane {

class CLayoutPanelDlg;
class CLengthSpin;
class CPrintSizeCombo;

class CLayoutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CLayoutDlg(QWidget* parent = nullptr);
    ~CLayoutDlg() override;

    // --- filled by the caller, read back after Accepted -----------------------
    int m_bCurrentPage = 0;
    int m_bAllPages = 0;
    int m_bNoWizard = 0;
    // The stored "Don't display the window when startup" ("Options" /
    // "Wizard"): 0 while the start-up wizard is on.
    static int StoredNoWizard();
    int m_nArrangeMode = ARRANGE_CONTACT_SHEET;
    int m_nFromPage = 1;
    int m_nToPage = 1;
    int m_nRows = 4;
    int m_nCols = 3;
    float m_fRowSpace = 3.0f;  // mm, vertical gap between cell rows
    float m_fColSpace = 3.0f;  // mm, horizontal gap between cell columns
    // In: the page's cells (rows x cols, may be empty); out: the panel's.
    std::vector<CLayoutCell> m_cells;
    int m_bNoCurrentPage = 1;
    int m_bAllCaptionCells = 0;
    QString m_strTitle;
    float m_fCellWidth = 25.4f;
    float m_fCellHeight = 38.1f;
    float m_fSizeSpaceX = 3.0f;
    float m_fSizeSpaceY = 3.0f;
    std::array<float, 4> m_fMargin{10.0f, 10.0f, 10.0f, 10.0f};  // left, top, right, bottom
    float m_fPageWidth = 210.0f;
    float m_fPageHeight = 297.0f;
    int m_bSavingMode = 0;
    int m_nPageCount = 1;
    int m_nCurrentPage = 1;

    // The prints of the preview: cell rectangles in mm from the page's
    // top-left, placed by the By Size packing of the arrangement.
    std::vector<CFloatRect> PreviewCells() const;

    // Child controls, for tests.
    CLayoutPanelDlg* Panel() const { return m_pPanel; }
    QRadioButton* ModeButton(int mode) const;
    CPrintSizeCombo* SizeCombo() const { return m_pSize; }
    QComboBox* UnitCombo() const { return m_pUnit; }
    CLengthSpin* WidthSpin() const { return m_pWidth; }
    CLengthSpin* HeightSpin() const { return m_pHeight; }
    QCheckBox* NoWizardCheck() const { return m_pNoWizard; }
    CXPButton* OkButton() const { return m_pOk; }
    // Where the By Size preview draws the page.
    QRect PreviewPageRect() const;

    int exec() override;
    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnInitDialog();
    void OnModeChanged();
    void OnAllPages();
    void OnCurrentPage();
    void OnSizeChanged(int index);
    void OnUnitChanged();
    void OnNoSpace();
    void UpdateOkButton();
    // The panel's spacing field that leaves the cells no room on the page
    // (the rows' first), null when every cell has room.
    QWidget* SpacingThatDoesNotFit() const;
    void ShowHelp();

    CLayoutPanelDlg* m_pPanel = nullptr;
    QRadioButton* m_pManual = nullptr;
    QRadioButton* m_pContact = nullptr;
    QRadioButton* m_pBySize = nullptr;
    QCheckBox* m_pNoWizard = nullptr;
    QWidget* m_pBySizeBox = nullptr;
    QSpinBox* m_pFrom = nullptr;
    QSpinBox* m_pTo = nullptr;
    QCheckBox* m_pAllPages = nullptr;
    QCheckBox* m_pCurrentPage = nullptr;
    QCheckBox* m_pSavingMode = nullptr;
    QCheckBox* m_pNoSpace = nullptr;
    CLengthSpin* m_pWidth = nullptr;
    CLengthSpin* m_pHeight = nullptr;
    CLengthSpin* m_pSpaceX = nullptr;
    CLengthSpin* m_pSpaceY = nullptr;
    QComboBox* m_pUnit = nullptr;
    CPrintSizeCombo* m_pSize = nullptr;
    QWidget* m_pPreview = nullptr;
    CXPButton* m_pOk = nullptr;
    float m_fSavedSpaceX = 3.0f;
    float m_fSavedSpaceY = 3.0f;
};

}  // namespace quillane
