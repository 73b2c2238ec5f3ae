#include "common/widgets/progresspopup.h"

#include "platform/profile/profile.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTextLayout>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <vector>

namespace {

constexpr int kEdgeX = 2;  // 3-D edge sizes
constexpr int kEdgeY = 2;
constexpr int kTextWidth = 290;

// One line of the message within `width`. A line too long shortens the
// names in brackets in their middles, so each keeps its start and its
// extension: the shorter names stay whole and the longer ones share the
// room left. A line without names, or one whose other text alone is too
// long, loses its own middle.
QString FitLine(const QString& line, const QFontMetrics& fm, int width) {
    if (fm.horizontalAdvance(line) <= width) return line;
    struct Name {
        qsizetype from, length;
        int advance = 0, room = 0;
    };
    std::vector<Name> names;
    for (qsizetype open = line.indexOf(u'['); open >= 0; open = line.indexOf(u'[', open + 1)) {
        const qsizetype close = line.indexOf(u']', open + 1);
        if (close < 0) break;
        names.push_back({open + 1, close - open - 1});
        open = close;
    }
    QString rest = line;
    for (auto it = names.rbegin(); it != names.rend(); ++it) rest.remove(it->from, it->length);
    int room = width - fm.horizontalAdvance(rest);
    if (names.empty() || room <= 0) return fm.elidedText(line, Qt::ElideMiddle, width);
    for (Name& n : names) n.advance = fm.horizontalAdvance(line.mid(n.from, n.length));
    std::vector<Name*> byWidth;
    byWidth.reserve(names.size());
    for (Name& n : names) byWidth.push_back(&n);
    std::sort(byWidth.begin(), byWidth.end(), [](const Name* a, const Name* b) { return a->advance < b->advance; });
    for (size_t k = 0; k < byWidth.size(); ++k) {
        const int share = room / int(byWidth.size() - k);
        byWidth[k]->room = std::min(byWidth[k]->advance, share);
        room -= byWidth[k]->room;
    }
    QString out = line;
    for (auto it = names.rbegin(); it != names.rend(); ++it)
        out.replace(it->from, it->length, fm.elidedText(line.mid(it->from, it->length), Qt::ElideMiddle, it->room));
    // Advances of parts need not add up to that of the whole.
    return fm.horizontalAdvance(out) <= width ? out : fm.elidedText(out, Qt::ElideMiddle, width);
}

// The lines of `text` broken where they would pass `width`: between words
// where a line has room for a word, anywhere inside a name too long for a
// line of its own.
QString WrapLines(const QString& text, const QFont& font, int width) {
    QStringList out;
    for (const QString& line : text.split(u'\n')) {
        if (line.isEmpty()) {
            out << line;
            continue;
        }
        QTextLayout layout(line, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine part = layout.createLine(); part.isValid(); part = layout.createLine()) {
            part.setLineWidth(width);
            out << line.mid(part.textStart(), part.textLength()).trimmed();
        }
        layout.endLayout();
    }
    return out.join(u'\n');
}

}  // namespace

CProgressPopup::CProgressPopup(QWidget* owner, const QString& title, bool smooth, bool create)
    : QWidget(nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    m_strTitle = title;
    m_owner = owner;
    setAttribute(Qt::WA_ShowWithoutActivating);
    // The program ends with its main window, not with this one.
    setAttribute(Qt::WA_QuitOnClose, false);
    if (create) Create(owner, title, smooth);
}

CProgressPopup::~CProgressPopup() {
    if (m_bCreated && m_bSavePosition) {
        CProfile::WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("X"), x());
        CProfile::WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("Y"), y());
    }
    SetModalOwner(false);
}

QWidget* CProgressPopup::MainWindow() const {
    if (m_owner) return m_owner->window();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(w) && w->isVisible()) return w;
    return nullptr;
}

bool CProgressPopup::Create(QWidget* owner, const QString& title, bool smooth) {
    if (m_bCreated) return true;
    if (owner) m_owner = owner;
    m_strTitle = title;
    setWindowTitle(title);
    setCursor(Qt::BusyCursor);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);

    m_wndText = new QLabel(this);
    m_wndText->setTextFormat(Qt::PlainText);
    m_wndText->setWordWrap(false);
    m_wndText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_wndProgress = new QProgressBar(this);
    m_wndProgress->setTextVisible(false);
    // A smooth bar is a continuous one; the block look is the style's.
    m_wndProgress->setProperty("smooth", smooth);
    m_wndProgress->setRange(m_nLower, m_nUpper);
    m_wndCancel = new QPushButton(m_strCancelLabel, this);
    m_wndCancel->setAutoDefault(false);
    connect(m_wndCancel, &QPushButton::clicked, this, &CProgressPopup::OnCancel);
    m_bCreated = true;

    Layout();
    // Always centred on creation; the stored position is only written.
    CentreOverOwner();
    Show();
    return true;
}

