/*
 * Builds a three-column face, style and size chooser with optional effects and a live sample, and
 * turns its fields back into a font description. Each field drives its list: typing runs the
 * matching On...Typed handler, which selects the matching entry under m_bSyncing, while a pick in
 * a list writes its text into the field, which runs that same handler. A new face refills the
 * style list. Each handler then redraws the sample from GetLogFont, which starts from the start
 * description and overwrites only what the controls set. accept checks the typed face and size
 * before closing.
 */
#include "common/widgets/fontdialog.h"

#include "common/textfont.h"

#include "platform/ui/messagebox.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// A fixed resolution, not the screen's own, so a point size always maps to the same description
// height.
constexpr int kScreenDpi = 96;
// The size list's entries; any other size in range may still be typed.
constexpr int kSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
// The sample shows the font no larger than this, so that a size meant for a
// large photo still leaves a readable dialog.
constexpr int kMaxSamplePixels = 48;
const char* const kSampleText = "AaBbYyZz";

// Weight and slant of a style entry.
constexpr int kWeightRole = Qt::UserRole;
constexpr int kItalicRole = Qt::UserRole + 1;

// A 24 by 12 colour chip with a dark grey border, for the colour list.
QIcon Swatch(COLORREF colour) {
    QPixmap pm(24, 12);
    pm.fill(ToQColor(colour));
    QPainter p(&pm);
    p.setPen(Qt::darkGray);
    // Shrunk by one because an outlined rectangle covers one pixel more than its size, which would
    // put its right and bottom edges outside the pixmap.
    p.drawRect(pm.rect().adjusted(0, 0, -1, -1));
    return QIcon(pm);
}

// The item of a list whose text equals `text` without regard to case, or
// failing that the first one that starts with it.
QListWidgetItem* Match(QListWidget* list, const QString& text, bool prefix) {
    // Empty text matches nothing, even though every entry starts with it.
    if (text.isEmpty()) return nullptr;
    QListWidgetItem* first = nullptr;
    for (int i = 0; i < list->count(); ++i) {
        QListWidgetItem* item = list->item(i);
        // An exact match wins wherever it lies: with entries Abc then Ab, typing ab picks Ab,
        // while typing a picks Abc, the first prefix.
        if (item->text().compare(text, Qt::CaseInsensitive) == 0) return item;
        // Without prefix matching only an exact name counts, as ChosenFamily and the size list
        // need.
        if (prefix && !first && item->text().startsWith(text, Qt::CaseInsensitive)) first = item;
    }
    return first;
}

}  // namespace

// Each value is a plain red, green and blue value with an empty top byte, which is what
// SelectColour compares against after masking.
const CFontDialog::NamedColour CFontDialog::kColours[16] = {
    {QT_TR_NOOP("Black"), RGB(0, 0, 0)},        {QT_TR_NOOP("Maroon"), RGB(128, 0, 0)},
    {QT_TR_NOOP("Green"), RGB(0, 128, 0)},      {QT_TR_NOOP("Olive"), RGB(128, 128, 0)},
    {QT_TR_NOOP("Navy"), RGB(0, 0, 128)},       {QT_TR_NOOP("Purple"), RGB(128, 0, 128)},
    {QT_TR_NOOP("Teal"), RGB(0, 128, 128)},     {QT_TR_NOOP("Gray"), RGB(128, 128, 128)},
    {QT_TR_NOOP("Silver"), RGB(192, 192, 192)}, {QT_TR_NOOP("Red"), RGB(255, 0, 0)},
    {QT_TR_NOOP("Lime"), RGB(0, 255, 0)},       {QT_TR_NOOP("Yellow"), RGB(255, 255, 0)},
    {QT_TR_NOOP("Blue"), RGB(0, 0, 255)},       {QT_TR_NOOP("Fuchsia"), RGB(255, 0, 255)},
    {QT_TR_NOOP("Aqua"), RGB(0, 255, 255)},     {QT_TR_NOOP("White"), RGB(255, 255, 255)},
};

