// The paper, orientation and margin commands, the Page Setup, Setup Margins
// and Header/Footer dialogs, run against a page view with an undo history
// and a printer whose unprintable border is 4.2 mm (5 mm at the bottom).
#include "layoutfixture.h"

#include "quillane/document/arrange.h"
#include "quillane/document/commandids.h"
#include "quillane/document/pagelayout.h"
#include "quillane/document/undo/undomanager.h"
#include "quillane/layout/dialogs/headerfooterpage.h"
#include "quillane/layout/dialogs/headerfootersheet.h"
#include "quillane/layout/dialogs/pageoptionsdlg.h"
#include "quillane/layout/dialogs/setupmarginsdlg.h"
#include "quillane/layout/pagesettings.h"
#include "tests/support/fakeprinterservice.h"
#include "tests/support/layoutdocstate.h"
#include "tests/support/pageviewfixture.h"
#include "tests/support/scopedinstall.h"
#include "tests/support/scriptedmessageboxes.h"
#include "tests/support/whenmodal.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QRadioButton>
#include <QTabWidget>

#include <algorithm>

using namespace layouttest;

namespace {

constexpr double kK = 3.937007874015748;

class PageSettingsTest : public PageViewFixture {
protected:
    void SetUp() override {
        PageViewFixture::SetUp();
        m_printers.AddPrinter(CFakePrinterService::SamplePrinter(QStringLiteral("Photo")));
        ASSERT_EQ(m_doc.LoadDefaultPrinter(), 1);
        for (int i = 0; i < 2; ++i) m_doc.AddObject(MakeTestPicture(1, 4, 3, i + 1));
        m_doc.ArrangeObjects(1, ARRANGE_SCOPE_RANGE, nullptr);
        ShowView(700, 600);
        m_doc.SetModifiedFlag(false);
    }

    bool Run(int id) { return m_view->Commands().Run(id); }
    // Page Setup as the document runs it (the page tool's double click), or
    // Print Setup through its command.
    void OpenSetup(int id) {
        if (id == cmd::kPageSetup)
            m_doc.ShowPageOptions();
        else
            Run(id);
    }
    QStringList State() { return DumpDocument(m_doc, &Wnd()); }
    void Undo() { m_manager.Undo(&m_doc, 1); }
    static CMarginsF Mm(const CMarginsF& m) {
        return {float(m.left / kK), float(m.top / kK), float(m.right / kK), float(m.bottom / kK)};
    }
    bool Checked(int id) { return m_view->Commands().State(id).value_or(CommandState{}).checked.value_or(false); }

