#include "quillane/layout/quillaneview.h"

#include "platform/fileio/filenames.h"
#include "platform/geometry/geometry.h"
#include "platform/profile/profile.h"
#include "platform/widgets/filedlg.h"
#include "quillane/document/arrange.h"
#include "quillane/document/commandids.h"
#include "quillane/document/commands/pagesetupcommand.h"
#include "quillane/document/quillanedoc.h"
#include "quillane/layout/dialogs/headerfootersheet.h"
#include "quillane/layout/pagelayoutwnd.h"
#include "quillane/layout/pageruler.h"
#include "quillane/layout/pagesettings.h"
#include "quillane/layout/syscolors.h"
#include "quillane/print/docprinter.h"
#include "quillane/render/pagegeometry.h"

#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace quillane {

CQuillaneView::CQuillaneView(CQuillaneDoc& doc, QWidget* parent)
    : QWidget(parent),
      m_doc(doc),
      m_pVScroll(new QScrollBar(Qt::Vertical, this)),
      m_pHScroll(new QScrollBar(Qt::Horizontal, this)),
      m_pHorzRuler(new CPageRuler(1, &doc, this)),
      m_pVertRuler(new CPageRuler(0, &doc, this)),
      m_pLayoutWnd(new CPageLayoutWnd(this, &doc, this)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_pLayoutWnd->setObjectName(QStringLiteral("pageLayoutWindow"));
    // Names for screen readers and for scripts that find windows by name.
    setAccessibleName(tr("Page view"));
    m_pLayoutWnd->setAccessibleName(tr("Pages"));
    m_pHorzRuler->setAccessibleName(tr("Horizontal ruler"));
    m_pVertRuler->setAccessibleName(tr("Vertical ruler"));
    m_pVScroll->setSingleStep(kVScrollLine);
    m_pHScroll->setSingleStep(kHScrollLine);
    m_pHScroll->hide();
    connect(m_pVScroll, &QScrollBar::valueChanged, this, &CQuillaneView::OnVScroll);
    connect(m_pHScroll, &QScrollBar::valueChanged, this, &CQuillaneView::OnHScroll);
    // The page layout window draws the rulers' guides and margin lines.
    for (CPageRuler* ruler : {m_pHorzRuler, m_pVertRuler}) {
        connect(ruler, &CPageRuler::linesChanged, m_pLayoutWnd, qOverload<>(&QWidget::update));
        connect(ruler, &CPageRuler::marginDropped, this,
                [this, ruler](int marker, const CMarginsF& before) { ApplyRulerMargin(*ruler, marker, before); });
    }
    setFocusProxy(m_pLayoutWnd);
    m_doc.SetView(this);
    CPageSettings::AddCommands(m_doc, *this, m_pLayoutWnd, m_commands);
    // Printing needs a layout with pages.
    m_commands.Add(
        cmd::kPrint, [this] { PrintLayout(); }, [this] { return !m_doc.PageLayouts().empty(); }, {});
}

CQuillaneView::~CQuillaneView() {
    m_commands.Leave();
    if (m_doc.GetView() == this) m_doc.SetView(nullptr);
    // The layout window goes first: its render thread is stopped and joined
    // while the document and the rulers it reads still exist.
    delete m_pLayoutWnd;
    m_pLayoutWnd = nullptr;
}

IPageWindow* CQuillaneView::GetPageWindow() { return m_pLayoutWnd; }

void CQuillaneView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_doc.m_nStoredZoomMode != -1) m_nZoomMode = m_doc.m_nStoredZoomMode;
    m_pLayoutWnd->m_bResized = 1;
    RecalcPageLayout(true);
}

