#pragma once
// The browser pane: hosts the thumbnail list over its whole area and gives
// it the folder to show. A folder dragged onto it from another program (a
// file manager) asks for that folder to be shown.

#include <QString>
#include <QWidget>

namespace quillane {

class CThumbList;

class CListContainerWnd : public QWidget {
    Q_OBJECT
public:
    explicit CListContainerWnd(QWidget* parent = nullptr);
    ~CListContainerWnd() override;

    // Shows `path`: the list stops watching the folder held so far, loads
    // the new one and watches it. The folder is kept with a trailing
    // separator. An empty path empties the pane (nothing is loaded or
    // watched): without any folder to show, the browser shows none rather
    // than guessing one.
    void SetFolder(const QString& path);
    QString GetFolder() const { return m_strFolder; }

    CThumbList* m_pThumbList = nullptr;

signals:
    // The list's status text.
    void statusTextChanged(const QString& text);
    // A folder was dropped on the list.
    void folderDropped(const QString& path);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString m_strFolder;
};

}  // namespace quillane
