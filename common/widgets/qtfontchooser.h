#pragma once
// The font chooser the programs install at start-up (InstallFontChooser):
// runs the font dialog modally over the given window, or over the active
// one.

#include "common/fontchooser.h"

class CQtFontChooser : public IFontChooser {
public:
    std::optional<CTextFont::Choice> ChooseFont(const LOGFONTA& start, COLORREF colour, unsigned flags,
                                                QPainter* printerDC, QWidget* parent) override;
};
