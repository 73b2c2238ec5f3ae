#pragma once
// What the thumbnail list core asks of the window that shows it. Every call
// comes on the user-interface thread; none comes from the loader thread.

#include <QString>

class IThumbListHost {
public:
    virtual ~IThumbListHost() = default;

    // Index of the first item whose cell is visible (0 when none is).
    virtual int FirstVisibleItem() = 0;
    // Index of the last item whose cell is visible, at least in part (-1
    // when none is).
    virtual int LastVisibleItem() = 0;
    // Number of selected items (for the status text).
    virtual int SelectedCount() = 0;
    // The items were replaced, inserted, reordered or cleared: read them
    // again.
    virtual void ItemsChanged() = 0;
    // The item at `index` was removed (its file is gone or yields no
    // picture); later items moved down by one.
    virtual void ItemRemoved(int index) = 0;
    // The item at `index` got its thumbnail: draw it again.
    virtual void ThumbnailReady(int index) = 0;
    // The thumbnail status pane's text.
    virtual void SetStatusText(const QString& text) = 0;
};
