/*
 * Gives each wizard page its title, Finish on the last or only page, and a Next that skips
 * disabled pages.
 */
#include "common/widgets/wizpropertypage.h"

#include "common/widgets/wizpropertysheet.h"

CWizPropertyPage::CWizPropertyPage(int position, const QString& title, QWidget* parent)
    : QWizardPage(parent), m_nPosition(position) {
    setTitle(title);
    // The last page (and an only one) finishes the wizard.
    setFinalPage(position == kOnly || position == kLast);
}

// AddPage gives each page its list index as its id, so the index found here is also a QWizard id;
// a page without a sheet has no neighbour.
int CWizPropertyPage::GetNeighbourPage(bool forward) const {
    if (!m_pSheet) return -1;
    const QList<CWizPropertyPage*>& pages = m_pSheet->Pages();
    const int step = forward ? 1 : -1;
    for (int i = m_pSheet->PageIndex(this) + step; i >= 0 && i < int(pages.size()); i += step)
        if (pages[i]->m_bEnabled) return i;
    return -1;
}

int CWizPropertyPage::nextId() const {
    if (m_nPosition == kOnly || m_nPosition == kLast) return -1;
    return GetNeighbourPage(true);
}
