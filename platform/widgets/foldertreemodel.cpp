/*
 * A lazy tree model of folders whose nodes are owned through unique_ptr and reached by each
 * index's internal pointer. Fetch reads a node's sub-folders the first time a view asks or expands
 * it, then starts following that folder with inotify. OnEvents turns the kernel's records into a
 * set of changed folder paths and starts a single-shot timer. RefreshChangedFolders then calls
 * Relist on every listed node at those paths. Watches are counted per path, because overlapping
 * roots can list the same folder in several rows that share one watch.
 */
#include "platform/widgets/foldertreemodel.h"

#include "platform/fileio/filenames.h"

#include <QCollator>
#include <QDir>
#include <QSocketNotifier>
#include <QTreeView>

#include <algorithm>
#include <utility>

#include <sys/inotify.h>
#include <unistd.h>

// One row of the tree. `row` must equal the node's place in its parent's children (or in m_roots),
// because index() and IndexOfNode build indexes from it without searching.
struct CFolderTreeModel::Node {
    Node* parent = nullptr;
    int row = 0;   // among its parent's children (a root: among the roots)
    QString path;  // exact, no trailing slash but for "/"
    QString name;  // exact (a root: the row's text)
    // Set once the sub-folders were read; only then does `children` hold them and the path carry a
    // watch use.
    bool listed = false;
    std::vector<std::unique_ptr<Node>> children;
};

namespace {

// What a followed folder reports: entries that come, go or are renamed.
constexpr uint32_t kWatchMask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ONLYDIR;

// "/" with "usr" gives "/usr"; "/home" with "u" gives "/home/u".
QString ChildPath(const QString& folder, const QString& name) {
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

bool IsHidden(const QString& name) { return name.startsWith(u'.'); }

// The shown sub-folders of `folder`, sorted.
QStringList SubFolders(const QString& folder) {
    QStringList names;
    for (fileio::FolderEntry& e : fileio::ListFolder(folder))
        if (e.folder && !IsHidden(e.name)) names << std::move(e.name);
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Names the collator finds equal, such as "Docs" and "docs", are ordered by exact comparison.
    // The order is then the same on every read, which Relist needs to match rows one by one.
    std::sort(names.begin(), names.end(), [&](const QString& a, const QString& b) {
        const int order = fileio::CompareNames(collator, a, b);
        return order != 0 ? order < 0 : a < b;
    });
    return names;
}

// A relative path is taken from the current folder and cleaned of ".", ".." and repeated slashes:
// "a/../b" with the current folder "/home/u" gives "/home/u/b". An empty result becomes "/".
QString AbsoluteClean(const QString& path) {
    const QString absolute = QDir::isAbsolutePath(path) ? path : QDir::currentPath() + u'/' + path;
    const QString clean = QDir::cleanPath(absolute);
    return clean.isEmpty() ? QStringLiteral("/") : clean;
}

}  // namespace

CFolderTreeModel::CFolderTreeModel(QObject* parent, const QStringList& roots, const QStringList& names)
    : QAbstractItemModel(parent) {
    for (int i = 0; i < roots.size(); ++i) {
        auto node = std::make_unique<Node>();
        node->row = i;
        node->path = AbsoluteClean(roots[i]);
        // Without a usable given name a root shows the last part of its path ("/home/u" shows
        // "u"), or "/" for the file system root.
        node->name = i < names.size() && !names[i].isEmpty()
                         ? names[i]
                         : (node->path == QLatin1String("/") ? node->path : node->path.section(u'/', -1));
        m_roots.push_back(std::move(node));
    }
    m_refresh.setSingleShot(true);
    m_refresh.setInterval(kRefreshDelayMs);
    connect(&m_refresh, &QTimer::timeout, this, &CFolderTreeModel::RefreshChangedFolders);
    // Non-blocking, so OnEvents can read until nothing is left. When this fails, m_inotify stays
    // negative: Watch then does nothing, and the tree still lists folders but no longer refreshes
    // them.
    m_inotify = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_inotify >= 0) {
        m_notifier = new QSocketNotifier(m_inotify, QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &CFolderTreeModel::OnEvents);
    }
}

