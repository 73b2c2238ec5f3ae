/*
 * A modal chooser on QDialog with three modes: Open picks an existing file, Save a name to write
 * and Folder a folder. Enter makes a folder the listed one, and Refill fills the list from
 * fileio::ListFolder, filtered by the chosen type's patterns and the hidden setting and sorted
 * with folders first; SetFolder also rewrites the "Look in" line. Text typed in either line is
 * turned into the path as the disk holds it by PathOf, ExactName, PathIn and ExactPath. accept,
 * Activate and the key filter then lead through SaveAs to Choose, which stores m_selected and
 * closes the dialog; the static Get functions run the dialog and read SelectedFile and
 * SelectedFilter.
 */
#include "platform/widgets/filedlg.h"

#include "platform/fileio/filenames.h"
#include "platform/fileio/followlinks.h"
#include "platform/ui/messagebox.h"

#include <QAction>
#include <QCollator>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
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
#include <cerrno>
#include <cstring>
#include <utility>

#include <sys/stat.h>

namespace {

// Each item shows fileio::ShownName of its entry; the exact name, which may differ, is kept in
// kNameRole, and whether the entry is a folder in kFolderRole.
constexpr int kNameRole = Qt::UserRole;  // the exact name
constexpr int kFolderRole = Qt::UserRole + 1;

// The patterns of a filter: those in its last parentheses, else "*".
QList<QRegularExpression> PatternsOf(const QString& filter) {
    QList<QRegularExpression> out;
    // The last pair of parentheses wins: "Text (old) (*.txt *.log)" gives "*.txt" and "*.log".
    // Whitespace and semicolons both separate patterns.
    const qsizetype open = filter.lastIndexOf(u'(');
    const qsizetype close = filter.lastIndexOf(u')');
    if (open >= 0 && close > open) {
        static const QRegularExpression kSeparators(QStringLiteral("[\\s;]+"));
        for (const QString& p : filter.mid(open + 1, close - open - 1).split(kSeparators, Qt::SkipEmptyParts))
            out << QRegularExpression(QRegularExpression::wildcardToRegularExpression(p));
    }
    // A filter without parentheses, or with nothing in them, matches every name.
    if (out.isEmpty()) out << QRegularExpression(QStringLiteral(".*"));
    return out;
}

QString Cleaned(const QString& path) {
    const QString clean = QDir::cleanPath(path);
    // An empty result is taken as the root.
    return clean.isEmpty() ? QStringLiteral("/") : clean;
}

// The absolute, clean `path` with each part that is not there as typed but
// that its folder holds under a name shown so (U+FFFD for each byte that is
// not text) taken by that name; from the first part found neither way on,
// the rest stays as typed.
QString ExactPath(const QString& path) {
    // A path that exists as typed needs no search.
    if (fileio::Exists(path)) return path;
    const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
    QString exact;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        QString name = parts[i];
        // Each part is first tried as typed, after the exact path built so far; only a miss lists
        // the folder.
        if (!fileio::Exists(exact + u'/' + name)) {
            const std::vector<fileio::FolderEntry> entries = fileio::ListFolder(exact.isEmpty() ? QStringLiteral("/")
                                                                                                : exact);
            const auto shown = std::find_if(entries.begin(), entries.end(), [&](const fileio::FolderEntry& e) {
                return fileio::ShownName(e.name) == name;
            });
            // When no entry is shown so, the rest is kept as typed: "/a/B/c", where "/a" holds
            // nothing shown as "B", comes back as "/a/B/c".
            if (shown == entries.end()) return exact + u'/' + parts.mid(i).join(u'/');
            name = shown->name;
        }
        exact += u'/' + name;
    }
    // A path with no parts, such as "/", is the root.
    return exact.isEmpty() ? QStringLiteral("/") : exact;
}

