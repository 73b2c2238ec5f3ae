#pragma once
// The Acquire wizard's window: pages added in order, each knowing its place
// (first, middle, last) and whether it takes part; Next and Back step over
// pages that do not.

#include <QWizard>

class CWizPropertyPage;

class CWizPropertySheet : public QWizard {
    Q_OBJECT
public:
    explicit CWizPropertySheet(const QString& caption = QString(), QWidget* parent = nullptr);

    // Adds the page after the others and tells it its sheet; returns its id.
    int AddPage(CWizPropertyPage* page);
    // The pages in the order they were added.
    const QList<CWizPropertyPage*>& Pages() const { return m_pages; }
    int PageIndex(const CWizPropertyPage* page) const { return int(m_pages.indexOf(page)); }
    // Makes the page the one shown (a running wizard switches to it).
    void SetActivePage(CWizPropertyPage* page);

private:
    QList<CWizPropertyPage*> m_pages;
};