void CProgressPopup::CentreOverOwner() {
    QWidget* main = MainWindow();
    const bool overOwner = main && main != this && main->isVisible();
    QScreen* screen = overOwner ? main->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    const QPoint centre = overOwner ? main->frameGeometry().center() : area.center();
    QRect placed(centre - QPoint(width() / 2, height() / 2), size());
    // Whole on the owner's screen, even when the owner is partly off it.
    if (area.isValid()) {
        placed.moveRight(std::min(placed.right(), area.right()));
        placed.moveBottom(std::min(placed.bottom(), area.bottom()));
        placed.moveLeft(std::max(placed.left(), area.left()));
        placed.moveTop(std::max(placed.top(), area.top()));
    }
    move(placed.topLeft());
}

void CProgressPopup::Layout() {
    const QFontMetrics fm(font());
    const QRect text(10, 10, kTextWidth, fm.lineSpacing() * m_nTextLines);
    const QSize extent = fm.size(Qt::TextSingleLine, m_strCancelLabel + QStringLiteral("  "));
    const int bw = extent.width() + 4 * kEdgeX;
    const int bh = extent.height() + 3 * kEdgeY;
    const QRect button(text.right() + 1 - bw, text.bottom() + 1 + 10, bw, bh);
    const QRect bar(text.left(), button.top() + kEdgeY, button.left() - 10 - text.left(), bh - 2 * kEdgeY);
    setFixedSize(text.right() + 1 + 10, button.bottom() + 1 + 10);
    m_wndProgress->setGeometry(bar);
    m_wndCancel->setGeometry(button);
    m_wndText->setGeometry(text);
}

void CProgressPopup::SetModalOwner(bool disabled) {
    if (disabled) {
        QWidget* main = MainWindow();
        if (main && main != this && main->isEnabled()) {
            main->setEnabled(false);
            m_disabledWindow = main;
        }
        // The popup is a top-level window: it stays usable.
    } else if (m_disabledWindow) {
        m_disabledWindow->setEnabled(true);
        m_disabledWindow = nullptr;
    }
}

bool CProgressPopup::GoModal(const QString& title, bool smooth) {
    // A new task starts clean, whatever the last one left behind.
    m_bCancelled = false;
    m_bKeepUpOnCancel = false;
    m_nPos = m_nLower;
    m_nPercent = 0;
    m_strTitle = title;
    if (m_wndProgress) ShowCounts(false);
    if (!m_bCreated) {
        if (!Create(m_owner, title, smooth)) return false;
    } else {
        m_wndCancel->setEnabled(true);
        setWindowTitle(title);
        m_wndText->clear();
        m_wndProgress->setValue(m_nPos);
        CentreOverOwner();
    }
    // Modal over every window of the program, the dialog that started the
    // task included (which would otherwise block the popup's own input).
    if (windowModality() != Qt::ApplicationModal) {
        Hide();
        setWindowModality(Qt::ApplicationModal);
    }
    Show();
    activateWindow();
    m_bModal = true;
    SetModalOwner(true);
    ArmTaskEndCheck();
    return true;
}

void CProgressPopup::SetRange(int lower, int upper, int step) {
    if (!m_bCreated) return;
    m_wndProgress->setRange(lower, std::max(lower, upper));
    m_nUpper = upper;
    m_nLower = lower;
    m_nStep = step;
    ArmTaskEndCheck();
}

int CProgressPopup::Percent(int position, int lower, int upper) {
    // The position itself, not position - lower: every task starts at 0.
    if (upper <= lower) return 0;
    return int(qint64(position) * 100 / (qint64(upper) - lower));
}

int CProgressPopup::SetPos(int position) {
    if (!m_bCreated) return m_nPos;
    Show();
    if (m_bModal) SetModalOwner(true);
    const int previous = m_wndProgress->value() < m_wndProgress->minimum() ? m_nPos : m_wndProgress->value();
    m_nPos = position;
    const int percent = Percent(position, m_nLower, m_nUpper);
    if (percent != m_nPercent) {
        m_nPercent = percent;
        setWindowTitle(QStringLiteral("%1 [%2%]").arg(m_strTitle).arg(percent));
    }
    m_wndProgress->setValue(std::clamp(position, m_wndProgress->minimum(), m_wndProgress->maximum()));
    ArmTaskEndCheck();
    return previous;
}

void CProgressPopup::ShowCounts(bool counts) {
    if (!m_bCreated) return;
    m_wndProgress->setFormat(tr("%v of %m"));
    m_wndProgress->setTextVisible(counts);
}

int CProgressPopup::StepIt() {
    if (!m_bCreated) return m_nPos;
    return SetPos(m_nPos + m_nStep);
}

