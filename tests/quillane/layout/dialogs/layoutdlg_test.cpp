// The Layout dialog and its contact-sheet panel driven offscreen: what they
// open with, what the user's choices hand back, the By Size preview and the
// cell grid.
#include "quillane/layout/dialogs/layoutdlg.h"
#include "quillane/layout/dialogs/layoutpaneldlg.h"
#include "quillane/layout/dialogs/lengthspin.h"
#include "quillane/layout/dialogs/printsizecombo.h"

#include "common/widgets/xpbutton.h"
#include "platform/profile/profile.h"
#include "tests/support/testprofile.h"
#include "tests/support/whenmodal.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

using namespace quillane;

namespace {

// Runs the dialog; `act` plays the user (the dialog is accepted after it
// unless it closed the dialog itself).
template <class Fn>
int RunLayoutDlg(CLayoutDlg& dlg, Fn&& act) {
    CWhenModal<CLayoutDlg> user([&act](CLayoutDlg& d) {
        d.resize(760, 560);
        QApplication::processEvents();
        act(d);
        if (d.isVisible()) d.accept();
    });
    return dlg.exec();
}

// The cells of the panel's grid.
QPoint CellCentre(const CLayoutPanelDlg& panel, int i) { return panel.Cells()[size_t(i)].rect.center(); }

TEST(LayoutDlg, HandsBackTheGridCellsAndPagesChosenInThePanel) {
    CTestProfile profile;
    CLayoutDlg dlg;
    dlg.m_nPageCount = 3;
    dlg.m_nCurrentPage = 2;
    dlg.m_bNoCurrentPage = 0;
    dlg.m_nRows = 2;
    dlg.m_nCols = 2;
    dlg.m_fRowSpace = 3;
    dlg.m_fColSpace = 4;
    dlg.m_cells = {CLayoutCell{0, 1, 1}, CLayoutCell{1, 0, 1}, CLayoutCell{0, 0, 0}, CLayoutCell{0, 1, 0}};
    ASSERT_EQ(RunLayoutDlg(dlg,
                           [](CLayoutDlg& d) {
                               CLayoutPanelDlg& panel = *d.Panel();
                               ASSERT_EQ(panel.Cells().size(), 4u);
                               EXPECT_FALSE(panel.Cells()[1].picture);
                               EXPECT_TRUE(panel.Cells()[0].selected);
                               // Cell 3 becomes a text cell.
                               QTest::mouseClick(&panel, Qt::LeftButton, Qt::NoModifier, CellCentre(panel, 3));
                               EXPECT_FALSE(panel.Cells()[0].selected);
                               panel.TextCheck()->click();
                               EXPECT_FALSE(panel.CaptionCheck()->isEnabled());
                           }),
              QDialog::Accepted);
    EXPECT_EQ(dlg.m_nArrangeMode, ARRANGE_CONTACT_SHEET);
    EXPECT_EQ(dlg.m_nRows, 2);
    EXPECT_EQ(dlg.m_nCols, 2);
    EXPECT_FLOAT_EQ(dlg.m_fRowSpace, 3.0f);
    EXPECT_FLOAT_EQ(dlg.m_fColSpace, 4.0f);
    EXPECT_EQ(dlg.m_nFromPage, 2);
    EXPECT_EQ(dlg.m_nToPage, 2);
    // The third value (mark) is never handed back.
    const std::vector<CLayoutCell> cells{{0, 1, 0}, {1, 0, 0}, {0, 0, 0}, {1, 1, 0}};
    EXPECT_EQ(dlg.m_cells, cells);
    EXPECT_EQ(dlg.m_bAllCaptionCells, 0);
}

TEST(LayoutDlg, PanelSelectionByClickCtrlClickBandAndKeys) {
    CLayoutDlg dlg;
    dlg.m_nRows = 2;
    dlg.m_nCols = 3;
    RunLayoutDlg(dlg, [](CLayoutDlg& d) {
        CLayoutPanelDlg& panel = *d.Panel();
        auto selected = [&panel] {
            QList<int> s;
            for (const auto& c : panel.Cells())
                if (c.selected) s << c.index;
            return s;
        };
        QTest::mouseClick(&panel, Qt::LeftButton, Qt::NoModifier, CellCentre(panel, 4));
        EXPECT_EQ(selected(), QList<int>{4});
        QTest::mouseClick(&panel, Qt::LeftButton, Qt::ControlModifier, CellCentre(panel, 1));
        EXPECT_EQ(selected(), (QList<int>{1, 4}));
        // Ctrl+click on a selected cell deselects only that one.
        QTest::mouseClick(&panel, Qt::LeftButton, Qt::ControlModifier, CellCentre(panel, 4));
        EXPECT_EQ(selected(), QList<int>{1});
        // A band across cells 0 and 1.
        QTest::mousePress(&panel, Qt::LeftButton, Qt::NoModifier, CellCentre(panel, 0));
        QTest::mouseMove(&panel, CellCentre(panel, 1));
        QTest::mouseRelease(&panel, Qt::LeftButton, Qt::NoModifier, CellCentre(panel, 1));
        EXPECT_EQ(selected(), (QList<int>{0, 1}));
        EXPECT_FALSE(panel.AllCheck()->isChecked());
        QTest::keyClick(&panel, Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(selected().size(), 6);
        EXPECT_TRUE(panel.AllCheck()->isChecked());
        d.reject();
    });
}

TEST(LayoutDlg, PanelGridFollowsPresetsAndKeepsCellTypesByIndex) {
    CLayoutDlg dlg;
    dlg.m_nRows = 4;
    dlg.m_nCols = 3;
    dlg.m_cells.assign(12, CLayoutCell{0, 1, 0});
    dlg.m_cells[5].captionCell = 1;
    RunLayoutDlg(dlg, [](CLayoutDlg& d) {
        CLayoutPanelDlg& panel = *d.Panel();
        // Rows go from 1 to 10: 0 rows would leave no cell to divide by.
        panel.RowsSpin()->setValue(0);
        EXPECT_EQ(panel.Rows(), 1);
        panel.RowsSpin()->setValue(2);
        ASSERT_EQ(panel.Cells().size(), 6u);
        EXPECT_FALSE(panel.Cells()[5].picture);
        // Full Page: one cell filling the printable area.
        panel.ApplyPreset(1);
        ASSERT_EQ(panel.Cells().size(), 1u);
        const QRect page = panel.PageRect();
        const QRect cell = panel.Cells()[0].rect;
        EXPECT_TRUE(page.contains(cell));
        EXPECT_GT(cell.width(), page.width() * 8 / 10);
        panel.ApplyPreset(9);
        EXPECT_EQ(panel.Cells().size(), 16u);
        // No Space: both spacings 0, the spacing fields off.
        panel.NoSpaceCheck()->click();
        EXPECT_EQ(panel.RowSpacing(), 0.0f);
        EXPECT_FALSE(panel.RowSpaceSpin()->isEnabled());
    });
    EXPECT_EQ(dlg.m_nRows, 4);
    EXPECT_EQ(dlg.m_nCols, 4);
    EXPECT_EQ(dlg.m_fRowSpace, 0.0f);
    EXPECT_EQ(dlg.m_fColSpace, 0.0f);
}

TEST(LayoutDlg, BySizePreviewPlacesThePrintsThatFit) {
    struct Case {
        const char* what;
        float width, height;
        bool saving;
        size_t prints;
    } cases[] = {
        {"3.5 x 5 in on A4", 88.9f, 127.0f, false, 4},
        {"50 x 200 mm: three upright in the first row", 50.0f, 200.0f, false, 3},
        {"taller than the page inside its margins", 100.0f, 290.0f, false, 0},
        {"too tall also in saving mode", 100.0f, 290.0f, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CLayoutDlg dlg;
        dlg.m_nArrangeMode = ARRANGE_BY_SIZE;
        dlg.m_fCellWidth = c.width;
        dlg.m_fCellHeight = c.height;
        dlg.m_bSavingMode = c.saving ? 1 : 0;
        bool okEnabled = false;
        std::vector<CFloatRect> cells;
        RunLayoutDlg(dlg, [&](CLayoutDlg& d) {
            EXPECT_FALSE(d.Panel()->isVisible());
            cells = d.PreviewCells();
            okEnabled = d.OkButton()->isEnabled();
            d.reject();
        });
        EXPECT_EQ(cells.size(), c.prints);
        EXPECT_EQ(okEnabled, c.prints > 0);
        for (const CFloatRect& r : cells) {
            EXPECT_GE(r.left, 10.0f - 1e-3);
            EXPECT_LE(r.right, 200.0f + 1e-3);
        }
    }
}

// The preview draws the page inside its own rectangle, also when the
// dialog's content scrolls on a small screen: a drawing on the dialog behind
// the content would be hidden there, or show through the row of buttons.
TEST(LayoutDlg, BySizePreviewDrawsItselfInsideItsOwnRectangle) {
    CLayoutDlg dlg;
    dlg.m_nArrangeMode = ARRANGE_BY_SIZE;
    dlg.m_fCellWidth = 88.9f;
    dlg.m_fCellHeight = 127.0f;
    QImage preview;
    RunLayoutDlg(dlg, [&](CLayoutDlg& d) {
        for (QWidget* w : d.findChildren<QWidget*>())
            if (w->accessibleName() == QLatin1String("Preview")) preview = w->grab().toImage();
        d.reject();
    });
    ASSERT_FALSE(preview.isNull());
    int white = 0;
    for (int y = 0; y < preview.height(); ++y)
        for (int x = 0; x < preview.width(); ++x) white += preview.pixel(x, y) == qRgb(255, 255, 255);
    // The page (white) fills a good part of the preview.
    EXPECT_GT(white, preview.width() * preview.height() / 5);
}

TEST(LayoutDlg, PrintSizeUnitAndStartUpChoice) {
    CTestProfile profile;
    {
        CLayoutDlg dlg;
        dlg.m_nArrangeMode = ARRANGE_BY_SIZE;
        dlg.m_fCellWidth = 88.9f;
        dlg.m_fCellHeight = 127.0f;
        RunLayoutDlg(dlg, [](CLayoutDlg& d) {
            EXPECT_EQ(d.SizeCombo()->currentIndex(), 11);
            EXPECT_FALSE(d.WidthSpin()->isEnabled());
            d.UnitCombo()->setCurrentIndex(0);
            EXPECT_EQ(d.WidthSpin()->text(), QStringLiteral("3.50"));
            // "Don't display the window when startup" is kept at once, also
            // when the dialog is cancelled.
            d.NoWizardCheck()->click();
            d.reject();
        });
        EXPECT_EQ(CProfile::GetProfileInt(QStringLiteral("Options"), QStringLiteral("Wizard"), 0), 1);
    }
    CLayoutDlg dlg;
    dlg.m_nArrangeMode = ARRANGE_BY_SIZE;
    dlg.m_fCellWidth = 90.0f;
    dlg.m_fCellHeight = 130.0f;
    RunLayoutDlg(dlg, [](CLayoutDlg& d) {
        EXPECT_EQ(d.SizeCombo()->currentIndex(), 0);
        EXPECT_TRUE(d.WidthSpin()->isEnabled());
        EXPECT_TRUE(d.NoWizardCheck()->isChecked());
        // Manual keeps the panel, drawn inactive.
        d.ModeButton(ARRANGE_MANUAL)->click();
        EXPECT_TRUE(d.Panel()->isVisible());
        EXPECT_FALSE(d.Panel()->IsActive());
        EXPECT_FALSE(d.Panel()->RowsSpin()->isEnabled());
    });
    EXPECT_EQ(dlg.m_nArrangeMode, ARRANGE_MANUAL);
}

// A screen reader toggles a radio without a click: the mode follows the
// radio that shows checked.
TEST(LayoutDlg, ModeFollowsARadioToggledThroughAccessibility) {
    CTestProfile profile;
    CLayoutDlg dlg;
    dlg.m_nArrangeMode = ARRANGE_CONTACT_SHEET;
    const auto toggle = [](QRadioButton* radio) {
        QAccessible::queryAccessibleInterface(radio)->actionInterface()->doAction(
            QAccessibleActionInterface::toggleAction());
    };
    RunLayoutDlg(dlg, [&toggle](CLayoutDlg& d) {
        toggle(d.ModeButton(ARRANGE_BY_SIZE));
        EXPECT_TRUE(d.ModeButton(ARRANGE_BY_SIZE)->isChecked());
        EXPECT_FALSE(d.Panel()->isVisible());
        toggle(d.ModeButton(ARRANGE_MANUAL));
        EXPECT_TRUE(d.Panel()->isVisible());
        EXPECT_FALSE(d.Panel()->IsActive());
    });
    EXPECT_EQ(dlg.m_nArrangeMode, ARRANGE_MANUAL);
}

// Another mode shows other controls; the dialog grows to hold them, never to
// hold the controls of both modes at once.
TEST(LayoutDlg, ChangingTheModeNeverGrowsTheDialogToHoldBothModes) {
    CTestProfile profile;
    CLayoutDlg dlg;
    dlg.m_nArrangeMode = ARRANGE_BY_SIZE;
    CWhenModal<CLayoutDlg> user([](CLayoutDlg& d) {
        QApplication::processEvents();
        int tallest = d.height();
        for (const int mode : {ARRANGE_CONTACT_SHEET, ARRANGE_BY_SIZE, ARRANGE_MANUAL}) {
            d.ModeButton(mode)->click();
            QApplication::processEvents();
            tallest = std::max(tallest, d.sizeHint().height());
            EXPECT_LE(d.height(), tallest) << "mode " << mode;
        }
        d.reject();
    });
    dlg.exec();
}

}  // namespace
