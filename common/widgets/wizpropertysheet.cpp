#include "common/widgets/wizpropertysheet.h"

#include "common/widgets/wizpropertypage.h"

CWizPropertySheet::CWizPropertySheet(const QString& caption, QWidget* parent) : QWizard(parent) {
    setWindowTitle(caption);
    setWizardStyle(QWizard::ClassicStyle);
    setOption(QWizard::NoBackButtonOnStartPage, true);
    setOption(QWizard::NoCancelButton, false);
}

int CWizPropertySheet::AddPage(CWizPropertyPage* page) {
    page->m_pSheet = this;
    const int id = int(m_pages.size());
    setPage(id, page);
    m_pages.push_back(page);
    return id;
}

void CWizPropertySheet::SetActivePage(CWizPropertyPage* page) {
    const int index = PageIndex(page);
    if (index < 0) return;
    if (!isVisible()) {
        setStartId(index);
        return;
    }
    // A running wizard goes back to its start and on to the page, so Back
    // still leads to the pages before it.
    if (currentId() == index) {
        page->initializePage();
        return;
    }
    while (currentId() > 0 && currentId() > index) back();
    while (currentId() >= 0 && currentId() < index) {
        const int before = currentId();
        next();
        if (currentId() == before) break;
    }
}
