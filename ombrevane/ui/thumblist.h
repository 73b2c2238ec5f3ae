#pragma once
// The thumbnails of the folder shown on the Select Images page: an icon
// view over the shared thumbnail list core (loader thread, cache file,
// watcher), with labels, badge colours, tips and status texts of its own,
// and the hand-over of thumbnails to the page's list of selected pictures.

#include "common/thumbs/thumblistcore.h"
#include "common/thumbs/thumblisthost.h"

#include <QListView>

#include <cstdint>
#include <functional>
#include <vector>

class CThumbListModel;

namespace ombrevane {

class CThumbList : public QListView, public IThumbListHost {
    Q_OBJECT
public:
    // Grid of one thumbnail cell.
    static constexpr int kCellWidth = 130;
    static constexpr int kCellHeight = 119;
    static constexpr int kLabelLength = 8;

    explicit CThumbList(QWidget* parent = nullptr);
    ~CThumbList() override;

    CThumbListCore& Core() { return m_core; }
    CThumbListModel* Model() const { return m_model; }
    // The items as the view shows them.
    int GetItemCount() const;
    CThumbListItem* GetItem(int index) const;

    // Starts making thumbnails (once; false on later calls).
    bool ShowThumbnails();
    // Shows another folder; Add and Add All wait for its loading pass.
    void LoadFolder(const QString& folder);
    void WatchFolder(const QString& folder) { m_core.WatchFolder(folder); }
    void UnwatchFolder(const QString& folder) { m_core.UnwatchFolder(folder); }
    QString GetFolder() const { return m_core.GetFolder(); }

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

    // A loading pass runs (Add and Add All are off meanwhile).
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
    // The properties of an item's picture as decoded; empty before its
    // thumbnail is made.
    static QString PropertiesText(const CThumbListItem& item);
    // The cell tip: path, size, properties, resolution and time.
    static QString TipText(CThumbListItem& item);

signals:
    void statusTextChanged(const QString& text);
    // A loading pass started (true) or ended (false).
    void loadingChanged(bool loading);

protected:
    // IThumbListHost
    int FirstVisibleItem() override;
    int SelectedCount() override;
    void ItemsChanged() override;
    void ItemRemoved(int index) override;
    void ThumbnailReady(int index) override;
    void SetStatusText(const QString& text) override;

    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    class Delegate;
    void SetLoading(bool loading);

    CThumbListCore m_core;
    CThumbListModel* m_model;
    bool m_bLoading = false;
    bool m_bDestroying = false;  // the core's last reports find no view to update
    QString m_strStatus;
};

}  // namespace ombrevane
