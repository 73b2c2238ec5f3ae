/*
 * Holds the chosen pictures in a private thumbnail core until all are loaded, then hands them to
 * the place callback once. The constructor fills the core, starts its loader and queues a first
 * Check. Each ready thumbnail or removed item calls Check again, which reports progress until the
 * loaded count reaches the total and then queues Place. Place passes every item with the cell
 * size, marks the placement done, and emits an empty progress text followed by finished.
 */
#include "quillane/layout/pictureplacement.h"

#include "common/thumbs/thumblistitem.h"
#include "quillane/document/browserlist.h"

#include <QCoreApplication>

namespace quillane {

CPicturePlacement::CPicturePlacement(std::vector<std::unique_ptr<CThumbListItem>> items, CSize cell,
                                     std::function<void(const std::vector<CSelectedThumb>&)> place, QObject* parent)
    : QObject(parent), m_core(this), m_cell(cell), m_place(std::move(place)) {
    // The chosen files may come from several folders: no cache file.
    m_core.m_bCaching = false;
    for (auto& item : items) m_core.InsertItem(m_core.GetItemCount(), std::move(item));
    m_core.StartLoader();
    m_core.ShowThumbnails();
    // Those that came with their thumbnails count at once; the last check
    // places them when nothing is left to make.
    QMetaObject::invokeMethod(
        this, [this] { Check(); }, Qt::QueuedConnection);
}

CPicturePlacement::~CPicturePlacement() {
    m_core.StopLoader();
    // The loader stops first, then the core is detached from this host.
    m_core.SetHost(nullptr);
}

int CPicturePlacement::Ready() const {
    int ready = 0;
    for (int i = 0; i < m_core.GetItemCount(); ++i)
        if (m_core.GetItem(i)->IsLoaded()) ++ready;
    return ready;
}

QString CPicturePlacement::ProgressText() const {
    if (m_bDone) return QString();
    // m_nReady comes from the last Check, so it can exceed a total that has since shrunk; min
    // keeps "n of total" within range.
    return QCoreApplication::translate("CPicturePlacement", "Placing pictures: %1 of %2 ready...")
        .arg(std::min(m_nReady, Total()))
        .arg(Total());
}

void CPicturePlacement::ItemRemoved(int /*index*/) { Check(); }

void CPicturePlacement::ThumbnailReady(int /*index*/) { Check(); }

void CPicturePlacement::Check() {
    if (m_bDone || m_bPlacing) return;
    m_nReady = Ready();
    if (m_nReady < Total()) {
        emit progressChanged(ProgressText());
        return;
    }
    // Set before the queued Place runs, so later callbacks cannot queue a second Place.
    m_bPlacing = true;
    QMetaObject::invokeMethod(
        this, [this] { Place(); }, Qt::QueuedConnection);
}

void CPicturePlacement::Place() {
    m_core.StopLoader();
    std::vector<CSelectedThumb> thumbs;
    thumbs.reserve(size_t(m_core.GetItemCount()));
    for (int i = 0; i < m_core.GetItemCount(); ++i) thumbs.push_back({m_core.GetItem(i), m_cell});
    // With no items left, the callback is skipped but finished is still emitted.
    if (!thumbs.empty() && m_place) m_place(thumbs);
    m_bDone = true;
    emit progressChanged(QString());
    emit finished();
}

}  // namespace quillane
