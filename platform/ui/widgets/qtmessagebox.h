#pragma once
// Message boxes on screen: installs the QMessageBox handler behind
// AfxMessageBox. GUI programs call InstallQtMessageBoxHandler once their
// QApplication exists.

#include <QString>

class QWidget;

// Installs the handler and, when `caption` is given, the application caption.
void InstallQtMessageBoxHandler(const QString& caption = QString());

// Shows one message box modally over `parent` (the active window when null)
// and returns the answer. Must run on the GUI thread; the installed handler
// takes care of that for messages from worker threads.
int ShowQtMessageBox(const QString& text, unsigned type, const QString& caption, QWidget* parent = nullptr);
