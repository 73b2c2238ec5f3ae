#pragma once
// A tree of folders for a window's folder pane: one or more roots, each
// with the folders below it, read from the folders' own bytes
// (fileio::ListFolder) so that a folder whose name is not valid UTF-8 is
// listed, entered and handed back by the name the disk holds. Paths are
// fileio::DecodeName of the bytes; a name is shown with U+FFFD for each
// byte that is not text (fileio::ShownName).
//
// Folders only; hidden folders (a name starting with a dot) are left out.
// Each folder is read when it is first opened (canFetchMore/fetchMore, as
// a view asks when it expands a row), its sub-folders in the order people
// count them (fileio::CompareNames, the letters as the locale sorts them,
// case aside).
//
// A folder that has been read is followed: changes inside it are gathered
// for a moment by a single-shot timer, and it is read again only when a
// folder came or went in it. Files arriving ten times a second in a shown
// folder thus cost the tree nothing. Roots may overlap (the home folder is
// also reached under "/"): each place is a row of its own, and a change
// reaches every place that shows the folder.

#include <QAbstractItemModel>
#include <QFileIconProvider>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <memory>
#include <vector>

class QSocketNotifier;
class QTreeView;

class CFolderTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    // The exact path of a row's folder (as FilePath gives it).
    static constexpr int kPathRole = Qt::UserRole + 1;
    // How long changes are gathered before the folders they touched are
    // read again.
    static constexpr int kRefreshDelayMs = 500;

    // `roots` in order; `names` the rows' texts (a missing or empty one:
    // the folder's own name, "/" for the file system root).
    explicit CFolderTreeModel(QObject* parent, const QStringList& roots, const QStringList& names = {});
    ~CFolderTreeModel() override;

    // Shows the tree in `view`. A row the view opens is read at once, also
    // when it is opened before the view has laid out its rows (the view
    // then asks for nothing until it lays them out).
    void ShowIn(QTreeView* view);

    // The folder of an index (no trailing slash except for "/"), empty for
    // an invalid index.
    QString FilePath(const QModelIndex& index) const;
    // The index of the folder `path` under the first root that holds it,
    // reading the folders on the way; invalid when it is no folder or not
    // in the tree (a hidden folder on the way).
    QModelIndex IndexOf(const QString& path);

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

signals:
    // A folder has been read (first opened, or read again after a change).
    void FolderLoaded(const QString& path);

private:
    struct Node;

    Node* NodeOf(const QModelIndex& index) const;
    QModelIndex IndexOfNode(const Node* node) const;
    // Reads a folder's sub-folders the first time.
    void Fetch(Node* node);
    // Reads a listed folder again, rows coming and going in place.
    void Relist(Node* node);
    // The listed rows that show the folder `path`, in every root.
    std::vector<Node*> NodesAt(const QString& path) const;
    void Watch(const Node* node);
    void Unwatch(const Node* node);  // the node and every listed row below it
    void OnEvents();
    void RefreshChangedFolders();

    QFileIconProvider m_icons;
    std::vector<std::unique_ptr<Node>> m_roots;
    int m_inotify = -1;
    QSocketNotifier* m_notifier = nullptr;
    QMultiHash<int, QString> m_watchPaths;  // inotify watch -> the folders it follows
    QHash<QString, int> m_watchOf;          // followed folder -> its watch
    QHash<QString, int> m_watchUses;        // followed folder -> the listed rows that show it
    QSet<QString> m_changed;                // folders changed since the timer started
    QTimer m_refresh;
};
