#pragma once
// The browser pane's thumbnail list: a thumbnail list view over the folder
// that its core holds. The core scans the folder, keeps the items and makes
// thumbnails on its loader threads; this window draws them with its
// delegate, tells the core which item is visible first, and turns keys,
// clicks, drags and name edits into calls on it.

#include "common/widgets/thumblistview.h"
#include "quillane/document/browserlist.h"

class CBrowseLink;

class QTimer;

namespace quillane {

class CPageLayoutWnd;
class CThumbListCommands;
class CThumbListDelegate;

class CThumbList : public CThumbListView, public IBrowserList {
    Q_OBJECT
public:
    static constexpr int kIconSpacingX = 90;
    static constexpr int kIconSpacingY = 109;
    // How often a pending add looks whether its pictures have loaded.
    static constexpr int kAddWaitMs = 500;

    explicit CThumbList(QWidget* parent = nullptr);

    CThumbListDelegate* Delegate() const { return m_delegate; }
    // The commands of the context menu.
    CThumbListCommands* Commands() const { return m_commands; }
    // Starts showing thumbnails (the loader waits until then).
    bool ShowThumbnails();
    // Shows another folder; a trailing separator is added when missing.
    void LoadFolder(const QString& folder);
    bool GetScanComplete() const;

    // Rescans the folder (F5, the user's or the watcher's); new and
    // changed files take their places in the list's order. The focused
    // item stays in view.
    void RefreshKey(int repeatCount);
    // The sort commands: kSortName (by extension with byType), kSortSize or
    // kSortTime. A new column starts descending; asking for the order that
    // is shown reverses it.
    void SortBy(int column, bool byType = false);

    // Selection, as rows of the model.
    QList<int> GetSelectedRows() const { return SelectedRows(); }
    // Removes the selected items from the list; the files stay.
    void DeleteSelected();
    // Starts editing the name of the only selected item.
    bool EditSelectedLabel();
    // Renames the item's file to `newName` in its folder. Never replaces an
    // existing file; a refusal is shown as "Could not rename '<path>'.".
    bool RenameItem(int row, const QString& newName);

    // Turns the thumbnails of the selected items: 9000, 18000 and 27000 are
    // quarter turns right, half and left, other values value / 1000
    // degrees with `background` in the uncovered corners. Each turn is
    // recorded against the thumbnail, to be done again on the picture
    // that goes onto a page.
    void RotateSelected(int value, COLORREF background = RGB(255, 255, 255));
    // Turns them upside down (flip), mirrors them, or both (a half turn, as
    // the Flip dialog previews it).
    void FlipSelected(bool flip, bool mirror);
    // Opens the first selected picture in the image editor once its
    // thumbnail is there.
    void EditSelected();
    // The selected pictures onto the current page of `wnd` as new pictures,
    // or into its selected pictures.
    void AddToPage(CPageLayoutWnd& wnd);
    void ReplaceSelected(CPageLayoutWnd& wnd);
    // Selects the items of these files (full paths) and nothing else; the
    // number selected.
    int SelectFiles(const QStringList& paths);
    // Once every selected item has its thumbnail, asks for them to be added
    // to the page (addToPageRequested); nothing when the selection empties
    // meanwhile.
    void AddSelectionWhenLoaded();

    // IBrowserList: what the page tools and the image editor ask.
    QString FirstSelectedPath() const override;
    CThumbObj* FirstSelectedThumbObj() const override;
    // Set while a drag from the list is on its way; the page window clears
    // it once the drag lands.
    std::vector<CSelectedThumb> GetSelectedThumbs() const override;
    std::vector<CSelectedThumb> DraggedThumbs(const QMimeData* data) const override;

    // Size and "WxHxColours" texts of the selected item drawn last.
    QString GetSelectedSizeText() const { return m_strSelSize; }
    QString GetSelectedDimText() const { return m_strSelDim; }
    void SetSelectedTexts(const QString& size, const QString& dim);

    // Where an item's picture box and label are, in viewport coordinates.
    QRect ItemIconRect(int row) const;
    QRect ItemLabelRect(int row) const;
    CBrowseLink* BrowseLink() const { return m_browseLink; }

    // IThumbListHost
    // The first item whose picture box shows (a row partly scrolled away
    // counts).
    int FirstVisibleItem() override;
    void ItemsChanged() override;
    void ItemRemoved(int index) override;
    void SetStatusText(const QString& text) override;

signals:
    // The thumbnail status pane's text.
    void statusTextChanged(const QString& text);
    // A click on the empty list's link, or a double-click with nothing
    // selected.
    void browseImagesRequested();
    // A double-click with items selected.
    void addToPageRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // The item of a row and the size of its cell.
    CSelectedThumb ThumbOfRow(int row) const;
    void UpdateBrowseLink();
    void OnSelectionChanged();

    CThumbListDelegate* m_delegate = nullptr;
    CBrowseLink* m_browseLink = nullptr;
    CThumbListCommands* m_commands = nullptr;
    QString m_strSelSize;
    QString m_strSelDim;
    QTimer* m_pAddTimer = nullptr;
};

}  // namespace quillane
