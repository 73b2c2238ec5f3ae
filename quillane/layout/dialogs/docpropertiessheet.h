#pragma once
// The "Document Properties" sheet: a Summary page and a Statistics page.
// Run() shows the values and, on OK, gives back the Summary page's texts.

#include "quillane/document/docpropertiesdialog.h"

#include <QDialog>

class QTabWidget;

namespace quillane {

class CStatPage;
class CSummPage;

class CDocPropertiesSheet : public QDialog {
    Q_OBJECT
public:
    explicit CDocPropertiesSheet(const CDocPropertiesExchange& values, QWidget* parent = nullptr);

    QTabWidget& Tabs() { return *m_pTabs; }
    // The values with the Summary page's texts as they stand.
    CDocPropertiesExchange Values() const;

private:
    CDocPropertiesExchange m_values;
    QTabWidget* m_pTabs;
    CSummPage* m_pSummary;
    CStatPage* m_pStatistics;
};

}  // namespace quillane
