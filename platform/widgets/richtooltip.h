#pragma once
// Rich tooltips over chosen widgets: a title and a text in a small markup
// ("<b><ct=0x0000FF><al_c>Title</b><br><ct=0x00AA00><hr=100%></ct><br>Text"),
// an icon beside it, a short initial delay and a long display time. Shown
// through QToolTip's rich text; the markup is turned into HTML once, when
// the tool is added.

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

class QWidget;

class CRichToolTip : public QObject {
    Q_OBJECT
public:
    explicit CRichToolTip(QObject* parent = nullptr);
    ~CRichToolTip() override;

    // Shows `markup` with the icon of `iconResource` (a Qt resource path such
    // as ":/ombrevane/tip.png", or empty) while the mouse rests on `tool`.
    void AddTool(QWidget* tool, const QString& markup, const QString& iconResource = QString());
    // The HTML shown for `tool`, empty when it is no tool of this tooltip.
    QString ToolHtml(QWidget* tool) const;

    void SetInitialDelay(int ms) { m_initialDelay = ms; }
    void SetDisplayTime(int ms) { m_displayTime = ms; }
    int InitialDelay() const { return m_initialDelay; }
    int DisplayTime() const { return m_displayTime; }
    // Font of the shown text (family and point size).
    void SetFont(const QString& family, int pointSize);

    // The markup as Qt rich text. Understood: <b> </b> <i> </i> <u> </u>,
    // <br>, <ct=0xBBGGRR> ... </ct> (a Windows colour value), <al_c>, <al_l>,
    // <al_r> (alignment of the current line), <hr=N%> (a rule). Plain text
    // is escaped; unknown tags are dropped.
    static QString MarkupToHtml(const QString& markup, const QString& family = QString(), int pointSize = 0,
                                const QString& iconResource = QString());

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Tool {
        QString markup;
        QString icon;
        QString html;
    };
    void Show();

    QHash<QWidget*, Tool> m_tools;
    QPointer<QWidget> m_pending;
    QTimer m_delay;
    int m_initialDelay = 50;
    int m_displayTime = 50000;
    QString m_family;
    int m_pointSize = 0;
};
