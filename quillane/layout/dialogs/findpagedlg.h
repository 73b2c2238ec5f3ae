#pragma once
// The "Find page" dialog of Go to Page: one page number, refused with a
// message unless it lies between 1 and the page count.

#include <QDialog>

class QLineEdit;

namespace quillane {

class CFindPageDlg : public QDialog {
    Q_OBJECT
public:
    explicit CFindPageDlg(QWidget* parent = nullptr);

    unsigned m_nPageCount = 0;   // set by the caller
    unsigned m_nPageNumber = 0;  // in and out

    QLineEdit* NumberEdit() const { return m_pEdit; }

    int exec() override;
    void accept() override;

private:
    void SelectNumber();

    QLineEdit* m_pEdit;
};

}  // namespace quillane
