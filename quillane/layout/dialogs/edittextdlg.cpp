/*
 * Edits one text box: its rich text, rotation, vertical alignment, background and outline. The
 * dialog keeps a working copy of the values. Each box control writes into that copy and calls
 * UpdatePreview, which copies it into the preview's look and repaints. Formatting controls act on
 * the edit control directly, and FollowSelection sets the bar and the colour button from the text
 * at the cursor. accept() writes the width and the text as RTF into the copy before closing.
 */
#include "quillane/layout/dialogs/edittextdlg.h"

#include "common/widgets/xpbutton.h"
#include "platform/widgets/colorbutton.h"
#include "quillane/layout/dialogs/fieldmenu.h"
#include "quillane/layout/dialogs/helptopic.h"
#include "quillane/layout/dialogs/outlinebuttons.h"
#include "quillane/layout/dialogs/textboxpreview.h"
#include "quillane/layout/widgets/flatfontcombo.h"
#include "quillane/layout/widgets/richtextctrl.h"
#include "quillane/layout/widgets/textformatbar.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

namespace quillane {

namespace {

// One Insert menu entry: a translatable label, the token inserted as it stands, and whether the
// entry only applies to a caption.
struct Field {
    const char* text;
    const char* token;
    bool captionOnly;
};
// Menu order follows this table. The first six entries are caption-only and are enabled only when
// captionMode is nonzero.
constexpr Field kFields[] = {
    {QT_TRANSLATE_NOOP("quillane::CEditTextDlg", "File Name(#fn)"), "#fn", true},
    {QT_TRANSLATE_NOOP("quillane::CEditTextDlg", "File Time(#ft)"), "#ft", true},
    {QT_TRANSLATE_NOOP("quillane::CEditTextDlg", "File Size(#fs)"), "#fs", true},
    {QT_TRANSLATE_NOOP("quillane::CEditTextDlg", "Image Width(#iw)"), "#iw", true},
    {QT_TRANSLATE_NOOP("quillane::CEditTextDlg", "Image Height(#ih)"), "#ih", true},
    {QT_TRANSLATE_NOOP("quillane::CEditTextDlg", "Image Colors(#ic)"), "#ic", true},
    {QT_TRANSLATE_NOOP("quillane::CEditTextDlg", "Date...(#dt)"), "#dt", false},
    {QT_TRANSLATE_NOOP("quillane::CEditTextDlg", "Time...(#tm)"), "#tm", false},
    {QT_TRANSLATE_NOOP("quillane::CEditTextDlg", "Page Number(#pn)"), "#pn", false},
    {QT_TRANSLATE_NOOP("quillane::CEditTextDlg", "Total Pages(#tp)"), "#tp", false},
};

}  // namespace

CEditTextDlg::CEditTextDlg(const CEditTextValues& values, QWidget* parent) : QDialog(parent), m_values(values) {
    setObjectName(QStringLiteral("EditTextDlg"));
    setWindowTitle(tr("Edit Text"));

    // ------------------------------------------------------------ text
    auto* textBox = new QGroupBox(tr("Text"), this);
    auto* textLayout = new QVBoxLayout(textBox);
    m_edit = new CRichTextCtrl(textBox);
    m_edit->setAccessibleName(tr("Text"));
    m_bar = new CTextFormatBar(m_edit, tr("Font"), tr("Size"), textBox);
    m_bar->FillFontList(m_values.font.GetFaceName());
    m_textColor = new CColorButton(QString(), textBox);
    m_textColor->SetDefaultText(tr("None"));
    m_textColor->setToolTip(tr("Text Color"));
    m_textColor->setAccessibleName(tr("Text Color"));
    // Black is only a placeholder: the FollowSelection call at the end of the constructor sets the
    // colour found at the cursor.
    m_textColor->SetColor(0);
    m_bar->AddWidget(m_textColor);
    textLayout->addWidget(m_bar);
    // The RTF is read with the box's face as its default format, so text that has no face of its
    // own shows in that face.
    RtfDefaults defaults;
    defaults.format.face = m_values.font.GetFaceName();
    m_edit->SetRtf(m_values.text, defaults);
    textLayout->addWidget(m_edit, 1);

    // ------------------------------------------------------------ rotation and options
    auto* rotation = new QGroupBox(tr("Rotation"), this);
    auto* rotationLayout = new QHBoxLayout(rotation);
    for (int degrees : {0, 90, 180, 270}) {
        // The label is the angle followed by a double quote, e.g. 90 gives 90".
        auto* button = new QPushButton(QStringLiteral("%1\"").arg(degrees), rotation);
        button->setAccessibleName(tr("Rotate %1 degrees").arg(degrees));
        connect(button, &QPushButton::clicked, this, [this, degrees] { OnRotation(degrees); });
        rotationLayout->addWidget(button);
    }
    auto* option = new QGroupBox(tr("Option"), this);
    auto* optionLayout = new QGridLayout(option);
    optionLayout->addWidget(new QLabel(tr("Vertical"), option), 0, 0);
    m_vertical = new QComboBox(option);
    m_vertical->addItems({tr("Top"), tr("Middle"), tr("Bottom")});
    m_vertical->setAccessibleName(tr("Vertical"));
    // The last entry whose flag the alignment holds (Top always does).
    m_vertical->setCurrentIndex((m_values.alignment & 8) ? 2 : (m_values.alignment & 4) ? 1 : 0);
    optionLayout->addWidget(m_vertical, 0, 1);
    optionLayout->addWidget(new QLabel(tr("BackColor"), option), 1, 0);
    m_background = new CColorButton(QString(), option);
    m_background->SetDefaultText(tr("None"));
    m_background->SetColor(m_values.background);
    m_background->setAccessibleName(tr("BackColor"));
    optionLayout->addWidget(m_background, 1, 1);

    // ------------------------------------------------------------ outline
    auto* outline = new QGroupBox(tr("Outline"), this);
    auto* outlineLayout = new QGridLayout(outline);
    // The outline buttons get pointers into the working copy and write the line style and border
    // sides there themselves. Their changed signal only refreshes the preview.
    m_outline = new COutlineButtons(&m_values.lineStyle, &m_values.borderSides, outline);
    connect(m_outline, &COutlineButtons::changed, this, &CEditTextDlg::UpdatePreview);
    int column = 0;
    // The style buttons go three to a row: the fifth (column 4) lands at row 1, column 1.
    for (QAbstractButton* button : m_outline->StyleButtons()) {
        outlineLayout->addWidget(button, column / 3, column % 3);
        ++column;
    }
    auto* sides = new QHBoxLayout;
    for (QAbstractButton* button : m_outline->SideButtons()) sides->addWidget(button);
    sides->addWidget(m_outline->AllSidesButton());
    outlineLayout->addLayout(sides, 2, 0, 1, 3);
    outlineLayout->addWidget(new QLabel(tr("Width"), outline), 3, 0);
    m_width = new QSpinBox(outline);
    m_width->setRange(1, 10);
    // A stored width outside 1..10 shows as the nearer end, e.g. 0 shows as 1. accept() reads the
    // spin box, so that clamped value is what gets saved.
    m_width->setValue(std::clamp(m_values.lineWidth, 1, 10));
    m_width->setAccessibleName(tr("Width"));
    outlineLayout->addWidget(m_width, 3, 1, 1, 2);
    outlineLayout->addWidget(new QLabel(tr("Color"), outline), 4, 0);
    m_lineColor = new CColorButton(QString(), outline);
    m_lineColor->SetDefaultText(tr("None"));
    m_lineColor->SetColor(m_values.lineColor);
    m_lineColor->setAccessibleName(tr("Line color"));
    outlineLayout->addWidget(m_lineColor, 4, 1, 1, 2);

    m_preview = new CTextBoxPreview(this);

    // ------------------------------------------------------------ buttons
    auto* insert = new QPushButton(tr("Insert..."), this);
    m_insertMenu = new QMenu(insert);
    for (const Field& f : kFields) {
        QAction* action = m_insertMenu->addAction(tr(f.text));
        action->setData(QString::fromLatin1(f.token));
        // Entries that are not caption-only are always enabled.
        action->setEnabled(!f.captionOnly || m_values.captionMode != 0);
        // The token travels in the action's data, so one lambda shape serves every entry.
        connect(action, &QAction::triggered, this, [this, action] { InsertToken(action->data().toString()); });
    }
    insert->setMenu(m_insertMenu);
    FocusTextAfterPick(m_insertMenu, m_edit);
    QHBoxLayout* buttons = CXPButton::OkCancelRow(this);
    buttons->insertWidget(0, insert);
    // Help, from its button and from F1 anywhere in the dialog.
    auto* help = new CXPButton(tr("Help"), this);
    buttons->addWidget(help);
    const auto showHelp = [] { CHelpTopic::Show(QStringLiteral("edittext")); };
    connect(help, &QPushButton::clicked, this, showHelp);
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this, showHelp);

