#pragma once
// Stand-in for the Image Properties dialog: remembers the values it was
// shown and, on OK, gives back the values set in its fields.

#include "quillane/document/imagepropertiesdialog.h"

namespace quillane {

class CFakeImagePropertiesDialog : public IImagePropertiesDialog {
public:
    bool Run(CImagePropertiesExchange& values, IPageWindow*) override {
        ++m_nRuns;
        m_shown = values;
        if (m_bAnswer) values = m_result;
        return m_bAnswer;
    }

    bool m_bAnswer = false;             // OK or Cancel
    CImagePropertiesExchange m_result;  // what OK gives back
    CImagePropertiesExchange m_shown;   // what the last run showed
    int m_nRuns = 0;
};

}  // namespace quillane
