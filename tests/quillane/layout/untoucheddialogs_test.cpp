// The dialogs that write a layout's settings back, each opened through its
// command on values at the edges of what its controls hold (and lengths
// that millimetres with one decimal do not carry exactly) and closed with
// OK untouched: the layout stays exactly as it was and no undo step is
// made. And a paper a driver lists under two names is shown once, under
// its common name, in Page Setup, Print Setup and the status bar.
#include "quillane/document/arrange.h"
#include "quillane/document/commandids.h"
#include "quillane/document/docsummaryinfo.h"
#include "quillane/document/pagelayout.h"
#include "quillane/document/undo/undomanager.h"
#include "quillane/layout/dialogs/pageoptionsdlg.h"
#include "quillane/layout/dialogs/qtdocpropertiesdialog.h"
#include "quillane/layout/dialogs/qtimagepropertiesdialog.h"
#include "tests/support/fakeprinterservice.h"
#include "tests/support/layoutdocstate.h"
#include "tests/support/pageviewfixture.h"
#include "tests/support/scopedinstall.h"
#include "tests/support/scriptedmessageboxes.h"
#include "tests/support/testprofile.h"

#include "platform/print/devmode.h"
#include "platform/profile/profile.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

using namespace quillane;

namespace {

// The first queue lists Letter twice, as a driver that names it also by
// its ANSI name does, the ANSI name first.
PrinterCaps TwoNameLetterQueue() {
    PrinterCaps caps = CFakePrinterService::SamplePrinter(QStringLiteral("Office"));
    caps.papers.insert(caps.papers.begin(), PrinterPaper{DMPAPER_LETTER, QStringLiteral("ANSI A"), QSize(2159, 2794),
                                                         QMargins(42, 42, 42, 50)});
    caps.defaultPaperId = DMPAPER_LETTER;
    return caps;
}

// Accepts the next modal dialog as it stands, as a user clicking OK does.
class CAcceptNextDialog {
public:
    explicit CAcceptNextDialog(std::function<void(QDialog&)> look = {}) : m_look(std::move(look)) {
        m_poll.setInterval(10);
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            m_poll.stop();
            m_title = dialog->windowTitle();
            if (m_look) m_look(*dialog);
            dialog->accept();
            m_open = dialog->isVisible();
            if (m_open) dialog->reject();
        });
        m_poll.start();
    }
    QString Title() const { return m_title; }
    // Whether OK left it open (it refused a value).
    bool RefusedOk() const { return m_open; }

private:
    std::function<void(QDialog&)> m_look;
    QTimer m_poll;
    QString m_title;
    bool m_open = false;
};

