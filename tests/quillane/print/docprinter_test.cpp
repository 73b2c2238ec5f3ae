// Printing a two-page layout to a PDF file through the Print command and
// reading the file back with the PDF tools: pages, paper, header and footer
// text, where a picture lands and at which resolution, and how the three
// print modes differ.

#include "quillane/print/docprinter.h"

#include "platform/fileio/filenames.h"
#include "platform/fileio/readfile.h"
#include "platform/print/devmode.h"
#include "platform/widgets/qtprinterservice.h"
#include "platform/widgets/qtprintjob.h"
#include "quillane/document/undo/undomanager.h"
#include "quillane/print/printsetupdlg.h"
#include "tests/quillane/layout/layoutfixture.h"
#include "tests/support/fakeprinterservice.h"
#include "tests/support/fakeprogress.h"
#include "tests/support/filesizelimit.h"
#include "tests/support/scopedinstall.h"
#include "tests/support/scriptedmessageboxes.h"
#include "tests/support/whenchooser.h"
#include "tests/support/whenmodal.h"

#include <QAccessible>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <functional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace quillane;
using layouttest::LayoutFixture;

// Runs one of the PDF tools; its standard output (empty when it failed).
QByteArray RunTool(const QString& tool, const QStringList& args) {
    const QString path = QStandardPaths::findExecutable(tool);
    EXPECT_FALSE(path.isEmpty()) << tool.toStdString() << " is missing (poppler-utils)";
    if (path.isEmpty()) return {};
    QProcess p;
    p.start(path, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
    return p.readAllStandardOutput();
}

// The PDF's page, as the PDF tools read it, is width x height points.
void ExpectPdfPageSize(const QString& pdf, double widthPt, double heightPt) {
    const QString info = QString::fromUtf8(RunTool(QStringLiteral("pdfinfo"), {pdf}));
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(info);
    ASSERT_TRUE(size.hasMatch()) << info.toStdString();
    EXPECT_NEAR(size.captured(1).toDouble(), widthPt, 1.5) << info.toStdString();
    EXPECT_NEAR(size.captured(2).toDouble(), heightPt, 1.5) << info.toStdString();
}

struct PdfImage {
    int page = 0, width = 0, height = 0;
};

std::vector<PdfImage> ListImages(const QString& pdf) {
    std::vector<PdfImage> images;
    const QList<QByteArray> lines = RunTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}).split('\n');
    for (qsizetype i = 2; i < lines.size(); ++i) {
        const QList<QByteArray> f = lines[i].simplified().split(' ');
        if (f.size() < 5 || f[2] != "image") continue;
        images.push_back({f[0].toInt(), f[3].toInt(), f[4].toInt()});
    }
    return images;
}

QString PageText(const QString& pdf, int page) {
    const QString n = QString::number(page);
    return QString::fromUtf8(RunTool(QStringLiteral("pdftotext"),
                                     {QStringLiteral("-f"), n, QStringLiteral("-l"), n, pdf, QStringLiteral("-")}));
}

// One page rendered at `dpi` (a part of it when `crop` is given).
QImage RenderPage(const QString& pdf, int page, int dpi, QRect crop = {}) {
    const QString n = QString::number(page);
    QStringList args{QStringLiteral("-png"),
                     QStringLiteral("-r"),
                     QString::number(dpi),
                     QStringLiteral("-f"),
                     n,
                     QStringLiteral("-l"),
                     n,
                     QStringLiteral("-singlefile")};
    if (!crop.isNull())
        args << QStringLiteral("-x") << QString::number(crop.x()) << QStringLiteral("-y") << QString::number(crop.y())
             << QStringLiteral("-W") << QString::number(crop.width()) << QStringLiteral("-H")
             << QString::number(crop.height());
    args << pdf;  // no output root: the picture comes on standard output
    return QImage::fromData(RunTool(QStringLiteral("pdftoppm"), args), "PNG");
}

class PrintTest : public LayoutFixture {
protected:
    void SetUp() override {
        LayoutFixture::SetUp();
        const std::optional<PrinterCaps> pdf = m_printers.Printer(CQtPrinterService::kPdfPrinterName);
        ASSERT_TRUE(pdf);
        m_doc.m_strPrinterName = pdf->name;
        CDevMode devMode = CDevMode::FromPrinter(*pdf);
        devMode.SetPaperSize(DMPAPER_A4);
        devMode.SetPrintQuality(300);
        m_doc.SetDevMode(devMode);
        // The text box on page 2 says something to find.
        for (const auto& obj : m_doc.GetObjects())
            if (auto* text = dynamic_cast<CDrawText*>(obj.get()))
                text->m_strRtf = QStringLiteral(
                    "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}\\pard\\f0\\fs24 Boxed words\\par}");
    }

