/*
 * Lists one folder through fileio::ListFolder and hands back the path of an existing file the user
 * picks. SetFolder is the one way into a folder: it stores the cleaned absolute path, shows it,
 * clears the name line and calls Refill. Refill filters, sorts and fills the list, storing each
 * entry's exact name and folder flag in item roles. A double click, Enter on the list and accept
 * all either enter a folder through SetFolder or end in Choose, which records the path before
 * closing; GoUp and GoHome also land in SetFolder.
 */
#include "platform/widgets/fileopendlg.h"

#include "platform/fileio/filenames.h"
#include "platform/ui/messagebox.h"

#include <QAction>
#include <QCollator>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QToolButton>

#include <algorithm>

namespace {

constexpr int kNameRole = Qt::UserRole;  // the exact name
// Whether the entry is a folder, read by OnSelectionChanged and Activate to decide between
// entering and choosing.
constexpr int kFolderRole = Qt::UserRole + 1;

// The patterns of a filter: those in its last parentheses, else "*".
QList<QRegularExpression> PatternsOf(const QString& filter) {
    QList<QRegularExpression> out;
    // Only the last pair of parentheses counts, so "Images (*.png;*.jpg)" gives "*.png;*.jpg",
    // split on spaces or semicolons into two wildcard expressions.
    const qsizetype open = filter.lastIndexOf(u'(');
    const qsizetype close = filter.lastIndexOf(u')');
    if (open >= 0 && close > open) {
        static const QRegularExpression kSeparators(QStringLiteral("[\\s;]+"));
        for (const QString& p : filter.mid(open + 1, close - open - 1).split(kSeparators, Qt::SkipEmptyParts))
            out << QRegularExpression(QRegularExpression::wildcardToRegularExpression(p));
    }
    // A filter with no parentheses, or with nothing inside them, lets every name through.
    if (out.isEmpty()) out << QRegularExpression(QStringLiteral(".*"));
    return out;
}

// Names in the order people count: runs of digits by their value ("img2"
// before "img10"), the rest as the collator says. QCollator's numeric mode
// does nothing in the C locale.
int NaturalCompare(const QCollator& collator, const QString& a, const QString& b) {
    // Both names are walked run by run, each run being all digits or all non-digits, and compared
    // pairwise. For "img2" against "img10", "img" ties through the collator, then "2" against "10"
    // decides.
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const bool da = a[i].isDigit(), db = b[j].isDigit();
        qsizetype ei = i, ej = j;
        while (ei < a.size() && a[ei].isDigit() == da) ++ei;
        while (ej < b.size() && b[ej].isDigit() == db) ++ej;
        const QStringView ra = QStringView(a).sliced(i, ei - i), rb = QStringView(b).sliced(j, ej - j);
        int order = 0;
        // When only one run is digits, the collator compares the two runs as text.
        if (da && db) {
            // By value: leading zeros aside, the longer run is the larger.
            const auto significant = [](QStringView r) {
                while (r.size() > 1 && r.front() == u'0') r = r.sliced(1);
                return r;
            };
            const QStringView va = significant(ra), vb = significant(rb);
            // Runs of equal length compare digit by digit, which matches numeric order; only the
            // sign of the result is used.
            order = va.size() != vb.size() ? (va.size() < vb.size() ? -1 : 1) : va.compare(vb);
        } else {
            order = collator.compare(ra, rb);
        }
        if (order != 0) return order;
        i = ei;
        j = ej;
    }
    // When one name runs out first, the shorter sorts first: "img" before "img2" gives -1, and
    // both used up gives 0.
    return (a.size() - i > 0) - (b.size() - j > 0);
}

// An empty path comes back as the root, so m_folder and every built path are never empty.
QString Cleaned(const QString& path) {
    const QString clean = QDir::cleanPath(path);
    return clean.isEmpty() ? QStringLiteral("/") : clean;
}

}  // namespace

