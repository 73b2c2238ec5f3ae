/*
 * Shows a page in miniature with its margins and a rows x cols grid of cells, where the user
 * selects cells and sets each one's type and caption switch, next to the controls for grid size,
 * spacing, unit, preset and page range. The owning dialog fills the public fields, calls Init, and
 * reads the results back through the getters and Cells(). Control changes lead to RebuildCells,
 * which turns paper size, margins and spacings into a pixel rectangle for each CellItem;
 * paintEvent draws those rectangles and the mouse handlers hit-test them. Cell types live in
 * m_cells by flat index, so they outlast grid-size changes, while m_items holds the shown cells
 * and their selection.
 */
#include "quillane/layout/dialogs/layoutpaneldlg.h"

#include "platform/geometry/geometry.h"
#include "quillane/layout/dialogs/lengthspin.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

namespace quillane {

namespace {

// Fixed colours, so that the miniature looks the same on every desktop.
const QColor kGround(160, 160, 160);
const QColor kSheet(255, 255, 255);
const QColor kSheetPen(119, 152, 234);
const QColor kInactivePen(109, 109, 109);
const QColor kMarginLine(240, 240, 240);
const QColor kSelected(0, 120, 215);
const QColor kSelectedInactive(204, 204, 204);
const QColor kLabel(109, 109, 109);
constexpr int kCaptionStrip = 12;
constexpr double kUnitsPerMm = 3.937;

struct GridPreset {
    const char* name;
    int rows, cols;
};
constexpr GridPreset kGridPresets[] = {
    {QT_TRANSLATE_NOOP("quillane::CLayoutPanelDlg", "Default Layout"), 4, 3},
    {QT_TRANSLATE_NOOP("quillane::CLayoutPanelDlg", "Full Page"), 1, 1},
    {QT_TRANSLATE_NOOP("quillane::CLayoutPanelDlg", "1 Row  ,2 Cols"), 1, 2},
    {QT_TRANSLATE_NOOP("quillane::CLayoutPanelDlg", "2 Rows, 1 Col"), 2, 1},
    {QT_TRANSLATE_NOOP("quillane::CLayoutPanelDlg", "2 Rows ,2 Cols"), 2, 2},
    {QT_TRANSLATE_NOOP("quillane::CLayoutPanelDlg", "3 Rows ,2 Cols"), 3, 2},
    {QT_TRANSLATE_NOOP("quillane::CLayoutPanelDlg", "2 Rows ,3 Cols"), 2, 3},
    {QT_TRANSLATE_NOOP("quillane::CLayoutPanelDlg", "3 Rows ,3 Cols"), 3, 3},
    {QT_TRANSLATE_NOOP("quillane::CLayoutPanelDlg", "3 Rows ,4 Cols"), 3, 4},
    {QT_TRANSLATE_NOOP("quillane::CLayoutPanelDlg", "4 Rows ,4 Cols"), 4, 4},
};

}  // namespace

CLayoutPanelDlg::CLayoutPanelDlg(QWidget* parent)
    : QWidget(parent),
      m_pArea(new QWidget(this)),
      m_pRows(new QSpinBox(this)),
      m_pCols(new QSpinBox(this)),
      m_pRowSpace(new CLengthSpin(500, 10000, this)),
      m_pColSpace(new CLengthSpin(500, 10000, this)),
      m_pText(new QCheckBox(tr("Text"), this)),
      m_pCaption(new QCheckBox(tr("Image caption"), this)),
      m_pTypeBox(new QGroupBox(tr("Type"), this)),
      m_pFrom(new QSpinBox(this)),
      m_pTo(new QSpinBox(this)),
      m_pAllPages(new QCheckBox(tr("All pages"), this)),
      m_pCurrentPage(new QCheckBox(tr("Current page"), this)),
      m_pUnit(new QComboBox(this)),
      m_pPreset(new QComboBox(this)),
      m_pNoSpace(new QCheckBox(tr("No Space"), this)),
      m_pAll(new QCheckBox(tr("All"), this)) {
    setObjectName(QStringLiteral("LayoutPanel"));
    setFocusPolicy(Qt::StrongFocus);
    // m_cells has kMaxCells entries and both grid spin boxes stop at kMaxRows, so every index up
    // to rows*cols-1 that RebuildCells reads stays in range.
    m_cells.fill(CLayoutCell{0, 1, 0});
    // The drawing area takes no input of its own: the panel handles the
    // mouse over it.
    m_pArea->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_pArea->setMinimumSize(220, 260);
    m_pArea->setAccessibleName(tr("Cells"));
    // Rows and cols take 1 to 10: a grid of no cells has nothing to arrange
    // into.
    for (QSpinBox* spin : {m_pRows, m_pCols}) spin->setRange(1, kMaxRows);
    m_pRows->setAccessibleName(tr("Rows"));
    m_pCols->setAccessibleName(tr("Cols"));
    m_pRowSpace->setAccessibleName(tr("Vertical space"));
    m_pColSpace->setAccessibleName(tr("Horizontal space"));
    m_pFrom->setAccessibleName(tr("From"));
    m_pTo->setAccessibleName(tr("To"));
    m_pUnit->addItem(tr("Inches"));
    m_pUnit->addItem(tr("Millimeters"));
    m_pUnit->setAccessibleName(tr("Unit"));
    // Each combo index matches its preset's index in kGridPresets, which ApplyPreset relies on.
    for (const GridPreset& p : kGridPresets) m_pPreset->addItem(tr(p.name));
    m_pPreset->setAccessibleName(tr("Layout"));

    auto* typeLayout = new QVBoxLayout(m_pTypeBox);
    typeLayout->addWidget(m_pText);
    typeLayout->addWidget(m_pCaption);
    auto* arrange = new QGroupBox(tr("Arrange"), this);
    auto* form = new QFormLayout(arrange);
    form->addRow(tr("Layout"), m_pPreset);
    form->addRow(tr("Rows:"), m_pRows);
    form->addRow(tr("Cols:"), m_pCols);
    form->addRow(tr("Space:"), m_pRowSpace);
    form->addRow(tr("Space:"), m_pColSpace);
    form->addRow(tr("Unit"), m_pUnit);
    form->addRow(m_pNoSpace);
    auto* pages = new QGroupBox(tr("Pages"), this);
    auto* pageForm = new QFormLayout(pages);
    pageForm->addRow(tr("From:"), m_pFrom);
    pageForm->addRow(tr("To:"), m_pTo);
    pageForm->addRow(m_pAllPages);
    pageForm->addRow(m_pCurrentPage);
    auto* side = new QVBoxLayout;
    side->addWidget(arrange);
    side->addWidget(m_pTypeBox);
    side->addWidget(m_pAll);
    side->addWidget(pages);
    side->addStretch();
    auto* top = new QHBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(m_pArea, 1);
    top->addLayout(side);

    connect(m_pRows, &QSpinBox::valueChanged, this, &CLayoutPanelDlg::OnGridSizeChanged);
    connect(m_pCols, &QSpinBox::valueChanged, this, &CLayoutPanelDlg::OnGridSizeChanged);
    // A spacing change keeps the cell count, so only the rectangles are recomputed and the
    // selection stays.
    for (CLengthSpin* spin : {m_pRowSpace, m_pColSpace})
        connect(spin, &CLengthSpin::millimetersChanged, this, [this] {
            RebuildCells(false);
            update();
        });
    // clicked, unlike toggled, is not emitted by setChecked, so ShowTypeOf updating these boxes
    // for a newly selected cell never rewrites cell types.
    connect(m_pText, &QCheckBox::clicked, this, [this](bool on) { SetTextCells(on); });
    connect(m_pCaption, &QCheckBox::clicked, this, [this](bool on) { SetCaptionCells(on); });
    connect(m_pAll, &QCheckBox::clicked, this, [this](bool on) { SelectAll(on); });
    // activated fires only on a user choice, so Init's setCurrentIndex(0) does not resize the
    // grid.
    connect(m_pPreset, &QComboBox::activated, this, &CLayoutPanelDlg::ApplyPreset);
    // currentIndexChanged also fires on setCurrentIndex, so Init's switch to index 1 puts both
    // spacing fields into millimetres.
    connect(m_pUnit, &QComboBox::currentIndexChanged, this, &CLayoutPanelDlg::OnUnitChanged);
    connect(m_pNoSpace, &QCheckBox::clicked, this, &CLayoutPanelDlg::OnNoSpace);
    connect(m_pAllPages, &QCheckBox::clicked, this, &CLayoutPanelDlg::OnAllPages);
    connect(m_pCurrentPage, &QCheckBox::clicked, this, [this] {
        // The click has already toggled the box; the handler toggles the
        // state behind it.
        m_pCurrentPage->setChecked(!m_pCurrentPage->isChecked());
        ToggleCurrentPage();
    });
}

void CLayoutPanelDlg::Init(int rows, int cols, float rowSpaceMm, float colSpaceMm) {
    // m_bInit keeps OnGridSizeChanged from rebuilding on each setValue; one rebuild follows
    // further down.
    m_bInit = true;
    m_pRows->setValue(std::clamp(rows, 1, kMaxRows));
    m_pCols->setValue(std::clamp(cols, 1, kMaxRows));
    m_pRowSpace->SetMillimeters(rowSpaceMm);
    m_pColSpace->SetMillimeters(colSpaceMm);
    m_pUnit->setCurrentIndex(1);
    m_pPreset->setCurrentIndex(0);
    // The range is at least 1 even for a zero page count, and setValue clamps into it.
    for (QSpinBox* spin : {m_pFrom, m_pTo}) spin->setRange(1, std::max(m_nPageCount, 1));
    m_pFrom->setValue(m_nCurrentPage);
    m_pTo->setValue(m_nCurrentPage);
    // Current page ends up checked: it is cleared, then ToggleCurrentPage inverts it, which also
    // pins From and To to the current page and disables All pages.
    m_pCurrentPage->setEnabled(!m_bNoCurrentPage);
    m_pCurrentPage->setChecked(false);
    ToggleCurrentPage();
    // Both spacings at zero turn No Space on, which disables the spacing fields.
    if (rowSpaceMm == 0 && colSpaceMm == 0) {
        m_pNoSpace->setChecked(true);
        OnNoSpace();
    }
    m_bInit = false;
    // With no items, RebuildCells(true) finds no old selection; the loop then selects only cell 0
    // and shows its type.
    m_items.clear();
    RebuildCells(true);
    for (CellItem& item : m_items) {
        item.caption = m_cells[size_t(item.index)].captionOn != 0;
        item.picture = m_cells[size_t(item.index)].captionCell == 0;
        item.selected = item.index == 0;
    }
    ShowTypeOf(m_items.empty() ? nullptr : &m_items.front());
    UpdateAllCheck();
}

int CLayoutPanelDlg::Rows() const { return m_pRows->value(); }
int CLayoutPanelDlg::Cols() const { return m_pCols->value(); }
// Spacings are read back in millimetres whatever unit is shown.
float CLayoutPanelDlg::RowSpacing() const { return m_pRowSpace->Millimeters(); }
float CLayoutPanelDlg::ColSpacing() const { return m_pColSpace->Millimeters(); }
bool CLayoutPanelDlg::NoSpace() const { return m_pNoSpace->isChecked(); }
bool CLayoutPanelDlg::AllPages() const { return m_pAllPages->isChecked(); }
bool CLayoutPanelDlg::CurrentPage() const { return m_pCurrentPage->isChecked(); }
int CLayoutPanelDlg::FromPage() const { return m_pFrom->value(); }
int CLayoutPanelDlg::ToPage() const { return m_pTo->value(); }

void CLayoutPanelDlg::SetActive(bool active) {
    m_bActive = active;
    // Text and Caption sit inside the type box and are disabled with it; the page-range controls
    // are not in this list and stay usable.
    for (QWidget* w : std::initializer_list<QWidget*>{m_pRows, m_pCols, m_pRowSpace, m_pColSpace, m_pTypeBox, m_pUnit,
                                                      m_pPreset, m_pAll, m_pNoSpace})
        w->setEnabled(active);
    // The loop has just enabled the spacing fields; OnNoSpace disables them again while No Space
    // is checked.
    if (active && m_pNoSpace->isChecked()) OnNoSpace();
    update();
}

QRect CLayoutPanelDlg::GridArea() const { return m_pArea->geometry(); }

QRect CLayoutPanelDlg::FitRect(const QRect& r, int w, int h, int type) {
    // The 64-bit products in the comparison below keep int sizes from overflowing.
    const int64_t W = r.width(), H = r.height();
    if (w <= 0 || h <= 0 || W <= 0 || H <= 0) return r;
    int64_t dw, dh;
    // Compares aspect ratios without dividing: when the content is relatively wider than r, its
    // width limits it. Example: r 200x300, content 827x1169, type 1: 300*827=248100 >=
    // 1169*200=233800, so dw=200, dh=1169*200/827=282, offset (0, 9).
    if (H * w >= int64_t(h) * W) {
        dw = type == 1 ? W : std::min<int64_t>(w, W);
        dh = h * dw / w;
    } else {
        dh = type == 1 ? H : std::min<int64_t>(h, H);
        dw = w * dh / h;
    }
    return QRect(int(r.left() + (W - dw) / 2), int(r.top() + (H - dh) / 2), int(dw), int(dh));
}

QRect CLayoutPanelDlg::PageRect() const {
    // The 1-pixel inset leaves the area's edge to the sunken border drawn last in paintEvent; type
    // 1 scales the paper up or down to fill the area.
    return FitRect(GridArea().adjusted(1, 1, -1, -1), int(m_fPaperWidth), int(m_fPaperHeight), 1);
}

void CLayoutPanelDlg::RebuildCells(bool keepState) {
    const QRect P = PageRect();
    const int rows = Rows(), cols = Cols();
    // The paper is in page units, kUnitsPerMm of them per mm. Example: a 200-px page of width 827
    // gives s≈0.242 and px≈0.952, so a 10-mm margin is 9.52 px.
    const double s = m_fPaperWidth > 0 ? P.width() / double(m_fPaperWidth) : 0.0;  // pixels per page unit
    const double px = s * kUnitsPerMm;                                             // pixels per mm
    const double rowGap = RowSpacing() * px, colGap = ColSpacing() * px;
    const double left = m_fMarginMm[0] * px, top = m_fMarginMm[1] * px;
    const double usableH = P.height() - (m_fMarginMm[1] + m_fMarginMm[3]) * px;
    // The width left after both margins and the cols-1 gaps is split evenly: 200 px, 9.52-px
    // margins, 3 cols and a 4.76-px (5-mm) gap give (200-19.04-9.52)/3=57.15, rounded to 57.
    const int cellW = RoundHalfUp((P.width() - (m_fMarginMm[0] + m_fMarginMm[2]) * px - (cols - 1) * colGap) / cols);
    const int cellH = RoundHalfUp((usableH - (rows - 1) * rowGap) / rows);
    if (keepState) {
        // Selection carries over by flat index, not by row and column, so after a change of cols a
        // selected index can land elsewhere; indices past the old grid start unselected.
        std::vector<CellItem> old = std::move(m_items);
        m_items.assign(size_t(rows) * size_t(cols), CellItem{});
        // Cells keep their types by index: the cell values hold them for
        // every index, also for cells a smaller grid left out.
        for (int i = 0; i < rows * cols; ++i) {
            CellItem& item = m_items[size_t(i)];
            item.index = i;
            item.picture = m_cells[size_t(i)].captionCell == 0;
            item.caption = m_cells[size_t(i)].captionOn != 0;
            item.selected = size_t(i) < old.size() && old[size_t(i)].selected;
        }
    }
    for (CellItem& item : m_items) {
        // Flat indices run row by row: index 7 in 3 cols is row 2, col 1.
        const int r = item.index / cols, c = item.index % cols;
        item.rect = QRect(int(P.left() + left + c * (colGap + cellW)), int(P.top() + top + r * (rowGap + cellH)), cellW,
                          cellH);
    }
    if (keepState) {
        // The last selected cell in index order decides what the type box shows; none hides it.
        const CellItem* selected = nullptr;
        for (const CellItem& item : m_items)
            if (item.selected) selected = &item;
        ShowTypeOf(selected);
        UpdateAllCheck();
    }
}

void CLayoutPanelDlg::OnGridSizeChanged() {
    if (m_bInit) return;
    RebuildCells(true);
    update();
}

void CLayoutPanelDlg::ApplyPreset(int index) {
    if (index < 0 || index >= int(std::size(kGridPresets))) return;
    // Suppressing the rebuild per spin box avoids an in-between grid: going from 4x3 to the 3x4
    // preset would first build 3x3 = 9 cells and drop the selection of indices 9 to 11.
    m_bInit = true;
    m_pRows->setValue(kGridPresets[index].rows);
    m_pCols->setValue(kGridPresets[index].cols);
    m_bInit = false;
    RebuildCells(true);
    update();
}

void CLayoutPanelDlg::SelectAll(bool select) {
    for (CellItem& item : m_items) item.selected = select;
    // Selecting shows the first cell's type; deselecting hides the type box.
    ShowTypeOf(select && !m_items.empty() ? &m_items.front() : nullptr);
    UpdateAllCheck();
    update();
}

void CLayoutPanelDlg::SetTextCells(bool text) {
    m_pText->setChecked(text);
    // paintEvent draws a caption strip only on picture cells, so Caption is disabled while Text is
    // on.
    m_pCaption->setEnabled(!text);
    for (CellItem& item : m_items) {
        if (!item.selected) continue;
        item.picture = !text;
        // Writing m_cells as well as the item keeps the type when RebuildCells(true) remakes the
        // items.
        m_cells[size_t(item.index)].captionCell = text ? 1 : 0;
    }
    update();
}

void CLayoutPanelDlg::SetCaptionCells(bool caption) {
    m_pCaption->setChecked(caption);
    for (CellItem& item : m_items) {
        if (!item.selected) continue;
        item.caption = caption;
        // Kept per index like the type, so it survives a grid change.
        m_cells[size_t(item.index)].captionOn = caption ? 1 : 0;
    }
    update();
}

void CLayoutPanelDlg::ShowTypeOf(const CellItem* item) {
    m_pTypeBox->setVisible(item != nullptr);
    if (!item) return;
    m_pText->setChecked(!item->picture);
    m_pCaption->setChecked(item->caption);
    m_pCaption->setEnabled(item->picture);
}

void CLayoutPanelDlg::UpdateAllCheck() {
    // An empty grid never counts as all selected.
    m_pAll->setChecked(!m_items.empty() &&
                       std::all_of(m_items.begin(), m_items.end(), [](const CellItem& i) { return i.selected; }));
}

void CLayoutPanelDlg::ToggleCurrentPage() {
    // Inverts the box; turning it on pins From and To to the current page and disables All pages,
    // turning it off only re-enables them.
    const bool on = !m_pCurrentPage->isChecked();
    m_pCurrentPage->setChecked(on);
    m_pFrom->setEnabled(!on);
    m_pTo->setEnabled(!on);
    m_pAllPages->setEnabled(!on);
    if (on) {
        m_pFrom->setValue(m_nCurrentPage);
        m_pTo->setValue(m_nCurrentPage);
    }
}

void CLayoutPanelDlg::OnAllPages() {
    const bool on = m_pAllPages->isChecked();
    m_pFrom->setEnabled(!on);
    m_pTo->setEnabled(!on);
    // Current page stays disabled whenever m_bNoCurrentPage is set.
    m_pCurrentPage->setEnabled(!on && !m_bNoCurrentPage);
    if (on) {
        m_pFrom->setValue(1);
        // setValue clamps to the range set in Init, so a page count below 1 gives 1.
        m_pTo->setValue(m_nPageCount);
    }
}

void CLayoutPanelDlg::OnNoSpace() {
    const bool on = m_pNoSpace->isChecked();
    if (on) {
        m_pRowSpace->SetMillimeters(0);
        m_pColSpace->SetMillimeters(0);
    }
    // Also disabled while the panel is inactive, so this handler and SetActive agree.
    m_pRowSpace->setEnabled(!on && m_bActive);
    m_pColSpace->setEnabled(!on && m_bActive);
    RebuildCells(true);
    update();
}

void CLayoutPanelDlg::OnUnitChanged() {
    // Index 0 is Inches and 1 Millimeters, as added in the constructor; the fields keep their
    // millimetre value and change only how they show it.
    const bool inches = m_pUnit->currentIndex() == 0;
    m_pRowSpace->SetInches(inches);
    m_pColSpace->SetInches(inches);
}

// ----------------------------------------------------------------- mouse and keys

void CLayoutPanelDlg::mousePressEvent(QMouseEvent* event) {
    const QPoint pt = event->position().toPoint();
    // Only left presses inside the page act, and only while active; the rest go to QWidget.
    if (!m_bActive || event->button() != Qt::LeftButton || !PageRect().contains(pt)) {
        QWidget::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    CellItem* hit = nullptr;
    for (CellItem& item : m_items)
        if (item.rect.contains(pt)) hit = &item;
    if (hit) {
        for (CellItem& item : m_items)
            if (&item != hit && !ctrl) item.selected = false;
        // A plain click selects only the hit cell; Ctrl+click toggles it and keeps the rest. The
        // type box shows the hit cell even when Ctrl just deselected it.
        hit->selected = ctrl ? !hit->selected : true;
        ShowTypeOf(hit);
    } else {
        for (CellItem& item : m_items) item.selected = false;
        ShowTypeOf(nullptr);
    }
    // A band starts on every press inside the page, hit or miss; moving then replaces the click's
    // selection with the band's.
    m_bBand = true;
    m_ptAnchor = pt;
    m_rcBand = QRect();
    m_pAll->setChecked(false);
    update();
}

void CLayoutPanelDlg::mouseMoveEvent(QMouseEvent* event) {
    if (!m_bBand) return;
    const QPoint pt = event->position().toPoint();
    // The band runs from the anchor to the pointer in any direction and is clipped to the page;
    // each cell it touches is selected, all others cleared, and the type box shows the last of
    // them.
    m_rcBand = QRect(m_ptAnchor, pt + QPoint(1, 1)).normalized().intersected(PageRect());
    const CellItem* last = nullptr;
    for (CellItem& item : m_items) {
        item.selected = item.rect.intersects(m_rcBand);
        if (item.selected) last = &item;
    }
    ShowTypeOf(last);
    UpdateAllCheck();
    update();
}

void CLayoutPanelDlg::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_bBand) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // The band's selection stays; only its rectangle is erased.
    m_bBand = false;
    m_rcBand = QRect();
    update();
}

