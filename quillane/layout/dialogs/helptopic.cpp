#include "quillane/layout/dialogs/helptopic.h"

#include "common/widgets/hyperlinkstatic.h"
#include "platform/ui/messagebox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace quillane {

QString CHelpTopic::Address(const QString& topic) {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("help/index.html")) + QLatin1Char('#') +
           topic;
}

bool CHelpTopic::Show(const QString& topic) {
    const QString address = Address(topic);
    const QString page = address.section(QLatin1Char('#'), 0, 0);
    if (QFileInfo::exists(page) && CHyperlinkStatic::OpenAddress(address) == CHyperlinkStatic::kOpened) return true;
    AfxMessageBox(QCoreApplication::translate("CHelpTopic", "The help pages cannot be opened [%1].").arg(page),
                  MB_OK | MB_ICONEXCLAMATION);
    return false;
}

}  // namespace quillane
