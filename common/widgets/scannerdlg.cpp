/*
 * Builds a scanner settings dialog from the device's option list and keeps every field in step
 * with the device. The constructor lays out a heading, a scroll area of group boxes, the advanced
 * check box and Scan/Cancel, then calls Reload. Reload reads the options again: when names, types,
 * constraints, titles and counts still match the rows, each field is refreshed through Show;
 * otherwise Build replaces all rows. A user change goes through SetNumber or SetText to the
 * device, and AfterSet reloads, so one change can hide, show or reshape other fields.
 */
#include "common/widgets/scannerdlg.h"

#include "platform/profile/profile.h"
#include "platform/scanner/sanecatalog.h"
#include "platform/scanner/scannerdevice.h"
#include "platform/ui/messagebox.h"
#include "platform/widgets/wheelguard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

namespace {

// Profile section and key that hold the advanced check box's state: read in the constructor,
// written by SaveAdvanced.
const QString kSection = QStringLiteral("TWAIN");
const QString kAdvancedKey = QStringLiteral("ShowAdvanced");

// Suffix for a spin box or list entry, with its leading space; None, and any value not listed,
// gives an empty string.
QString UnitSuffix(ScannerOption::Unit unit) {
    switch (unit) {
    case ScannerOption::Pixel: return CScannerDlg::tr(" px");
    case ScannerOption::Bit: return CScannerDlg::tr(" bit");
    case ScannerOption::Mm: return CScannerDlg::tr(" mm");
    case ScannerOption::Dpi: return CScannerDlg::tr(" dpi");
    case ScannerOption::Percent: return CScannerDlg::tr(" %");
    case ScannerOption::Microsecond: return CScannerDlg::tr(" \u00b5s");
    case ScannerOption::None: break;
    }
    return {};
}

// A number as the scanner's list shows it: whole numbers without decimals.
QString NumberText(double v, ScannerOption::Unit unit) { return QString::number(v, 'g', 8) + UnitSuffix(unit); }

// Decimals enough to show the steps of a range.
int Decimals(double quant) {
    // Steps of 1 or more need no decimals; a zero or negative step (also what non-range callers
    // pass) gets 2.
    if (quant >= 1 || quant <= 0) return quant >= 1 ? 0 : 2;
    // For example 0.01 gives ceil(2 - 1e-9) = 2 decimals and 0.001 gives 3; the 1e-9 keeps an
    // exact power of ten from gaining a decimal through rounding error. Results are held between 1
    // and 4.
    return std::clamp(int(std::ceil(-std::log10(quant) - 1e-9)), 1, 4);
}

// The fields shown: arrays (gamma tables and the like) need an editor of
// their own, and a button acts at once; both are left to the scanner's
// defaults. An option only a switch on the device sets and nobody can read
// has nothing to show.
bool Shown(const ScannerOption& o) {
    if (o.type == ScannerOption::Group || o.type == ScannerOption::Button) return false;
    if (!o.settable && !o.readable) return false;
    // A number with a count above one is an array; options without a name are left out too.
    return !(o.IsNumber() && o.count > 1) && !o.name.isEmpty();
}

// Compares position by position only what decides which widgets exist; values, ranges, lists and
// the active or advanced flags are not compared, so changes in them keep the widgets and reach
// them through Show.
bool SameLayout(const std::vector<ScannerOption>& a, const std::vector<ScannerOption>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].name != b[i].name || a[i].type != b[i].type || a[i].constraint != b[i].constraint ||
            a[i].title != b[i].title || a[i].count != b[i].count)
            return false;
    return true;
}

}  // namespace

