/*
 * Implements the arrange dialog whose public fields the caller fills before exec and reads back
 * after acceptance. exec first runs OnInitDialog, which copies those fields into the contact-sheet
 * panel and the By Size controls. The slots then keep the millimetre fields in step with the
 * controls, repaint the preview and re-check OK. The By Size preview is painted through an event
 * filter from PreviewCells, which runs the By Size packing in page units and converts its cells
 * back to millimetres. accept refuses a contact-sheet grid whose spacing leaves no room, then
 * copies the page range, grid and cell captions back into the fields.
 */
#include "quillane/layout/dialogs/layoutdlg.h"

#include "quillane/document/bysizepacking.h"
#include "quillane/document/pagelayout.h"
#include "quillane/document/quillanedoc.h"
#include "quillane/layout/dialogs/helptopic.h"
#include "quillane/layout/dialogs/layoutpaneldlg.h"
#include "quillane/layout/dialogs/lengthspin.h"
#include "quillane/layout/dialogs/printsizecombo.h"

#include "common/widgets/hyperlinkstatic.h"
#include "common/widgets/xpbutton.h"
#include "platform/geometry/geometry.h"
#include "platform/profile/profile.h"
#include "platform/ui/messagebox.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace quillane {

namespace {

const QString kOptionsSection = QStringLiteral("Options");
const QString kWizardKey = QStringLiteral("Wizard");
// The preview draws at most this many prints (tiny prints on a big page
// would otherwise be millions of rectangles).
constexpr size_t kMaxPreviewCells = 2000;

}  // namespace

