/*
 * Loads toolbar button pictures from horizontal strips. Each strip is cut into slices one
 * image-width wide, with its key colour made transparent, and slice i becomes the icon of the i-th
 * non-separator action in one QIcon mode. SetButtons must run first, because the images are
 * matched against the action list it records.
 */
#include "quillane/shell/colortoolbar.h"

#include <QAction>
#include <QBitmap>
#include <QIcon>
#include <QImage>

CColorToolBar::CColorToolBar(const QString& title, QWidget* parent) : QToolBar(title, parent) {}

void CColorToolBar::SetButtons(const QList<QAction*>& actions) {
    m_buttons.clear();
    for (QAction* a : actions) {
        if (!a) {
            addSeparator();
            continue;
        }
        addAction(a);
        m_buttons.push_back(a);
    }
}

QList<QPixmap> CColorToolBar::LoadTrueColorList(const QString& strip, int imageWidth) {
    QList<QPixmap> images;
    QImage bits(strip);
    if (bits.isNull() || imageWidth <= 0) return images;
    // Converting to ARGB32 lets each scanline be read as QRgb values, whatever the file's depth.
    bits = bits.convertToFormat(QImage::Format_ARGB32);
    // The mask colour is the strip's bottom-left pixel, whatever its depth.
    const QRgb key = bits.pixel(0, bits.height() - 1);
    for (int y = 0; y < bits.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(bits.scanLine(y));
        for (int x = 0; x < bits.width(); ++x)
            if (line[x] == key) line[x] = qRgba(0, 0, 0, 0);
    }
    // For example, a 100-pixel strip with width 24 gives 4 images, and its last 4 columns are
    // dropped.
    const int count = bits.width() / imageWidth;
    for (int i = 0; i < count; ++i)
        images.push_back(QPixmap::fromImage(bits.copy(i * imageWidth, 0, imageWidth, bits.height())));
    return images;
}

bool CColorToolBar::ApplyList(const QString& strip, int imageWidth, int mode) {
    const QList<QPixmap> images = LoadTrueColorList(strip, imageWidth);
    if (images.isEmpty()) return false;
    for (qsizetype i = 0; i < m_buttons.size() && i < images.size(); ++i) {
        // The normal strip starts a fresh icon and drops older pictures; later modes add to the
        // existing icon, so the normal strip must be applied first.
        QIcon icon = mode == int(QIcon::Normal) ? QIcon() : m_buttons[i]->icon();
        icon.addPixmap(images[i], QIcon::Mode(mode));
        if (mode == int(QIcon::Active)) icon.addPixmap(images[i], QIcon::Selected);
        m_buttons[i]->setIcon(icon);
    }
    return true;
}

bool CColorToolBar::SetTrueColorImages(int imageWidth, const QString& normal, const QString& hot,
                                       const QString& disabled) {
    setIconSize(QSize(imageWidth, imageWidth));
    if (!ApplyList(normal, imageWidth, QIcon::Normal)) return false;
    if (!ApplyList(hot, imageWidth, QIcon::Active)) return false;
    if (!disabled.isEmpty() && !ApplyList(disabled, imageWidth, QIcon::Disabled)) return false;
    return true;
}
