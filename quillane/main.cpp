// Quillane: the photo layout program.

#include "quillane/shell/pageviewfactory.h"
#include "quillane/shell/quillaneapp.h"

#include "common/widgets/uitranslations.h"
#include "platform/fileio/filenames.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillane"));
    QApplication::setOrganizationName(QStringLiteral("Brenmoor"));
    QApplication::setApplicationVersion(quillane::CQuillaneApp::kVersion);
    QApplication::setDesktopFileName(QStringLiteral("quillane"));
    // The Chinese interface under a Simplified Chinese locale, before the
    // first text is looked up.
    const CUiTranslations translations(QStringLiteral("quillane"));

    // The right-hand pane: the page view of the document.
    quillane::CQuillaneApp app(quillane::PageViewOfDocument());
    // A bad argument is reported once the window is up; start-up goes on
    // without it. A layout's name is kept as the bytes the desktop passed
    // (argc and argv hold what Qt left of them).
    app.ParseCommandLine(QStringList{QApplication::applicationFilePath()} + fileio::DecodeArguments(argc, argv));

    // Start-up installs what shows messages and dialogs.
    if (!app.InitInstance()) {
        app.ExitInstance();
        return 1;
    }
    const int code = QApplication::exec();
    app.ExitInstance();
    return code;
}