CLayoutDlg::CLayoutDlg(QWidget* parent) : QDialog(parent), m_strTitle(tr("Arrange")) {
    setObjectName(QStringLiteral("LayoutDlg"));
    m_pManual = new QRadioButton(tr("Manual"), this);
    m_pContact = new QRadioButton(tr("Contact Sheet"), this);
    m_pBySize = new QRadioButton(tr("By Size(Auto)"), this);
    auto* modes = new QButtonGroup(this);
    // The button ids are the ARRANGE_ constants, but OnModeChanged reads the checked states rather
    // than the ids.
    modes->addButton(m_pManual, ARRANGE_MANUAL);
    modes->addButton(m_pContact, ARRANGE_CONTACT_SHEET);
    modes->addButton(m_pBySize, ARRANGE_BY_SIZE);
    auto* modeBox = new QGroupBox(tr("Arrange Mode"), this);
    auto* modeLayout = new QHBoxLayout(modeBox);
    for (QRadioButton* b : {m_pManual, m_pContact, m_pBySize}) modeLayout->addWidget(b);
    modeLayout->addStretch();

    m_pPanel = new CLayoutPanelDlg(this);

    // The By Size controls.
    m_pBySizeBox = new QWidget(this);
    m_pFrom = new QSpinBox(m_pBySizeBox);
    m_pTo = new QSpinBox(m_pBySizeBox);
    m_pAllPages = new QCheckBox(tr("All pages"), m_pBySizeBox);
    m_pCurrentPage = new QCheckBox(tr("Current page"), m_pBySizeBox);
    m_pSavingMode = new QCheckBox(tr("Saving Mode"), m_pBySizeBox);
    m_pNoSpace = new QCheckBox(tr("No Space"), m_pBySizeBox);
    m_pWidth = new CLengthSpin(10000, 10000, m_pBySizeBox);
    m_pHeight = new CLengthSpin(10000, 10000, m_pBySizeBox);
    m_pSpaceX = new CLengthSpin(5000, 5000, m_pBySizeBox);
    m_pSpaceY = new CLengthSpin(5000, 5000, m_pBySizeBox);
    m_pUnit = new QComboBox(m_pBySizeBox);
    m_pUnit->addItem(tr("Inches"));
    m_pUnit->addItem(tr("Millimeters"));
    m_pSize = new CPrintSizeCombo(m_pBySizeBox);
    m_pPreview = new QWidget(m_pBySizeBox);
    m_pPreview->setMinimumSize(220, 260);
    // Clicks on the preview go to the widgets beneath it, so the drawing takes no input.
    m_pPreview->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_pPreview->setAccessibleName(tr("Preview"));
    // The preview paints itself: in a dialog whose content scrolls on a small
    // screen, a drawing on the dialog behind it would show through elsewhere.
    m_pPreview->installEventFilter(this);
    m_pFrom->setAccessibleName(tr("From"));
    m_pTo->setAccessibleName(tr("To"));
    m_pWidth->setAccessibleName(tr("Width"));
    m_pHeight->setAccessibleName(tr("Height"));
    m_pSpaceX->setAccessibleName(tr("Horiz. Space"));
    m_pSpaceY->setAccessibleName(tr("Vert. Space"));
    m_pUnit->setAccessibleName(tr("Unit"));
    m_pSize->setAccessibleName(tr("Size"));
    auto* sizeBox = new QGroupBox(tr("Size"), m_pBySizeBox);
    auto* sizeForm = new QFormLayout(sizeBox);
    sizeForm->addRow(tr("Size"), m_pSize);
    sizeForm->addRow(tr("Width:"), m_pWidth);
    sizeForm->addRow(tr("Height:"), m_pHeight);
    sizeForm->addRow(tr("Horiz. Space:"), m_pSpaceX);
    sizeForm->addRow(tr("Vert. Space:"), m_pSpaceY);
    sizeForm->addRow(tr("Unit"), m_pUnit);
    sizeForm->addRow(m_pNoSpace);
    sizeForm->addRow(m_pSavingMode);
    auto* pagesBox = new QGroupBox(tr("Pages"), m_pBySizeBox);
    auto* pagesForm = new QFormLayout(pagesBox);
    pagesForm->addRow(tr("From:"), m_pFrom);
    pagesForm->addRow(tr("To:"), m_pTo);
    pagesForm->addRow(m_pAllPages);
    pagesForm->addRow(m_pCurrentPage);
    auto* bySizeSide = new QVBoxLayout;
    bySizeSide->addWidget(sizeBox);
    bySizeSide->addWidget(pagesBox);
    bySizeSide->addStretch();
    auto* bySizeLayout = new QHBoxLayout(m_pBySizeBox);
    bySizeLayout->setContentsMargins(0, 0, 0, 0);
    bySizeLayout->addWidget(m_pPreview, 1);
    bySizeLayout->addLayout(bySizeSide);

    m_pNoWizard = new QCheckBox(tr("Don't display the window when startup"), this);
    auto* help = new CXPButton(tr("Help"), this);
    m_pOk = new CXPButton(tr("OK"), this);
    auto* cancel = new CXPButton(tr("Cancel"), this);
    m_pOk->setDefault(true);
    connect(help, &QPushButton::clicked, this, &CLayoutDlg::ShowHelp);
    // OK goes through the overridden accept, which may keep the dialog open.
    connect(m_pOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_pNoWizard);
    buttons->addStretch();
    buttons->addWidget(help);
    buttons->addWidget(m_pOk);
    buttons->addWidget(cancel);
    auto* top = new QVBoxLayout(this);
    top->addWidget(modeBox);
    top->addWidget(m_pPanel, 1);
    top->addWidget(m_pBySizeBox, 1);
    top->addLayout(buttons);

    // The checked radio, however it was checked: a click, a key or a
    // screen reader's toggle, which sends no click.
    connect(modes, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on) OnModeChanged();
    });
    connect(m_pNoWizard, &QCheckBox::clicked, this, [this](bool on) {
        // Kept at once, also when the dialog is then cancelled.
        m_bNoWizard = on ? 1 : 0;
        CProfile::WriteProfileInt(kOptionsSection, kWizardKey, m_bNoWizard);
    });
    connect(m_pAllPages, &QCheckBox::clicked, this, &CLayoutDlg::OnAllPages);
    connect(m_pCurrentPage, &QCheckBox::clicked, this, &CLayoutDlg::OnCurrentPage);
    connect(m_pSavingMode, &QCheckBox::clicked, this, [this](bool on) {
        m_bSavingMode = on ? 1 : 0;
        m_pPreview->update();
        UpdateOkButton();
    });
    connect(m_pNoSpace, &QCheckBox::clicked, this, &CLayoutDlg::OnNoSpace);
    connect(m_pSize, &QComboBox::currentIndexChanged, this, &CLayoutDlg::OnSizeChanged);
    connect(m_pUnit, &QComboBox::currentIndexChanged, this, &CLayoutDlg::OnUnitChanged);
    // Each length spin writes its own millimetre field; the unit combo changes only what the spins
    // show, never these values.
    const std::pair<CLengthSpin*, float*> lengths[] = {{m_pWidth, &m_fCellWidth},
                                                       {m_pHeight, &m_fCellHeight},
                                                       {m_pSpaceX, &m_fSizeSpaceX},
                                                       {m_pSpaceY, &m_fSizeSpaceY}};
    for (const auto& [spin, field] : lengths)
        connect(spin, &CLengthSpin::millimetersChanged, this, [this, field = field](float mm) {
            *field = mm;
            m_pPreview->update();
            UpdateOkButton();
        });
}