void CProgressPopup::SetText(const QString& text) {
    if (!m_bCreated) return;
    // Message texts use "\r\n" line ends.
    QString shown = text.left(kMaxText);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    m_strText = shown;
    // Long file names never push the text out of the window: the lines
    // are shortened to its width, and the tooltip holds the whole text.
    const QFontMetrics fm(m_wndText->font());
    const int width = m_wndText->contentsRect().width();
    // White space at a line's end shows nothing; measured, tabs there would
    // take the line's room (the print progress pads its second line so).
    QStringList lines = shown.split(u'\n');
    for (QString& line : lines) {
        while (!line.isEmpty() && line.back().isSpace()) line.chop(1);
    }
    const QString whole = lines.join(u'\n');
    for (QString& line : lines) line = FitLine(line, fm, width);
    const QString fitted = lines.join(u'\n');
    m_wndText->setText(fitted);
    const QString previousTip = m_wndText->toolTip();
    const QString tip = fitted == whole ? QString() : WrapLines(whole, QToolTip::font(), TipWidth());
    m_wndText->setToolTip(tip);
    // A tip on show follows the text: it names the file worked on now.
    if (tip != previousTip && QToolTip::isVisible() && QToolTip::text() == previousTip) {
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(QCursor::pos(), tip, m_wndText);
    }
    ArmTaskEndCheck();
}

int CProgressPopup::TipWidth() const {
    // Within the screen the window is on, beside the tip's own frame and
    // margins, however large the scale.
    const QScreen* on = screen() ? screen() : QGuiApplication::primaryScreen();
    const int available = on ? on->availableGeometry().width() : 640;
    return std::max(100, available * 2 / 3);
}

QString CProgressPopup::GetText() const { return m_strText; }

QString CProgressPopup::GetShownText() const { return m_wndText ? m_wndText->text() : QString(); }

void CProgressPopup::PeekAndPump(bool escapeCancels) {
    if (m_bCreated && m_bModal && isVisible() && !isActiveWindow()) activateWindow();
    // A task that stops slowly pumps on after its Cancel, so that the window
    // shows what it says meanwhile; the button is disabled then.
    if (m_bCancelled && !(m_bKeepUpOnCancel && isVisible())) return;
    ++m_nPumpDepth;
    m_bEscapeCancels = escapeCancels;
    // Pending events only; a quit request stays with the main loop, which
    // ends as soon as the task returns to it.
    // Escape and the Cancel button's area are watched whichever widget the
    // input goes to.
    qApp->installEventFilter(this);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    qApp->removeEventFilter(this);
    m_bEscapeCancels = false;
    --m_nPumpDepth;
    ArmTaskEndCheck();
}

bool CProgressPopup::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress: {
        if (static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape) break;
        // While the task runs Escape is the popup's: it never closes a
        // dialog or ends a tool of the window that happens to have focus.
        if (!m_bModal && !m_bEscapeCancels) break;
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept();  // no shortcut sees it either
            return true;
        }
        if (m_bEscapeCancels && !m_bCancelled) OnCancel();
        return true;
    }
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // Widgets only: the window that carries it to them comes first.
        if (!m_bModal || m_bCancelled || mouse->button() != Qt::LeftButton || !watched->isWidgetType() ||
            watched == m_wndCancel)
            break;
        if (!m_wndCancel || !m_wndCancel->isVisible()) break;
        const QRect cancel(m_wndCancel->mapToGlobal(QPoint(0, 0)), m_wndCancel->size());
        if (cancel.contains(mouse->globalPosition().toPoint())) OnCancel();
        break;
    }
    default: break;
    }
    return QWidget::eventFilter(watched, event);
}

void CProgressPopup::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        if (m_bEscapeCancels) OnCancel();
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}

void CProgressPopup::closeEvent(QCloseEvent* e) {
    // The caption has no close button; a close request from the system is
    // a cancel.
    e->ignore();
    if (!m_bCancelled) OnCancel();
}

void CProgressPopup::OnCancel() {
    m_bCancelled = true;
    if (m_bKeepUpOnCancel && isVisible()) {
        // Up until the task has stopped, and says so; the main window comes
        // back with EndTask.
        m_wndCancel->setEnabled(false);
        return;
    }
    Hide();
    if (m_bModal) SetModalOwner(false);
    if (QWidget* main = MainWindow()) {
        main->raise();
        main->activateWindow();
    }
}

void CProgressPopup::Show() {
    if (m_bCreated && !isVisible()) show();
}

void CProgressPopup::Hide() {
    if (m_bCreated && isVisible()) hide();
}

void CProgressPopup::EndTask() {
    Hide();
    SetModalOwner(false);
    if (m_wndCancel) m_wndCancel->setEnabled(true);
}

void CProgressPopup::ArmTaskEndCheck() {
    if (m_bCheckArmed || !m_bCreated) return;
    m_bCheckArmed = true;
    QTimer::singleShot(0, this, &CProgressPopup::CheckTaskEnded);
}

void CProgressPopup::CheckTaskEnded() {
    m_bCheckArmed = false;
    if (m_nPumpDepth > 0) {
        // Delivered inside the task's own pump: the task still runs.
        ArmTaskEndCheck();
        return;
    }
    Hide();
    SetModalOwner(false);
}
