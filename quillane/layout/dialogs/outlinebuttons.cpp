/*
 * Builds the outline buttons and keeps them and the dialog's two fields in step. Every click goes
 * through SetStyle or SetSides, which check the matching buttons, write the field through its
 * pointer and emit changed() only when the stored value differs. The constructor builds
 * m_styles[i] from kStyles[i] and m_sides[i] from kSides[i], and SetStyle and SetSides depend on
 * that shared order. It ends by showing the fields' starting values, which are already stored, so
 * no changed() is sent at construction.
 */
#include "quillane/layout/dialogs/outlinebuttons.h"

#include "quillane/layout/dialogs/linesample.h"

#include <QAbstractButton>

#include <utility>

namespace quillane {

namespace {

// The four side bits together: 1 | 2 | 4 | 8.
constexpr int kAllSides = 15;
// The style that draws nothing. It comes first in kStyles although it is the highest style number.
constexpr int kNoLine = 5;

struct StyleButton {
    int style;
    const char* tip;
};
constexpr StyleButton kStyles[] = {{kNoLine, QT_TRANSLATE_NOOP("quillane::COutlineButtons", "No line")},
                                   {0, QT_TRANSLATE_NOOP("quillane::COutlineButtons", "Solid line")},
                                   {1, QT_TRANSLATE_NOOP("quillane::COutlineButtons", "Dash line")},
                                   {2, QT_TRANSLATE_NOOP("quillane::COutlineButtons", "Dot line")},
                                   {3, QT_TRANSLATE_NOOP("quillane::COutlineButtons", "DashDot line")},
                                   {4, QT_TRANSLATE_NOOP("quillane::COutlineButtons", "DashDotDot line")}};

struct SideButton {
    SampleShape shape;
    int bit;
    const char* tip;
};
constexpr SideButton kSides[] = {
    {SampleShape::kLeft, 1, QT_TRANSLATE_NOOP("quillane::COutlineButtons", "Left line")},
    {SampleShape::kTop, 2, QT_TRANSLATE_NOOP("quillane::COutlineButtons", "Top line")},
    {SampleShape::kRight, 4, QT_TRANSLATE_NOOP("quillane::COutlineButtons", "Right line")},
    {SampleShape::kBottom, 8, QT_TRANSLATE_NOOP("quillane::COutlineButtons", "Bottom line")}};

}  // namespace

COutlineButtons::COutlineButtons(int* style, int* sides, QWidget* parent)
    : QObject(parent), m_pStyle(style), m_pSides(sides) {
    for (size_t i = 0; i < m_styles.size(); ++i) {
        const StyleButton& b = kStyles[i];
        m_styles[i] = MakeSampleButton(SampleShape::kHorizontal, b.style, tr(b.tip), parent);
        // After the style is set, a real line with no sides selected is given all four sides, so
        // the click always shows an effect.
        connect(m_styles[i], &QAbstractButton::clicked, this, [this, s = b.style] {
            SetStyle(s);
            // A line on no side would draw nothing: it goes all round.
            if (s != kNoLine && *m_pSides == 0) SetSides(kAllSides);
        });
    }
    for (size_t i = 0; i < m_sides.size(); ++i) {
        const SideButton& b = kSides[i];
        m_sides[i] = MakeSampleButton(b.shape, 0, tr(b.tip), parent);
        // Each side toggles only its own bit. With sides 5 (left and right), turning Top on gives
        // 5 | 2 = 7, and turning it off again gives 7 & ~2 = 5.
        connect(m_sides[i], &QAbstractButton::clicked, this,
                [this, bit = b.bit](bool on) { SetSides(on ? (*m_pSides | bit) : (*m_pSides & ~bit)); });
    }
    m_allSides = MakeSampleButton(SampleShape::kRectangle, 0, tr("All line"), parent);
    // Turning the all-sides button off clears every side at once, not only the four known bits.
    connect(m_allSides, &QAbstractButton::clicked, this, [this](bool on) { SetSides(on ? kAllSides : 0); });
    SetStyle(*style);
    SetSides(*sides);
}

void COutlineButtons::SetStyle(int style) {
    // A style that is not in kStyles leaves every style button unchecked but is still stored.
    for (size_t i = 0; i < m_styles.size(); ++i) m_styles[i]->setChecked(kStyles[i].style == style);
    if (std::exchange(*m_pStyle, style) != style) emit changed();
}

void COutlineButtons::SetSides(int sides) {
    for (size_t i = 0; i < m_sides.size(); ++i) m_sides[i]->setChecked(sides & kSides[i].bit);
    // Checked only when all four bits are set; any higher bits do not affect the buttons but stay
    // in the field.
    m_allSides->setChecked((sides & kAllSides) == kAllSides);
    if (std::exchange(*m_pSides, sides) != sides) emit changed();
}

}  // namespace quillane