CLayoutDlg::~CLayoutDlg() = default;

QRadioButton* CLayoutDlg::ModeButton(int mode) const {
    // Any mode other than Manual or By Size selects the Contact Sheet button.
    return mode == ARRANGE_MANUAL ? m_pManual : mode == ARRANGE_BY_SIZE ? m_pBySize : m_pContact;
}

int CLayoutDlg::exec() {
    // The controls are filled here rather than in the constructor, so the caller's fields must be
    // set before exec, and each exec re-reads them.
    OnInitDialog();
    return QDialog::exec();
}

void CLayoutDlg::OnInitDialog() {
    setWindowTitle(m_strTitle);
    // The panel.
    CLayoutPanelDlg& panel = *m_pPanel;
    // Panel cells beyond the caller's list (including all of them when m_cells is empty) start as
    // {0, 1, 0}; the third member is always reset to 0.
    for (size_t i = 0; i < panel.m_cells.size(); ++i)
        panel.m_cells[i] = i < m_cells.size() ? CLayoutCell{m_cells[i].captionCell, m_cells[i].captionOn, 0}
                                              : CLayoutCell{0, 1, 0};
    panel.m_nPageCount = m_nPageCount;
    panel.m_nCurrentPage = m_nCurrentPage;
    // The panel takes the paper size in page units, while its margins stay in millimetres.
    panel.m_fPaperWidth = float(m_fPageWidth * kPageUnitsPerMm);
    panel.m_fPaperHeight = float(m_fPageHeight * kPageUnitsPerMm);
    panel.m_fMarginMm = m_fMargin;
    panel.m_bNoCurrentPage = m_bNoCurrentPage != 0;
    panel.Init(m_nRows, m_nCols, m_fRowSpace, m_fColSpace);

    // The page range of By Size: the current page.
    for (QSpinBox* spin : {m_pFrom, m_pTo}) spin->setRange(1, std::max(m_nPageCount, 1));
    m_pFrom->setValue(m_nCurrentPage);
    m_pTo->setValue(m_nCurrentPage);
    m_pCurrentPage->setEnabled(!m_bNoCurrentPage);
    // OnCurrentPage flips this flag, so clearing it first makes the dialog always open with
    // "Current page" checked and From and To both set to the current page.
    m_bCurrentPage = 0;
    OnCurrentPage();

    // Print size and spacings.
    m_pWidth->SetTypeLimit(int(m_fPageWidth * 10));
    m_pHeight->SetTypeLimit(int(m_fPageHeight * 10));
    m_pWidth->SetMillimeters(m_fCellWidth);
    m_pHeight->SetMillimeters(m_fCellHeight);
    m_pSpaceX->SetMillimeters(m_fSizeSpaceX);
    m_pSpaceY->SetMillimeters(m_fSizeSpaceY);
    // The saved spacings keep their 3 mm defaults here, so unchecking No Space afterwards restores
    // 3 mm, not 0.
    if (m_fSizeSpaceX == 0 && m_fSizeSpaceY == 0) {
        m_pNoSpace->setChecked(true);
        m_pSpaceX->setEnabled(false);
        m_pSpaceY->setEnabled(false);
    }
    // Index 1 is Millimeters, from the order in which the constructor adds the items.
    m_pUnit->setCurrentIndex(1);
    // The standard print size the page's size falls on is named, the size
    // itself kept as the page holds it.
    const int row = CPrintSizeCombo::FindRow(m_fCellWidth, m_fCellHeight);
    {
        // Without the blocker, OnSizeChanged would replace the page's width and height with the
        // standard size's own numbers.
        const QSignalBlocker quiet(m_pSize);
        m_pSize->setCurrentIndex(row);
    }
    // Row 0 or below means no standard size, so only then can width and height be typed.
    m_pWidth->setEnabled(row <= 0);
    m_pHeight->setEnabled(row <= 0);
    m_pSavingMode->setChecked(m_bSavingMode != 0);

    m_bNoWizard = StoredNoWizard();
    m_pNoWizard->setChecked(m_bNoWizard != 0);

    ModeButton(m_nArrangeMode)->setChecked(true);
    OnModeChanged();
}