// The path `text` typed for `folder` stands for: "~" or "~/..." in the home
// folder, absolute, or else in `folder`; its parts as ExactPath finds them.
QString PathIn(const QString& folder, const QString& text) {
    QString path;
    // "~" gives the home folder and "~/docs" the docs folder in it; any other text starting with
    // "~" is read relative to `folder`.
    if (text == u'~' || text.startsWith(QLatin1String("~/")))
        path = QDir::homePath() + text.mid(1);
    else if (QDir::isAbsolutePath(text))
        path = text;
    else
        path = folder + u'/' + text;
    // The path is cleaned first, so "." and ".." parts are resolved before ExactPath looks the
    // parts up.
    return ExactPath(Cleaned(path));
}

}  // namespace

// Builds the widgets, connects them, sizes the dialog and lists the start folder; in Save mode a
// start that is not a folder names the file to propose.
CFileDlg::CFileDlg(QWidget* parent, Mode mode, const QString& title, const QString& start, const QStringList& filters,
                   const QString& selectedFilter)
    : QDialog(parent), m_mode(mode), m_filters(filters) {
    const bool choosingFolder = m_mode == Mode::Folder;
    if (!title.isEmpty())
        setWindowTitle(title);
    else
        setWindowTitle(m_mode == Mode::Open ? tr("Open") : m_mode == Mode::Save ? tr("Save As") : tr("Choose Folder"));
    auto* lookLabel = new QLabel(m_mode == Mode::Save ? tr("Save &in:") : tr("Look &in:"), this);
    m_look = new QLineEdit(this);
    // Return in this line is taken by eventFilter, which goes to the typed folder instead of
    // pressing the default button.
    m_look->installEventFilter(this);
    m_look->setAccessibleName(m_mode == Mode::Save ? tr("Save in") : tr("Look in"));
    lookLabel->setBuddy(m_look);
    m_up = new QToolButton(this);
    m_up->setIcon(style()->standardIcon(QStyle::SP_FileDialogToParent));
    m_up->setToolTip(tr("Up One Level (Backspace)"));
    m_up->setAccessibleName(tr("Up One Level"));
    m_home = new QToolButton(this);
    m_home->setIcon(style()->standardIcon(QStyle::SP_DirHomeIcon));
    m_home->setToolTip(tr("Home Folder"));
    m_home->setAccessibleName(tr("Home Folder"));
    // Open mode has no New Folder button: m_newFolder stays null there, and each later use checks
    // it.
    if (m_mode != Mode::Open) {
        m_newFolder = new QToolButton(this);
        m_newFolder->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
        m_newFolder->setToolTip(tr("Create New Folder"));
        m_newFolder->setAccessibleName(tr("Create New Folder"));
    }

    m_list = new QListWidget(this);
    m_list->setAccessibleName(choosingFolder ? tr("Folders") : tr("Folders and files"));
    m_list->setUniformItemSizes(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // The list's keys (Backspace, Alt+Up, Return) are handled in eventFilter.
    m_list->installEventFilter(this);

    auto* nameLabel = new QLabel(choosingFolder ? tr("&Folder:") : tr("File &name:"), this);
    m_name = new QLineEdit(this);
    m_name->setAccessibleName(choosingFolder ? tr("Folder") : tr("File name"));
    nameLabel->setBuddy(m_name);
    auto* typeLabel = new QLabel(tr("Files of &type:"), this);
    m_filter = new QComboBox(this);
    m_filter->setAccessibleName(tr("Files of type"));
    m_filter->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_filter->setMinimumContentsLength(16);
    typeLabel->setBuddy(m_filter);
    // With no filter given, the dialog uses one that lists every file.
    if (m_filters.isEmpty()) m_filters << tr("All Files (*)");
    m_filter->addItems(m_filters);
    // A selected filter that is not in the list gives index -1, so the first filter becomes
    // current.
    m_filter->setCurrentIndex(std::max<int>(0, int(m_filters.indexOf(selectedFilter))));
    // A folder is chosen whatever files it holds.
    typeLabel->setVisible(!choosingFolder);
    m_filter->setVisible(!choosingFolder);

    m_accept = new QPushButton(m_mode == Mode::Open   ? tr("&Open")
                               : m_mode == Mode::Save ? tr("&Save")
                                                      : tr("&Choose"),
                               this);
    m_accept->setAccessibleName(m_mode == Mode::Open ? tr("Open") : m_mode == Mode::Save ? tr("Save") : tr("Choose"));
    // As the default button, it runs accept when Return is pressed in the name line.
    m_accept->setDefault(true);
    auto* cancel = new QPushButton(tr("Cancel"), this);
    cancel->setAccessibleName(tr("Cancel"));

    // Grid rows: 0 holds the Look in line and its buttons, 1 the list, 2 the name and the accept
    // button, 3 the type and Cancel; AddButton takes rows 4 and on in column 2.
    auto* grid = new QGridLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(m_look, 1);
    top->addWidget(m_up);
    top->addWidget(m_home);
    if (m_newFolder) top->addWidget(m_newFolder);
    grid->addWidget(lookLabel, 0, 0);
    grid->addLayout(top, 0, 1, 1, 2);
    grid->addWidget(m_list, 1, 0, 1, 3);
    grid->addWidget(nameLabel, 2, 0);
    grid->addWidget(m_name, 2, 1);
    grid->addWidget(m_accept, 2, 2);
    grid->addWidget(typeLabel, 3, 0);
    grid->addWidget(m_filter, 3, 1);
    grid->addWidget(cancel, 3, 2);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(1, 1);

    auto* hidden = new QAction(this);
    // Ctrl+H toggles hidden entries while focus is anywhere in the dialog; Refill with no name
    // keeps the selected entry.
    hidden->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    hidden->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(hidden);
    connect(hidden, &QAction::triggered, this, [this] {
        m_bShowHidden = !m_bShowHidden;
        Refill(QString());
    });
    // The list follows a path as it is typed, whenever the text names a
    // folder; the line keeps what the user types.
    connect(m_look, &QLineEdit::textEdited, this, [this] {
        m_bLookTyped = true;
        const QString folder = LookedFolder();
        // Enter is used here, not SetFolder: the list changes, but the line and m_lookFrom stay as
        // they were, so the path is still read from where typing began.
        if (!folder.isEmpty() && folder != m_folder) Enter(folder, QString());
    });
    connect(m_up, &QToolButton::clicked, this, &CFileDlg::GoUp);
    connect(m_home, &QToolButton::clicked, this, &CFileDlg::GoHome);
    if (m_newFolder) connect(m_newFolder, &QToolButton::clicked, this, &CFileDlg::NewFolder);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &CFileDlg::Activate);
    connect(m_list, &QListWidget::itemSelectionChanged, this, &CFileDlg::OnSelectionChanged);
    // Changing the type lists the folder again under the new patterns.
    connect(m_filter, &QComboBox::currentIndexChanged, this, [this] {
        Refill(QString());
        emit filterSelected(m_filter->currentText());
    });
    connect(m_accept, &QPushButton::clicked, this, &CFileDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CFileDlg::reject);

    // Room for a few dozen names, never more than the screen has.
    QSize size(560, 380);
    // For example, a screen offering 1280 by 400 gives a dialog of 560 by 340.
    if (const QScreen* s = parent ? parent->screen() : screen())
        size = size.boundedTo(s->availableGeometry().size() - QSize(40, 60));
    resize(size);

    // A name to save under: its folder is listed and the name proposed.
    QString folder = start;
    // For example, "report.txt" with the current folder "/home/u" lists "/home/u" and proposes
    // "report.txt"; "/x" lists "/".
    if (m_mode == Mode::Save && !start.isEmpty() && !fileio::IsFolder(start)) {
        const QString path = Cleaned(QDir::isAbsolutePath(start) ? start : QDir::current().absoluteFilePath(start));
        const qsizetype slash = path.lastIndexOf(u'/');
        folder = slash <= 0 ? QStringLiteral("/") : path.left(slash);
        m_proposed = path.mid(slash + 1);
    }
    // A start that is not a folder, or no start at all, falls back to home, and then to the root.
    if (!SetFolder(folder)) GoHome();
    if (m_mode == Mode::Save) {
        m_name->setText(fileio::ShownName(m_proposed));
        // The name without its extension is selected, ready to be typed over.
        const qsizetype dot = m_name->text().lastIndexOf(u'.');
        // In "report.txt" the dot is at 6, so "report" is selected; for ".profile", or a name
        // without a dot, the whole name is selected.
        m_name->setSelection(0, dot > 0 ? dot : m_name->text().size());
        m_name->setFocus();
    } else {
        m_list->setFocus();
    }
}

