#include "quillane/shell/listcontainerwnd.h"

#include "quillane/shell/thumblist.h"

#include "platform/fileio/filenames.h"
#include "platform/fileio/urilist.h"

#include <QDir>
#include <QDropEvent>
#include <QMimeData>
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
    // The list drags its thumbnails out and takes folders in; anything else
    // dropped on it is refused.
    m_pThumbList->viewport()->setAcceptDrops(true);
    m_pThumbList->viewport()->installEventFilter(this);
}

namespace {

// The first local folder a drag carries; empty when none.
QString DraggedFolder(const QMimeData* data) {
    for (const QString& path : fileio::DroppedFiles(data))
        if (fileio::IsFolder(path)) return QDir::cleanPath(path);
    return QString();
}

}  // namespace

bool CListContainerWnd::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched != m_pThumbList->viewport() ||
        (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop))
        return QWidget::eventFilter(watched, event);
    auto* drop = static_cast<QDropEvent*>(event);
    const QString folder = drop->source() ? QString() : DraggedFolder(drop->mimeData());
    if (folder.isEmpty()) {
        drop->ignore();
        return true;
    }
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    if (type == QEvent::Drop) emit folderDropped(folder);
    return true;
}

CListContainerWnd::~CListContainerWnd() = default;

void CListContainerWnd::SetFolder(const QString& path) {
    QString folder = path;
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    if (!folder.isEmpty() && folder == m_strFolder && m_pThumbList->Core().GetFolder() == folder) {
        // The folder shown already (Add Images on the browser's folder):
        // looked at again, keeping every thumbnail made so far and the
        // selection.
        m_pThumbList->RefreshKey(17);
        return;
    }
    m_pThumbList->UnwatchFolder(m_strFolder);
    if (folder.isEmpty()) {
        m_strFolder.clear();
        return;
    }
    m_strFolder = folder;
    m_pThumbList->LoadFolder(m_strFolder);
    m_pThumbList->WatchFolder(m_strFolder);
}

}  // namespace quillane
