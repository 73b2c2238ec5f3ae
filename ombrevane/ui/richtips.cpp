/*
 * Builds the markup, the window and the icon path that every rich tooltip of the program uses.
 */
#include "ombrevane/ui/richtips.h"

#include "platform/widgets/richtooltip.h"

namespace ombrevane {

// Title and text are joined as given, so markup inside either, such as <br>, passes through.
QString TipMarkup(const QString& title, const QString& text) {
    return QStringLiteral("<b><ct=0x0000FF><al_c>") + title +
           QStringLiteral("</b><br><ct=0x00AA00><hr=100%></ct><br>") + text;
}

CRichToolTip* CreateTipWindow(QObject* parent) {
    auto* tips = new CRichToolTip(parent);
    tips->SetFont(QStringLiteral("Verdana"), 8);
    tips->SetInitialDelay(50);
    tips->SetDisplayTime(50000);
    return tips;
}

QString TipIcon() { return QStringLiteral(":/ombrevane/tip.png"); }

}  // namespace ombrevane