    // Print through the view's Print command, answering the Print dialog
    // with `answer`; the PDF file's path.
    QString Print(int mode, const std::function<void(CPrintSetupDlg&)>& answer = {}) {
        if (!m_view) MakeView(600, 500);
        QString out = m_dir.filePath(QStringLiteral("out%1.pdf").arg(m_nPrints++));
        CWhenModal<CPrintSetupDlg> user([&](CPrintSetupDlg& dlg) {
            dlg.findChild<QLineEdit*>(QStringLiteral("OutputFile"))->setText(out);
            const QString names[] = {QStringLiteral("Normal"), QStringLiteral("Optimize"), QStringLiteral("Alpha")};
            for (QRadioButton* r : dlg.findChildren<QRadioButton*>())
                if (r->text() == names[mode]) r->click();
            if (answer) answer(dlg);
            dlg.accept();
        });
        m_view->PrintLayout();
        EXPECT_TRUE(user.Seen());
        return out;
    }

    bool PdfWritten(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) && f.read(5) == "%PDF-";
    }

    CQtPrinterService m_printers;
    ScopedInstall<IPrinterService> m_install{InstallPrinterService, &m_printers};
    CScriptedMessageBoxes m_boxes;
    int m_nPrints = 0;
};

// The mode is the checked radio's, also when an accessibility action (which
// toggles, never clicks) checked it.
TEST_F(PrintTest, PrintModeIsTheCheckedRadioHoweverItWasChecked) {
    m_doc.m_nPrintMode = 0;
    Print(0, [](CPrintSetupDlg& dlg) {
        for (QRadioButton* r : dlg.findChildren<QRadioButton*>())
            if (r->text() == QStringLiteral("Alpha")) {
                QAccessibleInterface* a = QAccessible::queryAccessibleInterface(r);
                ASSERT_NE(a, nullptr);
                ASSERT_TRUE(a->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));
                a->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
                EXPECT_TRUE(r->isChecked());
            }
    });
    EXPECT_EQ(m_doc.m_nPrintMode, 2);
}

// The proposed file name may be a PDF already there: printing over it asks
// first. No keeps the file and the dialog; Yes replaces it.
TEST_F(PrintTest, PrintingOverAnExistingPdfAsksFirst) {
    MakeView(600, 500);
    const QString out = m_dir.filePath(QStringLiteral("there.pdf"));
    {
        QFile earlier(out);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier");
    }
    m_boxes.Answer(IDNO).Answer(IDYES);
    bool stayedOpen = false;
    CWhenModal<CPrintSetupDlg> user([&](CPrintSetupDlg& dlg) {
        dlg.findChild<QLineEdit*>(QStringLiteral("OutputFile"))->setText(out);
        dlg.accept();  // No
        stayedOpen = dlg.isVisible();
        dlg.accept();  // Yes
    });
    m_view->PrintLayout();
    ASSERT_TRUE(user.Seen());
    EXPECT_TRUE(stayedOpen);
    ASSERT_GE(m_boxes.Count(), 2);
    EXPECT_TRUE(m_boxes.Messages()[0].text.contains(QStringLiteral("there.pdf")));
    EXPECT_EQ(m_boxes.Messages()[0].type & 0xF, MB_YESNO);
    // Return answers No, as in Save As.
    EXPECT_EQ(m_boxes.Messages()[0].type & MB_DEFMASK, MB_DEFBUTTON2);
    EXPECT_TRUE(PdfWritten(out));

    // A link under the name: the question names the file it leads to, and
    // Return answers No there too.
    const QString link = m_dir.filePath(QStringLiteral("link.pdf"));
    ASSERT_TRUE(QFile::link(out, link));
    m_boxes.Clear();
    m_boxes.Answer(IDNO);
    CWhenModal<CPrintSetupDlg> linked([&](CPrintSetupDlg& dlg) {
        dlg.findChild<QLineEdit*>(QStringLiteral("OutputFile"))->setText(link);
        dlg.accept();
        dlg.reject();
    });
    m_view->PrintLayout();
    ASSERT_TRUE(linked.Seen());
    ASSERT_EQ(m_boxes.Count(), 1);
    EXPECT_TRUE(m_boxes.Last().text.contains(QStringLiteral("is a link to"))) << m_boxes.Last().text.toStdString();
    EXPECT_EQ(m_boxes.Last().type & MB_DEFMASK, MB_DEFBUTTON2);
    ASSERT_TRUE(QFile::remove(link));

    // Cancel after No: the file stays as it was.
    {
        QFile earlier(out);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier");
    }
    m_boxes.Answer(IDNO);
    CWhenModal<CPrintSetupDlg> refuse([&](CPrintSetupDlg& dlg) {
        dlg.findChild<QLineEdit*>(QStringLiteral("OutputFile"))->setText(out);
        dlg.accept();
        dlg.reject();
    });
    m_view->PrintLayout();
    ASSERT_TRUE(refuse.Seen());
    QFile kept(out);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("earlier"));
}