CFileOpenDlg::CFileOpenDlg(QWidget* parent, const QString& title, const QString& folder, const QStringList& filters,
                           const QString& selectedFilter)
    : QDialog(parent), m_filters(filters) {
    setWindowTitle(title.isEmpty() ? tr("Open") : title);
    auto* lookLabel = new QLabel(tr("Look &in:"), this);
    m_look = new QLineEdit(this);
    // The look line only shows the folder listed; it cannot be typed in.
    m_look->setReadOnly(true);
    m_look->setAccessibleName(tr("Look in"));
    lookLabel->setBuddy(m_look);
    m_up = new QToolButton(this);
    m_up->setIcon(style()->standardIcon(QStyle::SP_FileDialogToParent));
    m_up->setToolTip(tr("Up One Level (Backspace)"));
    m_up->setAccessibleName(tr("Up One Level"));
    m_home = new QToolButton(this);
    m_home->setIcon(style()->standardIcon(QStyle::SP_DirHomeIcon));
    m_home->setToolTip(tr("Home Folder"));
    m_home->setAccessibleName(tr("Home Folder"));

    m_list = new QListWidget(this);
    m_list->setAccessibleName(tr("Folders and files"));
    m_list->setUniformItemSizes(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // Key presses on the list go to eventFilter first, for Backspace, Alt+Up and Enter.
    m_list->installEventFilter(this);

    auto* nameLabel = new QLabel(tr("File &name:"), this);
    m_name = new QLineEdit(this);
    m_name->setAccessibleName(tr("File name"));
    nameLabel->setBuddy(m_name);
    auto* typeLabel = new QLabel(tr("Files of &type:"), this);
    m_filter = new QComboBox(this);
    m_filter->setAccessibleName(tr("Files of type"));
    m_filter->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_filter->setMinimumContentsLength(16);
    typeLabel->setBuddy(m_filter);
    // An empty filter list gets one that matches everything, so the combo always has a current
    // text for PatternsOf.
    if (m_filters.isEmpty()) m_filters << tr("All Files (*)");
    m_filter->addItems(m_filters);
    // indexOf gives -1 for a filter not in the list, or an empty one, and max turns that into the
    // first filter.
    m_filter->setCurrentIndex(std::max<int>(0, int(m_filters.indexOf(selectedFilter))));

    auto* open = new QPushButton(tr("&Open"), this);
    open->setAccessibleName(tr("Open"));
    // As default button, Open takes Return pressed in the name line, which runs accept.
    open->setDefault(true);
    auto* cancel = new QPushButton(tr("Cancel"), this);
    cancel->setAccessibleName(tr("Cancel"));

    auto* grid = new QGridLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(m_look, 1);
    top->addWidget(m_up);
    top->addWidget(m_home);
    grid->addWidget(lookLabel, 0, 0);
    grid->addLayout(top, 0, 1, 1, 2);
    grid->addWidget(m_list, 1, 0, 1, 3);
    grid->addWidget(nameLabel, 2, 0);
    grid->addWidget(m_name, 2, 1);
    grid->addWidget(open, 2, 2);
    grid->addWidget(typeLabel, 3, 0);
    grid->addWidget(m_filter, 3, 1);
    grid->addWidget(cancel, 3, 2);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(1, 1);

    auto* hidden = new QAction(this);
    hidden->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    // The shortcut works while focus is in any child, such as the list or the name line.
    hidden->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(hidden);
    connect(hidden, &QAction::triggered, this, [this] {
        m_bShowHidden = !m_bShowHidden;
        Refill(QString());
    });
    connect(m_up, &QToolButton::clicked, this, &CFileOpenDlg::GoUp);
    connect(m_home, &QToolButton::clicked, this, &CFileOpenDlg::GoHome);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &CFileOpenDlg::Activate);
    connect(m_list, &QListWidget::itemSelectionChanged, this, &CFileOpenDlg::OnSelectionChanged);
    // A new filter refills the list, keeping the selected entry when it still passes.
    connect(m_filter, &QComboBox::currentIndexChanged, this, [this] { Refill(QString()); });
    connect(open, &QPushButton::clicked, this, &CFileOpenDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CFileOpenDlg::reject);

    // Room for a few dozen names, never more than the screen has.
    QSize size(560, 380);
    // The parent's screen is used when there is one, else the dialog's own; the margin leaves room
    // for the window frame.
    if (const QScreen* s = parent ? parent->screen() : screen())
        size = size.boundedTo(s->availableGeometry().size() - QSize(40, 60));
    resize(size);

    // A start folder that is not a folder falls back to home, and GoHome falls back to the root.
    if (!SetFolder(folder)) GoHome();
    m_list->setFocus();
}

