#include "quillane/shell/startupmessages.h"

#include "quillane/shell/splashwnd.h"

#include "common/widgets/screenfit.h"
#include "platform/widgets/qtmessagebox.h"

#include <QCoreApplication>

namespace quillane {

CStartupMessages::CStartupMessages(QWidget* owner) : m_owner(owner), m_pPrevious(InstallMessageBoxes(this)) {}

CStartupMessages::~CStartupMessages() {
    if (&MessageBoxes() == this) InstallMessageBoxes(m_pPrevious);
}

void CStartupMessages::ShowOwner() {
    CSplashWnd::Hide();
    if (m_owner) {
        // Shown where it will stay, so that the message opens over its
        // middle and not over wherever the window was before it had a size.
        if (!m_owner->isVisible()) CScreenFit::ShowMaximized(m_owner);
        m_owner->raise();
        m_owner->activateWindow();
        // The window behind the message is painted before the message waits.
        QCoreApplication::processEvents();
    }
}

int CStartupMessages::Show(const QString& text, unsigned type, const QString& caption) {
    ShowOwner();
    // The message goes to what was installed before, on screen over the
    // main window.
    InstallMessageBoxes(m_pPrevious);
    const int answer = dynamic_cast<CQtMessageBoxes*>(&MessageBoxes()) ? ShowQtMessageBox(text, type, caption, m_owner)
                                                                       : MessageBoxes().Show(text, type, caption);
    InstallMessageBoxes(this);
    return answer;
}

}  // namespace quillane