CScannerDlg::CScannerDlg(CScannerDevice& device, const ScannerDeviceInfo& source, QWidget* parent)
    : QDialog(parent), m_device(device) {
    // Falls back to the device name when the display name is blank or only spaces.
    const QString name = source.DisplayName().trimmed().isEmpty() ? source.name : source.DisplayName().trimmed();
    setWindowTitle(tr("Scan from %1").arg(name));
    auto* layout = new QVBoxLayout(this);

    auto* heading = new QLabel(this);
    heading->setTextFormat(Qt::RichText);
    // Escaped because the heading is rich text.
    QString about = source.name.toHtmlEscaped();
    if (!source.type.isEmpty()) about += QStringLiteral(", ") + source.type.toHtmlEscaped();
    heading->setText(QStringLiteral("<b>%1</b><br>%2").arg(name.toHtmlEscaped(), about));
    layout->addWidget(heading);

    m_pScroll = new QScrollArea(this);
    m_pScroll->setWidgetResizable(true);
    m_pScroll->setFrameShape(QFrame::NoFrame);
    m_pScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pPanel = new QWidget(m_pScroll);
    m_pPanelLayout = new QVBoxLayout(m_pPanel);
    m_pPanelLayout->setContentsMargins(0, 0, 0, 0);
    m_pScroll->setWidget(m_pPanel);
    // Stretch 1 gives the scroll area all extra height.
    layout->addWidget(m_pScroll, 1);
    // Build shows this label only when there are no rows.
    m_pEmpty = new QLabel(tr("The scanner offers no settings."), this);
    m_pEmpty->hide();
    layout->addWidget(m_pEmpty);

    auto* bottom = new QHBoxLayout;
    m_pAdvanced = new QCheckBox(tr("Show advanced options"), this);
    m_pAdvanced->setChecked(CProfile::GetProfileInt(kSection, kAdvancedKey, 0) != 0);
    // Toggling stores the choice, applies visibility again to every row and resizes the dialog to
    // its new content.
    connect(m_pAdvanced, &QCheckBox::toggled, this, [this](bool shown) {
        SaveAdvanced(shown);
        for (Row& row : m_rows) Show(row);
        FitToContents();
    });
    bottom->addWidget(m_pAdvanced);
    auto* buttons = new QDialogButtonBox(this);
    m_pScan = buttons->addButton(tr("Scan"), QDialogButtonBox::AcceptRole);
    m_pScan->setDefault(true);
    buttons->addButton(QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    bottom->addWidget(buttons, 1);
    layout->addLayout(bottom);

    // With no rows yet, Reload always goes to Build.
    Reload();
    FitToContents();
}

CScannerDlg::~CScannerDlg() = default;

// Linear search returning the first row of that name; a group row has no field, so it yields null.
QWidget* CScannerDlg::Field(const QString& name) const {
    for (const Row& row : m_rows)
        if (row.option.name == name) return row.field;
    return nullptr;
}

void CScannerDlg::SaveAdvanced(bool shown) { CProfile::WriteProfileInt(kSection, kAdvancedKey, shown ? 1 : 0); }

void CScannerDlg::Reload() {
    const std::vector<ScannerOption> options = m_device.Options();
    std::vector<ScannerOption> current;
    // The options as the rows last showed them.
    for (const Row& row : m_rows) current.push_back(row.option);
    std::vector<ScannerOption> shown;
    for (const ScannerOption& o : options)
        if (Shown(o) || o.type == ScannerOption::Group) shown.push_back(o);
    // No rows also forces Build, so a device that still offers nothing gets its empty message
    // updated.
    if (!SameLayout(shown, current) || m_rows.empty()) {
        Build(shown);
        return;
    }
    for (size_t i = 0; i < m_rows.size(); ++i) {
        // SameLayout has confirmed equal size and order, so row i belongs to option i.
        m_rows[i].option = shown[i];
        Show(m_rows[i]);
    }
    // A group shows only while at least one of its fields is visible.
    for (QGroupBox* group : m_groups) {
        bool any = false;
        for (const Row& row : m_rows) any = any || (row.group == group && row.field && !row.field->isHidden());
        group->setVisible(any);
    }
}

void CScannerDlg::Build(const std::vector<ScannerOption>& options) {
    // While set, SetNumber and SetText send nothing to the device.
    m_bLoading = true;
    // Later: the change that led here may come from one of their fields.
    for (QGroupBox* group : m_groups) {
        m_pPanelLayout->removeWidget(group);
        group->hide();
        group->deleteLater();
    }
    while (QLayoutItem* item = m_pPanelLayout->takeAt(0)) delete item;
    m_groups.clear();
    // The old rows' widgets belong to the old groups, which deleteLater destroys.
    m_rows.clear();
    QGroupBox* group = nullptr;
    QFormLayout* form = nullptr;
    for (const ScannerOption& o : options) {
        // A new box starts at each Group entry; options that come before any Group go into a
        // "Settings" box.
        if (o.type == ScannerOption::Group || !group) {
            group = new QGroupBox(o.type == ScannerOption::Group ? SaneText(o.title) : tr("Settings"), m_pPanel);
            form = new QFormLayout(group);
            form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
            m_pPanelLayout->addWidget(group);
            m_groups.push_back(group);
        }
        Row row;
        row.option = o;
        row.group = group;
        // Group entries also get a row, without a field, so that rows line up with options one to
        // one.
        if (o.type != ScannerOption::Group) {
            row.field = MakeField(o);
            // MakeField returns parentless widgets; the group takes ownership here.
            row.field->setParent(group);
            row.field->setObjectName(o.name);
            // The driver's texts in its own catalog's words.
            const QString title = SaneText(o.title);
            const QString description = SaneText(o.description);
            row.field->setToolTip(description);
            row.field->setAccessibleName(title);
            row.field->setAccessibleDescription(description);
            // The wheel scrolls the settings unless the field has the focus.
            GuardWheel(row.field);
            // A check box shows its own title, so it fills the whole row with no label.
            if (o.type == ScannerOption::Bool) {
                form->addRow(row.field);
            } else {
                row.label = new QLabel(title + QLatin1Char(':'), group);
                // The buddy lets the label's shortcut move the focus to the field.
                row.label->setBuddy(row.field);
                row.label->setToolTip(description);
                form->addRow(row.label, row.field);
            }
        }
        m_rows.push_back(row);
    }
    // Keeps the groups packed at the top when the panel is taller than they are.
    m_pPanelLayout->addStretch(1);
    m_bLoading = false;
    // Values go in only after loading ends; Show blocks the field's signals itself.
    for (Row& row : m_rows) Show(row);
    for (QGroupBox* g : m_groups) {
        bool any = false;
        for (const Row& row : m_rows) any = any || (row.group == g && row.field && !row.field->isHidden());
        g->setVisible(any);
    }
    // Otherwise the constructor's text stays, or an earlier error text.
    if (m_rows.empty() && !m_device.LastError().isEmpty())
        m_pEmpty->setText(tr("The scanner's settings cannot be read:\n%1").arg(m_device.LastError()));
    m_pEmpty->setVisible(m_rows.empty());
}

QWidget* CScannerDlg::MakeField(const ScannerOption& o) {
    const QString name = o.name;
    // Tested in this order: Bool, then any list constraint whatever the type, then String, then
    // Int; everything else gets a double spin box.
    if (o.type == ScannerOption::Bool) {
        auto* box = new QCheckBox(SaneText(o.title));
        connect(box, &QCheckBox::toggled, this, [this, name](bool on) { SetNumber(name, on ? 1 : 0); });
        return box;
    }
    if (o.constraint == ScannerOption::WordList || o.constraint == ScannerOption::StringList) {
        auto* combo = new QComboBox;
        combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        // activated fires only for a user's choice, not for Show's setCurrentIndex; the item
        // data's type, as Show stored it, tells a word list (double) from a string list.
        connect(combo, &QComboBox::activated, this, [this, combo, name](int index) {
            const QVariant data = combo->itemData(index);
            if (data.typeId() == QMetaType::Double)
                SetNumber(name, data.toDouble());
            else
                SetText(name, data.toString());
        });
        return combo;
    }
    if (o.type == ScannerOption::String) {
        auto* edit = new QLineEdit;
        connect(edit, &QLineEdit::editingFinished, this, [this, edit, name] {
            // editingFinished also fires when the field merely loses focus; only an edited text is
            // sent.
            if (edit->isModified()) SetText(name, edit->text());
            edit->setModified(false);
        });
        return edit;
    }
    if (o.type == ScannerOption::Int) {
        auto* spin = new QSpinBox;
        // A value is set when it is complete (Enter, leaving the field, the
        // arrows), not at every key.
        spin->setKeyboardTracking(false);
        connect(spin, &QSpinBox::valueChanged, this, [this, name](int v) { SetNumber(name, v); });
        return spin;
    }
    auto* spin = new QDoubleSpinBox;
    spin->setKeyboardTracking(false);
    connect(spin, &QDoubleSpinBox::valueChanged, this, [this, name](double v) { SetNumber(name, v); });
    return spin;
}

void CScannerDlg::Show(Row& row) {
    const ScannerOption& o = row.option;
    // Group rows have no field.
    if (!row.field) return;
    // Shown only when active and, if advanced, only while the advanced box is checked.
    const bool visible = o.active && (!o.advanced || m_pAdvanced->isChecked());
    row.field->setVisible(visible);
    if (row.label) row.label->setVisible(visible);
    // An option that cannot be set still shows its value, disabled.
    row.field->setEnabled(o.settable);
    // Without the blocker, writing the device's value into the field would send it back through
    // SetNumber or SetText.
    const QSignalBlocker block(row.field);
    const QString suffix = UnitSuffix(o.unit);
    if (auto* box = qobject_cast<QCheckBox*>(row.field)) {
        box->setChecked(o.hasValue && o.number != 0);
    } else if (auto* combo = qobject_cast<QComboBox*>(row.field)) {
        // The choices are filled again only when they changed: the box may
        // be the one the user is choosing in.
        QStringList texts;
        QVariantList values;
        int current = -1;
        if (o.constraint == ScannerOption::StringList) {
            // The driver's words in its catalog's translation; the value
            // set stays the driver's own.
            for (const QString& s : o.strings) {
                texts << SaneText(s);
                values << s;
            }
            // -1, clearing the box, when there is no value or the text is not among the choices.
            current = o.hasValue ? int(o.strings.indexOf(o.text)) : -1;
        } else {
            for (double w : o.words) {
                // Matched within 1e-6; if several words match, the last one wins.
                if (o.hasValue && std::abs(w - o.number) < 1e-6) current = int(texts.size());
                texts << NumberText(w, o.unit);
                values << w;
            }
        }
        // Only the shown texts are compared: same count and same texts keep the items and the open
        // popup.
        bool same = combo->count() == texts.size();
        for (int i = 0; same && i < combo->count(); ++i) same = combo->itemText(i) == texts[i];
        if (!same) {
            combo->clear();
            for (int i = 0; i < texts.size(); ++i) combo->addItem(texts[i], values[i]);
        }
        combo->setCurrentIndex(current);
    } else if (auto* edit = qobject_cast<QLineEdit*>(row.field)) {
        edit->setText(o.text);
        edit->setModified(false);
    } else if (auto* spin = qobject_cast<QSpinBox*>(row.field)) {
        const bool range = o.constraint == ScannerOption::Range;
        // Without a range constraint the whole int range is allowed.
        spin->setRange(range ? int(o.minimum) : std::numeric_limits<int>::min(),
                       range ? int(o.maximum) : std::numeric_limits<int>::max());
        // A fractional step or none steps by 1.
        spin->setSingleStep(range && o.quant >= 1 ? int(o.quant) : 1);
        spin->setSuffix(suffix);
        // Rounded to nearest, so 2.5 shows as 3.
        spin->setValue(int(std::lround(o.number)));
    } else if (auto* dspin = qobject_cast<QDoubleSpinBox*>(row.field)) {
        const bool range = o.constraint == ScannerOption::Range;
        // Non-range options get Decimals(0), which is 2.
        dspin->setDecimals(Decimals(range ? o.quant : 0));
        dspin->setRange(range ? o.minimum : -32768.0, range ? o.maximum : 32767.9999);
        dspin->setSingleStep(range && o.quant > 0 ? o.quant : 1.0);
        dspin->setSuffix(suffix);
        dspin->setValue(o.number);
    }
}

void CScannerDlg::SetNumber(const QString& name, double value) {
    if (m_bLoading) return;
    // The device's result goes to AfterSet with the name, to report a refusal.
    AfterSet(m_device.SetNumber(name, value), name);
}

void CScannerDlg::SetText(const QString& name, const QString& value) {
    if (m_bLoading) return;
    AfterSet(m_device.SetString(name, value), name);
}

void CScannerDlg::AfterSet(bool ok, const QString& name) {
    if (!ok) {
        // Uses the raw name when no row has it, else the translated title of the last matching
        // row.
        QString title = name;
        for (const Row& row : m_rows)
            if (row.option.name == name) title = SaneText(row.option.title);
        QString text = tr("The scanner did not take the setting [%1].").arg(title);
        if (!m_device.LastError().isEmpty()) text += QStringLiteral("\r\n") + m_device.LastError();
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    }
    // The change may have changed other options, or been rounded.
    Reload();
}

void CScannerDlg::FitToContents() {
    m_pPanel->adjustSize();
    const QSize panel = m_pPanel->sizeHint();
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    // Three quarters of the screen's available height, or 700 when no screen is known.
    const int maxHeight = screen ? screen->availableGeometry().height() * 3 / 4 : 700;
    // The height the dialog needs besides the scroll area: a sizeHint of 500 with a scroll area of
    // 300 leaves 200.
    const int chrome = sizeHint().height() - m_pScroll->sizeHint().height();
    // With a panel of 600 that makes 600 + 200 + 8 = 808, kept only if the cap is larger.
    const int height = std::min(maxHeight, panel.height() + chrome + 8);
    // At least 420 wide; otherwise the panel plus a vertical scroll bar plus 32.
    const int width = std::max(420, panel.width() + m_pScroll->verticalScrollBar()->sizeHint().width() + 32);
    resize(width, std::max(height, minimumSizeHint().height()));
}
