#pragma once
// The dialog that picks a file to open. It lists the folder with
// fileio::ListFolder, so a name that is not valid UTF-8 is listed and
// handed back exactly as the folder holds it (QFileDialog and
// QFileSystemModel decode names lossily and hand back a name that does not
// exist). Such a name is shown with U+FFFD for each byte that is not text.
//
// Folders first, then the files the chosen filter lets through, each
// sorted naturally ("img2" before "img10"); hidden ones (a leading dot)
// only after Ctrl+H. A double click or Enter enters a folder or opens a
// file; Backspace or Alt+Up goes up; typing in the list jumps to a name.
// The name line takes a name of the folder, a path or "~/...".

#include <QDialog>
#include <QStringList>

class QComboBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QToolButton;

class CFileOpenDlg : public QDialog {
    Q_OBJECT
public:
    // `filters`: "Text (*.a *.b)" each, as QFileDialog takes them; the list
    // starts with `selectedFilter` when it is one of them. A `folder` that
    // is gone starts the dialog at home.
    CFileOpenDlg(QWidget* parent, const QString& title, const QString& folder, const QStringList& filters,
                 const QString& selectedFilter = QString());
    ~CFileOpenDlg() override;

    // Runs the dialog: the chosen file, empty when the user cancels.
    static QString GetOpenFileName(QWidget* parent, const QString& title, const QString& folder,
                                   const QStringList& filters, QString* selectedFilter = nullptr);

    // The file chosen (its exact name; valid after OK), the filter then
    // selected, the folder listed.
    QString SelectedFile() const { return m_selected; }
    QString SelectedFilter() const;
    QString Folder() const { return m_folder; }
    // Lists `folder` (exact name); false when it is no folder.
    bool SetFolder(const QString& folder, const QString& select = QString());
    void GoUp();
    void GoHome();

    QListWidget* List() const { return m_list; }
    QLineEdit* NameEdit() const { return m_name; }
    QComboBox* FilterBox() const { return m_filter; }

    // Opens what the name line says, else the entry the list has current.
    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Refill(const QString& select);
    void Activate(QListWidgetItem* item);
    void OnSelectionChanged();
    // The exact name the typed `text` stands for in the listed folder.
    QString ExactName(const QString& text) const;
    void Choose(const QString& path);

    QLineEdit* m_look = nullptr;
    QToolButton* m_up = nullptr;
    QToolButton* m_home = nullptr;
    QListWidget* m_list = nullptr;
    QLineEdit* m_name = nullptr;
    QComboBox* m_filter = nullptr;
    QStringList m_filters;
    QString m_folder;
    QString m_selected;
    bool m_bShowHidden = false;
};