CFolderTreeModel::~CFolderTreeModel() {
    m_refresh.stop();
    // The notifier goes before the descriptor it watches is closed.
    delete m_notifier;
    if (m_inotify >= 0) ::close(m_inotify);
}

void CFolderTreeModel::ShowIn(QTreeView* view) {
    view->setModel(this);
    // Covers rows expanded before the view has laid out its rows, when it asks no fetchMore of its
    // own.
    connect(view, &QTreeView::expanded, this, [this](const QModelIndex& index) {
        if (Node* n = NodeOf(index)) Fetch(n);
    });
}

CFolderTreeModel::Node* CFolderTreeModel::NodeOf(const QModelIndex& index) const {
    if (!index.isValid() || index.model() != this) return nullptr;
    // The pointer stays usable only while the node lives; Relist removes rows inside
    // begin/endRemoveRows so that views drop such indexes.
    return static_cast<Node*>(index.internalPointer());
}

QModelIndex CFolderTreeModel::IndexOfNode(const Node* node) const {
    return node ? createIndex(node->row, 0, const_cast<Node*>(node)) : QModelIndex();
}

QModelIndex CFolderTreeModel::index(int row, int column, const QModelIndex& parent) const {
    if (row < 0 || column != 0) return QModelIndex();
    if (!parent.isValid())
        return row < int(m_roots.size()) ? createIndex(row, 0, m_roots[size_t(row)].get()) : QModelIndex();
    const Node* p = NodeOf(parent);
    if (!p || row >= int(p->children.size())) return QModelIndex();
    return createIndex(row, 0, p->children[size_t(row)].get());
}

QModelIndex CFolderTreeModel::parent(const QModelIndex& child) const {
    const Node* n = NodeOf(child);
    return n ? IndexOfNode(n->parent) : QModelIndex();
}

int CFolderTreeModel::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid()) return int(m_roots.size());
    const Node* p = NodeOf(parent);
    return p ? int(p->children.size()) : 0;
}

int CFolderTreeModel::columnCount(const QModelIndex&) const { return 1; }

bool CFolderTreeModel::hasChildren(const QModelIndex& parent) const {
    if (!parent.isValid()) return !m_roots.empty();
    const Node* p = NodeOf(parent);
    // A folder not read yet may hold folders: it offers to open.
    return p && (!p->listed || !p->children.empty());
}

QVariant CFolderTreeModel::data(const QModelIndex& index, int role) const {
    const Node* n = NodeOf(index);
    if (!n) return QVariant();
    switch (role) {
    case Qt::DisplayRole:
    // A root shows its given text as it is; other rows show their exact name with U+FFFD for each
    // byte that is not text.
    case Qt::EditRole: return n->parent ? fileio::ShownName(n->name) : n->name;
    case Qt::DecorationRole:
        return m_icons.icon(n->path == QLatin1String("/") ? QFileIconProvider::Drive : QFileIconProvider::Folder);
    case Qt::ToolTipRole: return fileio::ShownName(n->path);
    case kPathRole: return n->path;
    default: return QVariant();
    }
}

Qt::ItemFlags CFolderTreeModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

bool CFolderTreeModel::canFetchMore(const QModelIndex& parent) const {
    const Node* p = NodeOf(parent);
    return p && !p->listed;
}

void CFolderTreeModel::fetchMore(const QModelIndex& parent) {
    if (Node* p = NodeOf(parent)) Fetch(p);
}

void CFolderTreeModel::Fetch(Node* node) {
    if (node->listed) return;
    const QStringList names = SubFolders(node->path);
    // An empty folder inserts no rows, since an insert of rows 0 to -1 is no range. It is still
    // watched and FolderLoaded is still sent, so sub-folders made later appear.
    if (!names.isEmpty()) beginInsertRows(IndexOfNode(node), 0, int(names.size()) - 1);
    node->listed = true;
    for (const QString& name : names) {
        auto child = std::make_unique<Node>();
        child->parent = node;
        child->row = int(node->children.size());
        child->path = ChildPath(node->path, name);
        child->name = name;
        node->children.push_back(std::move(child));
    }
    if (!names.isEmpty()) endInsertRows();
    Watch(node);
    emit FolderLoaded(node->path);
}

