/*
 * Shows a bar of controls that edit the format of a CRichTextCtrl and also display that format.
 * The constructor builds a face combo, an editable size combo, three alignment buttons and bold,
 * italic and underline buttons with faces painted here, and wires each control to a command on the
 * edit control. Each button runs its command, then calls Follow and gives the focus back to the
 * text. Follow also runs whenever the edit's caret or selection moves, and it rewrites both combos
 * and the checked state of the six buttons from what the edit reports.
 */
#include "quillane/layout/widgets/textformatbar.h"

#include "quillane/layout/widgets/flatbutton.h"
#include "quillane/layout/widgets/flatfontcombo.h"
#include "quillane/layout/widgets/richtextctrl.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>

namespace quillane {

namespace {

// Only the first three values are drawn as letters; the alignment values take the line-drawing
// branch of GlyphIcon.
enum class Glyph { kBold, kItalic, kUnderline, kLeft, kCenter, kRight };

// The bar's faces, drawn for this program.
QIcon GlyphIcon(Glyph glyph) {
    // Each face is a 20 by 20 transparent pixmap. The pen is used only by the alignment lines, and
    // the font only by the letters.
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 48, 64), 2));
    QFont font(QStringLiteral("Sans"));
    font.setPixelSize(15);
    switch (glyph) {
    case Glyph::kBold: font.setBold(true); break;
    case Glyph::kItalic: font.setItalic(true); break;
    case Glyph::kUnderline: font.setUnderline(true); break;
    default: {
        // Four lines of a paragraph, set as the alignment says.
        static const int kLengths[] = {14, 9, 14, 7};
        // The lines sit 4 pixels apart at y 4, 8, 12 and 16. A 9-pixel line starts at x 3 when
        // left-aligned, at 3 + (14 - 9) / 2 = 5 when centred and at 17 - 9 = 8 when right-aligned,
        // so every line stays between x 3 and 17.
        for (int i = 0; i < 4; ++i) {
            const int len = kLengths[i];
            int x = 3;
            if (glyph == Glyph::kCenter) x = 3 + (14 - len) / 2;
            if (glyph == Glyph::kRight) x = 17 - len;
            p.drawLine(x, 4 + i * 4, x + len, 4 + i * 4);
        }
        return QIcon(pixmap);
    }
    }
    p.setFont(font);
    // This is reached only for bold, italic and underline, so any glyph that is not bold or italic
    // draws the U.
    const char* letter = glyph == Glyph::kBold ? "B" : glyph == Glyph::kItalic ? "I" : "U";
    p.drawText(pixmap.rect(), Qt::AlignCenter, QString::fromLatin1(letter));
    return QIcon(pixmap);
}

CFlatButton* GlyphButton(Glyph glyph, const QString& tip, QWidget* parent) {
    auto* button = new CFlatButton(parent);
    // The checked state is not set here; Follow sets it through Latch.
    button->m_bCheckable = true;
    button->m_icon = GlyphIcon(glyph);
    button->SetTooltipText(&tip);
    button->setAccessibleName(tip);
    button->setFixedSize(26, 26);
    return button;
}

void Latch(CFlatButton* button, bool on) {
    // The repaint is skipped when the state already matches, because Follow runs on every caret
    // move.
    if (button->m_bChecked == on) return;
    button->m_bChecked = on;
    button->update();
}

// These are the sizes listed in the size box. The box is editable, so other sizes can be typed,
// and the textActivated handler then checks them.
constexpr int kSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

}  // namespace

