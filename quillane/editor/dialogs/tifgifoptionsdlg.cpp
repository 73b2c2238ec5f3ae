/*
 * Shows one radio button per kOptions row, with the row's index as the button's id, and maps
 * between those ids and compression codes. exec checks the row whose code equals m_nOption before
 * the dialog opens. accept writes the checked row's code back, so m_nOption changes only on OK.
 */
#include "quillane/editor/dialogs/tifgifoptionsdlg.h"

#include "common/widgets/xpbutton.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

#include <iterator>

namespace quillane {

namespace {
// Rows with enabled false are shown but cannot be picked. The texts are marked in this class's
// translation context, which is where tr() looks them up.
const struct {
    const char* text;
    unsigned option;
    bool enabled;
} kOptions[] = {
    {QT_TRANSLATE_NOOP("quillane::CTifGifOptionsDlg", "Default - TIF : auto, GIF : RLE"), 0, true},
    {QT_TRANSLATE_NOOP("quillane::CTifGifOptionsDlg", "none"), 1, true},
    {QT_TRANSLATE_NOOP("quillane::CTifGifOptionsDlg", "TIF : RLE, GIF : LZW"), 2, false},
    {QT_TRANSLATE_NOOP("quillane::CTifGifOptionsDlg", "TIF : Fax4"), 4, true},
    {QT_TRANSLATE_NOOP("quillane::CTifGifOptionsDlg", "TIF : Packbits"), 32773, true},
    {QT_TRANSLATE_NOOP("quillane::CTifGifOptionsDlg", "TIF : Jpeg"), 7, true},
    {QT_TRANSLATE_NOOP("quillane::CTifGifOptionsDlg", "TIF : LZW"), 5, false},
};
}  // namespace

CTifGifOptionsDlg::CTifGifOptionsDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Tif/Gif encode options"));
    auto* group = new QGroupBox(tr("Option"), this);
    auto* gl = new QVBoxLayout(group);
    m_pGroup = new QButtonGroup(this);
    for (int i = 0; i < int(std::size(kOptions)); ++i) {
        auto* radio = new QRadioButton(tr(kOptions[i].text), group);
        radio->setEnabled(kOptions[i].enabled);
        m_pGroup->addButton(radio, i);
        gl->addWidget(radio);
    }
    QHBoxLayout* buttons = CXPButton::OkCancelRow(this);
    auto* main = new QVBoxLayout(this);
    main->addWidget(group);
    main->addLayout(buttons);
}

int CTifGifOptionsDlg::exec() {
    int checked = 0;  // a value without a radio of its own checks the default
    for (int i = 0; i < int(std::size(kOptions)); ++i)
        if (kOptions[i].option == m_nOption) checked = i;
    m_pGroup->button(checked)->setChecked(true);
    return QDialog::exec();
}

unsigned CTifGifOptionsDlg::CheckedOption() const {
    const int id = m_pGroup->checkedId();
    // When no button is checked the id is -1, which is read as code 0.
    return id >= 0 ? kOptions[id].option : 0;
}

void CTifGifOptionsDlg::accept() {
    m_nOption = CheckedOption();
    QDialog::accept();
}

}  // namespace quillane
