#include "platform/widgets/qtmessagebox.h"

#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>
#include <QThread>

#include <algorithm>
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

// The narrowest a message box may be for the window manager to show its
// whole title beside the window's icon and buttons (the screen's width at
// most).
int MessageBoxWidthForTitle(const QString& title, const QWidget* box) {
    // The window manager draws the title in a font of its own, mostly a
    // bold one of the desktop's size, beside the window's icon and its
    // close, maximise and minimise buttons, each about a title line square.
    QFont font = box->font();
    font.setBold(true);
    const QFontMetrics fm(font);
    const int line = fm.height() + 8;
    const int width = fm.horizontalAdvance(title) + 4 * line + 2 * fm.height();
    const QScreen* screen = box->screen();
    return screen ? std::min(width, screen->availableGeometry().width()) : width;
}

}  // namespace

int ShowQtMessageBox(const QString& text, unsigned type, const QString& caption, QWidget* parent,
                     const QString& details) {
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
    // The whole of a long list, scrolled, behind the box's Show Details button.
    if (!details.isEmpty()) box->setDetailedText(MessageBoxDisplayText(details));

    const std::vector<int> ids = MessageBoxButtons(type);
    int escapeAnswer = 0;
    QPushButton* escape = nullptr;
    for (const int id : ids) {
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
    // A box sizes itself to its text; a short text would leave the title
    // cut. The box keeps at least the width of a row spanning its layout
    // (added last: the box lays itself out anew as it is filled).
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout()))
        grid->addItem(new QSpacerItem(MessageBoxWidthForTitle(caption, box), 0, QSizePolicy::Minimum), grid->rowCount(),
                      0, 1, grid->columnCount());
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
    return ShowWithDetails(text, QString(), type, caption);
}

int CQtMessageBoxes::ShowWithDetails(const QString& text, const QString& details, unsigned type,
                                     const QString& caption) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!qobject_cast<QApplication*>(app)) {
        // No GUI (anymore): answer like a headless tool would.
        const QString all = details.isEmpty() ? text : text + QStringLiteral("\r\n\r\n") + details;
        const QByteArray line = (caption + QStringLiteral(": ") + MessageBoxDisplayText(all)).toUtf8();
        std::fprintf(stderr, "%s\n", line.constData());
        return MessageBoxDefaultAnswer(type);
    }
    if (QThread::currentThread() == app->thread()) return ShowQtMessageBox(text, type, caption, nullptr, details);
    int answer = MessageBoxDefaultAnswer(type);
    QMetaObject::invokeMethod(
        app, [&] { answer = ShowQtMessageBox(text, type, caption, nullptr, details); }, Qt::BlockingQueuedConnection);
    return answer;
}
