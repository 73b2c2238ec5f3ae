#pragma once
// Message boxes on screen: the QMessageBox implementation of IMessageBoxes.
// GUI programs install one at start-up, once their QApplication exists:
//     static CQtMessageBoxes boxes;
//     SetMessageBoxCaption(tr("Quillane"));
//     InstallMessageBoxes(&boxes);

#include "platform/ui/messagebox.h"

#include <QString>

class QWidget;

// Shows messages modally over the active window. Messages from worker
// threads are shown on the GUI thread while the worker waits for the answer;
// without a QApplication they go to stderr and the default button answers.
class CQtMessageBoxes : public IMessageBoxes {
public:
    int Show(const QString& text, unsigned type, const QString& caption) override;
    int ShowWithDetails(const QString& text, const QString& details, unsigned type, const QString& caption) override;
};

// Shows one message box modally over `parent` (the active window when null)
// and returns the answer; non-empty `details` can be unfolded below the
// message, in a scrolled area. The box is wide enough for its title. Must
// run on the GUI thread.
int ShowQtMessageBox(const QString& text, unsigned type, const QString& caption, QWidget* parent = nullptr,
                     const QString& details = QString());