CFileDlg::~CFileDlg() = default;

// `selectedFilter` picks the starting filter and receives the filter in use only when the dialog
// is accepted.
QString CFileDlg::GetOpenFileName(QWidget* parent, const QString& title, const QString& folder,
                                  const QStringList& filters, QString* selectedFilter) {
    CFileDlg dialog(parent, Mode::Open, title, folder, filters, selectedFilter ? *selectedFilter : QString());
    if (dialog.exec() != QDialog::Accepted) return QString();
    if (selectedFilter) *selectedFilter = dialog.SelectedFilter();
    return dialog.SelectedFile();
}

QString CFileDlg::GetSaveFileName(QWidget* parent, const QString& title, const QString& start,
                                  const QStringList& filters, const QString& defaultSuffix, QString* selectedFilter) {
    CFileDlg dialog(parent, Mode::Save, title, start, filters, selectedFilter ? *selectedFilter : QString());
    // Set before exec, so names typed without a dot get the suffix.
    dialog.SetDefaultSuffix(defaultSuffix);
    if (dialog.exec() != QDialog::Accepted) return QString();
    if (selectedFilter) *selectedFilter = dialog.SelectedFilter();
    return dialog.SelectedFile();
}

QString CFileDlg::GetExistingFolder(QWidget* parent, const QString& title, const QString& folder) {
    CFileDlg dialog(parent, Mode::Folder, title, folder);
    if (dialog.exec() != QDialog::Accepted) return QString();
    return dialog.SelectedFile();
}