// A PDF already there in a folder whose name is not valid UTF-8 is seen as
// there: printing over it asks first, and No keeps it.
TEST_F(PrintTest, PrintingOverAPdfInAFolderWhoseNameIsNotTextAsksFirst) {
    const QByteArray folder = QFile::encodeName(m_dir.path()) + "/d\xe9j\xe0";
    ASSERT_EQ(::mkdir(folder.constData(), 0700), 0);
    const QByteArray earlier = folder + "/there.pdf";
    {
        const int fd = ::open(earlier.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        ASSERT_GE(fd, 0);
        EXPECT_EQ(::write(fd, "earlier", 7), 7);
        ::close(fd);
    }
    MakeView(600, 500);
    m_boxes.Answer(IDNO);
    CWhenModal<CPrintSetupDlg> refuse([&](CPrintSetupDlg& dlg) {
        dlg.findChild<QLineEdit*>(QStringLiteral("OutputFile"))->setText(fileio::DecodeName(earlier));
        dlg.accept();
        dlg.reject();
    });
    m_view->PrintLayout();
    ASSERT_TRUE(refuse.Seen());
    ASSERT_EQ(m_boxes.Count(), 1);
    EXPECT_TRUE(m_boxes.Last().text.contains(QStringLiteral("there.pdf"))) << m_boxes.Last().text.toStdString();
    QByteArray kept;
    ASSERT_EQ(fileio::ReadWholeFile(fileio::DecodeName(earlier), 1 << 20, &kept), fileio::ReadStatus::Ok);
    EXPECT_EQ(kept, QByteArray("earlier"));
}

// Browse... chooses the file by the folders' bytes: a PDF printed into a
// folder whose name is not valid UTF-8 is written there.
TEST_F(PrintTest, PrintToFileChoosesAFolderWhoseNameIsNotText) {
    const QByteArray folder = QFile::encodeName(m_dir.path()) + "/d\xe9j\xe0";
    ASSERT_EQ(::mkdir(folder.constData(), 0700), 0);
    MakeView(600, 500);
    CWhenModal<CPrintSetupDlg> user([&](CPrintSetupDlg& dlg) {
        dlg.findChild<QLineEdit*>(QStringLiteral("OutputFile"))->setText(m_dir.filePath(QStringLiteral("a.pdf")));
        CWhenChooser chooser([](CFileDlg& files) {
            if (!CWhenChooser::Enter(files, "d" + QString(QChar(0xFFFD)) + "j" + QString(QChar(0xFFFD)))) return;
            files.NameEdit()->setText(QStringLiteral("out.pdf"));
            QTest::keyClick(files.NameEdit(), Qt::Key_Return);
        });
        for (QPushButton* b : dlg.findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("Browse...")) b->click();
        EXPECT_TRUE(chooser.Seen());
        dlg.accept();
    });
    m_view->PrintLayout();
    ASSERT_TRUE(user.Seen());
    EXPECT_TRUE(m_boxes.Texts().isEmpty()) << m_boxes.Texts().join('|').toStdString();
    QByteArray pdf;
    ASSERT_EQ(fileio::ReadWholeFile(fileio::DecodeName(folder + "/out.pdf"), 1 << 26, &pdf), fileio::ReadStatus::Ok);
    EXPECT_TRUE(pdf.startsWith("%PDF-"));
}

// A range that holds no page starts no job (which would come out as one
// blank sheet) and says why, without first asking to replace a file it
// would not write.
TEST_F(PrintTest, ReversedRangePrintsNothingAndSaysWhy) {
    auto reversed = [](CPrintSetupDlg& dlg) {
        for (QRadioButton* r : dlg.findChildren<QRadioButton*>())
            if (r->text() == QStringLiteral("Pa&ges")) r->click();
        dlg.findChild<QSpinBox*>(QStringLiteral("FromPage"))->setValue(2);
        dlg.findChild<QSpinBox*>(QStringLiteral("ToPage"))->setValue(1);
    };
    const QString pdf = Print(0, reversed);
    EXPECT_FALSE(QFile::exists(pdf));
    ASSERT_EQ(m_boxes.Count(), 1);
    EXPECT_TRUE(m_boxes.Last().text.contains(QStringLiteral("from page 2 to page 1")))
        << m_boxes.Last().text.toStdString();

    const QString there = m_dir.filePath(QStringLiteral("out1.pdf"));  // the next Print's file
    {
        QFile earlier(there);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier");
    }
    m_boxes.Clear();
    EXPECT_EQ(Print(0, reversed), there);
    ASSERT_EQ(m_boxes.Count(), 1);
    EXPECT_TRUE(m_boxes.Last().text.contains(QStringLiteral("from page 2 to page 1")))
        << m_boxes.Last().text.toStdString();
    QFile kept(there);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("earlier"));
}

