#include "common/widgets/qtfontchooser.h"

#include <QFontDialog>
#include <QFontInfo>

#include <algorithm>

#include <cstring>

std::optional<CTextFont::Choice> CQtFontChooser::ChooseFont(const LOGFONTA& start, COLORREF colour, unsigned, QPainter*,
                                                            QWidget* parent) {
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, CTextFont::MakeFont(start), parent);
    if (!ok) return std::nullopt;
    return CTextFont::Choice{ToLogFont(chosen, start), colour};
}

LOGFONTA CQtFontChooser::ToLogFont(const QFont& font, const LOGFONTA& start) {
    LOGFONTA lf = start;
    const QFontInfo info(font);
    lf.lfHeight = -std::max(info.pixelSize(), 1);
    lf.lfWidth = 0;
    lf.lfWeight = int32_t(font.weight());
    lf.lfItalic = font.italic() ? 1 : 0;
    lf.lfUnderline = font.underline() ? 1 : 0;
    lf.lfStrikeOut = font.strikeOut() ? 1 : 0;
    CTextFont face;
    face.SetFaceName(font.family());
    std::memcpy(lf.lfFaceName, face.GetLogFont().lfFaceName, sizeof(lf.lfFaceName));
    return lf;
}
