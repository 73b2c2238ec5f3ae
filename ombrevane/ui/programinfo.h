#pragma once
// What the program's windows say of the program itself: its title, where
// its help page lies, and its pictures and pages (resources), which the
// main dialog makes available for itself as for tests that build windows
// without the application.

#include <QCoreApplication>
#include <QString>

namespace ombrevane {

class CProgramInfo {
    Q_DECLARE_TR_FUNCTIONS(ombrevane::CProgramInfo)
public:
    // "Ombrevane 2.00": the caption of the main dialog and of every message.
    static QString Title();
    // The help page: "help/help.htm" beside the program, else where the
    // installation puts it (share/ombrevane/help/help.htm).
    static QString HelpFilePath();
    // Makes the program's resources available (once).
    static void InitResources();
};

}  // namespace ombrevane