// A job on a printer the layout has no settings for is on the layout's
// paper, in its orientation, not on that printer's default paper: a Legal
// layout written where there was no printer, and a landscape A4 layout
// whose printer is gone.
TEST_F(PrintTest, TheJobKeepsTheLayoutsPaperAndOrientation) {
    struct Case {
        const char* what;
        double widthMm, heightMm;  // the page
        int paperId;
        bool ownSettings;  // of a printer that is gone
        double widthPt, heightPt;
    };
    const Case cases[] = {
        {"Legal, no printer settings", 215.9, 355.6, DMPAPER_LEGAL, false, 612, 1008},
        {"A4 landscape, printer gone", 297, 210, DMPAPER_A4, true, 841.9, 595.3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_doc.m_fPageWidth = float(c.widthMm * kPageUnitsPerMm);
        m_doc.m_fPageHeight = float(c.heightMm * kPageUnitsPerMm);
        m_doc.m_nPaperId = c.paperId;
        m_doc.SetDevMode(std::nullopt);
        m_doc.m_strPrinterName.clear();
        if (c.ownSettings) {
            CDevMode gone;
            gone.SetDeviceName(QStringLiteral("Gone printer"));
            gone.SetPaperSize(c.paperId);
            gone.SetOrientation(DMORIENT_LANDSCAPE);
            m_doc.SetDevMode(gone);
            m_doc.m_strPrinterName = QStringLiteral("Gone printer");
        }
        const QString pdf = Print(0);
        ExpectPdfPageSize(pdf, c.widthPt, c.heightPt);
        // The layout took the printer, and kept its paper.
        ASSERT_TRUE(m_doc.GetDevMode());
        EXPECT_EQ(m_doc.GetDevMode()->PaperSize(), c.paperId);
        EXPECT_EQ(m_doc.m_nPaperId, c.paperId);
        EXPECT_EQ(m_doc.GetDevMode()->Orientation(), c.ownSettings ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT);
    }
}

// A layout whose printer is not installed where it is opened stays the
// layout that was saved: its page, paper, orientation and objects, not
// modified, saved again with the same page and printer settings; a job on
// the printer used instead is on its paper, in its orientation.
TEST_F(PrintTest, LayoutOfAMissingPrinterOpensAndPrintsOnItsOwnPaper) {
    UndoManager undo;
    g_pUndoManager = &undo;
    const auto noUndo = qScopeGuard([] { g_pUndoManager = nullptr; });
    struct Case {
        const char* what;
        int paperId, orientation;
        double widthMm, heightMm;  // the page
        double widthPt, heightPt;
    };
    const Case cases[] = {
        {"A4 landscape", DMPAPER_A4, DMORIENT_LANDSCAPE, 297, 210, 841.9, 595.3},
        {"Letter portrait", DMPAPER_LETTER, DMORIENT_PORTRAIT, 215.9, 279.4, 612, 792},
        {"user size", DMPAPER_USER, DMORIENT_PORTRAIT, 150, 200, 425.2, 566.9},
    };
    // A page layout record for each page, as a layout file holds.
    for (int page = int(m_doc.PageLayouts().size()) + 1; page <= m_doc.m_nPageCount; ++page) {
        auto record = CPageLayout::CreateDefault();
        record->m_nPage = page;
        record->m_bNotChosen = 0;
        m_doc.PageLayouts().push_back(std::move(record));
    }
    // Objects are named by their address in the state: opening makes new
    // ones. Their pictures' screen copies come and go with the view.
    const auto state = [this] {
        return DumpDocument(m_doc, nullptr)
            .replaceInStrings(QRegularExpression(QStringLiteral("^obj [0-9a-f]+")), QStringLiteral("obj"))
            .replaceInStrings(QRegularExpression(QStringLiteral(" image (none|empty|\\S+ full \\S+ #[0-9a-f]+) ")),
                              QStringLiteral(" "))
            .join(QLatin1Char('\n'))
            .toStdString();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_boxes.Clear();
        m_doc.m_fPageWidth = float(c.widthMm * kPageUnitsPerMm);
        m_doc.m_fPageHeight = float(c.heightMm * kPageUnitsPerMm);
        m_doc.m_nPaperWidth = int(m_doc.m_fPageWidth);
        m_doc.m_nPaperHeight = int(m_doc.m_fPageHeight);
        m_doc.m_nPaperId = c.paperId;
        CDevMode gone;
        gone.SetDeviceName(QStringLiteral("Gone printer"));
        gone.SetPaperSize(c.paperId);
        gone.SetPaperWidth(int(std::lround(std::min(c.widthMm, c.heightMm) * 10)));
        gone.SetPaperLength(int(std::lround(std::max(c.widthMm, c.heightMm) * 10)));
        gone.SetOrientation(c.orientation);
        m_doc.SetDevMode(gone);
        m_doc.m_strPrinterName = QStringLiteral("Gone printer");
        m_doc.m_deviceNames = {};
        const QString path = m_dir.filePath(QStringLiteral("gone.qlx"));
        ASSERT_TRUE(m_doc.OnSaveDocument(path));
        QFile saved(path);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        const QByteArray bytes = saved.readAll();
        saved.close();
        const std::string before = state();

        ASSERT_TRUE(m_doc.OnOpenDocument(path)) << m_boxes.Texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(state(), before);
        ASSERT_TRUE(m_doc.GetDevMode());
        EXPECT_EQ(*m_doc.GetDevMode(), gone);
        ASSERT_EQ(m_boxes.Count(), 1);  // the printer is missing, once
        const QString again = m_dir.filePath(QStringLiteral("again.qlx"));
        ASSERT_TRUE(m_doc.OnSaveDocument(again));
        QFile resaved(again);
        ASSERT_TRUE(resaved.open(QIODevice::ReadOnly));
        // Everything up to the end of the printer settings: page, paper,
        // margins, header and footer, and the settings block itself.
        const auto settings = [&gone](const QByteArray& file) {
            const qsizetype at = file.indexOf(gone.Bytes());
            return at < 0 ? QByteArray() : file.left(at + gone.Bytes().size());
        };
        ASSERT_FALSE(settings(bytes).isEmpty());
        EXPECT_EQ(settings(resaved.readAll()), settings(bytes));

        const QString pdf = Print(0);
        ExpectPdfPageSize(pdf, c.widthPt, c.heightPt);
    }
}

// A full disk: the message names the file the user chose long before, and
// gives the system's reason; the file there before stays.
TEST_F(PrintTest, FullDiskNamesTheFile) {
    const QString out = m_dir.filePath(QStringLiteral("out0.pdf"));
    {
        QFile earlier(out);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier");
    }
    m_boxes.Answer(IDYES);  // replace it
    {
        ScopedFileSizeLimit limit(4096);
        ASSERT_TRUE(limit.Active());
        EXPECT_EQ(Print(0), out);
    }
    ASSERT_EQ(m_boxes.Count(), 2);
    const QString text = m_boxes.Last().text;
    EXPECT_TRUE(text.contains(QDir::toNativeSeparators(out))) << text.toStdString();
    EXPECT_TRUE(text.contains(FileTooLargeText())) << text.toStdString();
    QFile kept(out);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("earlier"));
}

