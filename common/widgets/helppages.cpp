/*
 * Turns a program's help page and topic into a file address and opens it, telling the user when
 * the page is missing or when nothing opens it.
 */
#include "common/widgets/helppages.h"

#include "common/programdata.h"
#include "common/widgets/hyperlinkstatic.h"
#include "platform/ui/messagebox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {

// A file address: a topic after '#' in a plain path would be read as part of
// the file's name.
QString AddressOf(const QString& path, const QString& topic) {
    QUrl url = QUrl::fromLocalFile(path);
    if (!topic.isEmpty()) url.setFragment(topic);
    return url.toString();
}

}  // namespace

QString CHelpPages::Address(const QString& program, const QString& page, const QString& topic) {
    // Both entry points build the address the same way, so the address reported and the one opened
    // agree.
    return AddressOf(ProgramDataFile(program, page), topic);
}

bool CHelpPages::Show(const QString& program, const QString& page, const QString& topic) {
    const QString path = ProgramDataFile(program, page);
    // Native separators are only for the messages; the address is built from the plain path.
    const QString shown = QDir::toNativeSeparators(path);
    // Checked first, so a missing file gets its own message rather than the no-browser one.
    if (!QFileInfo::exists(path)) {
        AfxMessageBox(QCoreApplication::translate("CHelpPages", "The help pages cannot be opened [%1].").arg(shown),
                      MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    if (CHyperlinkStatic::OpenAddress(AddressOf(path, topic)) != CHyperlinkStatic::kOpened) {
        AfxMessageBox(QCoreApplication::translate(
                          "CHelpPages", "The help pages cannot be opened [%1]: no web browser was found to show them.")
                          .arg(shown),
                      MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}