// Example: children [a, b, d] and a new listing [a, c, d]. The first pass removes b and renumbers
// d to row 1. The second inserts c at row 1 and moves d to row 2. Rows a and d keep their nodes,
// so views keep their expansion.
void CFolderTreeModel::Relist(Node* node) {
    const QStringList names = SubFolders(node->path);
    const QModelIndex at = IndexOfNode(node);
    auto renumber = [node](size_t from) {
        for (size_t i = from; i < node->children.size(); ++i) node->children[i]->row = int(i);
    };
    bool changed = false;
    // Rows that went, then rows that came: both lists are in the same
    // order, so what stays keeps its row and its state in the views.
    const QSet<QString> now(names.begin(), names.end());
    // Going from the end keeps the rows still to be checked where they are. Unwatch runs before
    // the erase so the watches of the removed row's listed sub-tree are released.
    for (int i = int(node->children.size()) - 1; i >= 0; --i) {
        if (now.contains(node->children[size_t(i)]->name)) continue;
        beginRemoveRows(at, i, i);
        Unwatch(node->children[size_t(i)].get());
        node->children.erase(node->children.begin() + i);
        renumber(size_t(i));
        endRemoveRows();
        changed = true;
    }
    for (int i = 0; i < int(names.size()); ++i) {
        if (i < int(node->children.size()) && node->children[size_t(i)]->name == names[i]) continue;
        beginInsertRows(at, i, i);
        auto child = std::make_unique<Node>();
        child->parent = node;
        child->path = ChildPath(node->path, names[i]);
        child->name = names[i];
        // A new row is not listed and has no watch until it is fetched.
        node->children.insert(node->children.begin() + i, std::move(child));
        renumber(size_t(i));
        endInsertRows();
        changed = true;
    }
    if (changed) emit FolderLoaded(node->path);
}

// Walks only rows already read and reads nothing, so a folder below an unread row is not found.
// With root "/home/u", the path "/home/u/a/b" is looked up as "a", then "b".
std::vector<CFolderTreeModel::Node*> CFolderTreeModel::NodesAt(const QString& path) const {
    std::vector<Node*> found;
    for (const auto& root : m_roots) {
        const QString prefix = root->path.endsWith(u'/') ? root->path : root->path + u'/';
        if (path != root->path && !path.startsWith(prefix)) continue;
        Node* n = root.get();
        const QStringList parts = path.mid(root->path.size()).split(u'/', Qt::SkipEmptyParts);
        for (const QString& part : parts) {
            Node* next = nullptr;
            for (const auto& c : n->children)
                if (c->name == part) next = c.get();
            n = next;
            if (!n) break;
        }
        if (n) found.push_back(n);
    }
    return found;
}

QString CFolderTreeModel::FilePath(const QModelIndex& index) const {
    const Node* n = NodeOf(index);
    return n ? n->path : QString();
}

QModelIndex CFolderTreeModel::IndexOf(const QString& path) {
    if (path.isEmpty()) return QModelIndex();
    const QString clean = AbsoluteClean(path);
    // The same walk as NodesAt, but each folder on the way is read first, and only the first root
    // that holds the path answers.
    if (!fileio::IsFolder(clean)) return QModelIndex();
    for (const auto& root : m_roots) {
        const QString prefix = root->path.endsWith(u'/') ? root->path : root->path + u'/';
        if (clean != root->path && !clean.startsWith(prefix)) continue;
        Node* n = root.get();
        for (const QString& part : clean.mid(root->path.size()).split(u'/', Qt::SkipEmptyParts)) {
            Fetch(n);
            Node* next = nullptr;
            for (const auto& c : n->children)
                if (c->name == part) next = c.get();
            n = next;
            if (!n) break;
        }
        if (n) return IndexOfNode(n);
    }
    return QModelIndex();
}