// A picture whose file is gone prints from the copy kept in the layout, and
// the user is told once a job, however often it prints.
TEST_F(PrintTest, PictureWithoutItsFileIsNamedOnceAJob) {
    MakeView(600, 500);
    ASSERT_TRUE(RenderVisible());
    // With every file there, nothing is said.
    Print(0);
    EXPECT_EQ(m_boxes.Count(), 0);

    const QString gone = m_dir.filePath(QStringLiteral("p0.png"));
    ASSERT_TRUE(QFile::remove(gone));
    const QString pdf = Print(
        0, [](CPrintSetupDlg& dlg) { dlg.findChild<QSpinBox*>(QStringLiteral("Copies"))->setValue(2); });
    EXPECT_TRUE(PdfWritten(pdf));
    ASSERT_EQ(m_boxes.Count(), 1);
    const QString text = m_boxes.Last().text;
    EXPECT_EQ(text.count(QStringLiteral("p0.png")), 1) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("p1.png")));
}

TEST_F(PrintTest, NormalModePrintsPagesTextAndPicturesAtPrinterResolution) {
    MakeView(600, 500);
    ASSERT_TRUE(RenderVisible());
    const QString pdf = Print(0);

    const QString info = QString::fromUtf8(RunTool(QStringLiteral("pdfinfo"), {pdf}));
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n")))) << info.toStdString();
    EXPECT_TRUE(info.contains(
        QRegularExpression(QStringLiteral("Page size:\\s+595(\\.\\d+)? x 84[12](\\.\\d+)? pts \\(A4\\)"))))
        << info.toStdString();

    const QString page1 = PageText(pdf, 1), page2 = PageText(pdf, 2);
    EXPECT_TRUE(page1.contains(QStringLiteral("Page 1 of 2"))) << page1.toStdString();
    EXPECT_TRUE(page1.contains(QStringLiteral("Footer")));
    EXPECT_TRUE(page2.contains(QStringLiteral("Page 2 of 2"))) << page2.toStdString();
    EXPECT_TRUE(page2.contains(QStringLiteral("Boxed words"))) << page2.toStdString();

    // Two pictures a page, rendered for 300 dpi: the picture area is 667
    // page units wide, about 2000 dots (a crop-to-fit picture covers it).
    const std::vector<PdfImage> images = ListImages(pdf);
    ASSERT_EQ(images.size(), 4u);
    for (const PdfImage& img : images) EXPECT_GE(img.width, 1990) << img.page;

    // The first picture lands where the layout puts it, in its colour.
    const QImage sheet = RenderPage(pdf, 1, 50);
    ASSERT_FALSE(sheet.isNull());
    EXPECT_NEAR(sheet.width(), 413, 1);
    const QColor inside = sheet.pixelColor(int((80 + 747) / 2.0 * 0.5), int(300 * 0.5));
    EXPECT_NEAR(inside.red(), 200, 8);
    EXPECT_NEAR(inside.green(), 40, 8);
    EXPECT_EQ(sheet.pixelColor(int(40 * 0.5), int(300 * 0.5)), QColor(Qt::white));

    // The screen kept pictures of its own size; the document took the print
    // settings.
    for (const auto& obj : m_doc.GetObjects())
        if (auto* p = dynamic_cast<CDrawImage*>(obj.get()); p && p->m_pImage) {
            EXPECT_LT(p->m_pImage->GetWidth(), 1000u);
        }
    EXPECT_EQ(m_doc.m_nPrintMode, 0);
    EXPECT_EQ(m_doc.m_nLogPixelsX, 300);
}

