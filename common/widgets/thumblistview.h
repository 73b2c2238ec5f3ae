#pragma once
// A thumbnail list window: an icon view over the items of one folder, as
// both programs show them. It owns the list core (scan, loader threads,
// cache file, watcher) and the item model over it; it hands the core's
// reports to the model and answers the core's questions. A program's list
// derives from it and adds its delegate, its context menu, its status
// texts and what else is its own.

#include "common/thumbs/thumblistcore.h"
#include "common/thumbs/thumblisthost.h"

#include <QList>
#include <QListView>

class CThumbListModel;

class CThumbListView : public QListView, public IThumbListHost {
    Q_OBJECT
public:
    // An icon view flowing left to right in rows, one uniform cell per
    // item, names not editable until a list says otherwise; the loader runs
    // (it makes nothing before the thumbnails are shown).
    explicit CThumbListView(QWidget* parent = nullptr);
    // Stops the watcher and the loader, then empties the model before the
    // items go. Nothing is told of the selection that empties with it: the
    // windows that listen may be gone already.
    ~CThumbListView() override;

    CThumbListCore& Core() { return m_core; }
    const CThumbListCore& Core() const { return m_core; }
    CThumbListModel* Model() const { return m_model; }
    // The item a row of the model shows (null past the end).
    CThumbListItem* ItemAt(int row) const;
    // The selected rows, in ascending order.
    QList<int> SelectedRows() const;
    // The folder shown (with a trailing separator), and the one the core's
    // watcher refreshes the list from.
    QString GetFolder() const { return m_core.GetFolder(); }
    void WatchFolder(const QString& folder) { m_core.WatchFolder(folder); }
    void UnwatchFolder(const QString& folder) { m_core.UnwatchFolder(folder); }

    // IThumbListHost. A list that does more on a report calls these first.
    // The first visible item: the one in the first cell of the grid.
    int FirstVisibleItem() override;
    // The last item whose cell the viewport shows, at least in part (-1
    // while the list is hidden or not laid out).
    int LastVisibleItem() override;
    int SelectedCount() override;
    // The rows follow the core's items.
    void ItemsChanged() override;
    void ItemRemoved(int index) override;
    void ThumbnailReady(int index) override;
    // No status pane here.
    void SetStatusText(const QString& text) override;

protected:
    // Tells the core the device pixel ratio the window draws at when it is
    // shown or moves to another screen.
    bool event(QEvent* e) override;
    // A scroll or a new layout changes which items are in view: the core
    // keeps the sharp copies of those only.
    void scrollContentsBy(int dx, int dy) override;
    void updateGeometries() override;
    // The loader waits while the user drags the thumb of a scroll bar in
    // one of these directions (no new job until it is let go).
    void PauseLoaderWhileDragging(Qt::Orientations orientations);

private:
    CThumbListCore m_core;
    CThumbListModel* m_model;
};
