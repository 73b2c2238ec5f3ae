/*
 * Lists the system's scalable, non-private font families, each item drawn in its own face at 11
 * points, and keeps the chosen face in m_strFace across refills. The list is refilled on demand
 * and whenever the font database changes. ShowFace picks the item for a face, falling back to the
 * family the system substitutes for it. Hover, focus and the enabled state decide in paintEvent
 * whether the border is drawn sunken or hidden in the window colour.
 */
#include "quillane/layout/widgets/flatfontcombo.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QPainter>

namespace quillane {

CFlatFontCombo::CFlatFontCombo(QWidget* parent) : QComboBox(parent) {
    setAttribute(Qt::WA_Hover);
    connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Index -1, from a cleared list or a face with no match, leaves the remembered face alone.
        if (index >= 0) m_strFace = itemText(index);
    });
    // Fonts installed or removed while the dialog is open.
    connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, this, &CFlatFontCombo::FillFontList);
}

QString CFlatFontCombo::SampleText(const QString& family) {
    return QFontDatabase::writingSystems(family).contains(QFontDatabase::SimplifiedChinese)
               ? QStringLiteral("\u4e2d\u6587\u5b57\u4f53")
               : QString();
}

void CFlatFontCombo::FillFontList() {
    const QString face = m_strFace;
    // Signals are blocked so that clear and the first addItem, which makes index 0 current, do not
    // overwrite m_strFace through the index signal.
    const QSignalBlocker block(this);
    clear();
    for (const QString& family : QFontDatabase::families()) {
        if (!QFontDatabase::isScalable(family) || QFontDatabase::isPrivateFamily(family)) continue;
        addItem(family);
        QFont font(family);
        font.setPointSize(11);
        const int i = count() - 1;
        setItemData(i, font, Qt::FontRole);
        const QString sample = SampleText(family);
        // Only families that list Simplified Chinese get a tooltip: the name, two spaces, then the
        // sample.
        if (!sample.isEmpty()) setItemData(i, family + QStringLiteral("  ") + sample, Qt::ToolTipRole);
    }
    ShowFace(face);
    // The face is restored after ShowFace, so a substituted family shown in the box does not
    // replace the requested face for the next refill.
    m_strFace = face;
}

void CFlatFontCombo::ShowFace(const QString& face) {
    int index = findText(face, Qt::MatchFixedString);
    // MatchFixedString compares the whole name, ignoring case. The second try looks up the family
    // that QFontInfo resolves the face to.
    if (index < 0) index = findText(QFontInfo(QFont(face)).family(), Qt::MatchFixedString);
    setCurrentIndex(index);
}

bool CFlatFontCombo::IsRaised() const { return hasFocus() || m_bHot || !isEnabled(); }

void CFlatFontCombo::enterEvent(QEnterEvent* event) {
    m_bHot = true;
    update();
    QComboBox::enterEvent(event);
}

void CFlatFontCombo::leaveEvent(QEvent* event) {
    m_bHot = false;
    update();
    QComboBox::leaveEvent(event);
}

void CFlatFontCombo::focusInEvent(QFocusEvent* event) {
    QComboBox::focusInEvent(event);
    update();
}

void CFlatFontCombo::focusOutEvent(QFocusEvent* event) {
    QComboBox::focusOutEvent(event);
    update();
}

void CFlatFontCombo::paintEvent(QPaintEvent* event) {
    QComboBox::paintEvent(event);
    // Over the style's frame: two rings in the face colour (flat), or a
    // sunken border of shadow and highlight.
    QPainter p(this);
    const QPalette& pal = palette();
    const QColor face = pal.color(QPalette::Window);
    QRect outer = rect().adjusted(0, 0, -1, -1);
    QRect inner = outer.adjusted(1, 1, -1, -1);
    auto ring = [&p](const QRect& r, const QColor& topLeft, const QColor& bottomRight) {
        p.setPen(topLeft);
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(bottomRight);
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
    };
    // These rings are painted after the style's own frame, so they cover it.
    if (IsRaised()) {
        ring(outer, pal.color(QPalette::Mid), Qt::white);
        ring(inner, pal.color(QPalette::Shadow), pal.color(QPalette::Light));
    } else {
        ring(outer, face, face);
        ring(inner, face, face);
    }
}

}  // namespace quillane
