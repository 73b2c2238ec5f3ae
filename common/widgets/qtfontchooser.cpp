#include "common/widgets/qtfontchooser.h"

#include "common/widgets/fontdialog.h"

#include <QApplication>

std::optional<CTextFont::Choice> CQtFontChooser::ChooseFont(const LOGFONTA& start, COLORREF colour, unsigned flags,
                                                            QPainter*, QWidget* parent) {
    // The printer's own fonts are the system's fonts here: the same list
    // serves both.
    CFontDialog dlg(start, colour, flags, parent ? parent : QApplication::activeWindow());
    if (dlg.exec() != QDialog::Accepted) return std::nullopt;
    return CTextFont::Choice{dlg.GetLogFont(), dlg.GetColor()};
}