class UntouchedDialogsTest : public PageViewFixture {
protected:
    void SetUp() override {
        PageViewFixture::SetUp();
        CProfile::WriteProfileInt(QStringLiteral("Options"), QStringLiteral("Wizard"), 1);
        m_printers.AddPrinter(TwoNameLetterQueue());
        CQuillaneDoc& d = m_doc;
        // A Letter layout saved where its printer settings were not kept.
        d.SetDevMode(std::nullopt);
        d.m_strPrinterName.clear();
        d.m_fPageWidth = float(215.9 * kPageUnitsPerMm);
        d.m_fPageHeight = float(279.4 * kPageUnitsPerMm);
        d.m_nPaperWidth = int(d.m_fPageWidth);
        d.m_nPaperHeight = int(d.m_fPageHeight);
        d.m_nPaperId = DMPAPER_LETTER;
        d.m_strPaperName = QStringLiteral("Letter");
        d.m_printableMargins = CMarginsF{4.2f, 4.2f, 4.2f, 5.0f};
        // Margins: at the printer's minimum, one that tenths of a millimetre
        // do not carry, one below the minimum, one far beyond the spin's end.
        d.m_margins = CMarginsF{float(4.2 * kPageUnitsPerMm), 39.5f, 11.0f, 40.0f};
        d.m_rulerMarkers = d.m_margins;
        // Header 15/100 in (3.81 mm); footer 10/100 in, below where Page
        // Setup's footer spin starts (its height and the printer's border).
        d.m_fHeaderOffset = 15.0f;
        d.m_fFooterOffset = 10.0f;
        d.m_fHeaderHeight = 0.0f;
        d.m_fFooterHeight = 230.0f;  // 58.4 mm, above the 55.8 mm the sheet's spin goes to
        d.m_header.m_strRtf = QStringLiteral(
            "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}\\pard\\qc\\f0\\fs24 #pn\\par}");
        d.m_header.m_fRotation = 45.5f;
        d.m_header.m_nFrameWidth = 12;
        d.m_header.m_nFrameStyle = 0;
        d.m_footer.m_strRtf = QStringLiteral("{\\rtf1\\ansi\\pard Footer\\par}");
        d.m_footer.m_fRotation = 370.0f;
        d.m_footer.m_nFrameWidth = 0;
        // The page: ten rows of one cell, spacings of 15/100 in and 1/100 in,
        // and a print size just above 4 x 6 in.
        CPageLayout* rec = d.FindPageLayout(1);
        rec->m_nArrangeMode = ARRANGE_CONTACT_SHEET;
        ASSERT_TRUE(rec->SetGrid(10, 1, CLayoutCell{0, 1, 0}));
        rec->m_cells[3].captionCell = 1;
        rec->m_fRowSpacing = 15.0f;
        rec->m_fColSpacing = 1.0f;
        rec->m_fCellWidth = 101.9f;
        rec->m_fCellHeight = 152.9f;
        rec->m_fSizeColSpacing = 0.05f;
        rec->m_fSizeRowSpacing = 3.81f;
        rec->m_bNotChosen = 0;
        for (int i = 0; i < 2; ++i) {
            std::unique_ptr<CDrawImage> picture = MakeTestPicture(1, 4, 3, i + 1);
            picture->m_bHasCaption = 1;
            d.AddObject(std::move(picture));
        }
        d.ArrangeObjects(1, ARRANGE_SCOPE_RANGE, nullptr);
        // A picture with an outline wider than the dialog's 1..10 and a
        // caption height that "%.1f" does not carry.
        auto* picture = static_cast<CDrawImage*>(d.GetObjects().front().get());
        picture->m_bOutline = 1;
        picture->m_outlinePen = LOGPEN{0, CPoint(12, 12), RGB(10, 20, 30)};
        picture->m_bFill = 1;
        picture->m_fillBrush = LOGBRUSH{BS_SOLID, RGB(200, 210, 220), 0};
        picture->m_bHasCaption = 1;
        picture->m_fCaptionHeight = 3.81f;
        picture->m_nFitMode = picture->m_nChosenFitMode = 1;
        d.m_pSummInfo = std::make_unique<CDocSummaryInfo>();
        CSummaryTexts texts;
        texts.title = QStringLiteral("Trip  ");
        texts.comments = QStringLiteral("First line\r\nSecond line\r\n");
        d.m_pSummInfo->SetTexts(texts);
        ShowView(700, 600);
        Wnd().Select(picture, false);
        d.SetModifiedFlag(false);
    }

