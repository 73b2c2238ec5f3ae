#pragma once
// The thumbnail list inside the Frame and Add Images dialogs: a thumbnail
// list view over the pictures of one folder (its own core: scan, loader,
// cache file), without the browser's watching, commands and editing. Rows
// not loaded yet read "Loading...". AddFile copies an item of another list
// (with its thumbnail when that is loaded: each row owns its own).

#include "common/widgets/thumblistview.h"

class CThumbListItem;

namespace quillane {

class CFrameList : public CThumbListView {
    Q_OBJECT
public:
    explicit CFrameList(QWidget* parent = nullptr);

    // Cell size, as the dialog's icon spacing.
    void SetIconSpacing(int width, int height);
    // Starts showing thumbnails (the loader waits until then).
    void ActivateIconView();
    // Lists the pictures of `folder`; false (and an empty list) when it
    // cannot be read.
    bool SetFolder(const QString& folder);
    // A copy of `source` (another list's item) inserted at `index`
    // (appended when the list is shorter).
    void AddFile(int index, const CThumbListItem& source);

    int Count() const { return Core().GetItemCount(); }
    QString PathAt(int row) const;
    // The row of a full path, -1 when it is not listed.
    int FindPath(const QString& path) const;
    void SelectAll() { selectAll(); }
    // Removes the selected rows (the files stay).
    void RemoveSelected();

    // IThumbListHost
    void ItemsChanged() override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
};

}  // namespace quillane
