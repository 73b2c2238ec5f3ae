#include "ombrevane/ui/dialogs/wizcameradlg.h"

#include "ombrevane/ui/richtips.h"

#include "platform/widgets/richtooltip.h"

#include <QComboBox>

namespace ombrevane {

CWizCameraDlg::CWizCameraDlg(int position, QWidget* parent) : ::CWizCameraDlg(position, parent) {
    // The rich tip takes the place of the plain one.
    MediaList()->setToolTip(QString());
    m_pToolTip = CreateTipWindow(this);
    m_pToolTip->AddTool(
        MediaList(),
        TipMarkup(tr("Removable Media"), tr("Acquire Photos from Removable Media(Memory Card) for digital camera.")),
        TipIcon());
}

}  // namespace ombrevane
