#pragma once
// The "Click here to browse Images." link that an empty thumbnail list
// shows across its top. Only the text itself is the link: the cursor
// changes over it and a click on it asks for the Browse Images command.

#include <QRect>
#include <QWidget>

class CBrowseLink : public QWidget {
    Q_OBJECT
public:
    explicit CBrowseLink(QWidget* parent = nullptr);

    // Where the text is drawn, in the control's coordinates (centred
    // horizontally, at the top).
    QRect GetTextRect() const { return m_rcText; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void MeasureText();
    QFont LinkFont() const;

    QRect m_rcText;
};
