#pragma once
// The message boxes while the program starts. A message then (a layout on
// the command line that cannot be read, a bad argument, missing pictures)
// must not sit unseen under the splash: before it is shown the splash goes,
// the main window is shown and painted, and the message opens over it.
// Installed for the length of start-up around whatever shows messages.

#include "platform/ui/messagebox.h"

#include <QPointer>
#include <QWidget>

namespace quillane {

class CStartupMessages : public IMessageBoxes {
public:
    // Installs itself around the message boxes installed now, over `owner`.
    explicit CStartupMessages(QWidget* owner);
    // Puts the message boxes of before back.
    ~CStartupMessages() override;

    CStartupMessages(const CStartupMessages&) = delete;
    CStartupMessages& operator=(const CStartupMessages&) = delete;

    int Show(const QString& text, unsigned type, const QString& caption) override;

private:
    void ShowOwner();

    QPointer<QWidget> m_owner;
    IMessageBoxes* m_pPrevious;
};

}  // namespace quillane