int CFontDialog::PointsFromHeight(int height) {
    // A height of zero stands for a default size, shown as 12 points.
    if (height == 0) return 12;
    // Negative and positive heights are treated alike; only the magnitude converts.
    const double pixels = std::abs(double(height));
    // Rounded to the nearest point and clamped to 1..1000: -16 gives 16*72/96 = 12 points, and -14
    // gives 10.5, rounded to 11.
    return int(std::clamp(std::lround(pixels * 72.0 / kScreenDpi), long(kMinPoints), long(kMaxPoints)));
}

// Always negative: 12 points gives -16, and 11 gives -14.67, rounded to -15, so a round trip from
// -14 does not come back to -14.
int CFontDialog::HeightFromPoints(int points) { return -int(std::lround(points * double(kScreenDpi) / 72.0)); }

CFontDialog::CFontDialog(const LOGFONTA& start, COLORREF colour, unsigned flags, QWidget* parent)
    : QDialog(parent), m_start(start), m_colour(colour & 0x00ffffffu) {
    setWindowTitle(tr("Font"));
    // The controls must exist before any field is filled, since setting a field's text runs its
    // handler.
    BuildControls((flags & CF_EFFECTS) != 0);

    CTextFont startFont;
    startFont.SetLogFont(start);
    const QString face = startFont.GetFaceName();
    m_faceEdit->setText(face);  // selects the family in the list
    // Fills the style list for the starting family even if setting the face field ran no handler.
    FillStyles();
    // The style that is nearest to the description's weight and slant.
    int best = -1, bestScore = 0;
    for (int i = 0; i < m_styleList->count(); ++i) {
        const QListWidgetItem* item = m_styleList->item(i);
        // A slant mismatch costs 1000, more than ordinary weight gaps, so slant is matched first
        // and weight second; a zero weight counts as 400. For a start of weight 700 italic, Bold
        // Italic scores 0 and Bold 1000.
        const int score = std::abs(item->data(kWeightRole).toInt() - (start.lfWeight ? int(start.lfWeight) : 400)) +
                          ((item->data(kItalicRole).toBool() != (start.lfItalic != 0)) ? 1000 : 0);
        // Strict less-than keeps the first of equally scored styles.
        if (best < 0 || score < bestScore) {
            best = i;
            bestScore = score;
        }
    }
    // Setting the field runs OnStyleTyped, which selects the entry in the list.
    if (best >= 0) m_styleEdit->setText(m_styleList->item(best)->text());
    m_sizeEdit->setText(QString::number(PointsFromHeight(start.lfHeight)));
    // The effects controls exist only with CF_EFFECTS, hence the null checks here and in
    // GetLogFont.
    if (m_strikeOut) m_strikeOut->setChecked(start.lfStrikeOut != 0);
    if (m_underline) m_underline->setChecked(start.lfUnderline != 0);
    if (m_colourList) SelectColour(m_colour);
    UpdateSample();
}

CFontDialog::~CFontDialog() = default;

