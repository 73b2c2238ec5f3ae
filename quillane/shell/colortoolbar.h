#pragma once
// A toolbar whose buttons take their pictures from true-colour strips: one
// strip for the normal look, one for the look under the mouse and one for
// disabled buttons. A strip holds square images side by side, in button
// order; the colour of its bottom-left pixel is transparent.

#include <QList>
#include <QPixmap>
#include <QString>
#include <QToolBar>

class CColorToolBar : public QToolBar {
    Q_OBJECT
public:
    explicit CColorToolBar(const QString& title, QWidget* parent = nullptr);

    // Puts the actions on the bar (null = separator).
    void SetButtons(const QList<QAction*>& actions);
    // The three looks of the buttons; an empty disabled strip keeps the
    // greyed look derived from the normal images. True when every strip
    // asked for was loaded; a missing one leaves the looks set before it.
    bool SetTrueColorImages(int imageWidth, const QString& normal, const QString& hot, const QString& disabled);

    // The images of one strip, transparent where the strip has the colour of
    // its bottom-left pixel; as many whole images as fit (a narrower rest is
    // ignored). Empty when the strip cannot be read.
    static QList<QPixmap> LoadTrueColorList(const QString& strip, int imageWidth);

private:
    bool ApplyList(const QString& strip, int imageWidth, int mode);
    QList<QAction*> m_buttons;  // without separators, in image order
};
