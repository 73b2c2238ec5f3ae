/*
 * Attaches HTML tooltips to registered widgets. AddTool converts a widget's markup to HTML once
 * and stores markup, icon and HTML in a hash keyed by the widget; SetFont rebuilds every stored
 * HTML. An event filter on each tool starts a single-shot timer on Enter and stops it on Leave,
 * press or hide. When the timer fires, Show displays the stored HTML at the cursor through
 * QToolTip. MarkupToHtml walks the markup's tags with a regular expression, builds one paragraph
 * per line and wraps them in the font style and an optional icon table.
 */
#include "platform/widgets/richtooltip.h"

#include <QCursor>
#include <QEvent>
#include <QRegularExpression>
#include <QToolTip>
#include <QWidget>

#include <algorithm>

CRichToolTip::CRichToolTip(QObject* parent) : QObject(parent) {
    // Single-shot, so each Enter leads to at most one Show; a new Enter restarts it.
    m_delay.setSingleShot(true);
    connect(&m_delay, &QTimer::timeout, this, &CRichToolTip::Show);
}

CRichToolTip::~CRichToolTip() {
    // Only tools still alive are in the table, because each tool's destroyed signal removes its
    // entry.
    for (auto it = m_tools.begin(); it != m_tools.end(); ++it) it.key()->removeEventFilter(this);
}

void CRichToolTip::AddTool(QWidget* tool, const QString& markup, const QString& iconResource) {
    if (!tool) return;
    // The filter and the destroyed connection are made only the first time a widget is added;
    // adding it again replaces its entry.
    if (!m_tools.contains(tool)) {
        tool->installEventFilter(this);
        // A destroyed tool must not stay in the table.
        connect(tool, &QObject::destroyed, this, [this, tool] { m_tools.remove(tool); });
    }
    // The HTML is built with the font in force now; SetFont rebuilds it later.
    m_tools.insert(tool, Tool{markup, iconResource, MarkupToHtml(markup, m_family, m_pointSize, iconResource)});
}

QString CRichToolTip::ToolHtml(QWidget* tool) const {
    const auto it = m_tools.constFind(tool);
    // Empty for a widget that is not a tool, which Show treats as nothing to show.
    return it == m_tools.constEnd() ? QString() : it->html;
}

void CRichToolTip::SetFont(const QString& family, int pointSize) {
    m_family = family;
    m_pointSize = pointSize;
    // The font is part of each HTML's style, so every tool's HTML is rebuilt from its stored
    // markup and icon.
    for (auto it = m_tools.begin(); it != m_tools.end(); ++it)
        it->html = MarkupToHtml(it->markup, m_family, m_pointSize, it->icon);
}