    auto* lower = new QHBoxLayout;
    auto* leftColumn = new QVBoxLayout;
    leftColumn->addWidget(rotation);
    leftColumn->addWidget(option);
    lower->addLayout(leftColumn);
    lower->addWidget(m_preview, 1);
    lower->addWidget(outline);
    auto* top = new QVBoxLayout(this);
    top->addWidget(textBox, 1);
    top->addLayout(lower);
    top->addLayout(buttons);

    // ------------------------------------------------------------ formatting commands
    connect(m_textColor, &CColorButton::ColorChosen, this, [this](COLORREF c) {
        // "None" has no use as a text colour, so the text gets black instead.
        m_edit->SetColor(IsNoColor(c) ? RGB(0, 0, 0) : c);
        m_edit->setFocus();
    });
    // The sample is drawn in the face the font box shows.
    connect(m_bar->Face(), &QComboBox::textActivated, this, &CEditTextDlg::UpdatePreview);
    // Both signals are needed: the cursor can move without the selection changing, and the
    // selection can change without a cursor move being reported.
    connect(m_edit, &QTextEdit::cursorPositionChanged, this, &CEditTextDlg::FollowSelection);
    connect(m_edit, &QTextEdit::selectionChanged, this, &CEditTextDlg::FollowSelection);