void CLayoutDlg::OnModeChanged() {
    m_nArrangeMode = m_pManual->isChecked()   ? ARRANGE_MANUAL
                     : m_pBySize->isChecked() ? ARRANGE_BY_SIZE
                                              : ARRANGE_CONTACT_SHEET;
    const bool bySize = m_nArrangeMode == ARRANGE_BY_SIZE;
    // The part that goes hides before the other shows: showing a part lays
    // the dialog out at once, and with both shown it would grow to hold both.
    QWidget* shown = bySize ? m_pBySizeBox : static_cast<QWidget*>(m_pPanel);
    QWidget* hidden = bySize ? static_cast<QWidget*>(m_pPanel) : m_pBySizeBox;
    hidden->hide();
    shown->show();
    // Manual also shows the panel, but only Contact Sheet makes it active.
    m_pPanel->SetActive(m_nArrangeMode == ARRANGE_CONTACT_SHEET);
    UpdateOkButton();
    m_pPreview->update();
}

void CLayoutDlg::OnAllPages() {
    m_bAllPages = m_pAllPages->isChecked() ? 1 : 0;
    m_pFrom->setEnabled(!m_bAllPages);
    m_pTo->setEnabled(!m_bAllPages);
    // "Current page" comes back only when the caller allowed it through m_bNoCurrentPage.
    m_pCurrentPage->setEnabled(!m_bAllPages && !m_bNoCurrentPage);
    if (m_bAllPages) {
        m_pFrom->setValue(1);
        m_pTo->setValue(m_nPageCount);
    }
}

void CLayoutDlg::OnCurrentPage() {
    // The flag is toggled rather than read from the box, because the box's clicked signal arrives
    // after its state changed and OnInitDialog calls this directly; setChecked then brings the box
    // in line with the flag.
    m_bCurrentPage = m_bCurrentPage ? 0 : 1;
    m_pCurrentPage->setChecked(m_bCurrentPage != 0);
    m_pFrom->setEnabled(!m_bCurrentPage);
    m_pTo->setEnabled(!m_bCurrentPage);
    m_pAllPages->setEnabled(!m_bCurrentPage);
    if (m_bCurrentPage) {
        m_pFrom->setValue(m_nCurrentPage);
        m_pTo->setValue(m_nCurrentPage);
    }
}

void CLayoutDlg::OnSizeChanged(int index) {
    // Index 0 or below is the free size, whose width and height the user types; a standard size
    // overwrites both fields and the spins.
    const bool free = index <= 0;
    m_pWidth->setEnabled(free);
    m_pHeight->setEnabled(free);
    if (free) return;
    m_fCellWidth = CPrintSizeCombo::WidthMm(index);
    m_fCellHeight = CPrintSizeCombo::HeightMm(index);
    m_pWidth->SetTypeLimit(10000);
    m_pHeight->SetTypeLimit(10000);
    m_pWidth->SetMillimeters(m_fCellWidth);
    m_pHeight->SetMillimeters(m_fCellHeight);
    m_pPreview->update();
    UpdateOkButton();
}

void CLayoutDlg::OnUnitChanged() {
    // Index 0 is Inches; the stored millimetre values stay as they are.
    const bool inches = m_pUnit->currentIndex() == 0;
    for (CLengthSpin* spin : {m_pWidth, m_pHeight, m_pSpaceX, m_pSpaceY}) spin->SetInches(inches);
    m_pPreview->update();
}