    // The layout, the printer it names with its settings, and its summary.
    QStringList State() {
        QStringList state = DumpDocument(m_doc, &Wnd());
        const CDevMode* devMode = m_doc.GetDevMode();
        state << QStringLiteral("printer %1 paper id %2 settings %3")
                     .arg(m_doc.m_strPrinterName)
                     .arg(m_doc.m_nPaperId)
                     .arg(devMode ? QStringLiteral("%1 %2x%3 o%4")
                                        .arg(devMode->PaperSize())
                                        .arg(devMode->PaperWidth())
                                        .arg(devMode->PaperLength())
                                        .arg(devMode->Orientation())
                                  : QStringLiteral("none"));
        const CSummaryTexts t = m_doc.m_pSummInfo->Texts();
        state << QStringLiteral("summary [%1] [%2] [%3] [%4] [%5] [%6]")
                     .arg(t.title, t.subject, t.author, t.keywords, t.comments, t.templ);
        return state;
    }
    // The lines where two states differ (their starts), empty when none do.
    static std::string Differences(const QStringList& a, const QStringList& b) {
        QString out;
        for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i)
            if (a.value(i) != b.value(i))
                out += QStringLiteral("was: %1\nnow: %2\n").arg(a.value(i).left(160), b.value(i).left(160));
        return out.toStdString();
    }

    CTestProfile m_profile;
    CFakePrinterService m_printers;
    ScopedInstall<IPrinterService> m_installPrinters{InstallPrinterService, &m_printers};
    CQtImagePropertiesDialog m_imageProperties;
    ScopedInstall<IImagePropertiesDialog> m_installImageProperties{InstallImagePropertiesDialog, &m_imageProperties};
    CQtDocPropertiesDialog m_docProperties;
    ScopedInstall<IDocPropertiesDialog> m_installDocProperties{InstallDocPropertiesDialog, &m_docProperties};
    CScriptedMessageBoxes m_boxes;
};

TEST_F(UntouchedDialogsTest, OkOnAnUntouchedDialogChangesNothing) {
    struct Row {
        const char* dialog;
        std::function<bool()> open;
    };
    const Row rows[] = {
        {"Page Setup", [&] { return m_doc.Commands().Run(cmd::kPageSetup); }},
        {"Print Setup", [&] { return m_view->Commands().Run(cmd::kPrintSetup); }},
        {"Header/Footer", [&] { return m_doc.Commands().Run(cmd::kHeaderFooter); }},
        {"Arrange", [&] { return Wnd().Commands().Run(cmd::kChangeLayout); }},
        {"Image Properties", [&] { return Wnd().Commands().Run(cmd::kProperties); }},
        {"Document Properties", [&] { return m_doc.Commands().Run(cmd::kDocumentProperties); }},
    };
    const QStringList before = State();
    for (const Row& row : rows) {
        CAcceptNextDialog user;
        ASSERT_TRUE(row.open()) << row.dialog;
        EXPECT_EQ(user.Title(), QString::fromLatin1(row.dialog));
        EXPECT_FALSE(user.RefusedOk()) << row.dialog;
        EXPECT_EQ(Differences(before, State()), "") << row.dialog;
        EXPECT_FALSE(m_manager.CanUndo(&m_doc, 1)) << row.dialog;
        // The next row starts from the same layout.
        while (m_manager.CanUndo(&m_doc, 1)) m_manager.Undo(&m_doc, 1);
        m_manager.Clear(&m_doc);
        m_doc.SetModifiedFlag(false);
    }
    EXPECT_EQ(m_boxes.Count(), 0);
}

// A change to one value writes the others back as they were: a new left
// margin leaves the header, footer, other margins and the paper's name.
TEST_F(UntouchedDialogsTest, ChangingOneValueKeepsTheOthersExactly) {
    const CQuillaneDoc& d = m_doc;
    const CMarginsF margins = d.m_margins;
    CAcceptNextDialog user([](QDialog& dlg) {
        for (QDoubleSpinBox* spin : dlg.findChildren<QDoubleSpinBox*>())
            if (spin->accessibleName() == QStringLiteral("Left")) spin->setValue(12.0);
    });
    ASSERT_TRUE(m_doc.Commands().Run(cmd::kPageSetup));
    EXPECT_NEAR(d.m_margins.left, 12.0 * kPageUnitsPerMm, 0.001);
    EXPECT_EQ(d.m_margins.top, margins.top);
    EXPECT_EQ(d.m_margins.right, margins.right);
    EXPECT_EQ(d.m_margins.bottom, margins.bottom);
    EXPECT_EQ(d.m_fHeaderOffset, 15.0f);
    EXPECT_EQ(d.m_fFooterOffset, 10.0f);
    EXPECT_EQ(d.m_strPaperName, QStringLiteral("Letter"));
    EXPECT_FLOAT_EQ(d.m_fPageWidth, float(215.9 * kPageUnitsPerMm));
    EXPECT_TRUE(m_manager.CanUndo(&m_doc, 1));

    CAcceptNextDialog sheet([](QDialog& dlg) {
        for (QSpinBox* spin : dlg.findChildren<QSpinBox*>())
            if (spin->accessibleName() == QStringLiteral("Angle") && spin->isVisibleTo(&dlg)) spin->setValue(90);
    });
    ASSERT_TRUE(m_doc.Commands().Run(cmd::kHeaderFooter));
    EXPECT_EQ(d.m_header.m_fRotation, 90.0f);
    EXPECT_EQ(d.m_header.m_nFrameWidth, 12);
    EXPECT_EQ(d.m_footer.m_fRotation, 370.0f);
    EXPECT_EQ(d.m_footer.m_nFrameWidth, 0);
    EXPECT_EQ(d.m_fHeaderOffset, 15.0f);
    EXPECT_EQ(d.m_fFooterHeight, 230.0f);
}