void CQuillaneView::RecalcPageLayout(bool flush) {
    const int CW = width(), CH = height();
    const int R = m_nRulerThickness, S = m_nScrollBarThickness;
    m_pHorzRuler->setGeometry(R, 0, std::max(CW - S - R, 0), R);
    int B = CH;
    const int wndWidth = CW - S - R;
    if (m_nZoomMode == ZOOM_ACTUAL_WIDTH && wndWidth < int(m_doc.m_fPageWidth) + 40) {
        m_pHScroll->setGeometry(0, CH - S, std::max(CW - S, 0), S);
        m_pHScroll->show();
        B = CH - S;
    } else {
        m_pHScroll->hide();
    }
    m_pVScroll->setGeometry(CW - S, 0, S, std::max(B, 0));
    m_pVertRuler->setGeometry(0, R, R, std::max(B - R, 0));
    m_pLayoutWnd->setGeometry(R, R, std::max(wndWidth, 0), std::max(B - R, 0));
    m_pHorzRuler->setVisible(R > 0);
    m_pVertRuler->setVisible(R > 0);

    const int cw = m_pLayoutWnd->width(), ch = m_pLayoutWnd->height();
    const int n = std::max(m_doc.m_nPagesPerRow, 1);
    const double W = m_doc.m_fPageWidth, H = m_doc.m_fPageHeight;
    const double TW = n * W + 20.0 * (n + 1);
    float& zoom = m_pLayoutWnd->m_fZoom;
    switch (m_nZoomMode) {
    case ZOOM_FIT_PAGE: {
        zoom = float(ch / (H + 40.0));
        const double offset = (cw - double(zoom) * TW) / 2.0;
        if (offset < 0) {
            zoom = float(cw / TW);
            m_doc.m_fHOffset = 0;
        } else {
            m_doc.m_fHOffset = float(offset);
        }
        break;
    }
    case ZOOM_ACTUAL_WIDTH: {
        zoom = -1.0f;
        m_nHExtent = int(W) + 40 - cw;
        if (m_nHExtent <= 0) {
            const int centred = -m_nHExtent / 2;  // whole pixels
            m_doc.m_fHOffset = float(centred);
        } else {
            m_nHUnit = 1;
            const QSignalBlocker block(m_pHScroll);
            m_pHScroll->setRange(0, m_nHExtent + 1);
            m_pHScroll->setPageStep(400);
            m_doc.m_fHOffset = -float(std::min(std::max(m_pHScroll->value() * m_nHUnit, 0), m_nHExtent));
        }
        break;
    }
    case ZOOM_FIT_WIDTH:
    case ZOOM_TWO_PAGES:
    case ZOOM_THREE_PAGES:
    case ZOOM_FOUR_PAGES:
        zoom = float(cw / TW);
        m_doc.m_fHOffset = 0;
        break;
    default: break;  // an unknown mode keeps zoom and offset
    }
    UpdateRulers();

    CPageGeometry g = CPageGeometry::FromDocument(m_doc, zoom);
    m_nVExtent = std::max(g.ContentHeight() - ch, 0);
    m_nVUnit = VerticalUnitFor(m_nVExtent);
    {
        const QSignalBlocker block(m_pVScroll);
        m_pVScroll->setRange(0, VerticalLimitFor(m_nVExtent, m_nVUnit));
        m_pVScroll->setPageStep(1000);
        m_doc.m_nVScroll = std::min(std::max(m_pVScroll->value() * m_nVUnit, 0), m_nVExtent);
    }
    m_pLayoutWnd->update();
    m_pLayoutWnd->InvalidateRenderCache(&m_doc, flush);
    update();
}

void CQuillaneView::UpdateRulers() {
    const float z = m_pLayoutWnd->EffectiveZoom();
    m_pHorzRuler->m_fZoom = z;
    m_pVertRuler->m_fZoom = z;
    // The rulers measure the current page while a good part of it shows,
    // else the page that shows most (a layout just opened with another page
    // current, a page scrolled to).
    const CRect client = m_pLayoutWnd->ClientRect();
    auto shownArea = [&client](const CRect& r) {
        CRect overlap;
        return overlap.IntersectRect(r.Normalized(), client) ? int64_t(overlap.Width()) * overlap.Height() : 0;
    };
    int most = 0;
    int64_t mostArea = 0;
    CRect r;
    for (int p = m_pLayoutWnd->NextVisiblePageRect(&r, 0); p; p = m_pLayoutWnd->NextVisiblePageRect(&r, p)) {
        if (const int64_t area = shownArea(r); area > mostArea) {
            most = p;
            mostArea = area;
        }
    }
    int shown = m_doc.m_nCurrentPage;
    if (most && (shown == 0 || 2 * shownArea(m_pLayoutWnd->GetPageRect(shown)) < mostArea)) shown = most;
    const CRect page = m_pLayoutWnd->GetPageRect(shown);
    if (shown != 0) {
        m_pHorzRuler->m_nPageStart = page.left;
        m_pHorzRuler->m_nPageEnd = page.right;
        m_pVertRuler->m_nPageStart = page.top;
        m_pVertRuler->m_nPageEnd = page.bottom;
    } else {
        m_pVertRuler->m_nPageStart = m_pVertRuler->m_nPageEnd = 0;
    }
    m_pHorzRuler->Marker(1).position = m_doc.m_rulerMarkers.left;
    m_pHorzRuler->Marker(2).position = m_doc.m_rulerMarkers.right;
    m_pVertRuler->Marker(1).position = m_doc.m_rulerMarkers.top;
    m_pVertRuler->Marker(2).position = m_doc.m_rulerMarkers.bottom;
    m_pHorzRuler->LayoutMarkers();
    m_pVertRuler->LayoutMarkers();
    m_pHorzRuler->update();
    m_pVertRuler->update();
}

