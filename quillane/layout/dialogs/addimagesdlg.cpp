#include "quillane/layout/dialogs/addimagesdlg.h"

#include "common/thumbs/thumblistmodel.h"
#include "common/widgets/xpbutton.h"
#include "platform/profile/profile.h"
#include "quillane/layout/dialogs/framelist.h"

#include <QDir>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSplitter>
#include <QStandardPaths>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

namespace quillane {

namespace {
const QString kTreeSection = QStringLiteral("TreeFolder");
const QString kFolderKey = QStringLiteral("Folder");
}  // namespace

CAddImagesDlg::CAddImagesDlg(QWidget* parent, const QString& browserFolder)
    : QDialog(parent), m_browserFolder(browserFolder) {
    setObjectName(QStringLiteral("AddImagesDlg"));
    setWindowTitle(tr("Add Images"));
    resize(900, 640);

    m_model = new QFileSystemModel(this);
    m_model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    m_model->setRootPath(QDir::rootPath());
    m_tree = new QTreeView(this);
    m_tree->setModel(m_model);
    m_tree->setAccessibleName(tr("Folders"));
    for (int column = 1; column < m_model->columnCount(); ++column) m_tree->hideColumn(column);
    m_tree->header()->hide();
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this, &CAddImagesDlg::OnFolderChanged);

    auto makeList = [this](const QString& title, CFrameList*& list) {
        auto* box = new QGroupBox(title, this);
        auto* layout = new QVBoxLayout(box);
        list = new CFrameList(box);
        list->setAccessibleName(title);
        list->SetIconSpacing(130, 119);
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        list->ActivateIconView();
        layout->addWidget(list);
        return box;
    };
    QGroupBox* allBox = makeList(tr("All images"), m_all);
    QGroupBox* chosenBox = makeList(tr("Chosen images"), m_chosen);
    // The chosen list shows files of any folder: it keeps no cache file.
    m_chosen->Core().m_bCaching = false;

    auto* add = new QPushButton(tr("Add"), this);
    auto* selectAllImages = new QPushButton(tr("Select All"), this);
    selectAllImages->setAccessibleName(tr("Select All Images"));
    auto* remove = new QPushButton(tr("Remove"), this);
    auto* selectAllChosen = new QPushButton(tr("Select All"), this);
    selectAllChosen->setAccessibleName(tr("Select All Chosen"));
    connect(add, &QPushButton::clicked, this, &CAddImagesDlg::OnAdd);
    connect(selectAllImages, &QPushButton::clicked, m_all, &CFrameList::SelectAll);
    connect(remove, &QPushButton::clicked, this, &CAddImagesDlg::OnRemove);
    connect(selectAllChosen, &QPushButton::clicked, m_chosen, &CFrameList::SelectAll);

    auto* middle = new QHBoxLayout;
    middle->addStretch(1);
    middle->addWidget(add);
    middle->addWidget(selectAllImages);
    auto* lower = new QHBoxLayout;
    lower->addStretch(1);
    lower->addWidget(remove);
    lower->addWidget(selectAllChosen);
    auto* ok = new CXPButton(tr("OK"), this);
    ok->setDefault(true);
    auto* cancel = new CXPButton(tr("Cancel"), this);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    lower->addSpacing(24);
    lower->addWidget(ok);
    lower->addWidget(cancel);

    auto* right = new QWidget(this);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(allBox, 1);
    rightLayout->addLayout(middle);
    rightLayout->addWidget(chosenBox, 1);
    rightLayout->addLayout(lower);
    auto* splitter = new QSplitter(this);
    splitter->addWidget(m_tree);
    splitter->addWidget(right);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({240, 660});
    auto* top = new QVBoxLayout(this);
    top->addWidget(splitter);

    // The remembered folder once the dialog is up. The model reads and sorts
    // folders in the background, which moves rows under the view: the tree
    // follows the start folder into view while that settles (a couple of
    // seconds at most), then leaves the scrolling to the user.
    const auto reveal = [this] {
        if (m_bRevealStart && m_tree->currentIndex().isValid())
            m_tree->scrollTo(m_tree->currentIndex(), QAbstractItemView::PositionAtCenter);
    };
    connect(m_model, &QFileSystemModel::directoryLoaded, this, reveal);
    connect(m_model, &QAbstractItemModel::layoutChanged, this, reveal, Qt::QueuedConnection);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, reveal, Qt::QueuedConnection);
    QTimer::singleShot(0, this, &CAddImagesDlg::OpenRemembered);
}

CAddImagesDlg::~CAddImagesDlg() {
    // The tree and its model go after this dialog's members: what they
    // report meanwhile is no choice.
    disconnect(m_tree->selectionModel(), nullptr, this, nullptr);
    disconnect(m_model, nullptr, this, nullptr);
}

void CAddImagesDlg::OpenRemembered() {
    // The first of these that is there; the tree never opens on "/" alone.
    const QString candidates[] = {CProfile::GetProfileString(kTreeSection, kFolderKey, QString()), m_browserFolder,
                                  QStandardPaths::writableLocation(QStandardPaths::PicturesLocation), QDir::homePath()};
    for (const QString& folder : candidates) {
        if (SelectFolder(folder)) {
            // Opened, so that the folders below it show.
            m_bRevealStart = true;
            m_tree->expand(m_tree->currentIndex());
            QTimer::singleShot(2000, this, [this] { m_bRevealStart = false; });
            return;
        }
    }
}

bool CAddImagesDlg::SelectFolder(const QString& folder) {
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) return false;
    const QModelIndex index = m_model->index(QDir::cleanPath(folder));
    if (!index.isValid()) return false;
    m_tree->setCurrentIndex(index);
    m_tree->scrollTo(index);
    return true;
}

void CAddImagesDlg::OnFolderChanged() {
    const QModelIndex index = m_tree->currentIndex();
    const QString path = index.isValid() ? m_model->filePath(index) : QString();
    if (path.isEmpty() || !QFileInfo(path).isDir()) return;
    const QString folder = path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
    m_all->SetFolder(folder);
    m_folder = folder;
    CProfile::WriteProfileString(kTreeSection, kFolderKey, folder);
}

void CAddImagesDlg::OnAdd() {
    // Each at the index it has in "All images", appended when the chosen
    // list is shorter; a file chosen twice is listed twice.
    for (int row : m_all->SelectedRows()) {
        if (CThumbListItem* item = m_all->Model()->ItemAt(row)) m_chosen->AddFile(row, *item);
    }
}

void CAddImagesDlg::OnRemove() { m_chosen->RemoveSelected(); }

void CAddImagesDlg::accept() {
    m_chosenFiles.clear();
    for (int row = 0; row < m_chosen->Count(); ++row) m_chosenFiles << m_chosen->PathAt(row);
    QDialog::accept();
}

}  // namespace quillane