TEST_F(PrintTest, AlphaModePrintsEachPageAsOnePictureAndOptimizeWidensBorders) {
    const QString alpha = Print(2);
    const std::vector<PdfImage> images = ListImages(alpha);
    ASSERT_EQ(images.size(), 2u);
    for (const PdfImage& img : images) {
        // One page unit per pixel.
        EXPECT_EQ(img.width, 826);
        EXPECT_EQ(img.height, 1169);
    }
    EXPECT_FALSE(PageText(alpha, 1).contains(QStringLiteral("Page 1")));
    EXPECT_EQ(m_doc.m_nPrintMode, 2);

    // The footer's top line: one dot in Normal, the printer's dots per 100
    // in Optimize (3 at 300 dpi). Counted down a column through the line,
    // rendered at the printer's resolution.
    auto lineDots = [&](int mode) {
        const QString pdf = Print(mode);
        const double top = (1169.2914 - 19.685 - 19.685) * 3.0;  // dots
        const QImage strip = RenderPage(pdf, 1, 300, QRect(1200, int(top) - 20, 4, 40));
        int dots = 0;
        for (int y = 0; y < strip.height(); ++y) {
            const QColor c = strip.pixelColor(1, y);
            if (c.blue() > 150 && c.red() < 150) ++dots;
        }
        return dots;
    };
    const int normal = lineDots(0), optimize = lineDots(1);
    EXPECT_GE(normal, 1);
    EXPECT_LE(normal, 2);
    EXPECT_GE(optimize, 3);
}

// The pages' colour is the paper's in print too, drawn directly or as one
// picture a page.
TEST_F(PrintTest, PageColourFillsThePrintedPages) {
    m_doc.m_crBackground = RGB(255, 240, 200);
    for (const int mode : {0, 2}) {
        const QImage sheet = RenderPage(Print(mode), 1, 50);
        ASSERT_FALSE(sheet.isNull()) << mode;
        const QColor c = sheet.pixelColor(int(40 * 0.5), int(300 * 0.5));
        EXPECT_NEAR(c.red(), 255, 3) << mode;
        EXPECT_NEAR(c.green(), 240, 3) << mode;
        EXPECT_NEAR(c.blue(), 200, 3) << mode;
    }
}

