// Quillane: the photo layout program.

#include "quillane/shell/pageviewfactory.h"
#include "quillane/shell/quillaneapp.h"

#include "platform/ui/messagebox.h"
#include "platform/ui/widgets/qtmessagebox.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillane"));
    QApplication::setOrganizationName(QStringLiteral("Brenmoor"));
    QApplication::setApplicationVersion(quillane::CQuillaneApp::kVersion);
    QApplication::setDesktopFileName(QStringLiteral("quillane"));

    // The right-hand pane: the page view of the document.
    quillane::CQuillaneApp app(quillane::PageViewOfDocument());
    if (!app.ParseCommandLine(QApplication::arguments())) return 2;

    // Messages on screen; a timing run (--quit-after-paint) never waits for
    // a click, so its messages go to stderr.
    CQtMessageBoxes boxes;
    SetMessageBoxCaption(QObject::tr("Quillane"));
    if (!app.QuitAfterPaint()) InstallMessageBoxes(&boxes);

    if (!app.InitInstance()) {
        app.ExitInstance();
        InstallMessageBoxes(nullptr);
        return 1;
    }
    const int code = QApplication::exec();
    app.ExitInstance();
    InstallMessageBoxes(nullptr);
    return code;
}
