#include "ombrevane/ui/foldertreemodel.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace ombrevane {

struct CFolderTreeModel::Node {
    QString path;
    QString name;
    Node* parent = nullptr;
    int row = 0;
    bool loaded = false;
    std::vector<std::unique_ptr<Node>> children;
};

namespace {

QString Join(const QString& folder, const QString& name) {
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

}  // namespace

CFolderTreeModel::CFolderTreeModel(QObject* parent, const QStringList& roots) : QAbstractItemModel(parent) {
    const QStringList paths = roots.isEmpty() ? QStringList{QDir::homePath(), QDir::rootPath()} : roots;
    for (const QString& p : paths) {
        auto n = std::make_unique<Node>();
        n->path = QDir::cleanPath(p);
        n->name = n->path == QLatin1String("/") ? tr("File System")
                  : n->path == QDir::homePath() ? tr("Home Folder")
                                                : QFileInfo(n->path).fileName();
        n->row = int(m_roots.size());
        m_roots.push_back(std::move(n));
    }
}

CFolderTreeModel::~CFolderTreeModel() = default;

CFolderTreeModel::Node* CFolderTreeModel::NodeOf(const QModelIndex& index) const {
    return index.isValid() ? static_cast<Node*>(index.internalPointer()) : nullptr;
}

QModelIndex CFolderTreeModel::IndexOfNode(Node* node) const {
    return node ? createIndex(node->row, 0, node) : QModelIndex();
}

QString CFolderTreeModel::FilePath(const QModelIndex& index) const {
    const Node* n = NodeOf(index);
    return n ? n->path : QString();
}

QModelIndex CFolderTreeModel::index(int row, int column, const QModelIndex& parent) const {
    if (column != 0 || row < 0) return QModelIndex();
    if (!parent.isValid())
        return row < int(m_roots.size()) ? createIndex(row, 0, m_roots[size_t(row)].get()) : QModelIndex();
    Node* p = NodeOf(parent);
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
    if (!p) return false;
    if (p->loaded) return !p->children.empty();
    // Shown expandable until listed; listing every folder up front would
    // read the whole disk.
    return QFileInfo(p->path).isDir();
}

QVariant CFolderTreeModel::data(const QModelIndex& index, int role) const {
    const Node* n = NodeOf(index);
    if (!n) return QVariant();
    switch (role) {
    case Qt::DisplayRole: return n->name;
    case Qt::ToolTipRole: return QDir::toNativeSeparators(n->path);
    case Qt::DecorationRole:
        if (!n->parent)
            return m_icons.icon(n->path == QLatin1String("/") ? QFileIconProvider::Drive : QFileIconProvider::Folder);
        return m_icons.icon(QFileIconProvider::Folder);
    default: return QVariant();
    }
}

bool CFolderTreeModel::canFetchMore(const QModelIndex& parent) const {
    const Node* p = NodeOf(parent);
    return p && !p->loaded;
}

void CFolderTreeModel::fetchMore(const QModelIndex& parent) {
    if (Node* p = NodeOf(parent)) Load(p);
}

QStringList CFolderTreeModel::ListFolders(const QString& path) {
    QStringList names = QDir(path).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

void CFolderTreeModel::Load(Node* node) {
    if (node->loaded) return;
    node->loaded = true;
    const QStringList names = ListFolders(node->path);
    if (names.isEmpty()) {
        // No children after all: the expand arrow goes.
        const QModelIndex idx = IndexOfNode(node);
        emit dataChanged(idx, idx);
        return;
    }
    beginInsertRows(IndexOfNode(node), 0, int(names.size()) - 1);
    for (const QString& name : names) {
        auto c = std::make_unique<Node>();
        c->path = Join(node->path, name);
        c->name = name;
        c->parent = node;
        c->row = int(node->children.size());
        node->children.push_back(std::move(c));
    }
    endInsertRows();
}

void CFolderTreeModel::RefreshNode(Node* node) {
    if (!node->loaded) return;
    if (!node->children.empty()) {
        beginRemoveRows(IndexOfNode(node), 0, int(node->children.size()) - 1);
        node->children.clear();
        endRemoveRows();
    }
    node->loaded = false;
    Load(node);
}

void CFolderTreeModel::Refresh(const QString& path) {
    const QString clean = QDir::cleanPath(path);
    // Every loaded place that shows this folder.
    std::vector<Node*> stack;
    for (auto& r : m_roots) stack.push_back(r.get());
    std::vector<Node*> found;
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        if (n->path == clean) found.push_back(n);
        for (auto& c : n->children)
            if (clean == c->path || clean.startsWith(Join(c->path, QString()))) stack.push_back(c.get());
    }
    for (Node* n : found) RefreshNode(n);
}

QModelIndex CFolderTreeModel::IndexOf(const QString& path) {
    const QString clean = QDir::cleanPath(path);
    for (auto& r : m_roots) {
        Node* n = r.get();
        if (clean != n->path && !clean.startsWith(Join(n->path, QString()))) continue;
        while (n->path != clean) {
            Load(n);
            Node* next = nullptr;
            for (auto& c : n->children)
                if (clean == c->path || clean.startsWith(Join(c->path, QString()))) {
                    next = c.get();
                    break;
                }
            if (!next) return QModelIndex();
            n = next;
        }
        return IndexOfNode(n);
    }
    return QModelIndex();
}

}  // namespace ombrevane