void CLayoutPanelDlg::keyPressEvent(QKeyEvent* event) {
    // QKeySequence::SelectAll is the platform's select-all shortcut, such as Ctrl+A; StrongFocus
    // and the focus taken on a press let the panel receive it.
    if (m_bActive && event->matches(QKeySequence::SelectAll)) {
        SelectAll(true);
        return;
    }
    QWidget::keyPressEvent(event);
}

void CLayoutPanelDlg::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The page rect follows the area's size, so only rectangles are recomputed; types and
    // selection stay.
    RebuildCells(false);
}

// ----------------------------------------------------------------- drawing

void CLayoutPanelDlg::DrawSheet(QPainter& p, const QRect& ground, const QRect& page,
                                const std::array<float, 4>& marginMm, double pixelsPerMm, bool active) {
    p.fillRect(ground, kGround);
    p.setPen(QPen(active ? kSheetPen : kInactivePen, 2));
    p.setBrush(kSheet);
    p.drawRect(page);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kMarginLine, 1, Qt::DotLine));
    // Margin lines cross the whole page, each inset from its edge by the margin in pixels,
    // truncated.
    const int l = page.left() + int(marginMm[0] * pixelsPerMm), t = page.top() + int(marginMm[1] * pixelsPerMm);
    const int r = page.right() - int(marginMm[2] * pixelsPerMm), b = page.bottom() - int(marginMm[3] * pixelsPerMm);
    p.drawLine(l, page.top(), l, page.bottom());
    p.drawLine(r, page.top(), r, page.bottom());
    p.drawLine(page.left(), t, page.right(), t);
    p.drawLine(page.left(), b, page.right(), b);
}

