#pragma once
// The folders of the main dialog's tree: two roots, the user's home folder
// and the file system root (under which every mounted volume appears at its
// mount point), each listing its sub-folders when it is first expanded.
// Folders only; hidden folders are left out.
//
// The two roots reach the home folder twice (once as a root, once under the
// file system root); each place is a node of its own, so expanding one does
// not disturb the other.

#include <QAbstractItemModel>
#include <QFileIconProvider>
#include <QString>

#include <memory>
#include <vector>

namespace ombrevane {

class CFolderTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    // Roots in order; by default the home folder, then "/".
    explicit CFolderTreeModel(QObject* parent = nullptr, const QStringList& roots = {});
    ~CFolderTreeModel() override;

    // The folder of an index (no trailing slash except for "/"), empty for
    // an invalid index.
    QString FilePath(const QModelIndex& index) const;
    // The index of `path` under the first root that contains it, listing the
    // folders on the way; invalid when the folder is not there.
    QModelIndex IndexOf(const QString& path);
    // Lists a loaded folder again (a volume came or went).
    void Refresh(const QString& path);

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    struct Node;
    Node* NodeOf(const QModelIndex& index) const;
    QModelIndex IndexOfNode(Node* node) const;
    static QStringList ListFolders(const QString& path);
    void Load(Node* node);
    void RefreshNode(Node* node);

    std::vector<std::unique_ptr<Node>> m_roots;
    QFileIconProvider m_icons;
};

}  // namespace ombrevane