    // ------------------------------------------------------------ box commands
    connect(m_vertical, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Keeps the low two bits and replaces the vertical flag. For example, alignment 9 with
        // Middle chosen becomes (9 & 3) | 4 = 5; an out-of-range index is clamped to Top or
        // Bottom.
        static const int kFlags[] = {0, 4, 8};
        m_values.alignment = (m_values.alignment & 3) | kFlags[std::clamp(index, 0, 2)];
        UpdatePreview();
    });
    connect(m_background, &CColorButton::ColorChosen, this, [this](COLORREF c) {
        m_values.background = c;
        UpdatePreview();
    });
    connect(m_lineColor, &CColorButton::ColorChosen, this, [this](COLORREF c) {
        m_values.lineColor = c;
        UpdatePreview();
    });
    connect(m_width, &QSpinBox::valueChanged, this, [this](int w) {
        m_values.lineWidth = w;
        UpdatePreview();
    });

    // The preview is drawn once from the values, then FollowSelection syncs the bar and the text
    // colour to the cursor and redraws.
    UpdatePreview();
    FollowSelection();
    m_edit->setFocus();
}

CEditTextDlg::~CEditTextDlg() = default;

// Every box property in the preview comes from the working copy, so controls that wrote there
// before calling this show up in the sample.
void CEditTextDlg::UpdatePreview() {
    CTextBoxPreview::Look& look = m_preview->GetLook();
    look.font = m_values.font;
    // The sample shows the face the font box shows, as the text gets it.
    if (const QString face = m_bar->Face()->currentText(); !face.isEmpty()) look.font.SetFaceName(face);
    look.alignment = m_values.alignment;
    look.background = m_values.background;
    look.lineStyle = m_values.lineStyle;
    look.lineWidth = m_values.lineWidth;
    look.lineColor = m_values.lineColor;
    look.borderSides = m_values.borderSides;
    look.rotation = m_values.rotation;
    m_preview->update();
}

// Called on every cursor or selection move. The text colour button shows the colour at the cursor,
// replacing whatever was last picked.
void CEditTextDlg::FollowSelection() {
    m_bar->Follow();
    m_textColor->SetColor(m_edit->GetColor());
    UpdatePreview();
}

void CEditTextDlg::InsertToken(const QString& token) {
    // Goes in at the cursor, replacing any selected text, and focus returns to the text.
    m_edit->textCursor().insertText(token);
    m_edit->setFocus();
}

void CEditTextDlg::OnRotation(int degrees) {
    // The rotation is stored in degrees as a float and applied only to the preview until OK.
    m_values.rotation = float(degrees);
    UpdatePreview();
}

void CEditTextDlg::accept() {
    // The width is read again from the spin box, so it holds even if no change signal ever fired.
    m_values.lineWidth = m_width->value();
    // The text is read only here, as RTF; every other field was already written into the copy by
    // its control.
    m_values.text = m_edit->GetRtf();
    QDialog::accept();
}

}  // namespace quillane
