#pragma once
// The contact-sheet panel of the Layout dialog: the page in miniature with
// its margins and a rows x cols grid of cells, in which the user selects
// cells (click, Ctrl+click, a rubber band, Ctrl+A, "All") and sets each
// selected cell's type (picture or text) and caption switch; beside it the
// rows, cols, the two spacings, the unit, a preset grid and the page range.

#include "quillane/document/pagelayout.h"

#include <QRect>
#include <QWidget>

#include <array>
#include <vector>

class QCheckBox;
class QPainter;
class QComboBox;
class QSpinBox;

namespace quillane {

class CLengthSpin;

class CLayoutPanelDlg : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxRows = 10;
    static constexpr int kMaxCells = kMaxRows * kMaxRows;

    explicit CLayoutPanelDlg(QWidget* parent = nullptr);

    struct CellItem {
        int index = 0;
        QRect rect;
        bool picture = true;
        bool caption = true;
        bool selected = false;
    };

    // --- set by the Layout dialog before Init -----------------------------------
    std::array<CLayoutCell, kMaxCells> m_cells;  // (0, 1, 0) each
    int m_nPageCount = 1;
    int m_nCurrentPage = 1;
    float m_fPaperWidth = 827, m_fPaperHeight = 1169;  // hundredths of an inch
    std::array<float, 4> m_fMarginMm{10, 10, 10, 10};  // left, top, right, bottom
    bool m_bNoCurrentPage = true;

    // Fills the controls: grid size, spacings (mm), page range, cells.
    void Init(int rows, int cols, float rowSpaceMm, float colSpaceMm);

    // --- read back ---------------------------------------------------------------------
    int Rows() const;
    int Cols() const;
    float RowSpacing() const;  // mm, vertical gap between rows
    float ColSpacing() const;  // mm, horizontal gap between columns
    bool NoSpace() const;
    bool AllPages() const;
    bool CurrentPage() const;
    int FromPage() const;
    int ToPage() const;
    const std::vector<CellItem>& Cells() const { return m_items; }

    // Contact Sheet: the grid reacts and is drawn in colour; Manual: it is
    // drawn inactive and its controls are disabled.
    void SetActive(bool active);
    bool IsActive() const { return m_bActive; }

    // Recomputes the cell rectangles; with keepState the cells are made
    // afresh for the grid size, each index keeping its type, caption switch
    // and selection (new cells are not selected).
    void RebuildCells(bool keepState);
    void ApplyPreset(int index);
    void SelectAll(bool select);
    // Type of the selected cells.
    void SetTextCells(bool text);
    void SetCaptionCells(bool caption);
    void ToggleCurrentPage();

    // The drawing area of page and grid, and the page inside it.
    QRect GridArea() const;
    QRect PageRect() const;

    // Child controls, for the Layout dialog and for tests.
    QSpinBox* RowsSpin() const { return m_pRows; }
    QSpinBox* ColsSpin() const { return m_pCols; }
    CLengthSpin* RowSpaceSpin() const { return m_pRowSpace; }
    CLengthSpin* ColSpaceSpin() const { return m_pColSpace; }
    QCheckBox* NoSpaceCheck() const { return m_pNoSpace; }
    QCheckBox* TextCheck() const { return m_pText; }
    QCheckBox* CaptionCheck() const { return m_pCaption; }
    QCheckBox* AllCheck() const { return m_pAll; }
    QComboBox* UnitCombo() const { return m_pUnit; }

    // The fit of content w x h into r: 1 inside (the smaller scale), 2
    // inside without enlarging; centred in r. A zero size gives r.
    static QRect FitRect(const QRect& r, int w, int h, int type);
    // The miniature page: a grey ground, the sheet with its border and the
    // dotted margin lines (margins in mm, scale in pixels per mm).
    static void DrawSheet(QPainter& p, const QRect& ground, const QRect& page, const std::array<float, 4>& marginMm,
                          double pixelsPerMm, bool active);
    // A cell: its rectangle with the sheet's pen, filled when selected.
    static void DrawCell(QPainter& p, const QRect& r, bool selected, bool active);
    // A one-line label centred in r, cut with an ellipsis; light on a
    // selected cell so that it stays readable.
    static void DrawLabel(QPainter& p, const QRect& r, const QString& text, bool onSelected = false);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ShowTypeOf(const CellItem* item);
    void UpdateAllCheck();
    void OnGridSizeChanged();
    void OnNoSpace();
    void OnUnitChanged();
    void OnAllPages();
    void DrawCellIcon(QPainter& p, const QRect& r, bool picture) const;

    std::vector<CellItem> m_items;
    bool m_bActive = true;
    bool m_bBand = false;
    QPoint m_ptAnchor;
    QRect m_rcBand;
    bool m_bInit = true;

    QWidget* m_pArea;
    QSpinBox* m_pRows;
    QSpinBox* m_pCols;
    CLengthSpin* m_pRowSpace;
    CLengthSpin* m_pColSpace;
    QCheckBox* m_pText;
    QCheckBox* m_pCaption;
    QWidget* m_pTypeBox;
    QSpinBox* m_pFrom;
    QSpinBox* m_pTo;
    QCheckBox* m_pAllPages;
    QCheckBox* m_pCurrentPage;
    QComboBox* m_pUnit;
    QComboBox* m_pPreset;
    QCheckBox* m_pNoSpace;
    QCheckBox* m_pAll;
};

}  // namespace quillane
