#pragma once
// Stand-in for the font dialog: records every request and gives the answer
// set in its field (nothing = Cancel).

#include "common/fontchooser.h"

#include <optional>
#include <vector>

class CFakeFontChooser : public IFontChooser {
public:
    struct Request {
        LOGFONTA start;
        COLORREF colour = 0;
        unsigned flags = 0;
    };

    std::optional<CTextFont::Choice> ChooseFont(const LOGFONTA& start, COLORREF colour, unsigned flags, QPainter*,
                                                QWidget*) override {
        m_requests.push_back(Request{start, colour, flags});
        return m_answer;
    }

    std::optional<CTextFont::Choice> m_answer;
    std::vector<Request> m_requests;
};
