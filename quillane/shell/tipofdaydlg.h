#pragma once
// Tip of the Day: one tip at a time from the tips file, on a light "Did you
// know..." panel, with Next tip, OK and the "Show tips on startup" check
// box. Where reading stopped is kept between runs.

#include "quillane/shell/tipfile.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class CXPButton;

namespace quillane {

class CTipOfDayDlg : public QDialog {
    Q_OBJECT
public:
    explicit CTipOfDayDlg(const QString& tipsPath, QWidget* parent = nullptr);
    // Keeps the position after the tip last shown.
    ~CTipOfDayDlg() override;

    bool IsFileOpen() const { return m_file.IsOpen(); }
    // Runs the dialog when there is a tips file; otherwise only beeps.
    int DoModal();

    QString Tip() const { return m_strTip; }
    CXPButton* NextButton() const { return m_btnNext; }
    CXPButton* OkButton() const { return m_btnClose; }
    QCheckBox* StartupCheck() const { return m_check; }

    // Whether start-up shows tips ("Tip" / "StartUp" 0 or missing).
    static bool ShowTipsAtStartup();

public slots:
    void OnNextTip();
    void accept() override;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    static QRect Dlu(int x, int y, int w, int h);

    CTipFile m_file;
    QString m_strTip;
    CXPButton* m_btnNext = nullptr;
    CXPButton* m_btnClose = nullptr;
    QCheckBox* m_check = nullptr;
    QRect m_frame, m_tipArea, m_bulb;
};

}  // namespace quillane
