/*
 * Presents several folder roots as one single-column tree by forwarding to one QFileSystemModel
 * per root, and follows folder changes through its own watcher. A top-level proxy index is a root
 * and has a null internal pointer. A deeper index carries a ParentRecord that names its root and
 * its parent as a persistent source index, so ToSource and FromSource map between the two sides
 * without any per-node state. Connect relays each root model's signals only when they touch
 * folders inside that root. Changed folders collect in m_changed, and a single-shot timer later
 * compares their sub-folders with the ones shown, reading a folder again only when they differ.
 */
#include "ombrevane/ui/foldertreemodel.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFileSystemWatcher>

#include <utility>

namespace ombrevane {

CFolderTreeModel::CFolderTreeModel(QObject* parent, const QStringList& roots) : QAbstractItemModel(parent) {
    m_watcher = new QFileSystemWatcher(this);
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &CFolderTreeModel::OnFolderChanged);
    m_refresh.setSingleShot(true);
    m_refresh.setInterval(kRefreshDelayMs);
    connect(&m_refresh, &QTimer::timeout, this, &CFolderTreeModel::RefreshChangedFolders);
    const QStringList paths = roots.isEmpty() ? QStringList{QDir::homePath(), QDir::rootPath()} : roots;
    for (const QString& p : paths) {
        Root r;
        // Normalised to an absolute path without a trailing slash, so the comparisons with "/" and
        // the home folder below, and the prefix tests in IndexOf and RefreshChangedFolders, all
        // match.
        r.path = QDir::cleanPath(QFileInfo(p).absoluteFilePath());
        r.name = r.path == QLatin1String("/")                  ? tr("File System")
                 : r.path == QDir::cleanPath(QDir::homePath()) ? tr("Home Folder")
                                                               : QFileInfo(r.path).fileName();
        r.fs = new QFileSystemModel(this);
        r.fs->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
        r.fs->setReadOnly(true);
        // The root models follow no changes themselves; the shared watcher and
        // RefreshChangedFolders decide when a folder is read again.
        r.fs->setOption(QFileSystemModel::DontWatchForChanges);
        r.fs->setIconProvider(&m_icons);
        // The listing starts at the root path, and the root's index is taken only afterwards, so
        // that it names the root folder in its own model.
        r.fs->setRootPath(r.path);
        // Kept persistent so that it follows the root folder through the root model's row changes;
        // the modelReset handler takes it again.
        r.index = QPersistentModelIndex(r.fs->index(r.path));
        m_roots.push_back(std::move(r));
    }
    // Connect looks each root up by its position in m_roots, so it runs only once every root is
    // stored.
    for (int i = 0; i < int(m_roots.size()); ++i) Connect(i);
}

CFolderTreeModel::~CFolderTreeModel() {
    // The root models go with this object; nothing of theirs may reach it
    // on the way.
    m_refresh.stop();
    m_watcher->disconnect(this);
    for (Root& r : m_roots) r.fs->disconnect(this);
}

// A top row has no record, so its row number is its root's position; a deeper index carries its
// root in its record. An invalid index gives -1, which is why callers check ToSource before using
// the result.
int CFolderTreeModel::RootOf(const QModelIndex& index) const {
    if (!index.isValid()) return -1;
    const auto* rec = static_cast<const ParentRecord*>(index.internalPointer());
    return rec ? rec->root : index.row();
}

// A top row gives the stored root index; a deeper index gives the root model's child at the same
// row and column under the record's source parent. The result is invalid for an index of another
// model, for a row past the roots, or when the parent folder has gone.
QModelIndex CFolderTreeModel::ToSource(const QModelIndex& index) const {
    if (!index.isValid() || index.model() != this) return QModelIndex();
    const auto* rec = static_cast<const ParentRecord*>(index.internalPointer());
    if (!rec) {
        if (index.row() >= int(m_roots.size())) return QModelIndex();
        return m_roots[size_t(index.row())].index;
    }
    if (!rec->source.isValid()) return QModelIndex();
    return m_roots[size_t(rec->root)].fs->index(index.row(), index.column(), rec->source);
}

