/*
 * Holds the installed font chooser in an install slot whose fallback, CNoFontChooser, answers
 * every request with nothing, as a cancelled dialog would.
 */
#include "common/fontchooser.h"

#include "platform/ui/installslot.h"

namespace {

class CNoFontChooser final : public IFontChooser {
public:
    std::optional<CTextFont::Choice> ChooseFont(const LOGFONTA&, COLORREF, unsigned, QPainter*, QWidget*) override {
        return std::nullopt;
    }
};

CInstallSlot<IFontChooser, CNoFontChooser> s_chooser;

}  // namespace

IFontChooser& FontChooser() { return s_chooser.Get(); }

IFontChooser* InstallFontChooser(IFontChooser* chooser) { return s_chooser.Install(chooser); }