    CFakePrinterService m_printers;
    ScopedInstall<IPrinterService> m_install{InstallPrinterService, &m_printers};
    CScriptedMessageBoxes m_boxes;
};

TEST_F(PageSettingsTest, PaperAndOrientationChangeThePageAndUndo) {
    const QStringList before = State();
    ASSERT_TRUE(Run(cmd::kPaperA3));
    EXPECT_EQ(m_doc.GetDevMode()->PaperSize(), DMPAPER_USER);  // this printer has no A3
    EXPECT_NEAR(m_doc.m_fPageWidth, 297 * kK, 0.01);
    EXPECT_NEAR(m_doc.m_fPageHeight, 420 * kK, 0.01);
    EXPECT_EQ(m_doc.m_strPaperName, QStringLiteral("A3 297 x 420 mm"));
    EXPECT_TRUE(Checked(cmd::kPaperA3));
    EXPECT_FALSE(Checked(cmd::kPaperA4));
    EXPECT_TRUE(m_doc.IsModified());

    ASSERT_TRUE(Run(cmd::kPaperA4));
    EXPECT_EQ(m_doc.GetDevMode()->PaperSize(), DMPAPER_A4);
    EXPECT_NEAR(m_doc.m_fPageWidth, 826.7717, 0.001);
    EXPECT_NEAR(m_doc.m_fPageHeight, 1169.2914, 0.001);

    // Margins turn with the page, and back.
    m_doc.m_margins = {float(10 * kK), float(20 * kK), float(30 * kK), float(40 * kK)};
    ASSERT_TRUE(Run(cmd::kLandscape));
    EXPECT_NEAR(m_doc.m_fPageWidth, 1169.2914, 0.001);
    const CMarginsF turned = Mm(m_doc.m_margins);
    EXPECT_NEAR(turned.left, 20, 0.01);
    EXPECT_NEAR(turned.top, 30, 0.01);
    EXPECT_NEAR(turned.right, 40, 0.01);
    EXPECT_NEAR(turned.bottom, 10, 0.01);
    EXPECT_TRUE(Checked(cmd::kLandscape));
    ASSERT_TRUE(Run(cmd::kPortrait));
    EXPECT_NEAR(Mm(m_doc.m_margins).left, 10, 0.01);
    EXPECT_NEAR(Mm(m_doc.m_margins).bottom, 40, 0.01);

    for (int i = 0; i < 4; ++i) Undo();
    EXPECT_EQ(State(), before);
}

// The paper menu offers what the printer offers, and checks the paper in
// use from the first time it opens, not only once chosen from it.
TEST_F(PageSettingsTest, PaperMenuOffersThePrintersPapersAndChecksTheOneInUse) {
    ASSERT_EQ(m_doc.GetDevMode()->PaperSize(), DMPAPER_A4);
    std::vector<int> offered = CPageSettings::OfferedPapers(m_doc);
    EXPECT_TRUE(Checked(cmd::kPaperA4));
    EXPECT_FALSE(Checked(cmd::kPaperLetter));
    auto has = [&](int id) { return std::find(offered.begin(), offered.end(), id) != offered.end(); };
    // Letter, A4, A6, B5, and any size through its user-defined paper.
    for (int id : {cmd::kPaperA4, cmd::kPaperLetter, cmd::kPaperA6, cmd::kPaperB5, cmd::kPaperHagaki, cmd::kPaper8x10})
        EXPECT_TRUE(has(id)) << id;
    for (int id : {cmd::kPaperA3, cmd::kPaperLegal, cmd::kPaperTabloid}) EXPECT_FALSE(has(id)) << id;

    // A printer of fixed papers offers no made-up sizes.
    PrinterCaps fixed = CFakePrinterService::SamplePrinter(QStringLiteral("Photo"));
    fixed.papers.pop_back();  // its 4 x 6 in user paper
    m_printers.AddPrinter(fixed);
    offered = CPageSettings::OfferedPapers(m_doc);
    EXPECT_TRUE(has(cmd::kPaperA4));
    EXPECT_FALSE(has(cmd::kPaper4x6));
    EXPECT_FALSE(has(cmd::kPaperHagaki));
    fixed.customSizes = true;
    m_printers.AddPrinter(fixed);
    offered = CPageSettings::OfferedPapers(m_doc);
    EXPECT_TRUE(has(cmd::kPaperHagaki));
    EXPECT_TRUE(Checked(cmd::kPaperA4));
}

TEST_F(PageSettingsTest, MarginCommandsAndTheirChecks) {
    ASSERT_TRUE(Run(cmd::kUseDefaultMargins));
    EXPECT_TRUE(Checked(cmd::kUseDefaultMargins));
    EXPECT_FALSE(Checked(cmd::kCustomizeMargins));
    EXPECT_EQ(m_doc.m_rulerMarkers, m_doc.m_margins);

    ASSERT_TRUE(Run(cmd::kUsePrinterMargins));
    EXPECT_TRUE(Checked(cmd::kUsePrinterMargins));
    EXPECT_NEAR(Mm(m_doc.m_margins).left, 4.2, 0.05);
    EXPECT_NEAR(Mm(m_doc.m_margins).bottom, 5.0, 0.05);

    // 12 mm on every side in the Setup Margins dialog.
    CWhenModal<CSetupMarginsDlg> user([](CSetupMarginsDlg& dlg) {
        for (QDoubleSpinBox* e : dlg.findChildren<QDoubleSpinBox*>()) e->setValue(12.0);
        dlg.accept();
    });
    ASSERT_TRUE(Run(cmd::kCustomizeMargins));
    EXPECT_TRUE(user.Seen());
    EXPECT_NEAR(Mm(m_doc.m_margins).top, 12, 0.01);
    EXPECT_TRUE(Checked(cmd::kCustomizeMargins));
    EXPECT_FALSE(Checked(cmd::kUseDefaultMargins));
    EXPECT_FALSE(Checked(cmd::kUsePrinterMargins));

    // Below the printable area: refused, nothing changes.
    const QStringList before = State();
    CWhenModal<CSetupMarginsDlg> tooSmall([](CSetupMarginsDlg& dlg) {
        dlg.findChildren<QDoubleSpinBox*>().front()->setValue(1.0);
        dlg.accept();
    });
    Run(cmd::kCustomizeMargins);
    EXPECT_EQ(m_boxes.Last().text, QStringLiteral("Requested range in size have been less than printable area!"));
    EXPECT_EQ(State(), before);
}

// Inches only change what is shown: 10 mm shows as 0.39 in, one step up is
// 0.40 in, which is 10.16 mm.
TEST_F(PageSettingsTest, SetupMarginsShowsInchesAndStepsInHundredths) {
    CSetupMarginsDlg dlg;
    dlg.m_margins = CMarginsF{10, 10, 10, 10};
    CWhenModal<CSetupMarginsDlg> user([](CSetupMarginsDlg& d) {
        d.findChild<QComboBox*>()->setCurrentIndex(0);  // "Inches"
        QDoubleSpinBox* left = d.findChildren<QDoubleSpinBox*>().front();
        EXPECT_EQ(left->text(), QStringLiteral("0.39 in"));
        left->stepUp();
        EXPECT_EQ(left->text(), QStringLiteral("0.40 in"));
        d.accept();
    });
    ASSERT_EQ(dlg.exec(), QDialog::Accepted);
    EXPECT_NEAR(dlg.m_margins.left, 10.16, 0.001);
    EXPECT_FLOAT_EQ(dlg.m_margins.top, 10.0f);
}

// Margins that leave no page, or no room for a By Size picture, would give
// the arrangement objects that fit nowhere: they are refused.
TEST_F(PageSettingsTest, MarginsAndPapersThatLeaveNoRoomAreRefused) {
    CPageSettings settings(m_doc, &Wnd(), m_view.get());
    const QStringList before = State();
    EXPECT_FALSE(settings.SetMargins(CMarginsF{110, 10, 110, 10}));
    EXPECT_EQ(m_boxes.Last().text, CQuillaneDoc::NoFitMessage());
    EXPECT_EQ(State(), before);

    // Margins that fit A4 (60 + 60 of 210 mm) but not A6 (105 mm).
    ASSERT_TRUE(settings.SetMargins(CMarginsF{60, 10, 60, 10}));
    const QStringList wide = State();
    Run(cmd::kPaperA6);
    EXPECT_EQ(m_boxes.Last().text, CQuillaneDoc::NoFitMessage());
    EXPECT_EQ(State(), wide);
    Undo();

    // A By Size page with a 150 mm wide picture.
    CPageLayout* rec = m_doc.FindPageLayout(1);
    rec->m_nArrangeMode = ARRANGE_BY_SIZE;
    m_doc.GetObjects().front()->m_rcfPage = CFloatRect{40, 40, float(40 + 150 * kK), 400};
    const QStringList bySize = State();
    EXPECT_FALSE(settings.SetMargins(CMarginsF{40, 10, 40, 10}));
    Run(cmd::kPaperA6);  // 105 mm wide
    EXPECT_EQ(State(), bySize);
    EXPECT_EQ(m_boxes.Count(), 4);
}

TEST_F(PageSettingsTest, PageSetupKeepsMarginsAbovePrinterMinimum) {
    EXPECT_EQ(CPageOptionsDlg::FirstMarginBelowMinimum({4.0f, 5, 5, 5}, {4.2f, 4.2f, 4.2f, 5}), -1);
    EXPECT_EQ(CPageOptionsDlg::FirstMarginBelowMinimum({3.9f, 5, 5, 5}, {4.2f, 4.2f, 4.2f, 5}), 0);
    EXPECT_EQ(CPageOptionsDlg::FirstMarginBelowMinimum({5, 3, 5, 4}, {4.2f, 4.2f, 4.2f, 5}), 1);

    int rounds = 0;
    CWhenModal<CPageOptionsDlg> user([&](CPageOptionsDlg& dlg) {
        // Default margins: 10 mm, above the minimum.
        QList<QDoubleSpinBox*> spins = dlg.findChildren<QDoubleSpinBox*>();
        EXPECT_DOUBLE_EQ(spins[0]->value(), 10.0);
        spins[0]->setValue(3.9);
        spins[1]->setValue(15.0);
        dlg.accept();  // refused: the left margin goes to the minimum
        ++rounds;
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_DOUBLE_EQ(spins[0]->value(), 4.2);
        EXPECT_DOUBLE_EQ(spins[1]->value(), 15.0);
        // Landscape A5.
        dlg.findChild<QComboBox*>(QStringLiteral("PaperSize"))->setCurrentText(QStringLiteral("A5"));
        for (QRadioButton* r : dlg.findChildren<QRadioButton*>())
            if (r->text().remove(QLatin1Char('&')) == QStringLiteral("Landscape")) r->click();
        dlg.accept();
    });
    m_doc.ShowPageOptions();
    ASSERT_TRUE(user.Seen());
    EXPECT_EQ(rounds, 1);
    EXPECT_EQ(m_boxes.Last().text, QStringLiteral("Left margin can't be less than 4.2 mm!"));
    EXPECT_NEAR(m_doc.m_fPageWidth, 210 * kK, 0.01);
    EXPECT_NEAR(m_doc.m_fPageHeight, 148 * kK, 0.01);
    // Default margins: a new paper brings them back to 10 mm.
    EXPECT_NEAR(Mm(m_doc.m_margins).left, 10.0, 0.01);
    EXPECT_NEAR(Mm(m_doc.m_margins).top, 10.0, 0.01);
    EXPECT_EQ(m_doc.m_rulerMarkers, m_doc.m_margins);
    EXPECT_EQ(m_doc.GetDevMode()->PaperSize(), DMPAPER_A5);
    EXPECT_EQ(m_doc.GetDevMode()->Orientation(), DMORIENT_LANDSCAPE);
    EXPECT_EQ(m_doc.m_strPaperName, QStringLiteral("A5"));
    EXPECT_TRUE(m_doc.IsModified());
}

// Page Setup and Print Setup refuse margins that meet across the paper (150
// + 150 mm on A4) and stay open; nothing reaches the document.
TEST_F(PageSettingsTest, PageSetupRefusesMarginsThatLeaveNoPage) {
    const QStringList before = State();
    for (const int id : {cmd::kPageSetup, cmd::kPrintSetup}) {
        int refused = 0;
        CWhenModal<CPageOptionsDlg> user([&](CPageOptionsDlg& dlg) {
            QList<QDoubleSpinBox*> spins = dlg.findChildren<QDoubleSpinBox*>();
            spins[0]->setValue(150.0);  // left
            spins[2]->setValue(150.0);  // right
            dlg.accept();
            if (dlg.isVisible() && m_boxes.Count() > 0 && m_boxes.Last().text == CQuillaneDoc::NoFitMessage())
                ++refused;
            dlg.reject();
        });
        OpenSetup(id);
        ASSERT_TRUE(user.Seen());
        EXPECT_EQ(refused, 1) << id;
    }
    EXPECT_EQ(State(), before);
    EXPECT_FALSE(m_doc.IsModified());
}

// A layout written where no printer existed has no printer settings, only
// its page (here A5): Page Setup and Print Setup open on that paper, and OK
// there changes nothing; the paper and orientation items act on it.
TEST_F(PageSettingsTest, LayoutWithoutPrinterSettingsKeepsItsPaper) {
    m_doc.SetDevMode(std::nullopt);
    m_doc.m_fPageWidth = float(148 * kK);
    m_doc.m_fPageHeight = float(210 * kK);
    m_doc.m_nPaperWidth = int(m_doc.m_fPageWidth);
    m_doc.m_nPaperHeight = int(m_doc.m_fPageHeight);
    m_doc.m_nPaperId = DMPAPER_A5;
    m_doc.m_strPaperName = QStringLiteral("A5");
    m_doc.m_fFooterOffset = float(10 * kK);  // where Page Setup allows it on this printer
    m_doc.RecalcView(true);
    const std::string before = State().join(u'\n').toStdString();
    for (const int id : {cmd::kPageSetup, cmd::kPrintSetup}) {
        CWhenModal<CPageOptionsDlg> user([](CPageOptionsDlg& dlg) {
            EXPECT_EQ(dlg.findChild<QComboBox*>(QStringLiteral("PaperSize"))->currentText(), QStringLiteral("A5"));
            for (QRadioButton* r : dlg.findChildren<QRadioButton*>()) {
                if (r->text().remove(QLatin1Char('&')) == QStringLiteral("Portrait")) {
                    EXPECT_TRUE(r->isChecked());
                }
            }
            dlg.accept();
        });
        OpenSetup(id);
        ASSERT_TRUE(user.Seen()) << id;
        EXPECT_EQ(State().join(u'\n').toStdString(), before) << id;
        EXPECT_FALSE(m_doc.GetDevMode()) << id;
    }

    EXPECT_TRUE(Checked(cmd::kPortrait));
    ASSERT_TRUE(Run(cmd::kLandscape));
    EXPECT_NEAR(m_doc.m_fPageWidth, 210 * kK, 0.01);
    EXPECT_NEAR(m_doc.m_fPageHeight, 148 * kK, 0.01);
    EXPECT_TRUE(Checked(cmd::kLandscape));
    ASSERT_TRUE(Run(cmd::kPaperA4));
    EXPECT_NEAR(m_doc.m_fPageWidth, 297 * kK, 0.01);
    EXPECT_NEAR(m_doc.m_fPageHeight, 210 * kK, 0.01);
    ASSERT_TRUE(m_doc.GetDevMode());
    EXPECT_EQ(m_doc.GetDevMode()->PaperSize(), DMPAPER_A4);
    EXPECT_EQ(m_doc.GetDevMode()->Orientation(), DMORIENT_LANDSCAPE);
    EXPECT_EQ(m_doc.m_nPaperId, DMPAPER_A4);
    EXPECT_EQ(m_doc.m_strPaperName, QStringLiteral("A4 210 x 297 mm"));
    EXPECT_TRUE(Checked(cmd::kPaperA4));
    Undo();
    Undo();
    EXPECT_EQ(State().join(u'\n').toStdString(), before);
}

// Printers without a default one (a queue added but never made the
// default): Page Setup and Print Setup open on the first printer, where the
// user may choose another.
TEST_F(PageSettingsTest, PrintersWithoutADefaultStillSetUpThePage) {
    m_printers.AddPrinter(CFakePrinterService::SamplePrinter(QStringLiteral("Office")));
    m_printers.SetDefaultPrinter(QString());
    m_doc.m_strPrinterName.clear();
    m_doc.SetDevMode(std::nullopt);
    for (const int id : {cmd::kPageSetup, cmd::kPrintSetup}) {
        CWhenModal<CPageOptionsDlg> user([](CPageOptionsDlg& dlg) {
            auto* printer = dlg.findChild<QComboBox*>(QStringLiteral("Printer"));
            EXPECT_EQ(printer->currentText(), QStringLiteral("Photo"));
            EXPECT_EQ(printer->count(), 2);
            dlg.reject();
        });
        OpenSetup(id);
        EXPECT_TRUE(user.Seen()) << id;
    }
    EXPECT_EQ(m_boxes.Count(), 0);
}

TEST_F(PageSettingsTest, HeaderFooterSheetIsOneUndoStepAndWarnsOfTheBorder) {
    const QStringList before = State();
    CWhenModal<CHeaderFooterSheet> user([](CHeaderFooterSheet& sheet) {
        EXPECT_EQ(sheet.findChild<QTabWidget*>()->currentIndex(), 1);  // asked for the footer
        QDoubleSpinBox* from = nullptr;
        for (QDoubleSpinBox* s : sheet.HeaderPage().findChildren<QDoubleSpinBox*>())
            if (s->accessibleName() == QStringLiteral("From the border")) from = s;
        ASSERT_NE(from, nullptr);
        from->setValue(3.0);  // inside the printer's 4.2 mm
        sheet.accept();
    });
    m_view->ShowHeaderFooter(m_doc, 0);
    ASSERT_TRUE(user.Seen());
    EXPECT_NEAR(m_doc.m_fHeaderOffset, 3.0 * kK, 0.01);
    EXPECT_EQ(m_boxes.Last().text, CQuillaneDoc::HeaderFooterMarginWarning());
    EXPECT_FALSE(m_doc.m_header.m_fields[6].second.isEmpty());
    EXPECT_TRUE(m_doc.IsModified());
    Undo();
    EXPECT_EQ(State(), before);
}

}  // namespace

