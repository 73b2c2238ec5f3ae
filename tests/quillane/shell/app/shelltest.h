#pragma once
// What the shell's tests share: a scratch folder, a layout file written by
// the document itself, and the start of an application that tests drive.

#include "quillane/document/quillanedoc.h"
#include "quillane/document/undo/undomanager.h"
#include "quillane/shell/commandtable.h"
#include "quillane/shell/mainframe.h"

#include "platform/profile/profile.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace shelltest {

inline QString TempRoot() {
    QString root = qEnvironmentVariable("QL_TEST_TMP", QDir::tempPath());
    QDir().mkpath(root);
    return root;
}

// Writes an empty one-page layout, as the program saves one.
inline bool WriteEmptyLayout(const QString& path) {
    std::unique_ptr<quillane::UndoManager> own;
    if (!quillane::g_pUndoManager) {
        own = std::make_unique<quillane::UndoManager>();
        quillane::g_pUndoManager = own.get();
    }
    bool ok = false;
    {
        quillane::CQuillaneDoc doc;
        doc.OnNewDocument();
        ok = doc.OnSaveDocument(path);
        quillane::g_pUndoManager->Unregister(&doc);
    }
    if (own) quillane::g_pUndoManager = nullptr;
    return ok;
}

// The start-up wizard opens the Layout dialog half a second after start:
// tests that are not about it start as a user who turned it off does.
inline void TurnOffStartupWizard() {
    CProfile::WriteProfileInt(QStringLiteral("Options"), QStringLiteral("Wizard"), 1);
}

// The main window's action of a command. A command it has no action for
// fails the test by its number and menu text, and a detached action stands
// in so that the test goes on to its end.
inline QAction* ActionOf(const quillane::CMainFrame& frame, int id) {
    if (QAction* a = frame.Action(id)) return a;
    const quillane::CommandInfo* row = quillane::FindCommand(id);
    ADD_FAILURE() << "the main window has no action for command " << id << " ("
                  << (row ? row->text : "no row in the command table") << ")";
    static QAction standIn;
    return &standIn;
}

inline bool WriteText(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

}  // namespace shelltest