void CLayoutDlg::OnNoSpace() {
    const bool on = m_pNoSpace->isChecked();
    // Turning No Space on saves the spacings so turning it off restores them, e.g. 3 and 3 mm go
    // to 0 and come back as 3 and 3.
    if (on) {
        m_fSavedSpaceX = m_fSizeSpaceX;
        m_fSavedSpaceY = m_fSizeSpaceY;
        m_fSizeSpaceX = m_fSizeSpaceY = 0;
    } else {
        m_fSizeSpaceX = m_fSavedSpaceX;
        m_fSizeSpaceY = m_fSavedSpaceY;
    }
    m_pSpaceX->SetMillimeters(m_fSizeSpaceX);
    m_pSpaceY->SetMillimeters(m_fSizeSpaceY);
    m_pSpaceX->setEnabled(!on);
    m_pSpaceY->setEnabled(!on);
    m_pPreview->update();
    UpdateOkButton();
}

std::vector<CFloatRect> CLayoutDlg::PreviewCells() const {
    std::vector<CFloatRect> cells;
    // A print taller than the page inside its margins places nothing, turned
    // or not.
    if (m_fCellHeight > m_fPageHeight - m_fMargin[1] - m_fMargin[3] + m_fSizeSpaceY) return cells;
    // The packing of the arrangement, in page units so that the standard
    // sizes of saving mode apply.
    const auto units = [](float mm) { return float(mm * kPageUnitsPerMm); };
    CBySizePacking in;
    in.pageWidth = units(m_fPageWidth);
    in.pageHeight = units(m_fPageHeight);
    in.margins = CMarginsF{units(m_fMargin[0]), units(m_fMargin[1]), units(m_fMargin[2]), units(m_fMargin[3])};
    in.cellWidth = units(m_fCellWidth);
    in.cellHeight = units(m_fCellHeight);
    in.spacingX = units(m_fSizeSpaceX);
    in.spacingY = units(m_fSizeSpaceY);
    in.savingMode = m_bSavingMode != 0;
    const auto mm = [](float u) { return float(u * kMmPerPageUnit); };
    // The first callback lets the packing go on while fewer than kMaxPreviewCells cells are
    // placed; the second converts each placed cell back to millimetres and keeps it.
    PackBySize(
        in, [&cells] { return cells.size() < kMaxPreviewCells; },
        [&](float x, float y, float w, float h) {
            cells.push_back(CFloatRect{mm(x), mm(y), mm(x + w), mm(y + h)});
            return true;
        });
    return cells;
}

QRect CLayoutDlg::PreviewPageRect() const {
    // The preview's rectangle in dialog coordinates, inset by one pixel on every side.
    const QRect area(m_pPreview->mapTo(this, QPoint(0, 0)), m_pPreview->size());
    // The page is passed in tenths of a millimetre, e.g. 2100 by 2970 for A4.
    return CLayoutPanelDlg::FitRect(area.adjusted(1, 1, -1, -1), int(m_fPageWidth * 10), int(m_fPageHeight * 10), 1);
}

bool CLayoutDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_pPreview || event->type() != QEvent::Paint) return QDialog::eventFilter(watched, event);
    // Outside By Size the paint event is swallowed, so nothing is drawn.
    if (m_nArrangeMode != ARRANGE_BY_SIZE) return true;
    QPainter p(m_pPreview);
    const QRect area(QPoint(0, 0), m_pPreview->size());
    // PreviewPageRect is in dialog coordinates; shifting it by the preview's offset makes it
    // relative to the preview widget.
    const QRect page = PreviewPageRect().translated(-m_pPreview->mapTo(this, QPoint(0, 0)));
    // Pixels per millimetre, e.g. a page 200 pixels wide for 210 mm gives about 0.95; a zero page
    // width gives 0 and every cell collapses onto the page's corner.
    const double px = m_fPageWidth > 0 ? page.width() / double(m_fPageWidth) : 0.0;
    CLayoutPanelDlg::DrawSheet(p, area, page, m_fMargin, px, true);
    for (const CFloatRect& c : PreviewCells()) {
        // One is taken from the right and bottom because a QRect built from two corner points
        // includes both.
        const QRect r(QPoint(page.left() + RoundHalfUp(c.left * px), page.top() + RoundHalfUp(c.top * px)),
                      QPoint(page.left() + RoundHalfUp(c.right * px) - 1, page.top() + RoundHalfUp(c.bottom * px) - 1));
        CLayoutPanelDlg::DrawCell(p, r, false, true);
        CLayoutPanelDlg::DrawLabel(
            p, r, QString::asprintf("%.1fx%.1f", double(c.Width()) * 0.03937, double(c.Height()) * 0.03937));
    }
    return true;
}

