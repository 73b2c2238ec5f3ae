#include "quillane/shell/listcontainerwnd.h"

#include "quillane/shell/thumblist.h"

#include <QDir>
#include <QVBoxLayout>

namespace quillane {

CListContainerWnd::CListContainerWnd(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_pThumbList = new CThumbList(this);
    m_pThumbList->setObjectName(QStringLiteral("thumbList"));
    layout->addWidget(m_pThumbList);
    m_pThumbList->ShowThumbnails();
    // Activating the pane puts the keyboard in the list, so its keys work at
    // once.
    setFocusProxy(m_pThumbList);
    connect(m_pThumbList, &CThumbList::statusTextChanged, this, &CListContainerWnd::statusTextChanged);
}

CListContainerWnd::~CListContainerWnd() = default;

void CListContainerWnd::SetFolder(const QString& path) {
    m_pThumbList->UnwatchFolder(m_strFolder);
    if (path.isEmpty()) {
        m_strFolder.clear();
        return;
    }
    m_strFolder = path;
    if (!m_strFolder.endsWith(QLatin1Char('/'))) m_strFolder += QLatin1Char('/');
    m_pThumbList->LoadFolder(m_strFolder);
    m_pThumbList->WatchFolder(m_strFolder);
}

}  // namespace quillane