// Walks up the source parents until it reaches the root folder or runs out, so folders above the
// root or in another branch count as outside. Example: with root /home/u, /home/u/a/b reaches the
// root after two steps, while /home never does.
bool CFolderTreeModel::InRoot(int root, const QModelIndex& source) const {
    const QPersistentModelIndex& top = m_roots[size_t(root)].index;
    for (QModelIndex s = source; s.isValid(); s = s.parent())
        if (s == top) return true;
    return false;
}

// Keeps one record per (root, source parent) pair, keyed by the parent's internal pointer, so all
// siblings share one internal pointer. Records stay in m_records for the model's lifetime, so the
// pointers already placed in indexes keep pointing at live records.
CFolderTreeModel::ParentRecord* CFolderTreeModel::RecordFor(int root, const QModelIndex& sourceParent) const {
    const QPair<int, quintptr> key(root, quintptr(sourceParent.internalPointer()));
    ParentRecord* rec = m_recordIndex.value(key, nullptr);
    // A record whose folder went away may share its key with a new folder.
    if (rec && rec->source.isValid() && rec->source == sourceParent) return rec;
    auto fresh = std::make_unique<ParentRecord>();
    fresh->root = root;
    fresh->source = QPersistentModelIndex(sourceParent);
    rec = fresh.get();
    m_records.push_back(std::move(fresh));
    m_recordIndex.insert(key, rec);
    return rec;
}

// The root folder maps to the top row numbered by its root. Any other column-0 folder under the
// root becomes the same row under its parent's record. Other columns, and folders outside the
// root, map to nothing.
QModelIndex CFolderTreeModel::FromSource(int root, const QModelIndex& source) const {
    if (!source.isValid() || root < 0 || root >= int(m_roots.size())) return QModelIndex();
    if (source == m_roots[size_t(root)].index) return createIndex(root, 0, nullptr);
    if (source.column() != 0) return QModelIndex();
    const QModelIndex sp = source.parent();
    if (!InRoot(root, sp)) return QModelIndex();
    return createIndex(source.row(), 0, RecordFor(root, sp));
}

QModelIndex CFolderTreeModel::index(int row, int column, const QModelIndex& parent) const {
    if (row < 0 || column != 0) return QModelIndex();
    if (!parent.isValid()) return row < int(m_roots.size()) ? createIndex(row, 0, nullptr) : QModelIndex();
    const int root = RootOf(parent);
    const QModelIndex sp = ToSource(parent);
    // Rows past what the root model has listed so far are refused; more appear as fetchMore lists
    // them.
    if (!sp.isValid() || row >= m_roots[size_t(root)].fs->rowCount(sp)) return QModelIndex();
    return createIndex(row, 0, RecordFor(root, sp));
}

// The record already names the parent in source terms, so the parent is just FromSource of it; top
// rows have no record and therefore no parent.
QModelIndex CFolderTreeModel::parent(const QModelIndex& child) const {
    if (!child.isValid()) return QModelIndex();
    const auto* rec = static_cast<const ParentRecord*>(child.internalPointer());
    if (!rec || !rec->source.isValid()) return QModelIndex();
    return FromSource(rec->root, rec->source);
}

int CFolderTreeModel::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid()) return int(m_roots.size());
    const QModelIndex sp = ToSource(parent);
    return sp.isValid() ? m_roots[size_t(RootOf(parent))].fs->rowCount(sp) : 0;
}

int CFolderTreeModel::columnCount(const QModelIndex&) const { return 1; }

bool CFolderTreeModel::hasChildren(const QModelIndex& parent) const {
    if (!parent.isValid()) return !m_roots.empty();
    const QModelIndex sp = ToSource(parent);
    return sp.isValid() && m_roots[size_t(RootOf(parent))].fs->hasChildren(sp);
}

QVariant CFolderTreeModel::data(const QModelIndex& index, int role) const {
    const QModelIndex s = ToSource(index);
    if (!s.isValid()) return QVariant();
    const Root& r = m_roots[size_t(RootOf(index))];
    // Top rows show the root's own name, and a drive or folder icon, in place of the folder's file
    // name.
    if (!index.internalPointer() && role == Qt::DisplayRole) return r.name;
    if (!index.internalPointer() && role == Qt::DecorationRole)
        return m_icons.icon(r.path == QLatin1String("/") ? QFileIconProvider::Drive : QFileIconProvider::Folder);
    // Tooltips give the full path with the platform's separators, for roots and for folders.
    if (role == Qt::ToolTipRole) return QDir::toNativeSeparators(r.fs->filePath(s));
    return r.fs->data(s, role);
}