TEST_F(PrintTest, RangeAndCopiesChooseThePagesSent) {
    const QString pdf = Print(0, [](CPrintSetupDlg& dlg) {
        dlg.findChild<QSpinBox*>(QStringLiteral("Copies"))->setValue(2);
        for (QRadioButton* r : dlg.findChildren<QRadioButton*>())
            if (r->text() == QStringLiteral("Pa&ges")) r->click();
        dlg.findChild<QSpinBox*>(QStringLiteral("FromPage"))->setValue(2);
    });
    const QString info = QString::fromUtf8(RunTool(QStringLiteral("pdfinfo"), {pdf}));
    // Page 2 alone, twice: the copies are printed once each, not also by the driver.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n")))) << info.toStdString();
    EXPECT_TRUE(PageText(pdf, 1).contains(QStringLiteral("Page 2 of 2")));
    EXPECT_TRUE(PageText(pdf, 2).contains(QStringLiteral("Page 2 of 2")));
}

// Cancelling aborts the whole job: the file already there stays as it was.
TEST_F(PrintTest, CancelAbortsTheJobAndKeepsTheFileThere) {
    CFakeProgress progress;
    progress.cancelAtStep = 3;  // after three objects
    ScopedInstall<IProgressWindow> install(InstallProgressWindow, &progress);
    const QString out = m_dir.filePath(QStringLiteral("out0.pdf"));
    {
        QFile earlier(out);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier");
    }
    EXPECT_EQ(Print(0), out);
    QFile kept(out);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("earlier"));
}

// The job's pictures render on one pool ahead of the pages: the file holds
// the same pictures in the same places for one worker and for several.
TEST_F(PrintTest, PrintedFileIsTheSameForAnyNumberOfRenderWorkers) {
    // The reproducible-output convention fixes the creation date, so whole
    // files compare; 2023-11-14 22:13:20 UTC.
    const QByteArray previous = qgetenv("SOURCE_DATE_EPOCH");
    const bool wasSet = qEnvironmentVariableIsSet("SOURCE_DATE_EPOCH");
    qputenv("SOURCE_DATE_EPOCH", "1700000000");
    const auto restore = qScopeGuard([&] {
        if (wasSet)
            qputenv("SOURCE_DATE_EPOCH", previous);
        else
            qunsetenv("SOURCE_DATE_EPOCH");
    });
    auto print = [&](int workers) {
        const QString out = m_dir.filePath(QStringLiteral("workers%1.pdf").arg(workers));
        CQtPrintJob job(CQtPrinterService::kPdfPrinterName, *m_doc.GetDevMode(), out);
        EXPECT_TRUE(job.Begin(QStringLiteral("workers")));
        CDocPrinter printer(m_doc, nullptr, nullptr);
        printer.SetRenderWorkers(workers);
        // Two collated copies: the pool runs across page boundaries.
        EXPECT_TRUE(
            printer.PrintPages(job, CDocPrinter::PageOrder(1, m_doc.m_nPageCount, 2, true), 1, m_doc.m_nPageCount));
        EXPECT_TRUE(job.End());
        QFile f(out);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    };
    const QByteArray one = print(1), three = print(3);
    ASSERT_TRUE(one.startsWith("%PDF-"));
    // The date is that moment, not the second the writer ran at.
    EXPECT_TRUE(one.contains("/CreationDate (D:20231114221320"));
    EXPECT_EQ(one, three);
}

// Printers the print system lists without a default one, the first of
// them stopped: Print opens on that printer and says it is stopped; a job
// that cannot start says why.
class FakePrinterPrintTest : public LayoutFixture {
protected:
    CFakePrinterService m_printers;
    ScopedInstall<IPrinterService> m_install{InstallPrinterService, &m_printers};
    CScriptedMessageBoxes m_boxes;
};

