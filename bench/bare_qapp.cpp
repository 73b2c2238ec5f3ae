// The floor of start-up: a QApplication that shows one maximised window and
// quits after its first paint, as `quillane --quit-after-paint` does
// (bench/startup.sh times both).

#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace {

class FirstPaint : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        if (!m_done) QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        m_done = true;
    }

private:
    bool m_done = false;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    FirstPaint w;
    w.showMaximized();
    return QApplication::exec();
}
