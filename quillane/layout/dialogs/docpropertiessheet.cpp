/*
 * Builds a two-tab dialog from a copy of the exchanged values. The Summary tab is loaded with the
 * texts and the application name, and the Statistics tab is given the whole value set. Values()
 * hands that copy back with only the texts replaced by what the Summary page holds now.
 */
#include "quillane/layout/dialogs/docpropertiessheet.h"

#include "quillane/layout/dialogs/statpage.h"
#include "quillane/layout/dialogs/summpage.h"

#include <QDialogButtonBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace quillane {

CDocPropertiesSheet::CDocPropertiesSheet(const CDocPropertiesExchange& values, QWidget* parent)
    : QDialog(parent), m_values(values) {
    setObjectName(QStringLiteral("DocPropertiesSheet"));
    setWindowTitle(tr("Document Properties"));
    auto* top = new QVBoxLayout(this);
    m_pTabs = new QTabWidget(this);
    m_pSummary = new CSummPage(m_pTabs);
    m_pSummary->Load(values.texts, values.appName);
    m_pStatistics = new CStatPage(values, m_pTabs);
    m_pTabs->addTab(m_pSummary, tr("Summary"));
    m_pTabs->addTab(m_pStatistics, tr("Statistics"));
    top->addWidget(m_pTabs);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    top->addWidget(buttons);
}

CDocPropertiesExchange CDocPropertiesSheet::Values() const {
    // Starts from the constructor's copy, so every field other than the texts comes back exactly
    // as it came in.
    CDocPropertiesExchange v = m_values;
    v.texts = m_pSummary->Texts();
    return v;
}

}  // namespace quillane