TEST_F(UntouchedDialogsTest, PaperListedUnderTwoNamesShowsItsCommonName) {
    for (const int id : {cmd::kPageSetup, cmd::kPrintSetup}) {
        QStringList papers;
        QString current;
        CAcceptNextDialog user([&](QDialog& dlg) {
            auto* combo = dlg.findChild<QComboBox*>(QStringLiteral("PaperSize"));
            for (int i = 0; i < combo->count(); ++i) papers << combo->itemText(i);
            current = combo->currentText();
            dlg.reject();
        });
        ASSERT_TRUE(id == cmd::kPageSetup ? m_doc.Commands().Run(id) : m_view->Commands().Run(id));
        EXPECT_EQ(current, QStringLiteral("Letter")) << id;
        EXPECT_EQ(papers.count(QStringLiteral("Letter")), 1) << id;
        EXPECT_FALSE(papers.contains(QStringLiteral("ANSI A"))) << id;
    }

    // A new layout takes the queue's default paper under its common name;
    // a name Qt gives the sheet ("Letter / ANSI A") shows so in the status bar.
    ASSERT_EQ(m_doc.LoadDefaultPrinter(), 1);
    EXPECT_EQ(m_doc.m_strPaperName, QStringLiteral("Letter"));
    Wnd().ClearSelection();
    m_doc.m_strPaperName = QStringLiteral("Letter / ANSI A");
    EXPECT_EQ(Wnd().ComputeStatusTexts().size, QStringLiteral("Letter"));
    m_doc.m_strPaperName = QStringLiteral("Letter 8.5 x 11 in");
    EXPECT_EQ(Wnd().ComputeStatusTexts().size, QStringLiteral("Letter 8.5 x 11 in"));
}

TEST(CommonPaperName, NamesAStandardPaperByItsCommonName) {
    struct Case {
        int id;
        const char* name;
        const char* shown;
    };
    const Case cases[] = {
        {DMPAPER_LETTER, "ANSI A", "Letter"},
        {DMPAPER_LETTER, "AnsiA", "Letter"},
        {DMPAPER_LETTER, "Letter / ANSI A", "Letter"},
        {DMPAPER_LETTER, "US Letter", "US Letter"},
        {DMPAPER_TABLOID, "ANSI B", "Tabloid"},
        {DMPAPER_A4, "A4", "A4"},
        {DMPAPER_USER, "ANSI A", "ANSI A"},
        {DMPAPER_LETTER, "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CommonPaperName(c.id, QString::fromLatin1(c.name)), QString::fromLatin1(c.shown)) << c.name;

    const std::vector<PrinterPaper> distinct = DistinctPapers(TwoNameLetterQueue().papers);
    ASSERT_EQ(distinct.size(), TwoNameLetterQueue().papers.size() - 1);
    EXPECT_EQ(distinct.front().name, QStringLiteral("Letter"));
    EXPECT_EQ(distinct.front().id, DMPAPER_LETTER);
}

}  // namespace