void CLayoutPanelDlg::DrawCell(QPainter& p, const QRect& r, bool selected, bool active) {
    p.setPen(QPen(active ? kSheetPen : kInactivePen, 2));
    // An inactive panel fills the selection grey instead of blue.
    p.setBrush(selected ? (active ? kSelected : kSelectedInactive) : kSheet);
    p.drawRect(r);
    p.setBrush(Qt::NoBrush);
}

void CLayoutPanelDlg::DrawLabel(QPainter& p, const QRect& r, const QString& text, bool onSelected) {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    p.setFont(font);
    p.setPen(onSelected ? kSheet : kLabel);
    // The text is elided to the rectangle's width so it never spills out of a narrow cell.
    p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, QFontMetrics(font).elidedText(text, Qt::ElideRight, r.width()));
}

void CLayoutPanelDlg::DrawCellIcon(QPainter& p, const QRect& r, bool picture) const {
    // A picture cell shows a landscape (hills under a sun), a caption cell
    // lines of text; both fitted into the cell without enlarging.
    const QRect icon = FitRect(r.adjusted(4, 4, -4, -4), 32, 32, 2);
    // Cells with room for less than a 6-px icon get none.
    if (icon.width() < 6 || icon.height() < 6) return;
    // save and restore keep antialiasing, pen and brush from carrying over to later cells and
    // labels.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink = m_bActive ? QColor(70, 100, 170) : QColor(140, 140, 140);
    if (picture) {
        p.setPen(QPen(ink, 1));
        p.setBrush(QColor(230, 240, 255));
        p.drawRect(icon);
        p.setBrush(m_bActive ? QColor(240, 190, 60) : QColor(200, 200, 200));
        const int d = std::max(icon.width() / 5, 2);
        // The sun's diameter is a fifth of the icon width, at least 2, near the top-right corner;
        // a 32-px icon gives d=6.
        p.drawEllipse(QRect(icon.right() - 2 * d, icon.top() + d / 2, d, d));
        p.setBrush(m_bActive ? QColor(90, 160, 90) : QColor(160, 160, 160));
        const QPolygon hills{{icon.left(), icon.bottom()},
                             {icon.left() + icon.width() / 3, icon.top() + icon.height() / 2},
                             {icon.left() + icon.width() / 2, icon.top() + icon.height() * 2 / 3},
                             {icon.left() + icon.width() * 3 / 4, icon.top() + icon.height() * 2 / 5},
                             {icon.right(), icon.bottom()}};
        p.drawPolygon(hills);
    } else {
        p.setPen(QPen(ink, std::max(icon.height() / 12, 1)));
        const int lines = 4;
        for (int i = 0; i < lines; ++i) {
            // Four lines split the height evenly, the last two thirds long; in a 32-px icon they
            // fall 6, 12, 19 and 25 px down with a 2-px pen.
            const int y = icon.top() + (i + 1) * icon.height() / (lines + 1);
            const int right = i == lines - 1 ? icon.left() + icon.width() * 2 / 3 : icon.right();
            p.drawLine(icon.left(), y, right, y);
        }
    }
    p.restore();
}

