#pragma once
// Ombrevane's camera page of the Acquire wizard: the shared page with the
// program's rich tooltip on the media list.

#include "common/widgets/wizcameradlg.h"

class CRichToolTip;

namespace ombrevane {

class CWizCameraDlg : public ::CWizCameraDlg {
    Q_OBJECT
public:
    explicit CWizCameraDlg(int position = kLast, QWidget* parent = nullptr);

    CRichToolTip* ToolTip() const { return m_pToolTip; }

private:
    CRichToolTip* m_pToolTip = nullptr;
};

}  // namespace ombrevane
