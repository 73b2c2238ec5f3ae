#pragma once
// The thumbnail list inside the Frame and Add Images dialogs: an icon view
// over the pictures of one folder (its own CThumbListCore: scan, loader,
// cache file), without the browser's watching, commands and editing. Rows
// not loaded yet read "Loading...". AddFile copies an item of another list
// (with its thumbnail when that is loaded: each row owns its own).

#include "common/thumbs/thumblistcore.h"
#include "common/thumbs/thumblisthost.h"

#include <QListView>

class CThumbListItem;
class CThumbListModel;

namespace quillane {

class CFrameList : public QListView, public IThumbListHost {
    Q_OBJECT
public:
    explicit CFrameList(QWidget* parent = nullptr);
    ~CFrameList() override;

    // Cell size, as the dialog's icon spacing.
    void SetIconSpacing(int width, int height);
    // Starts showing thumbnails (the loader waits until then).
    void ActivateIconView();
    // Lists the pictures of `folder`; false (and an empty list) when it
    // cannot be read.
    bool SetFolder(const QString& folder);
    QString GetFolder() const { return m_core.GetFolder(); }
    // A copy of `source` (another list's item) inserted at `index`
    // (appended when the list is shorter).
    void AddFile(int index, const CThumbListItem& source);

    CThumbListCore& Core() { return m_core; }
    CThumbListModel* Model() const { return m_model; }
    int Count() const { return m_core.GetItemCount(); }
    QString PathAt(int row) const;
    // The row of a full path, -1 when it is not listed.
    int FindPath(const QString& path) const;
    QList<int> SelectedRows() const;
    void SelectAll() { selectAll(); }
    // Removes the selected rows (the files stay).
    void RemoveSelected();

    // IThumbListHost
    int FirstVisibleItem() override;
    int SelectedCount() override { return int(SelectedRows().size()); }
    void ItemsChanged() override;
    void ItemRemoved(int index) override;
    void ThumbnailReady(int index) override;
    void SetStatusText(const QString&) override {}

signals:
    // A click that may have changed the selection (the Frame dialog's
    // preview follows it).
    void frameClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    CThumbListCore m_core;
    CThumbListModel* m_model = nullptr;
};

}  // namespace quillane