// Print Setup chooses the printer's paper in the Page Setup dialog under its
// own title, so the page follows the paper, as one undoable change.
TEST_F(PageSettingsTest, PrintSetupTakesThePaperAndThePageFollowsIt) {
    const QStringList before = State();
    CWhenModal<CPageOptionsDlg> user([](CPageOptionsDlg& dlg) {
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Print Setup"));
        dlg.findChild<QComboBox*>(QStringLiteral("PaperSize"))->setCurrentText(QStringLiteral("A5"));
        dlg.accept();
    });
    ASSERT_TRUE(Run(cmd::kPrintSetup));
    ASSERT_TRUE(user.Seen());
    EXPECT_EQ(m_doc.GetDevMode()->PaperSize(), DMPAPER_A5);
    EXPECT_NEAR(m_doc.m_fPageWidth, 148 * kK, 0.01);
    EXPECT_NEAR(m_doc.m_fPageHeight, 210 * kK, 0.01);
    EXPECT_EQ(m_doc.m_nPaperWidth, int(m_doc.m_fPageWidth));
    EXPECT_EQ(m_doc.m_nPaperHeight, int(m_doc.m_fPageHeight));
    EXPECT_TRUE(m_doc.IsModified());
    Undo();
    EXPECT_EQ(State(), before);
}

