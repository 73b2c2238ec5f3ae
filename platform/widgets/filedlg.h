#pragma once
// The dialog that picks a file to open, a name to save under or a folder.
// It lists the folder with fileio::ListFolder, so a name that is not valid
// UTF-8 is listed, entered and handed back exactly as the folder holds it
// (QFileDialog and QFileSystemModel decode names lossily and hand back a
// name that does not exist). Such a name is shown with U+FFFD for each byte
// that is not text. What it hands back is a name as fileio::DecodeName
// gives it: the folder part keeps its bytes, a typed part is the UTF-8 the
// user typed.
//
// Folders first, then the files the chosen filter lets through (none when
// choosing a folder), each sorted naturally ("img2" before "img10"); hidden
// ones (a leading dot) only after Ctrl+H. A double click or Enter enters a
// folder or takes a file; Backspace or Alt+Up goes up; typing in the list
// jumps to a name. The name line takes a name of the folder, a path or
// "~/...". So does the "Look in" line, which lists a folder as soon as the
// text typed there names one; Return there goes to it (and, when choosing
// a folder, chooses it). A typed path keeps the bytes of every folder on the
// way that it names as shown.

#include <QDialog>
#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QToolButton;

class CFileDlg : public QDialog {
    Q_OBJECT
public:
    enum class Mode {
        Open,    // an existing file
        Save,    // a name to save under: asks before it replaces a file
        Folder,  // an existing folder: the one selected, else the one listed
    };

    // `start`: the folder listed; when saving it may also be a file's path
    // or name, whose folder is listed (a name alone: the current folder)
    // with the name in the name line. A folder that is gone starts the
    // dialog at home. `filters`: "Text (*.a *.b)" each, as QFileDialog
    // takes them; the list starts with `selectedFilter` when it is one of
    // them.
    CFileDlg(QWidget* parent, Mode mode, const QString& title, const QString& start,
             const QStringList& filters = QStringList(), const QString& selectedFilter = QString());
    ~CFileDlg() override;

    // Run the dialog; each gives what was chosen, empty when the user
    // cancels. `defaultSuffix` is added to a typed name without one.
    static QString GetOpenFileName(QWidget* parent, const QString& title, const QString& folder,
                                   const QStringList& filters, QString* selectedFilter = nullptr);
    static QString GetSaveFileName(QWidget* parent, const QString& title, const QString& start,
                                   const QStringList& filters, const QString& defaultSuffix = QString(),
                                   QString* selectedFilter = nullptr);
    static QString GetExistingFolder(QWidget* parent, const QString& title, const QString& folder);

    Mode GetMode() const { return m_mode; }
    // What was chosen after OK: the file, or the folder; before, what the
    // name line stands for (the folder listed when choosing one with the
    // line empty).
    QString SelectedFile() const;
    QString SelectedFilter() const;
    void SelectFilter(const QString& filter);
    // The extension a typed name without one gets when saving ("qlx").
    void SetDefaultSuffix(const QString& suffix) { m_suffix = suffix; }
    // The folder listed (its exact name).
    QString Folder() const { return m_folder; }
    // Lists `folder` (exact name); false when it is no folder.
    bool SetFolder(const QString& folder, const QString& select = QString());
    void GoUp();
    void GoHome();
    // Makes a folder in the one listed, asking for its name.
    void NewFolder();
    // The path the name line stands for (with the default suffix when
    // saving), empty when it is empty.
    QString TypedPath() const;
    // Puts `button` in the column of OK and Cancel, below them.
    void AddButton(QPushButton* button);

    QLineEdit* LookEdit() const { return m_look; }
    QListWidget* List() const { return m_list; }
    QLineEdit* NameEdit() const { return m_name; }
    QComboBox* FilterBox() const { return m_filter; }
    QPushButton* AcceptButton() const { return m_accept; }

    // Takes what the name line says, else the entry the list has selected.
    void accept() override;

signals:
    // The user chose another filter.
    void filterSelected(const QString& filter);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Whether the file to save under may be `path`, asked before the
    // question of replacing it however it was picked (typed, a double click,
    // Enter on the list); a refusal says why and keeps the dialog open.
    virtual bool MaySaveAs(const QString& path);

private:
    // Lists `folder` without touching the "Look in" line.
    bool Enter(const QString& folder, const QString& select);
    void Refill(const QString& select);
    // The "Look in" line shows the folder listed.
    void ShowLookedFolder();
    // The folder the "Look in" line names, empty when none.
    QString LookedFolder() const;
    // Lists the folder the "Look in" line names; false, and the user told,
    // when it names none.
    bool GoToLookedFolder();
    void Activate(QListWidgetItem* item);
    void OnSelectionChanged();
    // The exact name the typed `text` stands for in the listed folder.
    QString ExactName(const QString& text) const;
    // The path `text` stands for: "~/...", absolute, or in the listed folder.
    QString PathOf(const QString& text) const;
    QString WithSuffix(const QString& text) const;
    // Takes `path` as the file to save under, asking before replacing one.
    void SaveAs(const QString& path);
    void Choose(const QString& path);

    Mode m_mode;
    QLineEdit* m_look = nullptr;
    QToolButton* m_up = nullptr;
    QToolButton* m_home = nullptr;
    QToolButton* m_newFolder = nullptr;
    QListWidget* m_list = nullptr;
    QLineEdit* m_name = nullptr;
    QComboBox* m_filter = nullptr;
    QPushButton* m_accept = nullptr;
    int m_nExtraButtons = 0;
    QStringList m_filters;
    QString m_folder;
    // The folder the "Look in" line showed before the user typed in it.
    QString m_lookFrom;
    // "Look in" was typed in since it last showed the folder listed.
    bool m_bLookTyped = false;
    QString m_selected;
    QString m_suffix;
    // The exact name the dialog proposed, which the name line shows.
    QString m_proposed;
    bool m_bShowHidden = false;
};