CFileOpenDlg::~CFileOpenDlg() = default;

QString CFileOpenDlg::GetOpenFileName(QWidget* parent, const QString& title, const QString& folder,
                                      const QStringList& filters, QString* selectedFilter) {
    // selectedFilter is read as the starting filter and written back only when the user accepts.
    CFileOpenDlg dialog(parent, title, folder, filters, selectedFilter ? *selectedFilter : QString());
    if (dialog.exec() != QDialog::Accepted) return QString();
    if (selectedFilter) *selectedFilter = dialog.SelectedFilter();
    return dialog.SelectedFile();
}

QString CFileOpenDlg::SelectedFilter() const { return m_filter->currentText(); }

bool CFileOpenDlg::SetFolder(const QString& folder, const QString& select) {
    // Nothing changes when the path is empty or not a folder.
    if (folder.isEmpty() || !fileio::IsFolder(folder)) return false;
    // A relative path is resolved against the process's current folder.
    m_folder = Cleaned(QDir::isAbsolutePath(folder) ? folder : QDir::current().absoluteFilePath(folder));
    m_look->setText(fileio::ShownName(m_folder));
    m_look->setCursorPosition(0);
    m_up->setEnabled(m_folder != QLatin1String("/"));
    // The name line is cleared so a name typed for the old folder is not taken as one in the new
    // folder.
    m_name->clear();
    Refill(select);
    return true;
}

void CFileOpenDlg::GoUp() {
    if (m_folder == QLatin1String("/")) return;
    // "/usr/share" gives slash 4, so "/usr" is listed with "share" selected; "/usr" gives slash 0,
    // so the root is listed.
    const qsizetype slash = m_folder.lastIndexOf(u'/');
    SetFolder(slash <= 0 ? QStringLiteral("/") : m_folder.left(slash), m_folder.mid(slash + 1));
}

void CFileOpenDlg::GoHome() {
    if (!SetFolder(QDir::homePath())) SetFolder(QStringLiteral("/"));
}

