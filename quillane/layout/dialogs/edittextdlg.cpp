#include "quillane/layout/dialogs/edittextdlg.h"

#include "common/widgets/xpbutton.h"
#include "platform/richtext/rtfdocument.h"
#include "platform/richtext/rtfreader.h"
#include "platform/richtext/rtfwriter.h"
#include "platform/widgets/colorbutton.h"
#include "quillane/layout/dialogs/outlinebuttons.h"
#include "quillane/layout/dialogs/textboxpreview.h"

#include <QComboBox>
#include <QFontComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace quillane {

namespace {

enum class Glyph { kBold, kItalic, kUnderline, kLeft, kCenter, kRight };

// The formatting bar's faces, drawn for this program.
QIcon GlyphIcon(Glyph glyph) {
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
    const char* letter = glyph == Glyph::kBold ? "B" : glyph == Glyph::kItalic ? "I" : "U";
    p.drawText(pixmap.rect(), Qt::AlignCenter, QString::fromLatin1(letter));
    return QIcon(pixmap);
}

QToolButton* GlyphButton(Glyph glyph, const QString& tip, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setCheckable(true);
    button->setAutoRaise(true);
    button->setIcon(GlyphIcon(glyph));
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    return button;
}

struct Field {
    const char* text;
    const char* token;
    bool captionOnly;
};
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

constexpr const char* kSizes[] = {"8",  "9",  "10", "11", "12", "14", "16", "18",
                                  "20", "22", "24", "26", "28", "36", "48", "72"};

}  // namespace

