#pragma once
// The font dialog as headless code sees it: it starts from a description,
// a text colour and the dialog flags (CF_*) and answers with the chosen
// description and colour, or nothing when cancelled. The widget layer
// installs the real dialog at start-up; until then (headless tools, tests
// that install nothing) every request is cancelled.

#include "common/textfont.h"

#include <optional>

class QPainter;
class QWidget;

class IFontChooser {
public:
    virtual ~IFontChooser() = default;
    // `printerDC` offers the printer's fonts as well (may be null);
    // `parent` is the dialog's parent window (may be null).
    virtual std::optional<CTextFont::Choice> ChooseFont(const LOGFONTA& start, COLORREF colour, unsigned flags,
                                                        QPainter* printerDC, QWidget* parent) = 0;
};

// The installed font chooser, or the default that cancels.
IFontChooser& FontChooser();
// Installs `chooser` (not owned; null puts the default back) and returns
// what was installed before (null for the default).
IFontChooser* InstallFontChooser(IFontChooser* chooser);
