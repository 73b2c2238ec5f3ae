/*
 * Builds the crop-mode dialog as one grid: a Size button over two pixel fields and a Ratio button
 * over two ratio fields, each field with a label buddy. Incoming values are forced into the
 * fields' ranges. The checked button enables only its own pair, and the accessors read the spin
 * boxes back after exec(). A fixed spacer as wide as the caption, with a fixed size constraint,
 * keeps the dialog from becoming narrower than its title.
 */
#include "quillane/editor/dialogs/cropmodedlg.h"

#include "common/widgets/xpbutton.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpacerItem>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace quillane {

int CCropModeDlg::CaptionRoom(const QWidget* dlg) {
    QFont font = dlg->font();
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(dlg->windowTitle()) + 4 * QFontMetrics(font).height() + 40;
}

CCropModeDlg::CCropModeDlg(int mode, int width, int height, int ratioWidth, int ratioHeight, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(tr("Customize Crop Mode"));
    setObjectName(QStringLiteral("CropModeDialog"));
    m_pSize = new QRadioButton(tr("Size"), this);
    m_pRatio = new QRadioButton(tr("Ratio"), this);
    // QT_TR_NOOP only marks the strings for translation; tr() translates them where they are used.
    const char* labels[4] = {QT_TR_NOOP("Width:"), QT_TR_NOOP("Height:"), QT_TR_NOOP("Width:"), QT_TR_NOOP("Height:")};
    auto* grid = new QGridLayout;
    grid->addWidget(m_pSize, 0, 0, 1, 3);
    grid->addWidget(m_pRatio, 3, 0, 1, 3);
    for (int i = 0; i < 4; ++i) {
        m_fields[i] = new QSpinBox(this);
        // Sizes in pixels; ratio sides 1 to 20, never 0.
        if (i < 2)
            m_fields[i]->setRange(1, 1000000);
        else
            m_fields[i]->setRange(1, kMaxRatio);
        m_fields[i]->setAccessibleName(tr(labels[i]));
        // Rows are the Size button at 0, pixel fields at 1 and 2, the Ratio button at 3, and ratio
        // fields at 4 and 5 (i = 2 gives 2 + 2 = 4).
        const int row = i < 2 ? 1 + i : 2 + i;
        auto* label = new QLabel(tr(labels[i]), this);
        label->setBuddy(m_fields[i]);
        grid->addWidget(label, row, 0);
        grid->addWidget(m_fields[i], row, 1);
        if (i < 2) grid->addWidget(new QLabel(tr("Pixel"), this), row, 2);
    }
    // Values below 1 become 1, so a zero size or ratio from the caller never reaches a field.
    m_fields[0]->setValue(std::max(1, width));
    m_fields[1]->setValue(std::max(1, height));
    m_fields[2]->setValue(std::clamp(ratioWidth, 1, kMaxRatio));
    m_fields[3]->setValue(std::clamp(ratioHeight, 1, kMaxRatio));
    (mode == 1 ? m_pRatio : m_pSize)->setChecked(true);
    // Only Size is connected: both buttons share this parent and are auto-exclusive, so any switch
    // toggles Size as well.
    connect(m_pSize, &QRadioButton::toggled, this, &CCropModeDlg::UpdateEnabled);
    // The buttons were checked before the connection existed, so the fields are enabled once by
    // hand.
    UpdateEnabled();

    QHBoxLayout* buttons = CXPButton::OkCancelRow(this);
    auto* main = new QVBoxLayout(this);
    main->addLayout(grid);
    main->addLayout(buttons);
    // The fields alone are narrower than the caption: keep room for it and
    // the title bar's icon and buttons, so the window manager does not cut it.
    main->addItem(new QSpacerItem(CaptionRoom(this), 0, QSizePolicy::Fixed, QSizePolicy::Fixed));
    main->setSizeConstraint(QLayout::SetFixedSize);
}

void CCropModeDlg::UpdateEnabled() {
    const bool size = m_pSize->isChecked();
    for (int i = 0; i < 4; ++i) m_fields[i]->setEnabled((i < 2) == size);
}

int CCropModeDlg::Mode() const { return m_pRatio->isChecked() ? 1 : 0; }
int CCropModeDlg::PixelWidth() const { return m_fields[0]->value(); }
int CCropModeDlg::PixelHeight() const { return m_fields[1]->value(); }
int CCropModeDlg::RatioWidth() const { return m_fields[2]->value(); }
int CCropModeDlg::RatioHeight() const { return m_fields[3]->value(); }

}  // namespace quillane
