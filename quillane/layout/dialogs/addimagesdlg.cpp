#include "quillane/layout/dialogs/addimagesdlg.h"

#include "common/thumbs/thumblistitem.h"
#include "common/thumbs/thumblistmodel.h"
#include "common/widgets/xpbutton.h"
#include "platform/fileio/filenames.h"
#include "platform/profile/profile.h"
#include "platform/widgets/foldertreemodel.h"
#include "quillane/layout/dialogs/framelist.h"

#include <QDir>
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

    // Folders by the bytes of their names: one whose name is not valid
    // UTF-8 is listed and entered too.
    m_model = new CFolderTreeModel(this, {QDir::rootPath()});
    m_tree = new QTreeView(this);
    m_model->ShowIn(m_tree);
    m_tree->setAccessibleName(tr("Folders"));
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

    // The remembered folder once the dialog is up.
    QTimer::singleShot(0, this, &CAddImagesDlg::OpenRemembered);
}

CAddImagesDlg::~CAddImagesDlg() {
    // The tree and its model go after this dialog's members: what they
    // report meanwhile is no choice.
    disconnect(m_tree->selectionModel(), nullptr, this, nullptr);
}

void CAddImagesDlg::OpenRemembered() {
    // The first of these that is there; the tree never opens on "/" alone.
    const QString candidates[] = {fileio::NameOfStoredText(CProfile::GetProfileString(kTreeSection, kFolderKey)),
                                  m_browserFolder, QStandardPaths::writableLocation(QStandardPaths::PicturesLocation),
                                  QDir::homePath()};
    for (const QString& folder : candidates) {
        if (SelectFolder(folder)) {
            // Opened, so that the folders below it show, and in the middle
            // of the tree once the tree has laid out its rows.
            m_tree->expand(m_tree->currentIndex());
            QTimer::singleShot(
                0, this, [this] { m_tree->scrollTo(m_tree->currentIndex(), QAbstractItemView::PositionAtCenter); });
            return;
        }
    }
}

bool CAddImagesDlg::SelectFolder(const QString& folder) {
    const QModelIndex index = m_model->IndexOf(folder);
    if (!index.isValid()) return false;
    m_tree->setCurrentIndex(index);
    m_tree->scrollTo(index);
    return true;
}

void CAddImagesDlg::OnFolderChanged() {
    const QModelIndex index = m_tree->currentIndex();
    const QString path = m_model->FilePath(index);
    if (path.isEmpty() || !fileio::IsFolder(path)) return;
    const QString folder = path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
    m_all->SetFolder(folder);
    m_folder = folder;
    // A name that is not text is kept by its bytes.
    CProfile::WriteProfileString(kTreeSection, kFolderKey, fileio::StoredTextOfName(folder));
}

void CAddImagesDlg::OnAdd() {
    // Each at the index it has in "All images", appended when the chosen
    // list is shorter; a file chosen twice is listed twice.
    for (int row : m_all->SelectedRows()) {
        if (CThumbListItem* item = m_all->Model()->ItemAt(row)) m_chosen->AddFile(row, *item);
    }
}

void CAddImagesDlg::OnRemove() { m_chosen->RemoveSelected(); }

QString CAddImagesDlg::ChosenFolder() const {
    if (m_chosenFiles.isEmpty()) return m_folder;
    // By the name's bytes, as the tree lists it.
    const QString& first = m_chosenFiles.front();
    return first.left(first.lastIndexOf(QLatin1Char('/')) + 1);
}

std::vector<std::unique_ptr<CThumbListItem>> CAddImagesDlg::TakeChosenItems() const {
    std::vector<std::unique_ptr<CThumbListItem>> items;
    items.reserve(size_t(m_chosen->Count()));
    for (int row = 0; row < m_chosen->Count(); ++row) {
        const CThumbListItem* source = m_chosen->Model()->ItemAt(row);
        if (!source) continue;
        auto item = std::make_unique<CThumbListItem>(source->GetFullPath());
        if (const CThumbObj* thumb = source->GetThumbObj(); thumb && source->IsLoaded())
            item->SetThumbObj(thumb->Copy());
        items.push_back(std::move(item));
    }
    return items;
}

void CAddImagesDlg::accept() {
    m_chosenFiles.clear();
    for (int row = 0; row < m_chosen->Count(); ++row) m_chosenFiles << m_chosen->PathAt(row);
    QDialog::accept();
}

}  // namespace quillane
