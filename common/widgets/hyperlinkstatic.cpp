/*
 * Implements a label that acts as a hyperlink: it colours itself by state (link, visited or under
 * the pointer), underlines its text, sizes itself to the text when asked and opens its address on
 * a left click. Opening goes through OpenAddress, which tries the desktop and then a configured or
 * installed browser, and answers with a code that OnClicked takes as success above 32 and
 * otherwise hands to OpenErrorText. ApplyLook has to run after any change of colours or state so
 * the palette follows.
 */
#include "common/widgets/hyperlinkstatic.h"

#include "platform/ui/messagebox.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMouseEvent>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace {

// The hover colour defaults to the palette's highlight.
COLORREF HighlightColor() { return FromQColor(QApplication::palette().color(QPalette::Highlight)); }

// Whether the desktop of a real session has a program for the address: on
// such a desktop the opener is started whether or not a browser exists, so
// its own answer says nothing. Elsewhere (no desktop to ask, or a program
// that took the scheme itself) the desktop is trusted.
bool DesktopHasHandler(const QUrl& url) {
    const QString platform = QGuiApplication::platformName();
    if (platform != QStringLiteral("xcb") && !platform.startsWith(QStringLiteral("wayland"))) return true;
    const QString query = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (query.isEmpty()) return true;
    // A local file needs an HTML viewer; any other address needs a handler for its scheme, so
    // https asks for x-scheme-handler/https.
    const QString type = url.isLocalFile() ? QStringLiteral("text/html")
                                           : QStringLiteral("x-scheme-handler/") + url.scheme();
    QProcess p;
    p.start(query, {QStringLiteral("query"), QStringLiteral("default"), type});
    // A query that runs past three seconds is killed and the desktop taken as having a handler, so
    // a click never blocks for long.
    if (!p.waitForFinished(3000)) {
        p.kill();
        p.waitForFinished();
        return true;
    }
    // xdg-mime prints the handler's name, or nothing when there is none.
    return !p.readAllStandardOutput().trimmed().isEmpty();
}

}  // namespace

CHyperlinkStatic::CHyperlinkStatic(const QString& text, const QString& url, QWidget* parent)
    : QLabel(text, parent), m_crHover(HighlightColor()), m_strUrl(url) {
    // An empty address means the text is the address; empty text shows the address.
    if (m_strUrl.isEmpty()) m_strUrl = text;
    if (text.isEmpty()) setText(m_strUrl);
    setMouseTracking(true);
    // Plain text, so an address holding markup characters is shown as typed.
    setTextFormat(Qt::PlainText);
    // A static text sits at the top left unless told otherwise.
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ApplyLook();
    FitWindowToText();
    LoadDefaultLinkCursor();
    setToolTip(m_strUrl);
}

CHyperlinkStatic::~CHyperlinkStatic() = default;

void CHyperlinkStatic::SetLinkUrl(const QString& url) {
    m_strUrl = url;
    FitWindowToText();
    setToolTip(m_strUrl);
}

void CHyperlinkStatic::SetLinkColors(COLORREF link, COLORREF visited, COLORREF hover) {
    m_crLink = link;
    m_crVisited = visited;
    // A hover of -1 means the palette's highlight colour.
    m_crHover = hover == COLORREF(-1) ? HighlightColor() : hover;
    ApplyLook();
}

void CHyperlinkStatic::SetVisited(bool visited) {
    m_bVisited = visited;
    ApplyLook();
}

void CHyperlinkStatic::LoadDefaultLinkCursor() {
    // Loaded once; a cursor already set is left alone.
    if (m_bHasCursor) return;
    m_linkCursor = QCursor(Qt::PointingHandCursor);
    m_bHasCursor = true;
    setCursor(m_linkCursor);
}

void CHyperlinkStatic::SetAutoSize(bool autoSize) {
    m_bAutoSize = autoSize;
    FitWindowToText();
}

COLORREF CHyperlinkStatic::CurrentTextColor() const {
    // Hover wins over visited, and visited over plain.
    return m_bOver ? m_crHover : (m_bVisited ? m_crVisited : m_crLink);
}

void CHyperlinkStatic::ApplyLook() {
    QFont f = font();
    f.setUnderline(m_bUnderline);
    setFont(f);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, ToQColor(CurrentTextColor()));
    setPalette(pal);
    update();
}

