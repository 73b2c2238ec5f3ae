#pragma once
// The thumbnails of the folder shown on the Select Images page: a
// thumbnail list view (loader threads, cache file, watcher) with labels,
// badge colours, tips and status texts of its own, and the hand-over of
// thumbnails to the page's list of selected pictures.

#include "ombrevane/core/batchrow.h"

#include "common/widgets/thumblistview.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace ombrevane {

class CThumbList : public CThumbListView {
    Q_OBJECT
public:
    // Grid of one thumbnail cell.
    static constexpr int kCellWidth = 130;
    static constexpr int kCellHeight = 119;
    static constexpr int kLabelLength = 8;

    explicit CThumbList(QWidget* parent = nullptr);

    // The items as the view shows them.
    int GetItemCount() const;
    CThumbListItem* GetItem(int index) const { return ItemAt(index); }

    // Starts making thumbnails (once; false on later calls).
    bool ShowThumbnails();
    // Shows another folder; its pictures can be added as soon as they are
    // listed, their thumbnails made or not.
    void LoadFolder(const QString& folder);

    // Selection and focus by item index.
    std::vector<int> GetSelectedItems() const;
    int GetFocusedItem() const;
    void SetFocusedItem(int index);
    void SelectAll();

    // The page's report list: adds one item and returns its row; selects a
    // row and shows it.
    std::function<int(CThumbListItem&)> addToSelected;
    std::function<void(int)> selectRow;
    void AddSelectedToSelected();
    void AddAllToSelected();

    // A loading pass runs: thumbnails are still being made.
    bool IsLoading() const { return m_bLoading; }
    QString StatusText() const { return m_strStatus; }

    // ---------------------------------------------------------------- texts
    // The item text: the first eight characters of the file name.
    static QString LabelText(const QString& fileName);
    // "1,234,567": a comma between groups of three digits.
    static QString SizeText(uint64_t bytes);
    // "%dx%dx%s" with the number of colours 2^bits as "256", "64K", "16M",
    // "4096M" (counted in 64 bits).
    static QString PropertiesText(int width, int height, int bitsPerPixel);
    // The size of an item's picture as decoded; none before its thumbnail
    // is made.
    static std::optional<PictureSize> DecodedSize(const CThumbListItem& item);
    // The properties text of a decoded size; empty for none.
    static QString PropertiesText(const std::optional<PictureSize>& size);
    // The cell tip: path, size, properties, resolution and time.
    static QString TipText(CThumbListItem& item);

signals:
    void statusTextChanged(const QString& text);
    // A loading pass started (true) or ended (false).
    void loadingChanged(bool loading);
    // The item at `index` got its thumbnail, and with it its picture's size.
    void thumbnailReady(int index);
    // Items were listed or removed.
    void itemsChanged();

protected:
    // IThumbListHost
    void ItemsChanged() override;
    void SetStatusText(const QString& text) override;
    void ThumbnailReady(int index) override;
    void ItemRemoved(int index) override;

    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    class Delegate;
    void SetLoading(bool loading);

    bool m_bLoading = false;
    QString m_strStatus;
};

}  // namespace ombrevane
