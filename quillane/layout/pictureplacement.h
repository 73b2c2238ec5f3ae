#pragma once
// Pictures chosen in the Add Images dialog on their way to the page. They
// wait in a thumbnail list core of their own (no window, no cache file),
// so nothing clicked meanwhile (another folder in the dialog's tree, another
// folder in the browser) loses them; the thumbnails they lack are made on
// its loader or copied from the lists that hold or make them (one decode
// per file, see CThumbListCore). The window's status bar says how many are
// ready; once every one is, they go onto the page as the browser's Add to
// Page puts them, in one undoable step.

#include "common/thumbs/thumblistcore.h"
#include "common/thumbs/thumblisthost.h"
#include "platform/geometry/geometry.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class CThumbListItem;

namespace quillane {

struct CSelectedThumb;

class CPicturePlacement : public QObject, public IThumbListHost {
    Q_OBJECT
public:
    // `place` gets the pictures once all are ready, each with `cell` (the
    // browser's cell, the size a picture added from the browser takes).
    CPicturePlacement(std::vector<std::unique_ptr<CThumbListItem>> items, CSize cell,
                      std::function<void(const std::vector<CSelectedThumb>&)> place, QObject* parent = nullptr);
    ~CPicturePlacement() override;
    CPicturePlacement(const CPicturePlacement&) = delete;
    CPicturePlacement& operator=(const CPicturePlacement&) = delete;

    int Total() const { return m_core.GetItemCount(); }
    int Ready() const;
    bool IsDone() const { return m_bDone; }
    // "Placing pictures: n of total ready..." while they are made.
    QString ProgressText() const;
    const CThumbListCore& Core() const { return m_core; }

    // IThumbListHost
    int FirstVisibleItem() override { return 0; }
    int LastVisibleItem() override { return m_core.GetItemCount() - 1; }
    int SelectedCount() override { return 0; }
    void ItemsChanged() override {}
    void ItemRemoved(int index) override;
    void ThumbnailReady(int index) override;
    void SetStatusText(const QString&) override {}

signals:
    // The progress text changed (empty once they are placed).
    void progressChanged(const QString& text);
    // They are on the page (or none was left to place).
    void finished();

private:
    // After each thumbnail: tells the progress, and places them once all
    // are in (from the event loop, never inside the core's hand-over).
    void Check();
    void Place();

    CThumbListCore m_core;
    CSize m_cell;
    std::function<void(const std::vector<CSelectedThumb>&)> m_place;
    int m_nReady = 0;
    bool m_bPlacing = false;
    bool m_bDone = false;
};

}  // namespace quillane
