#pragma once
// A page of the Acquire wizard: its place in the wizard (0 the only page,
// 1 first, 2 middle, 3 last) decides between Next and Finish; a disabled
// page is stepped over.

#include <QWizardPage>

class CWizPropertySheet;

class CWizPropertyPage : public QWizardPage {
    Q_OBJECT
public:
    static constexpr int kOnly = 0;
    static constexpr int kFirst = 1;
    static constexpr int kMiddle = 2;
    static constexpr int kLast = 3;

    explicit CWizPropertyPage(int position, const QString& title = QString(), QWidget* parent = nullptr);

    // The id of the nearest enabled page in that direction, -1 when there
    // is none (Next then is not offered).
    int GetNeighbourPage(bool forward) const;
    int nextId() const override;
    bool isComplete() const override { return true; }

    int m_nPosition;
    bool m_bEnabled = true;
    CWizPropertySheet* m_pSheet = nullptr;
};
