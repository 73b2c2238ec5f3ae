#pragma once
// The font chooser the programs install at start-up (InstallFontChooser):
// the desktop's font dialog, started from the description it is given. The
// text colour of the choice is the colour it was started with.

#include "common/fontchooser.h"

class CQtFontChooser : public IFontChooser {
public:
    std::optional<CTextFont::Choice> ChooseFont(const LOGFONTA& start, COLORREF colour, unsigned flags,
                                                QPainter* printerDC, QWidget* parent) override;

    // The description of `font` (face, pixel height as a character height,
    // weight and effects), keeping the rest of `start`.
    static LOGFONTA ToLogFont(const QFont& font, const LOGFONTA& start);
};
