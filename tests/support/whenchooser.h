#pragma once
// Plays the user in the program's own file chooser (CFileDlg) from inside
// its event loop, as CWhenModal does. Qt's own file dialog, which loses the
// names that are not valid UTF-8, is closed should one open instead, so that
// a test fails rather than waits.
//     CWhenChooser user([](CFileDlg& files) {
//         if (CWhenChooser::Enter(files, "caf\uFFFD")) files.accept();
//     });

#include "platform/widgets/filedlg.h"
#include "tests/support/whenmodal.h"

#include <QFileDialog>
#include <QListWidget>
#include <QTest>

#include <functional>

class CWhenChooser {
public:
    explicit CWhenChooser(std::function<void(CFileDlg&)> act)
        : m_chooser(std::move(act)), m_qt([](QFileDialog& dialog) { dialog.reject(); }) {}
    bool Seen() const { return m_chooser.Seen(); }

    // Enters (Enter on the list) the one entry of the listed folder shown
    // as `shown`; false, and the chooser cancelled, when there is none.
    static bool Enter(CFileDlg& files, const QString& shown) {
        const QList<QListWidgetItem*> found = files.List()->findItems(shown, Qt::MatchExactly);
        if (found.size() != 1) {
            files.reject();
            return false;
        }
        files.List()->setCurrentItem(found.front());
        QTest::keyClick(files.List(), Qt::Key_Return);
        return true;
    }

private:
    CWhenModal<CFileDlg> m_chooser;
    CWhenModal<QFileDialog> m_qt;
};
