#pragma once
// The "Add Images" dialog: a folder tree on the left, the pictures of the
// selected folder in "All images" and the pictures picked from it in
// "Chosen images". The folder last selected is remembered ("TreeFolder" /
// "Folder"); until one is, or when it is gone, the tree starts at the
// browser's folder, else the user's Pictures folder, else home. Folders are
// listed, entered and handed on by the bytes of their names, so that one
// whose name is not valid UTF-8 works as any other. On OK the caller takes
// the folder and the chosen files (full paths, in the chosen list's order)
// to the browser.

#include <QDialog>
#include <QStringList>

#include <memory>
#include <vector>

class CFolderTreeModel;
class CThumbListItem;
class QTreeView;

namespace quillane {

class CFrameList;

class CAddImagesDlg : public QDialog {
    Q_OBJECT
public:
    // `browserFolder`: the folder the browser shows (may be empty).
    explicit CAddImagesDlg(QWidget* parent = nullptr, const QString& browserFolder = QString());
    ~CAddImagesDlg() override;

    // The folder selected in the tree (with a trailing separator; empty
    // when none) and the chosen files; valid after OK.
    QString Folder() const { return m_folder; }
    QStringList ChosenFiles() const { return m_chosenFiles; }
    // The folder of the first chosen file (the one the choice was made in,
    // whatever folder the tree shows now); the tree's folder when nothing
    // is chosen. Valid after OK.
    QString ChosenFolder() const;
    // The chosen files as list items, in order, each with a copy of the
    // thumbnail the dialog has for it (none yet: none).
    std::vector<std::unique_ptr<CThumbListItem>> TakeChosenItems() const;

    CFrameList* AllList() const { return m_all; }
    CFrameList* ChosenList() const { return m_chosen; }
    QTreeView* FolderTree() const { return m_tree; }
    // Selects `folder` in the tree (its pictures fill "All images").
    bool SelectFolder(const QString& folder);

    // The buttons' actions.
    void OnAdd();
    void OnRemove();

    void accept() override;

private:
    void OnFolderChanged();
    void OpenRemembered();

    CFolderTreeModel* m_model = nullptr;
    QTreeView* m_tree = nullptr;
    CFrameList* m_all = nullptr;
    CFrameList* m_chosen = nullptr;
    QString m_folder;
    QString m_browserFolder;
    QStringList m_chosenFiles;
};

}  // namespace quillane
