#pragma once
// The folders of the main dialog's tree: two roots, the user's home folder
// and the file system root (under which every mounted volume appears at its
// mount point). Folders only; hidden folders are left out. Each root is
// served by a directories-only QFileSystemModel of its own, which lists
// folders in the background and follows folders that come and go (a card
// mounted under /media shows up by itself).
//
// The tree follows the folders it has listed through a watcher of its own
// rather than the root models' (which read a folder again, every file
// stated, at each change inside it): changes are gathered for a moment by a
// single-shot timer, and a changed folder is read again only when its
// sub-folders differ from what the tree shows. Pictures arriving ten times
// a second in a shown folder thus cost the tree nothing.
//
// Two models, because the roots overlap: the home folder is also reached
// under the file system root. In one model the same folder would stand at
// two places of the tree with one identity, and every change to it would
// have to be announced twice; with a model per root each place is a node of
// its own.

#include <QAbstractItemModel>
#include <QFileIconProvider>
#include <QHash>
#include <QPair>
#include <QPersistentModelIndex>
#include <QSet>
#include <QString>
#include <QTimer>

#include <memory>
#include <vector>

class QFileSystemModel;
class QFileSystemWatcher;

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
    // The index of `path` under the first root that contains it; invalid
    // when the folder is not there.
    QModelIndex IndexOf(const QString& path) const;
    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    // How long changes are gathered before the folders they touched are
    // compared with the tree.
    static constexpr int kRefreshDelayMs = 500;

signals:
    // A folder's listing is complete (the root models' directoryLoaded).
    void FolderLoaded(const QString& path);

private:
    struct Root {
        QFileSystemModel* fs = nullptr;
        QPersistentModelIndex index;  // the root folder in its model
        QString path;
        QString name;
        bool pendingInsert = false;
        bool pendingRemove = false;
        QModelIndexList layoutProxy;  // this model's persistent indexes during a sort
        QList<QPersistentModelIndex> layoutSource;
    };
    // What a proxy index's internal pointer names: its parent, as a folder
    // of one root's model. Top rows (the roots) carry no record.
    struct ParentRecord {
        int root = 0;
        QPersistentModelIndex source;
    };

    int RootOf(const QModelIndex& index) const;
    QModelIndex ToSource(const QModelIndex& index) const;
    QModelIndex FromSource(int root, const QModelIndex& source) const;
    bool InRoot(int root, const QModelIndex& source) const;
    ParentRecord* RecordFor(int root, const QModelIndex& sourceParent) const;
    void Connect(int root);
    void OnFolderChanged(const QString& path);
    // Reads again, in every root that shows them, the changed folders whose
    // sub-folders are no longer the ones shown.
    void RefreshChangedFolders();
    void Relist(Root& r, const QString& path);

    QFileIconProvider m_icons;  // before the root models, which use it
    std::vector<Root> m_roots;
    QFileSystemWatcher* m_watcher = nullptr;
    QSet<QString> m_changed;  // folders changed since the timer started
    QTimer m_refresh;
    mutable QHash<QPair<int, quintptr>, ParentRecord*> m_recordIndex;
    mutable std::vector<std::unique_ptr<ParentRecord>> m_records;
};

}  // namespace ombrevane