void CFolderTreeModel::Watch(const Node* node) {
    // Only a path's first use adds a watch. The use is counted even when adding fails, so Unwatch
    // stays balanced and simply finds no watch. inotify hands back the existing watch for a folder
    // already followed under another path (a link), hence one watch can map to several paths.
    if (m_inotify < 0 || m_watchUses[node->path]++ > 0) return;
    const int wd = ::inotify_add_watch(m_inotify, fileio::EncodeName(node->path).constData(), kWatchMask);
    if (wd < 0) return;  // not followed (too many watches): it shows what was read
    m_watchPaths.insert(wd, node->path);
    m_watchOf.insert(node->path, wd);
}

void CFolderTreeModel::Unwatch(const Node* node) {
    // Only listed nodes were given a watch use by Fetch, so an unread row has nothing to release;
    // its listed rows below are released first.
    if (!node->listed) return;
    for (const auto& c : node->children) Unwatch(c.get());
    auto uses = m_watchUses.find(node->path);
    if (uses == m_watchUses.end() || --*uses > 0) return;
    m_watchUses.erase(uses);
    const auto wd = m_watchOf.find(node->path);
    if (wd == m_watchOf.end()) return;
    m_watchPaths.remove(*wd, node->path);
    // Another path to the same folder (a link) may share the watch.
    if (!m_watchPaths.contains(*wd)) ::inotify_rm_watch(m_inotify, *wd);
    m_watchOf.erase(wd);
}

void CFolderTreeModel::OnEvents() {
    // Drained in a loop: a non-blocking read yields -1 once no record is left.
    alignas(inotify_event) char buf[16384];
    bool changed = false;
    for (;;) {
        const ssize_t n = ::read(m_inotify, buf, sizeof buf);
        if (n <= 0) break;
        // Each record is its header followed by `len` bytes of a NUL-padded name.
        for (ssize_t off = 0; off + ssize_t(sizeof(inotify_event)) <= n;) {
            const auto* ev = reinterpret_cast<const inotify_event*>(buf + off);
            off += ssize_t(sizeof(inotify_event) + ev->len);
            if (ev->mask & IN_Q_OVERFLOW) {
                // Events were lost: every followed folder is looked at.
                for (auto it = m_watchOf.cbegin(); it != m_watchOf.cend(); ++it) m_changed.insert(it.key());
                changed = true;
                continue;
            }
            const QStringList paths = m_watchPaths.values(ev->wd);
            // The kernel drops a watch whose folder was deleted or that was removed. Its use
            // counts stay, and a later Unwatch then finds no watch to remove.
            if (ev->mask & IN_IGNORED) {
                // The folder itself went: its parent's change takes its rows.
                for (const QString& p : paths) m_watchOf.remove(p);
                m_watchPaths.remove(ev->wd);
                continue;
            }
            // A record with no name is about the watched folder itself, not an entry in it.
            if (paths.isEmpty() || ev->len == 0) continue;
            const QString name = fileio::DecodeName(QByteArray(ev->name));
            if (IsHidden(name)) continue;
            for (const QString& folder : paths) {
                // A folder came or went; or a link that leads to one (only
                // a look at it tells), or a row shown by that name went.
                bool folderChanged = ev->mask & IN_ISDIR;
                if (!folderChanged && (ev->mask & (IN_CREATE | IN_MOVED_TO)))
                    folderChanged = fileio::IsFolder(ChildPath(folder, name));
                if (!folderChanged && (ev->mask & (IN_DELETE | IN_MOVED_FROM))) {
                    // Covers a removed link to a folder, which no longer tells what it led to.
                    for (const Node* shown : NodesAt(folder))
                        for (const auto& c : shown->children) folderChanged = folderChanged || c->name == name;
                }
                if (folderChanged) {
                    m_changed.insert(folder);
                    changed = true;
                }
            }
        }
    }
    // The first change starts the timer; later ones join it, so a folder
    // that keeps changing is still read once per delay.
    if (changed && !m_refresh.isActive()) m_refresh.start();
}

void CFolderTreeModel::RefreshChangedFolders() {
    // The set is emptied before reading, so changes reported from here on start a new round.
    const QSet<QString> changed = std::exchange(m_changed, {});
    for (const QString& path : changed)
        for (Node* n : NodesAt(path))
            if (n->listed) Relist(n);
}