void CFontDialog::BuildControls(bool effects) {
    auto* grid = new QGridLayout;
    // Builds one labelled column, caption over field over list, with the caption's shortcut moving
    // focus to the field.
    auto column = [&](int col, const QString& label, QLineEdit*& edit, QListWidget*& list) {
        auto* caption = new QLabel(label, this);
        edit = new QLineEdit(this);
        list = new QListWidget(this);
        caption->setBuddy(edit);
        // The field and its list are one control to a screen reader's user.
        const QString name = QString(label).remove(QLatin1Char('&')).remove(QLatin1Char(':'));
        edit->setAccessibleName(name);
        list->setAccessibleName(name);
        grid->addWidget(caption, 0, col);
        grid->addWidget(edit, 1, col);
        grid->addWidget(list, 2, col);
        // A pick in the list copies its text to the field, which runs that field's handler; while
        // a handler itself moves the list, m_bSyncing stops the copy, so a partly typed ab is not
        // replaced by Abc.
        connect(list, &QListWidget::currentItemChanged, this, [this, edit](QListWidgetItem* item) {
            if (!item || m_bSyncing) return;
            edit->setText(item->text());
        });
    };
    column(0, tr("&Font:"), m_faceEdit, m_faceList);
    column(1, tr("Font st&yle:"), m_styleEdit, m_styleList);
    column(2, tr("&Size:"), m_sizeEdit, m_sizeList);
    // Width shares of 3:2:1 for face, style and size.
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(2, 1);
    m_faceList->setMinimumWidth(200);
    m_sizeList->setMaximumWidth(90);

    // Face names only: a family that several foundries make is listed
    // once, without the foundry the font database adds in brackets.
    QStringList families;
    for (const QString& family : QFontDatabase::families()) {
        if (QFontDatabase::isPrivateFamily(family)) continue;
        // Only a bracket after the first character cuts the name, so a name that begins with one
        // is kept whole.
        const int bracket = family.indexOf(QStringLiteral(" ["));
        const QString face = bracket > 0 ? family.left(bracket) : family;
        // The first spelling of each face is kept, in the database's order.
        if (!families.contains(face)) families << face;
    }
    m_faceList->addItems(families);
    for (int size : kSizes) m_sizeList->addItem(QString::number(size));
    // Four characters hold the largest size, 1000.
    m_sizeEdit->setMaxLength(4);

    connect(m_faceEdit, &QLineEdit::textChanged, this, &CFontDialog::OnFaceTyped);
    connect(m_styleEdit, &QLineEdit::textChanged, this, &CFontDialog::OnStyleTyped);
    connect(m_sizeEdit, &QLineEdit::textChanged, this, &CFontDialog::OnSizeTyped);

    auto* bottom = new QHBoxLayout;
    if (effects) {
        auto* group = new QGroupBox(tr("Effects"), this);
        auto* g = new QVBoxLayout(group);
        m_strikeOut = new QCheckBox(tr("Stri&keout"), group);
        m_underline = new QCheckBox(tr("&Underline"), group);
        auto* colourLabel = new QLabel(tr("&Color:"), group);
        m_colourList = new QComboBox(group);
        m_colourList->setAccessibleName(tr("Color"));
        colourLabel->setBuddy(m_colourList);
        for (const NamedColour& c : kColours) m_colourList->addItem(Swatch(c.colour), tr(c.name), c.colour);
        // The custom entry follows the 16 named ones, so its index is 16; SelectColour and
        // OnColourPicked compare against it.
        m_nCustomIndex = m_colourList->count();
        m_colourList->addItem(tr("Custom..."));
        g->addWidget(m_strikeOut);
        g->addWidget(m_underline);
        g->addWidget(colourLabel);
        g->addWidget(m_colourList);
        g->addStretch();
        bottom->addWidget(group);
        connect(m_strikeOut, &QCheckBox::toggled, this, &CFontDialog::UpdateSample);
        connect(m_underline, &QCheckBox::toggled, this, &CFontDialog::UpdateSample);
        // activated comes only from the user, so SelectColour setting the current index does not
        // call back here.
        connect(m_colourList, &QComboBox::activated, this, &CFontDialog::OnColourPicked);
    }
    auto* sampleGroup = new QGroupBox(tr("Sample"), this);
    auto* s = new QVBoxLayout(sampleGroup);
    m_sample = new QLabel(QString::fromLatin1(kSampleText), sampleGroup);
    m_sample->setAccessibleName(tr("Sample"));
    m_sample->setAlignment(Qt::AlignCenter);
    m_sample->setMinimumSize(220, 80);
    // A white background whatever the style's window colour, so the chosen text colour is always
    // seen against white.
    m_sample->setAutoFillBackground(true);
    QPalette pal = m_sample->palette();
    pal.setColor(QPalette::Window, Qt::white);
    m_sample->setPalette(pal);
    s->addWidget(m_sample);
    bottom->addWidget(sampleGroup, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // Kept for those who drive the dialog through OkButton.
    m_ok = buttons->button(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &CFontDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CFontDialog::reject);

    auto* top = new QVBoxLayout(this);
    top->addLayout(grid, 1);
    top->addLayout(bottom);
    top->addWidget(buttons);
}

void CFontDialog::OnFaceTyped(const QString& text) {
    // Set while the list is moved, so its change signal does not write the list's text back into
    // the field being typed.
    m_bSyncing = true;
    // Prefix matching lets the list follow a partly typed name; ChosenFamily still needs the exact
    // name.
    if (QListWidgetItem* item = Match(m_faceList, text, true)) {
        m_faceList->setCurrentItem(item);
        m_faceList->scrollToItem(item);
    } else {
        // No match clears the selection, so an earlier family is not left highlighted.
        m_faceList->setCurrentItem(nullptr);
    }
    m_bSyncing = false;
    // A new family brings its own styles; the chosen one stays when it has it.
    const QString style = m_styleEdit->text();
    // FillStyles clears the list, so the style field's text is saved before and put back after.
    FillStyles();
    m_styleEdit->setText(style);
    // Called directly to select the kept style in the new list; a style the family lacks leaves no
    // entry selected, and GetLogFont then keeps the start weight and slant.
    OnStyleTyped(style);
    UpdateSample();
}

void CFontDialog::OnStyleTyped(const QString& text) {
    m_bSyncing = true;
    m_styleList->setCurrentItem(Match(m_styleList, text, true));
    m_bSyncing = false;
    UpdateSample();
}

void CFontDialog::OnSizeTyped(const QString& text) {
    m_bSyncing = true;
    // Exact matching only, so typing 1 does not select 10 or 12.
    m_sizeList->setCurrentItem(Match(m_sizeList, text.trimmed(), false));
    m_bSyncing = false;
    UpdateSample();
}

void CFontDialog::FillStyles() {
    const QString family = ChosenFamily();
    // A face not in the list yields no styles and falls through to the four basic ones.
    QStringList styles = family.isEmpty() ? QStringList() : QFontDatabase::styles(family);
    // Clearing and refilling can change the list's current item; the flag keeps that from reaching
    // the style field.
    m_bSyncing = true;
    m_styleList->clear();
    if (styles.isEmpty()) {
        // An unknown face: the four styles the font engine can make of any.
        const struct {
            const char* name;
            int weight;
            bool italic;
        } basic[] = {{QT_TR_NOOP("Regular"), 400, false},
                     {QT_TR_NOOP("Italic"), 400, true},
                     {QT_TR_NOOP("Bold"), 700, false},
                     {QT_TR_NOOP("Bold Italic"), 700, true}};
        for (const auto& b : basic) {
            auto* item = new QListWidgetItem(tr(b.name), m_styleList);
            // Weight and slant ride on each entry, for GetLogFont and the constructor's
            // nearest-style search.
            item->setData(kWeightRole, b.weight);
            item->setData(kItalicRole, b.italic);
        }
    } else {
        for (const QString& style : styles) {
            auto* item = new QListWidgetItem(style, m_styleList);
            // An installed family takes the weight and slant of each of its styles from the font
            // database.
            item->setData(kWeightRole, QFontDatabase::weight(family, style));
            item->setData(kItalicRole, QFontDatabase::italic(family, style));
        }
    }
    m_bSyncing = false;
}

void CFontDialog::SelectColour(COLORREF colour) {
    m_colour = colour & 0x00ffffffu;
    // Only the named entries are searched; the custom entry's index ends the loop.
    for (int i = 0; i < m_nCustomIndex; ++i) {
        if (m_colourList->itemData(i).toUInt() == m_colour) {
            m_colourList->setCurrentIndex(i);
            // A named colour clears any swatch left on the custom entry.
            m_colourList->setItemIcon(m_nCustomIndex, QIcon());
            return;
        }
    }
    // A colour of its own shows on the custom entry.
    m_colourList->setItemIcon(m_nCustomIndex, Swatch(m_colour));
    m_colourList->setCurrentIndex(m_nCustomIndex);
}

void CFontDialog::OnColourPicked(int index) {
    if (index == m_nCustomIndex) {
        // Opens on the current colour.
        const QColor picked = QColorDialog::getColor(ToQColor(m_colour), this, tr("Color"));
        // A picked colour that equals a named one selects that named entry rather than the custom
        // one.
        if (picked.isValid())
            SelectColour(RGB(picked.red(), picked.green(), picked.blue()));
        else
            SelectColour(m_colour);  // back to the entry of the colour kept
    } else if (index >= 0) {
        // Named entries carry their colour as item data.
        m_colour = m_colourList->itemData(index).toUInt();
    }
    UpdateSample();
}

QString CFontDialog::ChosenFamily() const {
    // Exact match only, so a partly typed face names no family.
    QListWidgetItem* item = Match(m_faceList, m_faceEdit->text().trimmed(), false);
    return item ? item->text() : QString();
}

int CFontDialog::ChosenPoints() const {
    bool ok = false;
    const int points = m_sizeEdit->text().trimmed().toInt(&ok);
    // Anything but a whole number from 1 to 1000 gives 0, which accept rejects.
    return ok && points >= kMinPoints && points <= kMaxPoints ? points : 0;
}

LOGFONTA CFontDialog::GetLogFont() const {
    // Starting from the start description keeps every field the dialog has no control for.
    LOGFONTA lf = m_start;
    CTextFont font;
    font.SetLogFont(lf);
    const QString family = ChosenFamily();
    // The face is rewritten only for a different installed family; an uninstalled start face,
    // which accept allows, is kept as it came.
    if (!family.isEmpty() && family.compare(font.GetFaceName(), Qt::CaseInsensitive) != 0) {
        font.SetFaceName(family);
        lf = font.GetLogFont();
    }
    // The description's own height stays unless the size was changed, so a
    // height between two point sizes is not rounded away.
    const int points = ChosenPoints();
    if (points && points != PointsFromHeight(m_start.lfHeight)) lf.lfHeight = HeightFromPoints(points);
    // A typed style with no list entry leaves the start weight and slant.
    if (const QListWidgetItem* style = m_styleList->currentItem()) {
        lf.lfWeight = style->data(kWeightRole).toInt();
        lf.lfItalic = style->data(kItalicRole).toBool() ? 1 : 0;
    }
    if (m_strikeOut) lf.lfStrikeOut = m_strikeOut->isChecked() ? 1 : 0;
    if (m_underline) lf.lfUnderline = m_underline->isChecked() ? 1 : 0;
    return lf;
}

void CFontDialog::UpdateSample() {
    if (!m_sample) return;
    const LOGFONTA lf = GetLogFont();
    QFont font = CTextFont::MakeFont(lf);
    // Drawn at the size the description implies, capped: 12 points draws at 16 pixels, while 72
    // points, 96 pixels, draws at 48.
    font.setPixelSize(std::min(std::abs(HeightFromPoints(PointsFromHeight(lf.lfHeight))), kMaxSamplePixels));
    m_sample->setFont(font);
    QPalette pal = m_sample->palette();
    // The sample's text colour is the chosen colour, even without the effects controls.
    pal.setColor(QPalette::WindowText, ToQColor(m_colour));
    m_sample->setPalette(pal);
}

void CFontDialog::accept() {
    CTextFont startFont;
    startFont.SetLogFont(m_start);
    const QString typed = m_faceEdit->text().trimmed();
    // A face that is not installed may stay as it came (the font engine
    // stands a similar one in for it); a new name must be one of the list.
    if (ChosenFamily().isEmpty() && typed.compare(startFont.GetFaceName(), Qt::CaseInsensitive) != 0) {
        AfxMessageBox(tr("There is no font with that name.\r\nChoose a font from the list of fonts."),
                      MB_OK | MB_ICONINFORMATION);
        // Focus returns to the face field with its text selected, ready to be typed over.
        m_faceEdit->setFocus();
        m_faceEdit->selectAll();
        return;
    }
    // An empty field, a non-number or a size outside the range all give 0 here.
    if (!ChosenPoints()) {
        AfxMessageBox(tr("Size must be a number between %1 and %2.").arg(kMinPoints).arg(kMaxPoints),
                      MB_OK | MB_ICONINFORMATION);
        m_sizeEdit->setFocus();
        m_sizeEdit->selectAll();
        return;
    }
    QDialog::accept();
}
