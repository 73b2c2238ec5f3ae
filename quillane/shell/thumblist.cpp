#include "quillane/shell/thumblist.h"

namespace quillane {

CThumbList::CThumbList(QWidget* parent) : QListView(parent) {}

CThumbList::~CThumbList() = default;

bool CThumbList::ShowThumbnails() { return m_core.ShowThumbnails(); }

void CThumbList::LoadFolder(const QString& folder) { m_core.LoadFolder(folder); }

void CThumbList::WatchFolder(const QString& folder) { m_core.WatchFolder(folder); }

void CThumbList::UnwatchFolder(const QString& folder) { m_core.UnwatchFolder(folder); }

bool CThumbList::GetScanComplete() const { return m_core.GetScanComplete(); }

}  // namespace quillane