void CLayoutPanelDlg::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect area = GridArea();
    const QRect P = PageRect();
    // Same pixels per mm as RebuildCells, so margin lines and cells line up.
    const double px = m_fPaperWidth > 0 ? P.width() / double(m_fPaperWidth) * kUnitsPerMm : 0.0;
    DrawSheet(p, area, P, m_fMarginMm, px, m_bActive);
    for (const CellItem& item : m_items) {
        DrawCell(p, item.rect, item.selected, m_bActive);
        QRect body = item.rect;
        // A picture cell with its caption switch on gets a 12-px strip at its bottom, drawn as a
        // cell of its own with a label.
        if (item.picture && item.caption) {
            const QRect strip(item.rect.left(), item.rect.bottom() - kCaptionStrip + 1, item.rect.width(),
                              kCaptionStrip);
            DrawCell(p, strip, item.selected, m_bActive);
            DrawLabel(p, strip, tr("Caption"), item.selected && m_bActive);
        }
        // Every icon area leaves out the strip height, with or without a caption, so icons sit
        // alike in all cells.
        body.setBottom(body.bottom() - kCaptionStrip);
        DrawCellIcon(p, body, item.picture);
    }
    if (m_bBand && !m_rcBand.isEmpty()) {
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        // The adjustment keeps the 1-px outline inside the band.
        p.drawRect(m_rcBand.adjusted(0, 0, -1, -1));
    }
    // Two sunken borders around the area.
    p.setPen(QColor(160, 160, 160));
    p.drawLine(area.topLeft(), area.topRight());
    p.drawLine(area.topLeft(), area.bottomLeft());
    p.setPen(Qt::white);
    p.drawLine(area.bottomLeft(), area.bottomRight());
    p.drawLine(area.topRight(), area.bottomRight());
}

}  // namespace quillane
