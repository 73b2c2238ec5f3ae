#include "platform/widgets/qtmessagebox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QThread>

#include <cstdio>

namespace {

QMessageBox::StandardButton ToStandardButton(int id) {
    switch (id) {
    case IDOK: return QMessageBox::Ok;
    case IDCANCEL: return QMessageBox::Cancel;
    case IDABORT: return QMessageBox::Abort;
    case IDRETRY: return QMessageBox::Retry;
    case IDIGNORE: return QMessageBox::Ignore;
    case IDYES: return QMessageBox::Yes;
    case IDNO: return QMessageBox::No;
    case IDYESTOALL: return QMessageBox::YesToAll;
    case IDNOTOALL: return QMessageBox::NoToAll;
    default: return QMessageBox::NoButton;
    }
}

QMessageBox::Icon ToIcon(unsigned type) {
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONEXCLAMATION: return QMessageBox::Warning;
    case MB_ICONASTERISK: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

// The window a message without an owner of its own shows over: the active
// one, else the modal dialog up, else the program's visible main window. A
// message with no owner at all sits at the screen's corner, away from what
// it speaks about (while the program is not the active one, say).
QWidget* OwnerWindow() {
    if (QWidget* w = QApplication::activeWindow()) return w;
    if (QWidget* w = QApplication::activeModalWidget()) return w;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* w : windows)
        if (w->isVisible() && w->windowType() == Qt::Window) return w;
    for (QWidget* w : windows)
        if (w->isVisible() && w->windowType() == Qt::Dialog) return w;
    return nullptr;
}

}  // namespace

int ShowQtMessageBox(const QString& text, unsigned type, const QString& caption, QWidget* parent) {
    // On the heap and watched: the parent may be closed and deleted while
    // the box is up (a window closed through its accessibility actions, a
    // program quitting), and it takes its children with it. A box on the
    // stack would then be destroyed twice.
    QPointer<QMessageBox> box = new QMessageBox(parent ? parent : OwnerWindow());
    box->setWindowTitle(caption);
    // Texts carry file names; never let a '<' in one turn them into markup.
    box->setTextFormat(Qt::PlainText);
    box->setText(MessageBoxDisplayText(text));
    box->setIcon(ToIcon(type));

    const std::vector<int> ids = MessageBoxButtons(type);
    int escapeAnswer = 0;
    QPushButton* escape = nullptr;
    for (int id : ids) {
        QPushButton* b = box->addButton(ToStandardButton(id));
        // Qt's own catalog of these two is not installed everywhere.
        if (id == IDYESTOALL) b->setText(QCoreApplication::translate("CQtMessageBoxes", "Yes to &All"));
        if (id == IDNOTOALL) b->setText(QCoreApplication::translate("CQtMessageBoxes", "N&o to All"));
        b->setProperty("ql_answer", id);
        if (id == MessageBoxDefaultAnswer(type)) box->setDefaultButton(b);
        // Esc answers Cancel when there is one, and OK when it is the only button.
        if (id == IDCANCEL || (ids.size() == 1 && id == IDOK)) {
            escape = b;
            escapeAnswer = id;
        }
    }
    if (escape) box->setEscapeButton(escape);
    // Closed without a button, or gone with its parent: the answer of the
    // escape button, else the default one.
    int answer = escape ? escapeAnswer : MessageBoxDefaultAnswer(type);
    box->exec();
    if (!box) return answer;

    if (QAbstractButton* clicked = box->clickedButton()) {
        bool ok = false;
        const int id = clicked->property("ql_answer").toInt(&ok);
        if (ok) answer = id;
    }
    delete box.data();
    return answer;
}

int CQtMessageBoxes::Show(const QString& text, unsigned type, const QString& caption) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!qobject_cast<QApplication*>(app)) {
        // No GUI (anymore): answer like a headless tool would.
        const QByteArray line = (caption + QStringLiteral(": ") + MessageBoxDisplayText(text)).toUtf8();
        std::fprintf(stderr, "%s\n", line.constData());
        return MessageBoxDefaultAnswer(type);
    }
    if (QThread::currentThread() == app->thread()) return ShowQtMessageBox(text, type, caption);
    int answer = MessageBoxDefaultAnswer(type);
    QMetaObject::invokeMethod(
        app, [&] { answer = ShowQtMessageBox(text, type, caption); }, Qt::BlockingQueuedConnection);
    return answer;
}