CEditTextDlg::CEditTextDlg(const CEditTextValues& values, QWidget* parent) : QDialog(parent), m_values(values) {
    setObjectName(QStringLiteral("EditTextDlg"));
    setWindowTitle(tr("Edit Text"));

    // ------------------------------------------------------------ text
    auto* textBox = new QGroupBox(tr("Text"), this);
    auto* textLayout = new QVBoxLayout(textBox);
    auto* bar = new QHBoxLayout;
    m_face = new QFontComboBox(textBox);
    m_face->setAccessibleName(tr("Font"));
    m_size = new QComboBox(textBox);
    m_size->setEditable(true);
    m_size->setAccessibleName(tr("Size"));
    for (const char* s : kSizes) m_size->addItem(QString::fromLatin1(s));
    m_size->setValidator(nullptr);
    bar->addWidget(m_face, 1);
    bar->addWidget(m_size);
    m_align[0] = GlyphButton(Glyph::kLeft, tr("Align Left"), textBox);
    m_align[1] = GlyphButton(Glyph::kCenter, tr("Align Center"), textBox);
    m_align[2] = GlyphButton(Glyph::kRight, tr("Align Right"), textBox);
    m_bold = GlyphButton(Glyph::kBold, tr("Bold"), textBox);
    m_italic = GlyphButton(Glyph::kItalic, tr("Italic"), textBox);
    m_underline = GlyphButton(Glyph::kUnderline, tr("Underline"), textBox);
    for (QAbstractButton* b : m_align) bar->addWidget(b);
    bar->addWidget(m_bold);
    bar->addWidget(m_italic);
    bar->addWidget(m_underline);
    m_textColor = new CColorButton(QString(), textBox);
    m_textColor->SetDefaultText(tr("None"));
    m_textColor->setToolTip(tr("Text Color"));
    m_textColor->setAccessibleName(tr("Text Color"));
    m_textColor->SetColor(0);
    bar->addWidget(m_textColor);
    textLayout->addLayout(bar);
    m_edit = new QTextEdit(textBox);
    m_edit->setAccessibleName(tr("Text"));
    m_edit->setAcceptRichText(false);
    RtfDefaults defaults;
    defaults.format.face = m_values.font.GetFaceName();
    RtfToTextDocument(ReadRtf(QStringView(m_values.text), defaults), m_edit->document());
    textLayout->addWidget(m_edit, 1);

    // ------------------------------------------------------------ rotation and options
    auto* rotation = new QGroupBox(tr("Rotation"), this);
    auto* rotationLayout = new QHBoxLayout(rotation);
    for (int degrees : {0, 90, 180, 270}) {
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
    m_outline = new COutlineButtons(&m_values.lineStyle, &m_values.borderSides, outline);
    connect(m_outline, &COutlineButtons::changed, this, &CEditTextDlg::UpdatePreview);
    int column = 0;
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
        action->setEnabled(!f.captionOnly || m_values.captionMode != 0);
        connect(action, &QAction::triggered, this, [this, action] { InsertToken(action->data().toString()); });
    }
    insert->setMenu(m_insertMenu);
    QHBoxLayout* buttons = CXPButton::OkCancelRow(this);
    buttons->insertWidget(0, insert);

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
    connect(m_face, &QFontComboBox::textActivated, this, [this](const QString& face) {
        QTextCharFormat f;
        f.setFontFamilies({face});
        m_edit->mergeCurrentCharFormat(f);
        m_edit->setFocus();
        UpdatePreview();
    });
    connect(m_size, &QComboBox::textActivated, this, [this](const QString& text) {
        bool ok = false;
        const double points = text.toDouble(&ok);
        if (!ok || points <= 0 || points > 1638) return;
        QTextCharFormat f;
        f.setFontPointSize(points);
        m_edit->mergeCurrentCharFormat(f);
        m_edit->setFocus();
    });
    connect(m_bold, &QAbstractButton::clicked, this, [this](bool on) {
        QTextCharFormat f;
        f.setFontWeight(on ? QFont::Bold : QFont::Normal);
        m_edit->mergeCurrentCharFormat(f);
    });
    connect(m_italic, &QAbstractButton::clicked, this, [this](bool on) {
        QTextCharFormat f;
        f.setFontItalic(on);
        m_edit->mergeCurrentCharFormat(f);
    });
    connect(m_underline, &QAbstractButton::clicked, this, [this](bool on) {
        QTextCharFormat f;
        f.setFontUnderline(on);
        m_edit->mergeCurrentCharFormat(f);
    });
    static const Qt::Alignment kAlign[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    for (size_t i = 0; i < 3; ++i) {
        connect(m_align[i], &QAbstractButton::clicked, this, [this, i] {
            m_edit->setAlignment(kAlign[i]);
            FollowSelection();
        });
    }
    connect(m_textColor, &CColorButton::ColorChosen, this, [this](COLORREF c) {
        QTextCharFormat f;
        f.setForeground(IsNoColor(c) ? QColor(Qt::black) : ToQColor(c));
        m_edit->mergeCurrentCharFormat(f);
    });
    connect(m_edit, &QTextEdit::cursorPositionChanged, this, &CEditTextDlg::FollowSelection);
    connect(m_edit, &QTextEdit::selectionChanged, this, &CEditTextDlg::FollowSelection);

    // ------------------------------------------------------------ box commands
    connect(m_vertical, &QComboBox::currentIndexChanged, this, [this](int index) {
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

    UpdatePreview();
    FollowSelection();
    for (QComboBox* box : findChildren<QComboBox*>())
        if (box->isEditable()) box->installEventFilter(this);
    m_edit->setFocus();
}

CEditTextDlg::~CEditTextDlg() = default;

bool CEditTextDlg::eventFilter(QObject* watched, QEvent* event) {
    // The box's own edit has taken the key (its entry is applied) before it
    // comes up here; it goes no further, to the OK button.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            event->accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CEditTextDlg::UpdatePreview() {
    CTextBoxPreview::Look& look = m_preview->GetLook();
    look.font = m_values.font;
    // The sample shows the face the font box shows, as the text gets it.
    if (const QString face = m_face->currentFont().family(); !face.isEmpty()) look.font.SetFaceName(face);
    look.alignment = m_values.alignment;
    look.background = m_values.background;
    look.lineStyle = m_values.lineStyle;
    look.lineWidth = m_values.lineWidth;
    look.lineColor = m_values.lineColor;
    look.borderSides = m_values.borderSides;
    look.rotation = m_values.rotation;
    m_preview->update();
}

void CEditTextDlg::FollowSelection() {
    const QTextCharFormat f = m_edit->currentCharFormat();
    const QStringList families = f.fontFamilies().toStringList();
    const QString face = families.isEmpty() ? m_edit->font().family() : families.front();
    const QSignalBlocker faceBlock(m_face), sizeBlock(m_size);
    for (int i = 0; i < m_face->count(); ++i) {
        if (m_face->itemText(i).startsWith(face, Qt::CaseInsensitive)) {
            m_face->setCurrentIndex(i);
            break;
        }
    }
    const double points = f.fontPointSize() > 0 ? f.fontPointSize() : m_edit->font().pointSizeF();
    const int found = m_size->findText(QString::number(int(points)), Qt::MatchStartsWith);
    if (found >= 0)
        m_size->setCurrentIndex(found);
    else
        m_size->setEditText(QString::number(int(points)));
    m_bold->setChecked(f.fontWeight() >= QFont::Bold);
    m_italic->setChecked(f.fontItalic());
    m_underline->setChecked(f.fontUnderline());
    const Qt::Alignment a = m_edit->alignment();
    m_align[0]->setChecked(!(a & (Qt::AlignHCenter | Qt::AlignRight)));
    m_align[1]->setChecked(a & Qt::AlignHCenter);
    m_align[2]->setChecked(a & Qt::AlignRight);
    if (f.foreground().style() != Qt::NoBrush) m_textColor->SetColor(FromQColor(f.foreground().color()));
    UpdatePreview();
}

void CEditTextDlg::InsertToken(const QString& token) {
    m_edit->textCursor().insertText(token);
    m_edit->setFocus();
}

void CEditTextDlg::OnRotation(int degrees) {
    m_values.rotation = float(degrees);
    UpdatePreview();
}

void CEditTextDlg::accept() {
    m_values.lineWidth = m_width->value();
    m_values.text = WriteRtf(m_edit->document());
    QDialog::accept();
}

}  // namespace quillane