Qt::ItemFlags CFolderTreeModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

bool CFolderTreeModel::canFetchMore(const QModelIndex& parent) const {
    const QModelIndex sp = ToSource(parent);
    return sp.isValid() && m_roots[size_t(RootOf(parent))].fs->canFetchMore(sp);
}

void CFolderTreeModel::fetchMore(const QModelIndex& parent) {
    const QModelIndex sp = ToSource(parent);
    if (sp.isValid()) m_roots[size_t(RootOf(parent))].fs->fetchMore(sp);
}

QString CFolderTreeModel::FilePath(const QModelIndex& index) const {
    const QModelIndex s = ToSource(index);
    return s.isValid() ? QDir::cleanPath(m_roots[size_t(RootOf(index))].fs->filePath(s)) : QString();
}

// Tries the roots in order and takes the first whose path equals the folder or is a prefix of it
// followed by a slash, so /home/u does not match /home/user. Example: with the default roots,
// /home/u/Pictures is found under the home root before "/".
QModelIndex CFolderTreeModel::IndexOf(const QString& path) const {
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (!QFileInfo(clean).isDir()) return QModelIndex();
    for (int i = 0; i < int(m_roots.size()); ++i) {
        const Root& r = m_roots[size_t(i)];
        const QString prefix = r.path.endsWith(u'/') ? r.path : r.path + u'/';
        if (clean != r.path && !clean.startsWith(prefix)) continue;
        const QModelIndex s = r.fs->index(clean);
        if (s.isValid()) return FromSource(i, s);
    }
    return QModelIndex();
}

void CFolderTreeModel::Connect(int root) {
    QFileSystemModel* fs = m_roots[size_t(root)].fs;
    // Every change of a root's model inside its root folder is this model's
    // change at the same place; changes elsewhere in it (the folders above
    // the root) are not shown and pass unannounced.
    connect(fs, &QAbstractItemModel::rowsAboutToBeInserted, this, [this, root](const QModelIndex& sp, int f, int l) {
        Root& r = m_roots[size_t(root)];
        // The begin and end signals come in pairs; this flag remembers whether the begin was
        // relayed, so the matching end is relayed only in that case.
        r.pendingInsert = InRoot(root, sp);
        if (r.pendingInsert) beginInsertRows(FromSource(root, sp), f, l);
    });
    connect(fs, &QAbstractItemModel::rowsInserted, this, [this, root] {
        Root& r = m_roots[size_t(root)];
        if (r.pendingInsert) endInsertRows();
        r.pendingInsert = false;
    });
    connect(fs, &QAbstractItemModel::rowsAboutToBeRemoved, this, [this, root](const QModelIndex& sp, int f, int l) {
        Root& r = m_roots[size_t(root)];
        r.pendingRemove = InRoot(root, sp);
        if (r.pendingRemove) beginRemoveRows(FromSource(root, sp), f, l);
    });
    connect(fs, &QAbstractItemModel::rowsRemoved, this, [this, root] {
        Root& r = m_roots[size_t(root)];
        if (r.pendingRemove) endRemoveRows();
        r.pendingRemove = false;
    });
    connect(fs, &QAbstractItemModel::dataChanged, this,
            [this, root](const QModelIndex& tl, const QModelIndex& br, const QList<int>& roles) {
                // Only a change that reaches column 0 matters. Both corners are moved to column 0,
                // and the change is relayed only when both lie inside the root.
                if (tl.column() != 0 && br.column() != 0) return;
                const QModelIndex a = FromSource(root, tl.siblingAtColumn(0));
                const QModelIndex b = FromSource(root, br.siblingAtColumn(0));
                if (a.isValid() && b.isValid()) emit dataChanged(a, b, roles);
            });
    // Before the sort, every persistent index of this root is paired with a persistent source
    // index, so that the root model carries each position through the change.
    connect(fs, &QAbstractItemModel::layoutAboutToBeChanged, this, [this, root] {
        emit layoutAboutToBeChanged();
        Root& r = m_roots[size_t(root)];
        r.layoutProxy.clear();
        r.layoutSource.clear();
        for (const QModelIndex& p : persistentIndexList()) {
            if (RootOf(p) != root) continue;
            r.layoutProxy << p;
            r.layoutSource << QPersistentModelIndex(ToSource(p));
        }
    });
    // Each saved source index is mapped back to its new place and the views' persistent indexes
    // move with it; a folder that has gone maps to an invalid index.
    connect(fs, &QAbstractItemModel::layoutChanged, this, [this, root] {
        Root& r = m_roots[size_t(root)];
        QModelIndexList moved;
        for (const QPersistentModelIndex& s : r.layoutSource) moved << FromSource(root, s);
        changePersistentIndexList(r.layoutProxy, moved);
        r.layoutProxy.clear();
        r.layoutSource.clear();
        emit layoutChanged();
    });
    // A reset of any one root model resets this whole model.
    connect(fs, &QAbstractItemModel::modelAboutToBeReset, this, &CFolderTreeModel::beginResetModel);
    connect(fs, &QAbstractItemModel::modelReset, this, [this, root] {
        Root& r = m_roots[size_t(root)];
        // The root folder's persistent index is lost in the reset, so it is taken again before the
        // views see the new state.
        r.index = QPersistentModelIndex(r.fs->index(r.path));
        endResetModel();
    });
    connect(fs, &QFileSystemModel::directoryLoaded, this, [this](const QString& path) {
        const QString clean = QDir::cleanPath(path);
        // A folder listed is a folder followed. What changed in it between
        // the listing and the watch is looked at once, as any change is.
        if (!m_watcher->directories().contains(clean)) {
            // The folder is watched from its first listing on; the check above keeps the same path
            // from being added twice.
            m_watcher->addPath(clean);
            OnFolderChanged(clean);
        }
        emit FolderLoaded(clean);
    });
}