void CQuillaneView::SetVerticalPosition(int position) {
    const QSignalBlocker block(m_pVScroll);
    m_pVScroll->setValue(position);
}

void CQuillaneView::OnVScroll(int position) {
    m_doc.m_nVScroll = std::min(std::max(position * m_nVUnit, 0), m_nVExtent);
    m_pLayoutWnd->update();
    UpdateRulers();
}

void CQuillaneView::OnHScroll(int position) {
    m_doc.m_fHOffset = -float(std::min(std::max(position * m_nHUnit, 0), m_nHExtent));
    m_pLayoutWnd->update();
    const CRect page = m_pLayoutWnd->GetPageRect(m_doc.m_nCurrentPage);
    m_pHorzRuler->m_nPageStart = page.left;
    m_pHorzRuler->m_nPageEnd = page.right;
    m_pHorzRuler->LayoutMarkers();
    m_pHorzRuler->update();
}

void CQuillaneView::ScrollByPages(int count, int target) {
    const int limit = m_pVScroll->maximum();
    int d, position;
    if (target == 0) {
        d = count * m_pLayoutWnd->height() + m_doc.m_nVScroll;
        position = std::clamp(TruncToInt(double(d) / m_nVUnit + 0.5), 0, limit);
    } else if (target == 1) {
        d = 0;
        position = 0;
    } else {
        d = m_nVExtent;
        position = limit;
    }
    m_doc.m_nVScroll = std::min(std::max(d, 0), m_nVExtent);
    SetVerticalPosition(position);
    m_pLayoutWnd->update();
    UpdateRulers();
}

void CQuillaneView::ScrollToOffset(int offset) {
    // The offset itself is kept as asked (a page near the end may scroll
    // past the range); the next layout pass takes it back from the bar.
    m_doc.m_nVScroll = offset;
    SetVerticalPosition(std::clamp(TruncToInt(double(offset) / m_nVUnit + 0.5), 0, m_pVScroll->maximum()));
    m_pLayoutWnd->update();
    UpdateRulers();
}

void CQuillaneView::wheelEvent(QWheelEvent* event) {
    const QPoint at = m_pLayoutWnd->mapFrom(this, event->position().toPoint());
    OnMouseWheel(event->angleDelta().y(), CPoint(at.x(), at.y()));
    event->accept();
}

void CQuillaneView::OnMouseWheel(int delta, const CPoint& wndPoint) {
    const int position = std::max(m_pVScroll->value() + (delta > 0 ? -kWheelStep : kWheelStep), 0);
    SetVerticalPosition(position);
    m_doc.m_nVScroll = std::min(std::max(m_pVScroll->value() * m_nVUnit, 0), m_nVExtent);
    UpdateRulers();
    ShowPosition(wndPoint);
    m_pLayoutWnd->update();
}

void CQuillaneView::ShowPosition(const CPoint& wndPoint) { emit positionTextChanged(PositionText(wndPoint)); }

QString CQuillaneView::PositionText(const CPoint& pt) const {
    CRect probe(pt.x, pt.y, pt.x + 1, pt.y + 1);
    const int page = m_pLayoutWnd->FindPageForRect(&probe);
    if (!page) return QString();
    const QPointF doc = m_pLayoutWnd->ClientToDoc(QPointF(pt.x - probe.left, pt.y - probe.top));
    return QString::asprintf(qPrintable(tr("(%.1f,%.1f) mm (%d/%d) page")), doc.x() * kMmPerPageUnit,
                             doc.y() * kMmPerPageUnit, page, m_doc.m_nPageCount);
}

