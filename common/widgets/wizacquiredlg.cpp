/*
 * Builds the first acquire page, a note and two radio buttons with the camera checked at start,
 * and reads or sets the choice as kCamera or kScanner.
 */
#include "common/widgets/wizacquiredlg.h"

#include <QButtonGroup>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

CWizAcquireDlg::CWizAcquireDlg(int position, QWidget* parent)
    : CWizPropertyPage(position, tr("Acquire Images"), parent) {
    auto* layout = new QVBoxLayout(this);
    auto* note = new QLabel(tr("Make sure your Digital Camera or Scanner is connected to your computer and turned on."),
                            this);
    note->setWordWrap(true);
    m_pCamera = new QRadioButton(tr("Acquire from Digital Camera"), this);
    m_pScanner = new QRadioButton(tr("Acquire from Scanner/Twain"), this);
    // The group, owned by the page, makes the two radios exclusive; its ids are the same constants
    // AcquireFrom returns.
    auto* group = new QButtonGroup(this);
    group->addButton(m_pCamera, kCamera);
    group->addButton(m_pScanner, kScanner);
    m_pCamera->setChecked(true);
    layout->addWidget(note);
    layout->addSpacing(12);
    layout->addWidget(m_pCamera);
    layout->addWidget(m_pScanner);
    layout->addStretch(1);
}

int CWizAcquireDlg::AcquireFrom() const { return m_pScanner->isChecked() ? kScanner : kCamera; }

// Any value other than kScanner checks the camera.
void CWizAcquireDlg::SetAcquireFrom(int from) { (from == kScanner ? m_pScanner : m_pCamera)->setChecked(true); }
