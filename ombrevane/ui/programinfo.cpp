/*
 * Supplies the program's caption and help page path, and registers its compiled resources.
 */
#include "ombrevane/ui/programinfo.h"

#include "common/programdata.h"

static void InitOmbrevaneResources() { Q_INIT_RESOURCE(ombrevane); }

namespace ombrevane {

QString CProgramInfo::Title() { return tr("Ombrevane 2.00"); }

QString CProgramInfo::HelpFilePath() {
    return ProgramDataFile(QStringLiteral("ombrevane"), QStringLiteral("help/help.htm"));
}

void CProgramInfo::InitResources() {
    // A static's initializer runs once, so later calls never register the resources again.
    static const bool once = [] {
        InitOmbrevaneResources();
        return true;
    }();
    (void)once;
}

}  // namespace ombrevane