TEST_F(FakePrinterPrintTest, PrintersWithoutADefaultPrintOnTheFirstAndShowItsState) {
    PrinterCaps office = CFakePrinterService::SamplePrinter(QStringLiteral("Office"));
    office.state = PrinterState::Stopped;
    office.output = QStringLiteral("Second floor");
    office.comment = QStringLiteral("Colour laser by the window");
    m_printers.AddPrinter(office);
    m_printers.AddPrinter(CFakePrinterService::SamplePrinter(QStringLiteral("Photo")));
    m_printers.SetDefaultPrinter(QString());
    m_doc.m_strPrinterName.clear();
    MakeView(600, 500);
    CWhenModal<CPrintSetupDlg> user([](CPrintSetupDlg& dlg) {
        EXPECT_EQ(dlg.findChild<QLabel*>(QStringLiteral("PrinterName"))->text(), QStringLiteral("Office"));
        EXPECT_TRUE(
            dlg.findChild<QLabel*>(QStringLiteral("PrinterStatus"))->text().startsWith(QStringLiteral("Stopped")));
        EXPECT_EQ(dlg.findChild<QLabel*>(QStringLiteral("PrinterType"))->text(), QStringLiteral("fake"));
        EXPECT_EQ(dlg.findChild<QLabel*>(QStringLiteral("PrinterWhere"))->text(), QStringLiteral("Second floor"));
        const QLabel* comment = dlg.findChild<QLabel*>(QStringLiteral("PrinterComment"));
        EXPECT_EQ(comment->text(), QStringLiteral("Colour laser by the window"));
        EXPECT_TRUE(comment->isVisibleTo(&dlg));
        dlg.accept();
    });
    m_view->PrintLayout();
    ASSERT_TRUE(user.Seen());
    // No comment, or one that only repeats the name: no row, as for Type
    // and Where.
    for (const QString& said : {QString(), QStringLiteral("Office")}) {
        CPrintSetupDlg dlg;
        dlg.m_strPrinterName = QStringLiteral("Office");
        dlg.m_strPrinterComment = said;
        bool shown = true, whereShown = true;
        CWhenModal<CPrintSetupDlg> look([&](CPrintSetupDlg& d) {
            shown = d.findChild<QLabel*>(QStringLiteral("PrinterComment"))->isVisibleTo(&d);
            whereShown = d.findChild<QLabel*>(QStringLiteral("PrinterWhere"))->isVisibleTo(&d);
            d.reject();
        });
        dlg.exec();
        EXPECT_FALSE(shown) << said.toStdString();
        EXPECT_FALSE(whereShown);
    }
    // The print system itself has no such queue: the job cannot start.
    ASSERT_EQ(m_boxes.Count(), 1);
    const QString text = m_boxes.Last().text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("Couldn't properly start the print job."))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\"Office\""))) << text.toStdString();
}

// A printer removed while the Print dialog is open: the job cannot start,
// and the message says so with the icon of every missing printer's message.
TEST_F(FakePrinterPrintTest, PrinterRemovedMeanwhileIsSaidAsAMissingPrinter) {
    m_printers.AddPrinter(CFakePrinterService::SamplePrinter(QStringLiteral("Office")));
    m_doc.m_strPrinterName = QStringLiteral("Office");
    MakeView(600, 500);
    CWhenModal<CPrintSetupDlg> user([this](CPrintSetupDlg& dlg) {
        m_printers.RemovePrinter(QStringLiteral("Office"));
        dlg.accept();
    });
    m_view->PrintLayout();
    ASSERT_TRUE(user.Seen());
    ASSERT_EQ(m_boxes.Count(), 1);
    EXPECT_TRUE(m_boxes.Last().text.contains(QStringLiteral("\"Office\" is not installed")))
        << m_boxes.Last().text.toStdString();
    EXPECT_EQ(m_boxes.Last().type & MB_ICONMASK, unsigned(MB_ICONEXCLAMATION));
}

TEST(DocPrinter, PageOrderAndRange) {
    using V = std::vector<int>;
    EXPECT_EQ(CDocPrinter::PageOrder(1, 2, 3, true), (V{1, 2, 1, 2, 1, 2}));
    EXPECT_EQ(CDocPrinter::PageOrder(1, 2, 3, false), (V{1, 1, 1, 2, 2, 2}));
    EXPECT_EQ(CDocPrinter::PageOrder(3, 2, 1, false), V{});
    struct Case {
        int range, from, to, current, count, first, last;
    };
    const Case cases[] = {
        {CPrintSetupDlg::kAll, 2, 2, 1, 3, 1, 3},
        {CPrintSetupDlg::kPages, 0, 9, 1, 3, 1, 3},  // never below 1 or above the page count
        {CPrintSetupDlg::kPages, 3, 2, 1, 3, 3, 2},  // prints nothing
        {CPrintSetupDlg::kCurrentPage, 1, 3, 2, 3, 2, 2},
    };
    for (const Case& c : cases) {
        const CDocPrinter::Range r = CDocPrinter::PageRange(c.range, c.from, c.to, c.current, c.count);
        EXPECT_EQ(r.first, c.first);
        EXPECT_EQ(r.last, c.last);
    }
}

}  // namespace