void CFolderTreeModel::OnFolderChanged(const QString& path) {
    // The first change starts the timer; later ones join it, so a folder
    // that keeps changing is still looked at once per delay.
    m_changed.insert(QDir::cleanPath(path));
    if (!m_refresh.isActive()) m_refresh.start();
}

void CFolderTreeModel::RefreshChangedFolders() {
    // Taking the set leaves m_changed empty, so changes reported while this runs start a new round
    // of the timer.
    const QSet<QString> changed = std::exchange(m_changed, {});
    for (const QString& path : changed) {
        // A folder that went away leaves with its parent's change.
        if (!QFileInfo(path).isDir()) continue;
        // Only sub-folder names are compared, and both sides are sorted so that order plays no
        // part; new or removed files change nothing here.
        QStringList onDisk = QDir(path).entryList(QDir::AllDirs | QDir::NoDotAndDotDot);
        onDisk.sort();
        for (Root& r : m_roots) {
            const QString prefix = r.path.endsWith(u'/') ? r.path : r.path + u'/';
            if (path != r.path && !path.startsWith(prefix)) continue;
            const QModelIndex s = r.fs->index(path);
            // A folder this root model has not listed, or that lies outside it, is skipped.
            if (!s.isValid() || r.fs->canFetchMore(s)) continue;  // not listed in this root
            QStringList shown;
            for (int i = 0; i < r.fs->rowCount(s); ++i) shown << r.fs->fileName(r.fs->index(i, 0, s));
            shown.sort();
            // A folder is read again in each root that shows it and differs, so with the default
            // roots a folder under home can be read again in both roots.
            if (shown != onDisk) Relist(r, path);
        }
    }
}

void CFolderTreeModel::Relist(Root& r, const QString& path) {
    // A root model reads a listed folder again once it is marked unread,
    // which it does to its root path when the root path moves elsewhere:
    // moving it to the folder and back marks the folder (and reads the
    // root again).
    if (path != r.path) {
        r.fs->setRootPath(path);
        r.fs->setRootPath(r.path);
        // Asks at once for the listing of the folder that was just marked.
        r.fs->fetchMore(r.fs->index(path));
        return;
    }
    // For the root itself, the root path moves to the folder above; for "/", whose parent path is
    // itself, it moves to the temporary folder instead.
    const QString above = QFileInfo(r.path).path();
    r.fs->setRootPath(above != r.path ? above : QDir::tempPath());
    r.fs->setRootPath(r.path);
}

}  // namespace ombrevane
