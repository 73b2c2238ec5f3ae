#include "quillane/print/docprinter.h"

#include "common/progresswindow.h"
#include "platform/print/devmode.h"
#include "platform/print/printerservice.h"
#include "platform/ui/messagebox.h"
#include "platform/widgets/qtprinterservice.h"
#include "platform/widgets/qtprintjob.h"
#include "quillane/document/drawimage.h"
#include "quillane/document/drawtext.h"
#include "quillane/document/pagewindow.h"
#include "quillane/document/picturerenderer.h"
#include "quillane/document/quillanedoc.h"
#include "quillane/print/printsetupdlg.h"
#include "quillane/render/headerfooterpainter.h"
#include "quillane/render/printpictures.h"
#include "quillane/render/renderpool.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <optional>

namespace quillane {

namespace {

// The off-screen page of the Alpha mode: one pixel per page unit.
constexpr int kOffscreenDpi = 100;
constexpr double kInchesPerMetre = 39.37007874015748;

QString PrinterStatusText(PrinterState state) {
    switch (state) {
    case PrinterState::Printing: return CPrintSetupDlg::tr("Printing");
    case PrinterState::Stopped: return CPrintSetupDlg::tr("Stopped: jobs wait until the printer is started again");
    case PrinterState::Idle: break;
    }
    return CPrintSetupDlg::tr("Ready");
}

QString ProposedPdfName(const CQuillaneDoc& doc) {
    const QString& path = doc.GetPathName();
    if (!path.isEmpty()) {
        const QFileInfo info(path);
        return info.dir().filePath(info.completeBaseName() + QStringLiteral(".pdf"));
    }
    return QDir::home().filePath(doc.GetTitle() + QStringLiteral(".pdf"));
}

}  // namespace

CDocPrinter::CDocPrinter(CQuillaneDoc& doc, IPageWindow* wnd, QWidget* parent)
    : m_doc(doc), m_pWnd(wnd), m_pParent(parent) {}

std::vector<int> CDocPrinter::PageOrder(int first, int last, int copies, bool collate) {
    std::vector<int> order;
    if (first > last || copies < 1) return order;
    const int outer = collate ? copies : 1, inner = collate ? 1 : copies;
    for (int c = 0; c < outer; ++c)
        for (int page = first; page <= last; ++page)
            for (int i = 0; i < inner; ++i) order.push_back(page);
    return order;
}

CDocPrinter::Range CDocPrinter::PageRange(int range, int from, int to, int currentPage, int pageCount) {
    switch (range) {
    case CPrintSetupDlg::kPages: return {std::max(from, 1), std::min(to, pageCount)};
    case CPrintSetupDlg::kCurrentPage:
        if (currentPage >= 1 && currentPage <= pageCount) return {currentPage, currentPage};
        return {1, 0};
    default: return {1, pageCount};
    }
}

void CDocPrinter::Run() {
    // The document's own printer, else the default one (whose settings the
    // document takes once the job has started). Either way the job is on the
    // layout's paper, in its orientation: another printer's default paper
    // would cut the page or leave a band blank.
    const std::optional<PrinterCaps> caps = m_doc.UsedPrinter();
    if (!caps) {
        CDocument::ReportMessage(CQuillaneDoc::NoPrinterMessage(), MB_ICONEXCLAMATION);
        return;
    }
    if (!m_doc.m_strPrinterName.isEmpty() && caps->name != m_doc.m_strPrinterName) {
        // The layout's printer is gone (before the layout was opened, or
        // since): said as a printer that goes while the dialog is open is,
        // before the dialog offers another one. The layout keeps its own
        // printer settings unless it is printed on that one.
        CDocument::ReportMessage(CQtPrintJob::MissingPrinterText(m_doc.m_strPrinterName) + QStringLiteral("\r\r") +
                                     QCoreApplication::translate("CDocPrinter", "Print uses \"%1\" instead.")
                                         .arg(CQtPrinterService::DisplayName(caps->name)),
                                 MB_ICONEXCLAMATION);
    }
    const CDevMode devMode = m_doc.DevModeFor(*caps);

    CPrintSetupDlg dlg(m_pParent);
    dlg.m_strPrinterName = caps->name;
    dlg.m_strPrinterStatus = PrinterStatusText(caps->state);
    dlg.m_strPrinterType = caps->driver;
    dlg.m_strPrinterWhere = caps->output;
    dlg.m_strPrinterComment = caps->comment;
    dlg.m_bToFile = caps->name == CQtPrinterService::kPdfPrinterName;
    dlg.m_strOutputFile = ProposedPdfName(m_doc);
    dlg.m_strPaperName = CommonPaperName(devMode.PaperSize(), m_doc.m_strPaperName);
    if (dlg.m_strPaperName.isEmpty())
        if (const PrinterPaper* paper = caps->FindPaper(devMode.PaperSize()))
            dlg.m_strPaperName = CommonPaperName(paper->id, paper->name);
    dlg.m_nPrintMode = m_doc.m_nPrintMode;
    dlg.m_nMinPage = 1;
    dlg.m_nMaxPage = std::max(m_doc.m_nPageCount, 1);
    if (dlg.exec() != QDialog::Accepted) return;
    if (m_pWnd) m_pWnd->InvalidateAll();
    m_doc.m_nPrintMode = dlg.m_nPrintMode >= 0 && dlg.m_nPrintMode <= 2 ? dlg.m_nPrintMode : 0;

    const Range range = PageRange(dlg.m_nRange, dlg.m_nFromPage, dlg.m_nToPage, m_doc.m_nCurrentPage,
                                  m_doc.m_nPageCount);
    if (range.first > range.last) {
        // A job without pages would still come out as one blank sheet.
        CDocument::ReportMessage(
            QCoreApplication::translate("CDocPrinter", "Nothing was printed: the range from page %1 to page %2 "
                                                       "holds no page.")
                .arg(dlg.m_nRange == CPrintSetupDlg::kPages ? dlg.m_nFromPage : range.first)
                .arg(dlg.m_nRange == CPrintSetupDlg::kPages ? dlg.m_nToPage : range.last),
            MB_ICONEXCLAMATION);
        return;
    }

    CQtPrintJob job(caps->name, devMode, dlg.m_strOutputFile);
    // An earlier save of the file printed to that was cut off is told
    // before this one goes on.
    if (const QString notice = job.TakeNotice(); !notice.isEmpty())
        CDocument::ReportMessage(notice, MB_ICONEXCLAMATION);
    if (!job.Begin(m_doc.GetTitle())) {
        QString text = QCoreApplication::translate("CDocPrinter", "Couldn't properly start the print job.");
        if (!job.ErrorText().isEmpty()) text += QStringLiteral("\r\r") + job.ErrorText();
        // A printer removed while the dialog was open is a missing printer,
        // said as every missing printer is.
        const bool gone = !PrinterService().Printer(caps->name);
        CDocument::ReportMessage(text, gone ? MB_ICONEXCLAMATION : MB_OK);
        return;
    }
    const PrinterDeviceMetrics metrics = job.Metrics();
    m_doc.BeginPrinting(metrics.logPixelsX, metrics.logPixelsY, m_doc.m_nPrintMode);
    m_nDpiX = metrics.logPixelsX;
    m_nDpiY = metrics.logPixelsY;

    // The job has started: the document takes the printer and its settings.
    m_doc.SetDevMode(devMode);
    m_doc.m_nPaperId = devMode.PaperSize();
    m_doc.m_strPrinterName = caps->name;
    m_doc.m_deviceNames = CDevNames{caps->driver, caps->name, caps->output};

    const std::vector<int> order = PageOrder(range.first, range.last, dlg.m_nCopies, dlg.m_bCollate);
    IProgressWindow& progress = ProgressWindow();
    m_missingFiles.clear();
    const bool done = PrintPages(job, order, range.first, range.last);
    progress.EndTask();
    if (done) {
        if (!job.End()) {
            QString text = QCoreApplication::translate("CDocPrinter", "The print job couldn't be finished.");
            if (!job.ErrorText().isEmpty()) text += QStringLiteral("\r\r") + job.ErrorText();
            CDocument::ReportMessage(text, MB_ICONEXCLAMATION);
        } else if (!m_missingFiles.isEmpty()) {
            // Once a job: the paper shows a coarse picture, and the user
            // should know why.
            CDocument::ReportMessage(
                QCoreApplication::translate("CDocPrinter",
                                            "The files of these pictures could not be read, so they were printed "
                                            "from the small copies kept in the layout:") +
                    QStringLiteral("\r\n") + m_missingFiles.join(QStringLiteral("\r\n")),
                MB_ICONEXCLAMATION);
        }
    } else {
        job.Abort();
    }
    if (m_pWnd) m_pWnd->InvalidateAll();
}

bool CDocPrinter::PrintPages(CQtPrintJob& job, const std::vector<int>& order, int first, int last) {
    if (m_nDpiX <= 0 || m_nDpiY <= 0) {
        const PrinterDeviceMetrics metrics = job.Metrics();
        m_nDpiX = metrics.logPixelsX;
        m_nDpiY = metrics.logPixelsY;
    }
    IProgressWindow& progress = ProgressWindow();
    int steps = 0;
    for (int page : order)
        steps += int(std::count_if(m_doc.GetObjects().begin(), m_doc.GetObjects().end(),
                                   [page](const auto& o) { return o->m_nPage == page; }));
    progress.GoModal(QCoreApplication::translate("CDocPrinter", "Print Progress"), false);
    progress.SetRange(0, steps, 1);
    progress.SetPos(0);

    // Every picture of the job is rendered for the printer on one pool, a
    // few ahead of the one being drawn, so that page boundaries never leave
    // workers idle. Objects may not come or go meanwhile (the progress
    // window is modal); a picture drawn out of that order is rendered where
    // it is drawn.
    const bool direct = m_doc.m_nPrintMode != 2;
    const float zoom = direct ? float(m_nDpiX) / 100.0f : 1.0f;
    const QPaintDevice* device = job.Painter().device();
    const CRect sheet(0, 0, device ? device->width() : 0, device ? device->height() : 0);
    PrintPictures pictures = CollectPrintPictures(m_doc, order, direct, zoom, sheet);
    m_jobPictures = std::move(pictures.pictures);
    CRenderPool pool(std::move(pictures.inputs), m_nRenderWorkers);
    m_pPool = &pool;
    m_nNextPicture = 0;
    bool ok = true;
    for (size_t i = 0; ok && i < order.size(); ++i) {
        if (i > 0 && !job.NewPage()) ok = false;
        if (ok)
            ok = m_doc.m_nPrintMode == 2 ? PrintPageOffscreen(job.Painter(), order[i], first, last)
                                         : PrintPageDirect(job.Painter(), order[i], first, last);
    }
    m_pPool = nullptr;
    m_jobPictures.clear();
    return ok;
}

bool CDocPrinter::PrintPageDirect(QPainter& dc, int page, int first, int last) {
    const int PW = int(double(m_nDpiX) * m_doc.m_fPageWidth * 0.01);
    const int PH = int(double(m_nDpiY) * m_doc.m_fPageHeight * 0.01);
    const CRect pageRect(0, 0, PW, PH);
    CPrintingMark mark(&dc, float(m_nDpiX) / 100.0f);
    dc.fillRect(pageRect.ToQRect(), ToQColor(m_doc.PageColor()));
    CHeaderFooterPainter::Draw(&dc, m_doc, pageRect, page, 1.0f);
    return DrawObjects(dc, pageRect, page, first, last);
}

bool CDocPrinter::PrintPageOffscreen(QPainter& dc, int page, int first, int last) {
    const int WI = std::max(int(m_doc.m_fPageWidth), 1), HI = std::max(int(m_doc.m_fPageHeight), 1);
    QImage sheet(WI, HI, QImage::Format_RGB888);
    if (sheet.isNull()) return false;
    const int dotsPerMetre = RoundHalfUp(kOffscreenDpi * kInchesPerMetre);
    sheet.setDotsPerMeterX(dotsPerMetre);
    sheet.setDotsPerMeterY(dotsPerMetre);
    sheet.fill(ToQColor(m_doc.PageColor()));
    bool ok;
    {
        QPainter mem(&sheet);
        CPrintingMark mark(&mem, 1.0f);
        const CRect pageRect(0, 0, WI, HI);
        CHeaderFooterPainter::Draw(&mem, m_doc, pageRect, page, 1.0f);
        // What was drawn before a cancel still goes to the printer.
        ok = DrawObjects(mem, pageRect, page, first, last);
    }
    const QRect target(0, 0, int(double(m_nDpiX) * m_doc.m_fPageWidth * 0.01),
                       int(double(m_nDpiY) * m_doc.m_fPageHeight * 0.01));
    dc.save();
    dc.setRenderHint(QPainter::SmoothPixmapTransform, true);
    dc.drawImage(target, sheet);
    dc.restore();
    return ok;
}

bool CDocPrinter::DrawObjects(QPainter& dc, CRect pageRect, int page, int first, int last) {
    IProgressWindow& progress = ProgressWindow();
    progress.SetText(QCoreApplication::translate("CDocPrinter", "Processing..."));
    progress.PeekAndPump(true);
    std::vector<CDrawObj*> objects;
    for (const auto& obj : m_doc.GetObjects())
        if (obj->m_nPage == page) objects.push_back(obj.get());
    for (size_t i = 0; i < objects.size(); ++i) {
        if (progress.IsCancelled()) return false;
        CDrawObj* obj = objects[i];
        if (auto* picture = dynamic_cast<CDrawImage*>(obj)) {
            progress.SetText(
                QString::asprintf(
                    qPrintable(QCoreApplication::translate(
                        "CDocPrinter", "Printing Page No. %d of %d total pages...\r\nPrinting Page No. %d of "
                                       "%d selected pages... \t\t\t\t\t\r\nPrinting FileName:[")),
                    page, m_doc.m_nPageCount, page - first + 1, last - first + 1) +
                picture->m_strName + QLatin1Char(']'));
            CDrawImage::Rendering rendering;
            if (m_pPool && m_nNextPicture < m_jobPictures.size() && m_jobPictures[m_nNextPicture] == picture)
                rendering = m_pPool->Take(m_nNextPicture++);
            else
                rendering = CPictureRenderer::Render(PrintInputs(*picture, picture->PrintTarget(&dc, pageRect)));
            const QString file = QDir::toNativeSeparators(picture->m_strPath);
            if (!rendering.fromFile && !file.isEmpty() && !m_missingFiles.contains(file)) m_missingFiles << file;
            picture->DrawPrinted(&dc, m_pWnd, pageRect, rendering);
        } else if (dynamic_cast<CDrawText*>(obj)) {
            obj->Draw(&dc, m_pWnd, pageRect);
        }
        progress.StepIt();
        progress.PeekAndPump(true);
    }
    return !progress.IsCancelled();
}

}  // namespace quillane
