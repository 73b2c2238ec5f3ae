/*
 * Lists the given scanners as display name followed by the bracketed device name, keeping the
 * device name in each item's UserRole. The current device, else the first row, is preselected;
 * Chosen reads back the name of the highlighted item.
 */
#include "common/widgets/sourcechooserdlg.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

CSourceChooserDlg::CSourceChooserDlg(const std::vector<ScannerDeviceInfo>& devices, const QString& current,
                                     QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(tr("Select Source"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Sources:"), this));
    m_pList = new QListWidget(this);
    for (const ScannerDeviceInfo& d : devices) {
        auto* item = new QListWidgetItem(d.DisplayName() + QStringLiteral("  [") + d.name + QStringLiteral("]"),
                                         m_pList);
        item->setData(Qt::UserRole, d.name);
        item->setToolTip(d.type);
        // If several devices share the name, the last one ends up current.
        if (d.name == current) m_pList->setCurrentItem(item);
    }
    // An empty list leaves nothing highlighted, so Chosen returns an empty string.
    if (!m_pList->currentItem() && m_pList->count() > 0) m_pList->setCurrentRow(0);
    layout->addWidget(m_pList);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("Select"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // A double click makes that item current and accepts.
    connect(m_pList, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    layout->addWidget(buttons);
    resize(360, 240);
}

QString CSourceChooserDlg::Chosen() const {
    const QListWidgetItem* item = m_pList->currentItem();
    return item ? item->data(Qt::UserRole).toString() : QString();
}
