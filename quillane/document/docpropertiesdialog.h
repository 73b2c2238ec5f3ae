#pragma once
// The "Document Properties" sheet as the document sees it: a Summary page
// whose texts the user may change and a Statistics page that only shows.
// The widget layer installs the real sheet at start-up; until then
// (headless tools, tests that install nothing) every request is cancelled.

#include "quillane/document/docsummaryinfo.h"

#include <QString>

namespace quillane {

struct CDocPropertiesExchange {
    // Summary page: in and out.
    CSummaryTexts texts;
    // Summary page: shown only.
    QString appName;
    // Statistics page: shown only, as the texts to show.
    QString lastAuthor;
    QString revision;
    QString editTime;
    QString lastPrinted;
    QString created;
    QString lastSaved;
    QString pages;
    QString words;
    QString chars;
    QString security;
};

class IDocPropertiesDialog {
public:
    virtual ~IDocPropertiesDialog() = default;
    // Shows `values`; true on OK with the Summary texts changed in place.
    virtual bool Run(CDocPropertiesExchange& values) = 0;
};

// The installed sheet, or the default that cancels.
IDocPropertiesDialog& DocPropertiesDialog();
// Installs `dialog` (not owned; null puts the default back) and returns what
// was installed before (null for the default).
IDocPropertiesDialog* InstallDocPropertiesDialog(IDocPropertiesDialog* dialog);

}  // namespace quillane