void CHyperlinkStatic::FitWindowToText() {
    if (!m_bAutoSize) return;
    const QFontMetrics metrics(font());
    // Width and height include the margin and the frame on both sides.
    const int w = metrics.horizontalAdvance(text()) + 2 * margin() + 2 * frameWidth();
    const int h = metrics.height() + 2 * margin() + 2 * frameWidth();
    QRect r = geometry();
    const Qt::Alignment align = alignment();
    // Resizing keeps the alignment's anchor: with vertical centring the new height is centred on
    // the old rectangle.
    if (align & Qt::AlignVCenter)
        r = QRect(r.x(), r.y() + (r.height() - h) / 2, r.width(), h);
    else
        r.setHeight(h);
    // Horizontally alike: for a label at x 10 and 100 wide with text 60 wide, centring puts it at
    // x 30, right alignment at x 50, and left alignment keeps x 10.
    if (align & Qt::AlignHCenter)
        r = QRect(r.x() + (r.width() - w) / 2, r.y(), w, r.height());
    else if (align & Qt::AlignRight)
        r = QRect(r.x() + r.width() - w, r.y(), w, r.height());
    else
        r.setWidth(w);
    setGeometry(r);
}

int CHyperlinkStatic::OpenLink(const QString& address) { return OpenAddress(address); }

int CHyperlinkStatic::OpenAddress(const QString& address) {
    const QUrl url = QUrl::fromUserInput(address);
    // An empty or unreadable address gets code 2, the file-not-found text.
    if (!url.isValid() || address.trimmed().isEmpty()) return 2;
    // A missing local file is reported before anything is started.
    if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile())) return 2;
    // openUrl is tried only when the desktop has a handler, since its own success says nothing
    // there.
    if (DesktopHasHandler(url) && QDesktopServices::openUrl(url)) return kOpened;
    // The desktop could not: the user's browser, if one is configured.
    QString browser = qEnvironmentVariable("BROWSER").section(QLatin1Char(':'), 0, 0);
    // Only names that stand for an installed browser: a dispatcher that
    // starts whatever it finds would "succeed" with none.
    for (const char* name : {"x-www-browser", "www-browser"}) {
        // A BROWSER value ends the search, so the fallback names are looked up only without one.
        if (!browser.isEmpty()) break;
        browser = QStandardPaths::findExecutable(QString::fromLatin1(name));
    }
    // No browser at all gives 31, the no-associated-application text.
    if (browser.isEmpty()) return 31;
    // The address is one argument, never part of a command line.
    return QProcess::startDetached(browser, {url.toString()}) ? kOpened : 0;
}

QString CHyperlinkStatic::OpenErrorText(int code) {
    switch (code) {
    case 0: return tr("The operating system is out\nof memory or resources.");
    case 2: return tr("The specified file was not found.");
    case 3: return tr("The specified path was not found.");
    case 5: return tr("The operating system denied\naccess to the specified file.");
    case 8: return tr("There was not enough memory to complete the operation.");
    case 11: return tr("The .EXE file is invalid\n(non-Win32 .EXE or error in .EXE image).");
    case 26: return tr("A sharing violation occurred. ");
    case 27: return tr("The filename association is\nincomplete or invalid.");
    case 28: return tr("The DDE transaction could not\nbe completed because the request timed out.");
    case 29: return tr("The DDE transaction failed.");
    case 30:
        return tr("The DDE transaction could not\nbe completed because other DDE transactions\nwere being processed.");
    case 31: return tr("There is no application associated\nwith the given filename extension.");
    case 32: return tr("The specified dynamic-link library was not found.");
    // Codes outside the table are shown by number.
    default: return tr("Unknown Error (%1) occurred.").arg(code);
    }
}

void CHyperlinkStatic::ShowOpenError(int code) {
    AfxMessageBox(tr("Unable to open hyperlink:\n\n") + OpenErrorText(code), MB_OK | MB_ICONEXCLAMATION);
}

void CHyperlinkStatic::OnClicked() {
    const int result = OpenLink(m_strUrl);
    // Codes up to 32 are failures; any higher code, as OpenAddress gives on success, marks the
    // link visited.
    m_bVisited = result > 32;
    if (m_bVisited) {
        SetVisited(true);
    } else {
        QApplication::beep();
        ShowOpenError(result);
    }
}

void CHyperlinkStatic::mouseMoveEvent(QMouseEvent* event) {
    QLabel::mouseMoveEvent(event);
    const bool inside = rect().contains(event->position().toPoint());
    if (m_bOver && !inside) {
        // Holding the mouse while over the link lets it see the pointer
        // leave, however fast it moves.
        m_bOver = false;
        // Leaving ends the grab taken on entry.
        releaseMouse();
        ApplyLook();
        // repaint draws at once rather than waiting for the update ApplyLook queued.
        repaint();
    } else if (!m_bOver && inside) {
        m_bOver = true;
        ApplyLook();
        repaint();
        // Grabbed after the repaint, so moves outside the widget keep arriving here.
        grabMouse();
    }
}

void CHyperlinkStatic::leaveEvent(QEvent* event) {
    QLabel::leaveEvent(event);
    // Nothing to undo when the pointer was not marked as over.
    if (!m_bOver) return;
    m_bOver = false;
    releaseMouse();
    ApplyLook();
}

void CHyperlinkStatic::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    // The release must fall inside the label, so dragging off before letting go cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) OnClicked();
}
