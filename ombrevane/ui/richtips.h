#pragma once
// The program's rich tooltips: a blue centred title over a green rule and
// the text below it, with the tip icon, in Verdana 8, shown 50 ms after the
// mouse comes to rest and kept for 50 s.

#include <QString>

class CRichToolTip;
class QObject;

namespace ombrevane {

// The tooltip markup of a title and its text.
QString TipMarkup(const QString& title, const QString& text);
// A tooltip window with the program's font and delays.
CRichToolTip* CreateTipWindow(QObject* parent);
// The icon every tip shows.
QString TipIcon();

}  // namespace ombrevane
