#include "common/widgets/thumblistview.h"

#include "common/thumbs/thumblistmodel.h"

#include <QEvent>
#include <QScrollBar>

#include <algorithm>

CThumbListView::CThumbListView(QWidget* parent)
    : QListView(parent), m_core(this), m_model(new CThumbListModel(m_core, this)) {
    setViewMode(QListView::IconMode);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
    setUniformItemSizes(true);
    setSpacing(0);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setModel(m_model);
    m_core.SetDrawRatio(devicePixelRatioF());
    // Visible items first: a scroll changes which item comes next.
    m_core.StartLoader();
}

CThumbListView::~CThumbListView() {
    blockSignals(true);
    disconnect(selectionModel(), nullptr, this, nullptr);
    // The threads end before the items and the window they report to.
    m_core.Watcher().Stop();
    m_core.StopLoader();
    m_core.LeaveThumbnailsToOtherLists();
    // The rows go before the items, so nothing reads an item that is gone.
    m_core.SetHost(nullptr);
    m_core.Clear();
    m_model->Sync();
}

CThumbListItem* CThumbListView::ItemAt(int row) const { return m_model->ItemAt(row); }

QList<int> CThumbListView::SelectedRows() const {
    QList<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedIndexes()) rows << index.row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

int CThumbListView::FirstVisibleItem() {
    const QModelIndex index = indexAt(QPoint(gridSize().width() / 2, gridSize().height() / 2));
    return index.isValid() ? index.row() : 0;
}

int CThumbListView::LastVisibleItem() {
    const int n = m_model->rowCount();
    if (n == 0 || !isVisible()) return -1;
    // Cells flow in screen order: those past the viewport's bottom (or, in
    // one row, past its right side) all come after those it shows.
    const QRect area = viewport()->rect();
    auto after = [&](int row) {
        const QRect cell = visualRect(m_model->index(row));
        return cell.isEmpty() || cell.top() > area.bottom() || cell.left() > area.right();
    };
    int lo = 0, hi = n;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (after(mid))
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo - 1;
}

int CThumbListView::SelectedCount() { return selectionModel() ? int(selectionModel()->selectedIndexes().size()) : 0; }

void CThumbListView::ItemsChanged() {
    // The model moves the selection and the focus along with their items.
    m_model->Sync();
}

void CThumbListView::ItemRemoved(int index) { m_model->RemoveRow(index); }

void CThumbListView::ThumbnailReady(int index) { m_model->RowChanged(index); }

void CThumbListView::SetStatusText(const QString&) {}

bool CThumbListView::event(QEvent* e) {
    if (e->type() == QEvent::Show || e->type() == QEvent::ScreenChangeInternal)
        m_core.SetDrawRatio(devicePixelRatioF());
    return QListView::event(e);
}

void CThumbListView::scrollContentsBy(int dx, int dy) {
    QListView::scrollContentsBy(dx, dy);
    m_core.VisibleItemsChanged();
}

void CThumbListView::updateGeometries() {
    QListView::updateGeometries();
    m_core.VisibleItemsChanged();
}

void CThumbListView::PauseLoaderWhileDragging(Qt::Orientations orientations) {
    for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()}) {
        if (!(orientations & bar->orientation())) continue;
        connect(bar, &QScrollBar::sliderPressed, this, [this] { m_core.SuspendLoader(); });
        connect(bar, &QScrollBar::sliderReleased, this, [this] { m_core.ResumeLoader(); });
    }
}