void CQuillaneView::paintEvent(QPaintEvent*) {
    // Only the squares the children leave free: top left between the rulers
    // and the corner between the scroll bars.
    QPainter p(this);
    p.fillRect(rect(), ToQColor(kColorBtnFace));
}

void CQuillaneView::SetRulerThickness(int thickness) {
    m_nRulerThickness = std::max(thickness, 0);
    RecalcPageLayout(true);
}

void CQuillaneView::SetViewMode(int mode) { m_doc.SetViewMode(mode); }

void CQuillaneView::ApplyRulerMargin(const CPageRuler& ruler, int marker, const CMarginsF& markersBefore) {
    // One undoable page setup change: its snapshot is taken of the document
    // as it was before the drag, then the markers and the margin move and
    // the pages are arranged again.
    CPageLayoutWnd& wnd = *m_pLayoutWnd;
    const float position = ruler.Marker(marker).position;
    const CMarginsF markersAfter = m_doc.m_rulerMarkers;
    m_doc.m_rulerMarkers = markersBefore;
    wnd.RunCommand(std::make_unique<CPageSetupCommand>(&m_doc, &wnd, CLayoutCommand::ObjectOrder(m_doc)), [&] {
        m_doc.m_rulerMarkers = markersAfter;
        if (ruler.IsHorizontal())
            (marker == 1 ? m_doc.m_margins.left : m_doc.m_margins.right) = position;
        else
            (marker == 1 ? m_doc.m_margins.top : m_doc.m_margins.bottom) = position;
        if (wnd.IsAutoArrange()) m_doc.ArrangeObjects(1, ARRANGE_SCOPE_ALL, nullptr);
    });
    m_doc.SetModifiedFlag(true);
    wnd.update();
}

void CQuillaneView::ShowPageOptions(CQuillaneDoc& doc) { CPageSettings(doc, m_pLayoutWnd, window()).ShowPageOptions(); }

void CQuillaneView::ShowHeaderFooter(CQuillaneDoc& doc, int header) {
    CHeaderFooterSheet::Edit(doc, m_pLayoutWnd, window(), header != 0);
}

void CQuillaneView::PrintLayout() { CDocPrinter(m_doc, m_pLayoutWnd, window()).Run(); }

std::optional<QString> CQuillaneView::PromptSaveFileName(const QString& proposedName) {
    // A layout that has no file yet is proposed in the folder layouts were
    // last opened from (kept in a form the settings file holds whatever
    // its bytes).
    QString start = proposedName;
    if (!proposedName.contains(u'/')) {
        const QString folder = fileio::NameOfStoredText(
            CProfile::GetProfileString(QStringLiteral("Project"), QStringLiteral("DefaultPath")));
        if (fileio::IsFolder(folder)) start = folder + u'/' + proposedName;
    }
    // Listed by the folders' bytes: a folder whose name is not valid UTF-8
    // is entered and saved into as it is.
    CFileDlg dialog(this, CFileDlg::Mode::Save, tr("Save As"), start, {tr("Quillane Layout (*.qlx)")});
    dialog.setObjectName(QStringLiteral("SaveAsDialog"));
    // A name typed without the extension gets it, and the dialog asks
    // before it replaces the file of that full name.
    dialog.SetDefaultSuffix(QStringLiteral("qlx"));
    if (dialog.exec() != QDialog::Accepted || dialog.SelectedFile().isEmpty()) return std::nullopt;
    // The save runs as soon as this returns, and a large layout takes a
    // while: the window is drawn again first, so the closed dialog does not
    // linger over it and look as if the Save it took had gone unheard.
    dialog.hide();
    if (QWidget* top = window()) top->repaint();
    m_pLayoutWnd->repaint();
    return WithLayoutExtension(dialog.SelectedFile());
}

QString CQuillaneView::WithLayoutExtension(const QString& name) {
    return name.endsWith(QStringLiteral(".qlx"), Qt::CaseInsensitive) ? name : name + QStringLiteral(".qlx");
}

}  // namespace quillane