QString CFileDlg::SelectedFile() const {
    // m_selected, set by Choose, comes first. Without it, an empty name in Folder mode means the
    // listed folder; otherwise the name line is read as a path.
    if (!m_selected.isEmpty()) return m_selected;
    if (m_mode == Mode::Folder && m_name->text().trimmed().isEmpty()) return m_folder;
    return TypedPath();
}

QString CFileDlg::SelectedFilter() const { return m_filter->currentText(); }

void CFileDlg::SelectFilter(const QString& filter) {
    // An unknown filter text leaves the current filter as it is.
    const int index = m_filter->findText(filter);
    if (index >= 0) m_filter->setCurrentIndex(index);
}

bool CFileDlg::SetFolder(const QString& folder, const QString& select) {
    // Does what Enter does and also rewrites the Look in line; returns false, with nothing
    // changed, when `folder` is not a folder.
    if (!Enter(folder, select)) return false;
    ShowLookedFolder();
    return true;
}

void CFileDlg::ShowLookedFolder() {
    // Relative paths typed later are read from this folder; putting the cursor at 0 shows the
    // start of a long path.
    m_lookFrom = m_folder;
    m_bLookTyped = false;
    m_look->setText(fileio::ShownName(m_folder));
    m_look->setCursorPosition(0);
}

bool CFileDlg::Enter(const QString& folder, const QString& select) {
    // On failure, m_folder and the list stay as they were.
    if (folder.isEmpty() || !fileio::IsFolder(folder)) return false;
    // A relative folder is taken from the process's current folder.
    m_folder = Cleaned(QDir::isAbsolutePath(folder) ? folder : QDir::current().absoluteFilePath(folder));
    // Up is disabled at the root, where GoUp would do nothing.
    m_up->setEnabled(m_folder != QLatin1String("/"));
    // A name being saved under stays while the user looks for its folder.
    if (m_mode != Mode::Save) m_name->clear();
    Refill(select);
    return true;
}

void CFileDlg::GoUp() {
    if (m_folder == QLatin1String("/")) return;
    // "/home/u" goes to "/home" with "u" selected; in "/home" the slash is at 0, so it goes to "/"
    // with "home" selected.
    const qsizetype slash = m_folder.lastIndexOf(u'/');
    SetFolder(slash <= 0 ? QStringLiteral("/") : m_folder.left(slash), m_folder.mid(slash + 1));
}