bool CRichToolTip::eventFilter(QObject* watched, QEvent* event) {
    auto* w = qobject_cast<QWidget*>(watched);
    // Events of widgets that are not tools pass through untouched.
    if (w && m_tools.contains(w)) {
        switch (event->type()) {
        case QEvent::Enter:
            // The last tool entered wins: the timer restarts for it.
            m_pending = w;
            m_delay.start(m_initialDelay);
            break;
        case QEvent::Leave:
        case QEvent::MouseButtonPress:
        case QEvent::Hide:
            m_delay.stop();
            // The shown tip is hidden only when the widget being left is the pending one.
            if (m_pending == w) QToolTip::hideText();
            m_pending = nullptr;
            break;
        case QEvent::ToolTip:
            // Ours replaces the widget's own, which would come later.
            return true;
        default: break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void CRichToolTip::Show() {
    QWidget* w = m_pending;
    // m_pending is a QPointer, so a tool destroyed during the delay reads as null here.
    if (!w || !w->isVisible()) return;
    const QString html = ToolHtml(w);
    if (html.isEmpty()) return;
    // The empty rect ties the tip to no area; it stays for m_displayTime milliseconds.
    QToolTip::showText(QCursor::pos(), html, w, QRect(), m_displayTime);
}

namespace {

// Parses with base 0, so "0x" hex, leading-zero octal and decimal are accepted, and reorders the
// bytes into HTML "#rrggbb": 0x0000FF gives "#ff0000" and 0x00AA00 gives "#00aa00". Bits above the
// low 24 are ignored. An unparsable value gives an empty string, and the caller then drops the
// tag.
QString ColorFromWindowsValue(const QString& value) {
    bool ok = false;
    const uint v = value.toUInt(&ok, 0);
    if (!ok) return QString();
    // 0x00BBGGRR
    return QStringLiteral("#%1%2%3")
        .arg(v & 0xff, 2, 16, QLatin1Char('0'))
        .arg((v >> 8) & 0xff, 2, 16, QLatin1Char('0'))
        .arg((v >> 16) & 0xff, 2, 16, QLatin1Char('0'));
}

}  // namespace

QString CRichToolTip::MarkupToHtml(const QString& markup, const QString& family, int pointSize,
                                   const QString& iconResource) {
    // Lines are split at <br>; each line is one paragraph with its own
    // alignment. Bold, italic and underline carry on over a line break until
    // they are closed; a colour ends with </ct> or with its line, so that the
    // title's colour does not run into the text under the rule.
    static const QRegularExpression tagRe(QStringLiteral("<(/?)([a-zA-Z_]+)(?:=([^>]*))?>"));
    // `lines` and `aligns` grow together, one entry per line.
    QStringList lines;
    QStringList aligns;
    QString line;
    QString align = QStringLiteral("left");
    QStringList open;  // open inline tags, to reopen them on the next line
    int pos = 0;
    // Closes the open tags innermost first, stores the line with its alignment and resets the
    // alignment to left. It then drops colours, since they end with their line, and reopens the
    // remaining b, i and u tags on the next line: "<b>A<br>B" stores "<b>A</b>", and the next line
    // starts with "<b>".
    auto flushLine = [&] {
        QString closing;
        for (int i = int(open.size()) - 1; i >= 0; --i)
            closing += open[i].startsWith(u'#') ? QStringLiteral("</span>") : QStringLiteral("</%1>").arg(open[i]);
        lines << line + closing;
        aligns << align;
        line.clear();
        align = QStringLiteral("left");
        open.erase(std::remove_if(open.begin(), open.end(), [](const QString& t) { return t.startsWith(u'#'); }),
                   open.end());
        for (const QString& t : open)
            line += t.startsWith(u'#') ? QStringLiteral("<span style=\"color:%1\">").arg(t)
                                       : QStringLiteral("<%1>").arg(t);
    };
    auto it = tagRe.globalMatch(markup);
    while (it.hasNext()) {
        const auto m = it.next();
        // Only the text between tags is escaped; recognised tags are written as generated HTML,
        // and unknown ones vanish.
        line += markup.mid(pos, m.capturedStart() - pos).toHtmlEscaped();
        pos = int(m.capturedEnd());
        const bool closing = !m.captured(1).isEmpty();
        // Tag names are lowercased, so "<B>" works; the value keeps its case.
        const QString tag = m.captured(2).toLower();
        const QString value = m.captured(3);
        if (tag == QLatin1String("br") && !closing) {
            flushLine();
        } else if (tag == QLatin1String("b") || tag == QLatin1String("i") || tag == QLatin1String("u")) {
            if (!closing) {
                open << tag;
                line += QStringLiteral("<%1>").arg(tag);
            } else if (open.contains(tag)) {
                open.removeAt(open.lastIndexOf(tag));
                line += QStringLiteral("</%1>").arg(tag);
            }
        } else if (tag == QLatin1String("ct")) {
            if (!closing) {
                const QString colour = ColorFromWindowsValue(value);
                if (!colour.isEmpty()) {
                    open << colour;
                    line += QStringLiteral("<span style=\"color:%1\">").arg(colour);
                }
            } else {
                // "</ct>" closes only the innermost open colour; with none open, it writes
                // nothing.
                for (int i = int(open.size()) - 1; i >= 0; --i)
                    if (open[i].startsWith(u'#')) {
                        open.removeAt(i);
                        line += QStringLiteral("</span>");
                        break;
                    }
            }
        } else if (tag == QLatin1String("al_c")) {
            // The alignment applies to the whole line wherever the tag stands in it, and the last
            // alignment tag in the line wins.
            align = QStringLiteral("center");
        } else if (tag == QLatin1String("al_r")) {
            align = QStringLiteral("right");
        } else if (tag == QLatin1String("al_l")) {
            align = QStringLiteral("left");
        } else if (tag == QLatin1String("hr") && !closing) {
            // A rule in the colour in force (the text colour's own otherwise).
            QString colour;
            for (int i = int(open.size()) - 1; i >= 0 && colour.isEmpty(); --i)
                if (open[i].startsWith(u'#')) colour = open[i];
            line += colour.isEmpty() ? QStringLiteral("<hr/>")
                                     : QStringLiteral("<hr style=\"background-color:%1\"/>").arg(colour);
        }
    }
    // Text after the last tag is escaped as well.
    line += markup.mid(pos).toHtmlEscaped();
    // The last line is always flushed, so markup with no tags still gives one paragraph.
    flushLine();

    QString body;
    for (int i = 0; i < int(lines.size()); ++i) {
        if (lines[i].isEmpty()) continue;  // the markup's spacing lines around a rule
        static const QRegularExpression ruleRe(QStringLiteral("<hr[^>]*/>"));
        const auto rule = ruleRe.match(lines[i]);
        // A line that holds a rule and nothing else once its tags are stripped is written bare
        // instead of inside a paragraph; "X<hr/>" keeps its paragraph.
        if (rule.hasMatch() &&
            QString(lines[i]).remove(QRegularExpression(QStringLiteral("<[^>]*>"))).trimmed().isEmpty()) {
            body += rule.captured(0);  // a line that only holds a rule is the rule
            continue;
        }
        // A zero margin keeps the paragraphs as close together as plain line breaks.
        body += QStringLiteral("<p align=\"%1\" style=\"margin:0\">%2</p>").arg(aligns[i], lines[i]);
    }
    QString style;
    // The family is escaped because it sits inside an HTML attribute.
    if (!family.isEmpty()) style += QStringLiteral("font-family:'%1';").arg(family.toHtmlEscaped());
    if (pointSize > 0) style += QStringLiteral("font-size:%1pt;").arg(pointSize);
    // The "<qt>" wrapper makes Qt treat the text as rich text.
    QString html = QStringLiteral("<qt><div style=\"%1\">").arg(style);
    // The icon sits in a top-aligned left cell, with the text in the cell beside it.
    if (!iconResource.isEmpty())
        html += QStringLiteral(
                    "<table cellspacing=\"0\" cellpadding=\"2\"><tr><td valign=\"top\"><img src=\"%1\"/></td>"
                    "<td>%2</td></tr></table>")
                    .arg(iconResource.toHtmlEscaped(), body);
    else
        html += body;
    html += QStringLiteral("</div></qt>");
    return html;
}