// Choosing another printer in Print Setup keeps the layout's paper (Letter
// here, in landscape) where that printer has it, and takes the printer's
// own default paper only where it has not; Undo takes the choice back whole.
TEST_F(PageSettingsTest, AnotherPrinterKeepsTheLayoutsPaperWhereItHasIt) {
    ASSERT_TRUE(Run(cmd::kPaperLetter));
    ASSERT_TRUE(Run(cmd::kLandscape));
    ASSERT_EQ(m_doc.GetDevMode()->PaperSize(), DMPAPER_LETTER);
    m_printers.AddPrinter(CFakePrinterService::SamplePrinter(QStringLiteral("Office")));
    PrinterCaps noLetter = CFakePrinterService::SamplePrinter(QStringLiteral("Metric"));
    noLetter.papers.erase(noLetter.papers.begin());  // Letter
    m_printers.AddPrinter(noLetter);
    struct Case {
        const char* printer;
        int paperId;
        double widthMm, heightMm;  // the page, in landscape
    };
    const Case cases[] = {{"Office", DMPAPER_LETTER, 279.4, 215.9}, {"Metric", DMPAPER_A4, 297, 210}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.printer);
        m_doc.m_strPrinterName = QStringLiteral("Photo");
        const QStringList before = State();
        CWhenModal<CPageOptionsDlg> user([&](CPageOptionsDlg& dlg) {
            auto* printer = dlg.findChild<QComboBox*>(QStringLiteral("Printer"));
            printer->setCurrentIndex(printer->findData(QString::fromLatin1(c.printer)));
            dlg.accept();
        });
        ASSERT_TRUE(Run(cmd::kPrintSetup));
        ASSERT_TRUE(user.Seen());
        EXPECT_EQ(m_doc.m_strPrinterName, QString::fromLatin1(c.printer));
        EXPECT_EQ(m_doc.GetDevMode()->PaperSize(), c.paperId);
        EXPECT_EQ(m_doc.GetDevMode()->Orientation(), DMORIENT_LANDSCAPE);
        EXPECT_NEAR(m_doc.m_fPageWidth, c.widthMm * kK, 0.1);
        EXPECT_NEAR(m_doc.m_fPageHeight, c.heightMm * kK, 0.1);
        // Undo gives the layout its printer back with the paper.
        Undo();
        EXPECT_EQ(State(), before);
    }
}