CTextFormatBar::CTextFormatBar(CRichTextCtrl* edit, const QString& faceName, const QString& sizeName, QWidget* parent)
    : QWidget(parent), m_edit(edit) {
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_face = new CFlatFontCombo(this);
    m_face->setAccessibleName(faceName);
    m_face->setMinimumContentsLength(12);
    m_face->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_size = new QComboBox(this);
    m_size->setEditable(true);
    m_size->setAccessibleName(sizeName);
    for (int s : kSizes) m_size->addItem(QString::number(s));
    m_row->addWidget(m_face, 1);
    m_row->addWidget(m_size);
    // Indexes 0, 1 and 2 are left, centre and right; the connections below and Follow rely on this
    // order.
    m_align = {GlyphButton(Glyph::kLeft, tr("Align Left"), this), GlyphButton(Glyph::kCenter, tr("Align Center"), this),
               GlyphButton(Glyph::kRight, tr("Align Right"), this)};
    m_bold = GlyphButton(Glyph::kBold, tr("Bold"), this);
    m_italic = GlyphButton(Glyph::kItalic, tr("Italic"), this);
    m_underline = GlyphButton(Glyph::kUnderline, tr("Underline"), this);
    for (CFlatButton* b : m_align) m_row->addWidget(b);
    for (CFlatButton* b : {m_bold, m_italic, m_underline}) m_row->addWidget(b);

    // Each command acts on the selection and the text keeps the focus.
    const auto run = [this](auto command) {
        return [this, command] {
            (m_edit->*command)();
            Follow();
            m_edit->setFocus();
        };
    };
    connect(m_align[0], &QPushButton::clicked, this, run(&CRichTextCtrl::AlignLeft));
    connect(m_align[1], &QPushButton::clicked, this, run(&CRichTextCtrl::AlignCenter));
    connect(m_align[2], &QPushButton::clicked, this, run(&CRichTextCtrl::AlignRight));
    connect(m_bold, &QPushButton::clicked, this, run(&CRichTextCtrl::ToggleBold));
    connect(m_italic, &QPushButton::clicked, this, run(&CRichTextCtrl::ToggleItalic));
    connect(m_underline, &QPushButton::clicked, this, run(&CRichTextCtrl::ToggleUnderline));
    connect(m_face, &QComboBox::textActivated, this, [this](const QString& face) {
        m_edit->SetFontName(face);
        m_edit->setFocus();
    });
    connect(m_size, &QComboBox::textActivated, this, [this](const QString& text) {
        bool ok = false;
        const int points = text.trimmed().toInt(&ok);
        // Text that is not a whole number, or is zero, negative or above 1638, is dropped without
        // any change, and the focus stays in the box. For example, " 14 " trims to 14 and is
        // applied.
        if (!ok || points <= 0 || points > 1638) return;
        m_edit->SetFontSize(points);
        m_edit->setFocus();
    });
    // Both caret moves and selection changes refresh the bar, so it tracks typing and mouse
    // selection alike.
    connect(m_edit, &QTextEdit::cursorPositionChanged, this, &CTextFormatBar::Follow);
    connect(m_edit, &QTextEdit::selectionChanged, this, &CTextFormatBar::Follow);
}

void CTextFormatBar::FillFontList(const QString& face) {
    // The face is placed on the combo before the combo is asked to fill its list.
    m_face->m_strFace = face;
    m_face->FillFontList();
}

void CTextFormatBar::AddWidget(QWidget* widget) { m_row->addWidget(widget); }

void CTextFormatBar::keyPressEvent(QKeyEvent* event) {
    // It comes up from the font or size box (a focused button takes its
    // own Return), which has applied it and handed the focus to the text.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Accepting stops the key here. Any other key goes to QWidget's handler, which ignores it
        // so the parent sees it.
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CTextFormatBar::Follow() {
    {
        // Signals from the combo are held for the scope of this block, so the refreshed face is
        // not sent on as a change.
        const QSignalBlocker faceBlock(m_face);
        m_face->ShowFace(m_edit->GetFontName());
    }
    // A size of zero or less from the edit falls back to the widget font's point size, truncated,
    // so 10.5 shows as 10.
    const int points = m_edit->GetFontSize() > 0 ? m_edit->GetFontSize() : int(m_edit->font().pointSizeF());
    {
        const QSignalBlocker sizeBlock(m_size);
        // A listed size selects its item. Any other size, such as 13, is shown as typed text in
        // the editable box.
        const int found = m_size->findText(QString::number(points), Qt::MatchExactly);
        if (found >= 0)
            m_size->setCurrentIndex(found);
        else
            m_size->setEditText(QString::number(points));
    }
    Latch(m_bold, m_edit->IsBold());
    Latch(m_italic, m_edit->IsItalic());
    Latch(m_underline, m_edit->IsUnderline());
    Latch(m_align[0], m_edit->IsLeft());
    Latch(m_align[1], m_edit->IsCenter());
    Latch(m_align[2], m_edit->IsRight());
}

}  // namespace quillane
