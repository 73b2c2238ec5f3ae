#include "common/fontchooser.h"

#include <atomic>

namespace {

class CNoFontChooser final : public IFontChooser {
public:
    std::optional<CTextFont::Choice> ChooseFont(const LOGFONTA&, COLORREF, unsigned, QPainter*, QWidget*) override {
        return std::nullopt;
    }
};

CNoFontChooser s_noChooser;
std::atomic<IFontChooser*> s_installed{nullptr};

}  // namespace

IFontChooser& FontChooser() {
    IFontChooser* chooser = s_installed.load();
    return chooser ? *chooser : s_noChooser;
}

IFontChooser* InstallFontChooser(IFontChooser* chooser) {
    return s_installed.exchange(chooser);
}