void CFileDlg::GoHome() {
    // Home, or the root when home is not a folder.
    if (!SetFolder(QDir::homePath())) SetFolder(QStringLiteral("/"));
}

void CFileDlg::NewFolder() {
    bool ok = false;
    const QString typed = QInputDialog::getText(this, tr("Create New Folder"), tr("Folder name:"), QLineEdit::Normal,
                                                tr("New Folder"), &ok)
                              .trimmed();
    if (!ok || typed.isEmpty()) return;
    // A slash would make the name a path, and "." and ".." already name existing folders.
    if (typed.contains(u'/') || typed == QLatin1String(".") || typed == QLatin1String("..")) {
        AfxMessageBox(tr("\"%1\" cannot be a folder's name.").arg(typed), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // The folder is created with mode 0777, reduced by the process umask; fileio::EncodeName turns
    // the name into bytes.
    if (::mkdir(fileio::EncodeName(m_folder + u'/' + typed).constData(), 0777) != 0) {
        // errno is read at once, before the message box can change it.
        const int error = errno;
        AfxMessageBox(
            tr("Cannot create the folder \"%1\": %2").arg(typed, QString::fromLocal8Bit(std::strerror(error))),
            MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // The new folder is selected in the refilled list.
    Refill(typed);
}

QString CFileDlg::TypedPath() const {
    const QString text = m_name->text();
    if (text.trimmed().isEmpty()) return QString();
    QString path = PathOf(text);
    // Save adds the default suffix unless the typed path is a folder: "notes" with suffix "txt"
    // gives the path of "notes.txt".
    if (m_mode != Mode::Save || fileio::IsFolder(path)) return path;
    return PathOf(WithSuffix(text));
}

void CFileDlg::AddButton(QPushButton* button) {
    // The dialog's layout is the grid built in the constructor; extra buttons stack below Cancel,
    // one row each.
    auto* grid = static_cast<QGridLayout*>(layout());
    button->setParent(this);
    grid->addWidget(button, 4 + m_nExtraButtons++, 2);
}

void CFileDlg::Refill(const QString& select) {
    // With no name given, the entry selected now is kept through the refill, found by its exact
    // name.
    QString keep = select;
    if (keep.isEmpty() && !m_list->selectedItems().isEmpty())
        keep = m_list->selectedItems().front()->data(kNameRole).toString();
    const QList<QRegularExpression> patterns = PatternsOf(m_filter->currentText());
    std::vector<fileio::FolderEntry> entries;
    for (fileio::FolderEntry& e : fileio::ListFolder(m_folder)) {
        // Names starting with a dot stay hidden until Ctrl+H is pressed.
        if (!m_bShowHidden && e.name.startsWith(u'.')) continue;
        if (m_mode == Mode::Folder && !e.folder) continue;
        // Matched as shown: a regular expression finds nothing in text that
        // holds a lone surrogate.
        const QString shownName = fileio::ShownName(e.name);
        // Folders pass whatever the patterns are, so the user can still move through them.
        const bool shown = e.folder || std::any_of(patterns.begin(), patterns.end(), [&](const QRegularExpression& p) {
                               return p.match(shownName).hasMatch();
                           });
        if (shown) entries.push_back(std::move(e));
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(entries.begin(), entries.end(), [&](const fileio::FolderEntry& a, const fileio::FolderEntry& b) {
        // Folders come first. Names the collator finds equal, such as "a" and "A", fall back to
        // exact comparison, so their order is fixed: "A" before "a".
        if (a.folder != b.folder) return a.folder;
        const int order = fileio::CompareNames(collator, a.name, b.name);
        return order != 0 ? order < 0 : a.name < b.name;
    });

    const QIcon folderIcon = style()->standardIcon(QStyle::SP_DirIcon);
    const QIcon fileIcon = style()->standardIcon(QStyle::SP_FileIcon);
    // Signals are blocked while the list is rebuilt, so clearing it does not reach
    // OnSelectionChanged and rewrite the name line.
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
        // NoUpdate moves the current item without selecting it, so nothing is picked until the
        // user acts.
        m_list->setCurrentItem(current, kept ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::NoUpdate);
        m_list->scrollToItem(current);
    }
}

void CFileDlg::OnSelectionChanged() {
    const QList<QListWidgetItem*> items = m_list->selectedItems();
    if (items.isEmpty()) return;
    // The name line follows what a click picks: a file, or when choosing
    // a folder, a folder.
    const bool folder = items.front()->data(kFolderRole).toBool();
    // In Open and Save only picking a file fills the line; in Folder mode only picking a folder
    // does.
    if (folder == (m_mode == Mode::Folder)) m_name->setText(items.front()->text());
}

void CFileDlg::Activate(QListWidgetItem* item) {
    if (!item) return;
    const QString path = Cleaned(m_folder + u'/' + item->data(kNameRole).toString());
    // A folder is entered. In Save mode a file goes through SaveAs and its replace question;
    // otherwise it is chosen at once.
    if (item->data(kFolderRole).toBool())
        SetFolder(path);
    else if (m_mode == Mode::Save)
        SaveAs(path);
    else
        Choose(path);
}

QString CFileDlg::ExactName(const QString& text) const {
    // The name itself when the folder has it, else the one entry shown so,
    // else the name the dialog proposed when the text is still that.
    QString found;
    for (int i = 0; i < m_list->count(); ++i) {
        const QListWidgetItem* item = m_list->item(i);
        QString name = item->data(kNameRole).toString();
        // An entry whose exact name equals the text wins at once, even after an earlier entry
        // matched by its shown name.
        if (name == text) return name;
        if (found.isEmpty() && item->text() == text) found = name;
    }
    // The proposed name may be missing from the list, for example a file not written yet.
    if (found.isEmpty() && !m_proposed.isEmpty() && text == fileio::ShownName(m_proposed)) found = m_proposed;
    return found.isEmpty() ? text : found;
}

QString CFileDlg::PathOf(const QString& text) const { return PathIn(m_folder, ExactName(text)); }

QString CFileDlg::LookedFolder() const {
    const QString text = m_look->text();
    // An emptied line stands for the folder listed.
    if (text.trimmed().isEmpty()) return m_folder;
    // A relative path from the folder the line showed before it was typed
    // in: the list may have followed a part of the text since.
    const QString path = PathIn(m_lookFrom, text);
    // Empty when the text leads to no folder, which callers read as "not found".
    return fileio::IsFolder(path) ? path : QString();
}

bool CFileDlg::GoToLookedFolder() {
    const QString folder = LookedFolder();
    if (folder.isEmpty()) {
        // The line keeps its text, and focus goes back to it so the user can correct it.
        AfxMessageBox(tr("%1\nFolder not found.\nCheck the folder name and try again.").arg(m_look->text()),
                      MB_OK | MB_ICONEXCLAMATION);
        m_look->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // A different folder is entered and the line rewritten.
    if (folder != m_folder) return SetFolder(folder);
    // Listed already (followed while typed): the line shows it as the
    // folder holds it, and a name chosen in it stays.
    ShowLookedFolder();
    return true;
}

QString CFileDlg::WithSuffix(const QString& text) const {
    // As QFileDialog does: a name without a dot gets the default suffix.
    const QString name = text.mid(text.lastIndexOf(u'/') + 1);
    // With suffix "txt": "notes" gives "notes.txt", and "a.b/notes" also gets the suffix because
    // only the last part is checked; "notes." and "dir/" stay as typed.
    if (m_suffix.isEmpty() || name.isEmpty() || name.contains(u'.')) return text;
    return text + u'.' + m_suffix;
}

// Lets every path through; SaveAs asks it first and stops when it returns false.
bool CFileDlg::MaySaveAs(const QString&) { return true; }

void CFileDlg::SaveAs(const QString& path) {
    if (!MaySaveAs(path)) return;
    const qsizetype slash = path.lastIndexOf(u'/');
    const QString folder = slash <= 0 ? QStringLiteral("/") : path.left(slash);
    // The folder part must exist before anything else is asked.
    if (!fileio::IsFolder(folder)) {
        AfxMessageBox(tr("%1\nPath not found.\nCheck the path and try again.").arg(fileio::ShownName(folder)),
                      MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // A taken name brings up a replace question with No as the default button (MB_DEFBUTTON2), so
    // the default answer keeps the file; any answer but Yes stops here.
    if (fileio::NameTaken(path) &&
        AfxMessageBox(
            fileio::ReplaceQuestion(
                path, tr("%1 already exists.\nDo you want to replace it?").arg(fileio::ShownName(path.mid(slash + 1)))),
            MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDYES)
        return;
    Choose(path);
}

void CFileDlg::Choose(const QString& path) {
    // Stored before closing, so SelectedFile returns it after exec.
    m_selected = path;
    QDialog::accept();
}

void CFileDlg::accept() {
    // The folder typed in "Look in" is where the choice is made; a path
    // there that leads nowhere chooses nothing.
    if (m_look->text() != fileio::ShownName(m_folder) && !GoToLookedFolder()) return;
    const QString text = m_name->text();
    QListWidgetItem* item = m_list->currentItem();
    const bool selected = item && item->isSelected();
    // Empty name: Folder mode chooses the selected subfolder, or else the listed folder. Other
    // modes activate a selected item, and with no selection nothing happens.
    if (text.trimmed().isEmpty()) {
        if (m_mode == Mode::Folder)
            Choose(selected ? Cleaned(m_folder + u'/' + item->data(kNameRole).toString()) : m_folder);
        else if (selected)
            Activate(item);
        return;
    }
    const QString path = PathOf(text);
    if (m_mode == Mode::Folder) {
        if (fileio::IsFolder(path)) return Choose(path);
        AfxMessageBox(tr("%1\nFolder not found.\nCheck the folder name and try again.").arg(text),
                      MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // In Open and Save a typed folder is entered, not chosen, and the name is cleared so a name in
    // that folder can be typed.
    if (fileio::IsFolder(path)) {
        SetFolder(path);
        m_name->clear();
        return;
    }
    // Save checks the name with the default suffix added, through SaveAs.
    if (m_mode == Mode::Save) return SaveAs(PathOf(WithSuffix(text)));
    // Open needs the file to exist.
    if (fileio::Exists(path)) return Choose(path);
    AfxMessageBox(tr("%1\nFile not found.\nCheck the file name and try again.").arg(text), MB_OK | MB_ICONEXCLAMATION);
}

bool CFileDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_look && event->type() == QEvent::KeyPress) {
        // Return goes to the folder typed, never to the dialog's button
        // with the folder listed before. Going there is not choosing it: a
        // user may type a folder to browse on from it. A second Return on
        // the path gone to chooses it, when a folder is chosen.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Reads the flag and clears it: after typing, Return goes to the folder. In Folder
            // mode, a Return with nothing typed since the line was last set chooses the folder.
            const bool typed = std::exchange(m_bLookTyped, false);
            // If going there fails, focus stays in the line; the key is consumed either way.
            if (!GoToLookedFolder()) return true;
            if (m_mode == Mode::Folder) {
                if (!typed) Choose(m_folder);
            } else if (m_mode == Mode::Save) {
                m_name->setFocus(Qt::OtherFocusReason);  // the name to save under, there
            } else {
                m_list->setFocus(Qt::OtherFocusReason);
            }
            return true;
        }
    }
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Alt+Up counts only with Alt alone; with another modifier too, the list gets the key.
        const bool altUp = key->key() == Qt::Key_Up && key->modifiers() == Qt::AltModifier;
        if (key->key() == Qt::Key_Backspace || altUp) {
            GoUp();
            return true;
        }
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && m_list->currentItem()) {
            // Return acts on the current item even when it is not selected, such as the first item
            // Refill made current.
            Activate(m_list->currentItem());
            return true;
        }
    }
    // Other keys and other watched objects are handled as usual.
    return QDialog::eventFilter(watched, event);
}
