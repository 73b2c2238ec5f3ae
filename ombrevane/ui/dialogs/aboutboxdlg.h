#pragma once
// "About Ombrevane": the program's picture, its version line, two notice
// sentences and a link to the maker's home page.

#include <QDialog>

namespace ombrevane {

class CAboutBoxDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* kHomePage = "https://www.brenmoor.example/";

    explicit CAboutBoxDlg(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* m_picture = nullptr;
};

}  // namespace ombrevane