// The page colour: a colour dialog that starts on the pages' colour (OK
// alone changes nothing); the chosen colour fills the pages on screen, the
// dialog then opens on it, and Undo gives the white back.
TEST_F(PageSettingsTest, PageBackgroundColourIsChosenDrawnAndUndone) {
    const CRect page = Wnd().GetPageRect(1);
    // In the left margin, inside what the printer prints, where nothing lies.
    const double z = Wnd().EffectiveZoom();
    const QPoint spot(page.left + int(z * 7 * kK), page.top + int(z * 60 * kK));
    auto colourAt = [&] { return Wnd().grab().toImage().pixelColor(spot); };
    EXPECT_EQ(colourAt(), QColor(Qt::white));
    const QStringList before = State();
    CWhenModal<QColorDialog> user([](QColorDialog& dlg) {
        EXPECT_EQ(dlg.currentColor(), QColor(Qt::white));
        dlg.setCurrentColor(QColor(200, 230, 255));
        dlg.accept();
    });
    ASSERT_TRUE(Run(cmd::kPageBackground));
    ASSERT_TRUE(user.Seen());
    EXPECT_EQ(m_doc.m_crBackground, RGB(200, 230, 255));
    {
        CWhenModal<QColorDialog> again([](QColorDialog& dlg) {
            EXPECT_EQ(dlg.currentColor(), QColor(200, 230, 255));
            dlg.reject();
        });
        ASSERT_TRUE(Run(cmd::kPageBackground));
        ASSERT_TRUE(again.Seen());
    }
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_EQ(colourAt(), QColor(200, 230, 255));
    Undo();
    EXPECT_EQ(m_doc.m_crBackground, RGB(255, 255, 255));
    EXPECT_EQ(colourAt(), QColor(Qt::white));
    EXPECT_EQ(State(), before);
}