void CFileOpenDlg::Refill(const QString& select) {
    // With no name given, the entry already selected stays selected, matched by its exact name.
    QString keep = select;
    if (keep.isEmpty() && !m_list->selectedItems().isEmpty())
        keep = m_list->selectedItems().front()->data(kNameRole).toString();
    const QList<QRegularExpression> patterns = PatternsOf(m_filter->currentText());
    std::vector<fileio::FolderEntry> entries;
    for (fileio::FolderEntry& e : fileio::ListFolder(m_folder)) {
        // Hidden means a leading dot in the exact name.
        if (!m_bShowHidden && e.name.startsWith(u'.')) continue;
        // Matched as shown: a regular expression finds nothing in text that
        // holds a lone surrogate.
        const QString shownName = fileio::ShownName(e.name);
        // Folders pass any filter so the user can always move through them.
        const bool shown = e.folder || std::any_of(patterns.begin(), patterns.end(), [&](const QRegularExpression& p) {
                               return p.match(shownName).hasMatch();
                           });
        if (shown) entries.push_back(std::move(e));
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(entries.begin(), entries.end(), [&](const fileio::FolderEntry& a, const fileio::FolderEntry& b) {
        // Folders come before files; a natural tie, such as names differing only in case or
        // leading zeros, falls back to plain QString order, which keeps the sort strict.
        if (a.folder != b.folder) return a.folder;
        const int order = NaturalCompare(collator, a.name, b.name);
        return order != 0 ? order < 0 : a.name < b.name;
    });

    const QIcon folderIcon = style()->standardIcon(QStyle::SP_DirIcon);
    const QIcon fileIcon = style()->standardIcon(QStyle::SP_FileIcon);
    // Clearing and adding would otherwise fire itemSelectionChanged and rewrite the name line.
    m_list->blockSignals(true);
    m_list->clear();
    QListWidgetItem* current = nullptr;
    for (const fileio::FolderEntry& e : entries) {
        auto* item = new QListWidgetItem(e.folder ? folderIcon : fileIcon, fileio::ShownName(e.name), m_list);
        item->setData(kNameRole, e.name);
        item->setData(kFolderRole, e.folder);
        if (e.name == keep) current = item;
    }
    m_list->blockSignals(false);
    // The entry to keep is selected again; else the first is current
    // without being chosen, so the keys start there.
    const bool kept = current != nullptr;
    if (!current && m_list->count() > 0) current = m_list->item(0);
    if (current) {
        // Only a kept entry is selected, which fires OnSelectionChanged; the first entry becomes
        // current without a selection and does not touch the name line.
        m_list->setCurrentItem(current, kept ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::NoUpdate);
        m_list->scrollToItem(current);
    }
}

void CFileOpenDlg::OnSelectionChanged() {
    const QList<QListWidgetItem*> items = m_list->selectedItems();
    // Only a file fills the name line, with its shown text, which ExactName maps back to the exact
    // name.
    if (!items.isEmpty() && !items.front()->data(kFolderRole).toBool()) m_name->setText(items.front()->text());
}

void CFileOpenDlg::Activate(QListWidgetItem* item) {
    if (!item) return;
    // The path is built from the exact name, not the shown text.
    const QString path = Cleaned(m_folder + u'/' + item->data(kNameRole).toString());
    if (item->data(kFolderRole).toBool())
        SetFolder(path);
    else
        Choose(path);
}

QString CFileOpenDlg::ExactName(const QString& text) const {
    // The name itself when the folder has it, else the one entry shown so.
    QString found;
    for (int i = 0; i < m_list->count(); ++i) {
        const QListWidgetItem* item = m_list->item(i);
        const QString name = item->data(kNameRole).toString();
        if (name == text) return name;
        if (found.isEmpty() && item->text() == text) found = name;
    }
    return found.isEmpty() ? text : found;
}

void CFileOpenDlg::Choose(const QString& path) {
    // The path is stored before the dialog closes, so it is in place when exec returns Accepted.
    m_selected = path;
    QDialog::accept();
}

void CFileOpenDlg::accept() {
    const QString text = m_name->text();
    if (text.trimmed().isEmpty()) {
        // With an empty name line, Open acts only on a selected entry; the first entry that Refill
        // makes current without selecting it is ignored.
        QListWidgetItem* item = m_list->currentItem();
        if (item && item->isSelected()) Activate(item);
        return;
    }
    QString path;
    // Only "~" and "~/..." mean home; "~name" is taken as a name in the listed folder.
    if (text == u'~' || text.startsWith(QLatin1String("~/")))
        path = QDir::homePath() + text.mid(1);
    else if (QDir::isAbsolutePath(text))
        path = text;
    else
        path = m_folder + u'/' + ExactName(text);
    path = Cleaned(path);
    // A typed folder is entered, not chosen.
    if (fileio::IsFolder(path)) {
        SetFolder(path);
        return;
    }
    if (fileio::Exists(path)) return Choose(path);
    // The message repeats the text as typed, not the built path.
    AfxMessageBox(tr("%1\nFile not found.\nCheck the file name and try again.").arg(text), MB_OK | MB_ICONEXCLAMATION);
}

bool CFileOpenDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Alt+Up counts only with Alt alone as the modifier.
        const bool altUp = key->key() == Qt::Key_Up && key->modifiers() == Qt::AltModifier;
        if (key->key() == Qt::Key_Backspace || altUp) {
            GoUp();
            return true;
        }
        // Unlike accept, Enter here acts on the current entry even when it is not selected;
        // returning true keeps the Open button from also taking the key.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && m_list->currentItem()) {
            Activate(m_list->currentItem());
            return true;
        }
    }
    // Any other event goes on to the default handling.
    return QDialog::eventFilter(watched, event);
}