// Runs the whole preview packing again; in By Size, OK is enabled only while at least one print
// fits.
void CLayoutDlg::UpdateOkButton() { m_pOk->setEnabled(m_nArrangeMode != ARRANGE_BY_SIZE || !PreviewCells().empty()); }

QWidget* CLayoutDlg::SpacingThatDoesNotFit() const {
    const auto units = [](float mm) { return float(mm * kPageUnitsPerMm); };
    CPageLayout grid;
    grid.m_nRows = m_pPanel->Rows();
    grid.m_nCols = m_pPanel->Cols();
    // With No Space on, both spacings count as zero, as accept also stores them.
    grid.m_fRowSpacing = m_pPanel->NoSpace() ? 0.0f : units(m_pPanel->RowSpacing());
    grid.m_fColSpacing = m_pPanel->NoSpace() ? 0.0f : units(m_pPanel->ColSpacing());
    const CMarginsF margins{units(m_fMargin[0]), units(m_fMargin[1]), units(m_fMargin[2]), units(m_fMargin[3])};
    const float W = units(m_fPageWidth), H = units(m_fPageHeight);
    if (grid.GridFits(W, H, margins)) return nullptr;
    // A cell height under one page unit points at the row spacing field, otherwise at the column
    // spacing.
    return grid.GridCellHeight(H, margins) < 1.0f ? static_cast<QWidget*>(m_pPanel->RowSpaceSpin())
                                                  : static_cast<QWidget*>(m_pPanel->ColSpaceSpin());
}

void CLayoutDlg::ShowHelp() { CHelpTopic::Show(QStringLiteral("arrangemode")); }

void CLayoutDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        ShowHelp();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CLayoutDlg::accept() {
    // Spacings wider than the page would leave the pictures no room: told,
    // and the dialog stays open for another choice.
    if (QWidget* spacing = m_nArrangeMode == ARRANGE_CONTACT_SHEET ? SpacingThatDoesNotFit() : nullptr) {
        AfxMessageBox(CQuillaneDoc::LayoutExceedsPaperMessage(), MB_OK | MB_ICONEXCLAMATION);
        // A disabled field, e.g. with No Space on, cannot take the focus, so it is skipped.
        if (spacing->isEnabled()) spacing->setFocus(Qt::OtherFocusReason);
        return;
    }
    // By Size takes its page range from its own spins; the other modes take the range and the page
    // flags from the panel.
    if (m_nArrangeMode == ARRANGE_BY_SIZE) {
        m_nFromPage = m_pFrom->value();
        m_nToPage = m_pTo->value();
    } else {
        m_bCurrentPage = m_pPanel->CurrentPage() ? 1 : 0;
        m_bAllPages = m_pPanel->AllPages() ? 1 : 0;
        m_nFromPage = m_pPanel->FromPage();
        m_nToPage = m_pPanel->ToPage();
    }
    // The range is stored ascending, e.g. From 5 and To 2 become 2 and 5.
    if (m_nFromPage > m_nToPage) std::swap(m_nFromPage, m_nToPage);
    m_nRows = m_pPanel->Rows();
    m_nCols = m_pPanel->Cols();
    m_fRowSpace = m_pPanel->NoSpace() ? 0.0f : m_pPanel->RowSpacing();
    m_fColSpace = m_pPanel->NoSpace() ? 0.0f : m_pPanel->ColSpacing();
    // The panel's cells are read for the first rows times cols entries, in the order the panel
    // keeps them.
    m_cells.assign(size_t(m_nRows) * size_t(m_nCols), CLayoutCell{});
    bool allCaption = true;
    for (size_t i = 0; i < m_cells.size(); ++i) {
        const CLayoutCell& c = m_pPanel->m_cells[i];
        m_cells[i] = CLayoutCell{c.captionCell, c.captionOn, 0};
        // Stays true only when every cell is a caption cell, and also when the grid has no cells.
        allCaption = allCaption && c.captionCell != 0;
    }
    m_bAllCaptionCells = allCaption ? 1 : 0;
    QDialog::accept();
}

// Defaults to 0, so the start-up wizard shows until the box has once been checked.
int CLayoutDlg::StoredNoWizard() { return CProfile::GetProfileInt(kOptionsSection, kWizardKey, 0); }

}  // namespace quillane
