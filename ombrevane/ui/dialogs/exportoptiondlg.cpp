/*
 * Edits a CExportOptions and starts a batch export with it. Controls and options are kept in step
 * by one cycle: a handler reads every control into m_options, calls the options' rule for the
 * change, then writes every control back, including its enabled state from Controls(). m_writing
 * and signal blockers keep that write-back from re-entering the handlers. Start runs
 * CBatchExporter to the end over the rows and objects the two providers return, with the dialog
 * disabled meanwhile. Folder browsing goes through a replaceable function, and the file dialog is
 * used when none is installed.
 */
#include "ombrevane/ui/dialogs/exportoptiondlg.h"

#include "common/widgets/qualitydlg.h"
#include "ombrevane/core/exportwindow.h"
#include "ombrevane/ui/richtips.h"
#include "platform/fileio/filenames.h"
#include "platform/widgets/filedlg.h"
#include "platform/widgets/richtooltip.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace ombrevane {

namespace {

// When this is null, OnSelectFolder uses BrowseWithFileDialog.
CExportOptionDlg::FolderBrowser s_browser = nullptr;

QString BrowseWithFileDialog(QWidget* owner, const QString& title, const QString& initial) {
    // Listed by the folders' bytes: a folder whose name is not valid UTF-8
    // is entered and chosen as it is.
    return CFileDlg::GetExistingFolder(owner, title, initial);
}

void SetTextIfChanged(QLineEdit* edit, const QString& text) {
    if (edit->text() != text) edit->setText(text);
}

}  // namespace

// Returns the browser that was installed before, so a caller can put it back afterwards.
CExportOptionDlg::FolderBrowser CExportOptionDlg::InstallFolderBrowser(FolderBrowser browser) {
    FolderBrowser previous = s_browser;
    s_browser = browser;
    return previous;
}

CExportOptionDlg::CExportOptionDlg(RowsProvider rows, ObjectsProvider objects, QWidget* parent,
                                   const CExportOptions* entered)
    : QDialog(parent), m_rows(std::move(rows)), m_objects(std::move(objects)) {
    setWindowTitle(tr("Export option"));
    // The controls must exist before WriteControls, which touches every one of them. Their signals
    // are already connected here, so the first write relies on m_writing to stay silent.
    BuildControls();

    // The settings, with the enabling rules applied to them.
    if (entered)
        m_options = *entered;
    else
        m_options.Load();
    WriteControls();

    // Only the two restrict boxes get rich tips.
    m_tooltip = CreateTipWindow(this);
    m_tooltip->AddTool(m_restrictWidth, TipMarkup(tr("Restrict Width"), tr("Ignore image width.")), TipIcon());
    m_tooltip->AddTool(m_restrictHeight, TipMarkup(tr("Restrict Height"), tr("Ignore image height.")), TipIcon());
}

CExportOptionDlg::~CExportOptionDlg() = default;

void CExportOptionDlg::BuildControls() {
    // Save To Folder
    auto* folderBox = new QGroupBox(tr("Save To Folder:"), this);
    m_keepFolder = new QRadioButton(tr("Remain original folder(No recommendation)"), folderBox);
    m_specifyFolder = new QRadioButton(tr("Specify folder"), folderBox);
    m_folderEdit = new QLineEdit(folderBox);
    // Read-only, so the folder changes only through OnSelectFolder, and ReadControls gets the same
    // shown name back.
    m_folderEdit->setReadOnly(true);
    m_selectFolder = new QPushButton(tr("Select Folder"), folderBox);
    m_selectFolder->setAutoDefault(false);
    // The group makes the two radios exclusive; its ids 0 and 1 match the values ReadControls
    // stores in m_nFolderChoice.
    auto* folderGroup = new QButtonGroup(this);
    folderGroup->addButton(m_keepFolder, 0);
    folderGroup->addButton(m_specifyFolder, 1);
    auto* fl = new QGridLayout(folderBox);
    fl->addWidget(m_keepFolder, 0, 0, 1, 2);
    fl->addWidget(m_specifyFolder, 1, 0, 1, 2);
    fl->addWidget(m_folderEdit, 2, 0);
    fl->addWidget(m_selectFolder, 2, 1);

    // Saved File Prefix
    auto* nameBox = new QGroupBox(tr("Saved File Prefix:"), this);
    m_keepName = new QRadioButton(tr("Remain original filename"), nameBox);
    m_specifyName = new QRadioButton(tr("Specify filename"), nameBox);
    m_prefixEdit = new QLineEdit(nameBox);
    m_example = new QLabel(tr("Example:Photo0000.JPG,Photo0001.JPG"), nameBox);
    m_example->setTextFormat(Qt::PlainText);
    // The dialog keeps its size whatever the prefix: a long example is cut
    // at the group's edge and shown whole as the label's tooltip.
    m_example->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* nameGroup = new QButtonGroup(this);
    nameGroup->addButton(m_keepName, 0);
    nameGroup->addButton(m_specifyName, 1);
    auto* nl = new QGridLayout(nameBox);
    nl->addWidget(m_keepName, 0, 0, 1, 2);
    nl->addWidget(m_specifyName, 1, 0);
    nl->addWidget(m_prefixEdit, 1, 1);
    nl->addWidget(m_example, 2, 0, 1, 2);

    // Save Format
    auto* formatBox = new QGroupBox(tr("Save Format:"), this);
    m_format = new QComboBox(formatBox);
    // The entries follow ExportFormats in order, so the combo's index is the m_nFormat that
    // OnOption looks up with GetExportFormat.
    for (const ExportFormat& row : ExportFormats()) m_format->addItem(tr(row.label));
    m_option = new QPushButton(tr("Option"), formatBox);
    m_option->setAutoDefault(false);
    m_upright = new QCheckBox(tr("Turn camera photos upright (EXIF orientation)"), formatBox);
    auto* ml = new QGridLayout(formatBox);
    ml->addWidget(m_format, 0, 0);
    ml->addWidget(m_option, 0, 1);
    ml->addWidget(m_upright, 1, 0, 1, 2);
    ml->setColumnStretch(0, 1);

    // Resize
    auto* resizeBox = new QGroupBox(this);
    m_resize = new QCheckBox(tr("Resize image"), resizeBox);
    m_allowStretch = new QCheckBox(tr("Allow image stretch"), resizeBox);
    m_width = new QLineEdit(resizeBox);
    m_height = new QLineEdit(resizeBox);
    // Index 0 is pixels and 1 is percent, stored as m_nUnit.
    m_unit = new QComboBox(resizeBox);
    m_unit->addItem(tr("Pixel"));
    m_unit->addItem(tr("Percent(%)"));
    m_aspect = new QCheckBox(tr("Maintain aspect ratio"), resizeBox);
    m_restrictWidth = new QCheckBox(tr("Restrict width"), resizeBox);
    m_restrictHeight = new QCheckBox(tr("Restrict height"), resizeBox);
    m_qualityLabel = new QLabel(tr("Image quality:"), resizeBox);
    m_quality = new QComboBox(resizeBox);
    // Indices 0 to 2 run from low to high and are stored as m_nQuality.
    m_quality->addItem(tr("Low(fast)"));
    m_quality->addItem(tr("Middle(Normal)"));
    m_quality->addItem(tr("High(slow)"));
    m_qualityLabel->setBuddy(m_quality);
    auto* widthLabel = new QLabel(tr("Width:"), resizeBox);
    widthLabel->setBuddy(m_width);
    auto* heightLabel = new QLabel(tr("Height:"), resizeBox);
    heightLabel->setBuddy(m_height);
    auto* unitLabel = new QLabel(tr("Unit:"), resizeBox);
    unitLabel->setBuddy(m_unit);
    auto* rl = new QGridLayout(resizeBox);
    rl->addWidget(m_resize, 0, 0, 1, 4);
    rl->addWidget(m_allowStretch, 1, 0, 1, 4);
    rl->addWidget(widthLabel, 2, 0);
    rl->addWidget(m_width, 2, 1);
    rl->addWidget(m_aspect, 2, 2, 1, 2);
    rl->addWidget(heightLabel, 3, 0);
    rl->addWidget(m_height, 3, 1);
    rl->addWidget(m_restrictWidth, 3, 2);
    rl->addWidget(m_restrictHeight, 3, 3);
    rl->addWidget(unitLabel, 4, 0);
    rl->addWidget(m_unit, 4, 1);
    rl->addWidget(m_qualityLabel, 5, 0);
    rl->addWidget(m_quality, 5, 1);
    rl->setColumnStretch(1, 1);

    // Start is the dialog's default: Enter in an edit starts a run.
    m_start = new QPushButton(tr("Start"), this);
    m_start->setDefault(true);
    m_cancel = new QPushButton(tr("Cancel"), this);
    m_cancel->setAutoDefault(false);
    auto* bl = new QHBoxLayout;
    bl->addStretch(1);
    bl->addWidget(m_start);
    bl->addWidget(m_cancel);

    auto* main = new QVBoxLayout(this);
    main->addWidget(folderBox);
    main->addWidget(nameBox);
    main->addWidget(formatBox);
    main->addWidget(resizeBox);
    main->addLayout(bl);
    // The dialog takes its layout's size and cannot be resized.
    main->setSizeConstraint(QLayout::SetFixedSize);

    // The boxes act on the state they change to, however it changes: a
    // click, the space bar or an assistive tool's toggle (which clicks
    // nothing). What the dialog sets itself is not a change of the user's.
    const auto follow = [this](QAbstractButton* box, void (CExportOptionDlg::*handler)(), bool onlyOn) {
        // Unchecking one radio of a pair emits toggled(false) as well. With onlyOn set, clicking
        // Specify folder runs only OnSpecifyFolder, never OnKeepFolder.
        connect(box, &QAbstractButton::toggled, this, [this, handler, onlyOn](bool on) {
            if (!m_writing && (on || !onlyOn)) (this->*handler)();
        });
    };
    // A radio acts as it is chosen; a check box either way.
    follow(m_keepFolder, &CExportOptionDlg::OnKeepFolder, true);
    follow(m_specifyFolder, &CExportOptionDlg::OnSpecifyFolder, true);
    follow(m_keepName, &CExportOptionDlg::OnKeepName, true);
    follow(m_specifyName, &CExportOptionDlg::OnSpecifyName, true);
    follow(m_resize, &CExportOptionDlg::OnResizeImage, false);
    follow(m_aspect, &CExportOptionDlg::OnAspectRatio, false);
    // The restrict pair: unticking the set one sets it again.
    follow(m_restrictWidth, &CExportOptionDlg::OnRestrictWidth, false);
    follow(m_restrictHeight, &CExportOptionDlg::OnRestrictHeight, false);
    connect(m_selectFolder, &QPushButton::clicked, this, &CExportOptionDlg::OnSelectFolder);
    connect(m_option, &QPushButton::clicked, this, &CExportOptionDlg::OnOption);
    // Changing the format or typing a prefix refreshes only the example and the Option button,
    // with no full write-back, so the prefix's cursor stays where it is.
    connect(m_format, &QComboBox::currentIndexChanged, this, [this] { UpdateExample(true); });
    connect(m_prefixEdit, &QLineEdit::textChanged, this, [this] { UpdateExample(true); });
    connect(m_start, &QPushButton::clicked, this, &CExportOptionDlg::OnStart);
    connect(m_cancel, &QPushButton::clicked, this, &CExportOptionDlg::reject);
}

CExportOptions CExportOptionDlg::Entered() {
    // Reading first makes the result include edits no handler has taken yet, such as width text
    // just typed.
    ReadControls();
    return m_options;
}

void CExportOptionDlg::ReadControls() {
    CExportOptions& o = m_options;
    // Each choice is 1 when its Specify radio is checked and 0 otherwise, whatever the stored
    // value was.
    o.m_nFolderChoice = m_specifyFolder->isChecked() ? 1 : 0;
    o.m_nNameChoice = m_specifyName->isChecked() ? 1 : 0;
    // The field shows the folder's name as text; the folder keeps its bytes
    // while the field shows it unchanged.
    o.m_strFolder = fileio::NameShownAs(m_folderEdit->text(), o.m_strFolder);
    o.m_strPrefix = m_prefixEdit->text();
    o.m_nFormat = m_format->currentIndex();
    o.m_bResize = m_resize->isChecked();
    o.m_bAllowStretch = m_allowStretch->isChecked();
    o.m_bAspectRatio = m_aspect->isChecked();
    o.m_bRestrictWidth = m_restrictWidth->isChecked();
    o.m_bRestrictHeight = m_restrictHeight->isChecked();
    o.m_strWidth = m_width->text();
    o.m_strHeight = m_height->text();
    o.m_nUnit = m_unit->currentIndex();
    o.m_nQuality = m_quality->currentIndex();
    o.m_bUpright = m_upright->isChecked();
}

void CExportOptionDlg::WriteControls() {
    // Setting the controls must not run their handlers back into the model.
    m_writing = true;
    const CExportOptions& o = m_options;
    {
        // The blockers silence the format and prefix signals only within this scope.
        const QSignalBlocker b1(m_format), b2(m_prefixEdit);
        m_keepFolder->setChecked(o.m_nFolderChoice == 0);
        m_specifyFolder->setChecked(o.m_nFolderChoice != 0);
        m_keepName->setChecked(o.m_nNameChoice == 0);
        m_specifyName->setChecked(o.m_nNameChoice != 0);
        SetTextIfChanged(m_folderEdit, fileio::ShownName(o.m_strFolder));
        SetTextIfChanged(m_prefixEdit, o.m_strPrefix);
        // An index outside a list leaves it without a selection.
        m_format->setCurrentIndex(o.m_nFormat >= 0 && o.m_nFormat < m_format->count() ? o.m_nFormat : -1);
        m_unit->setCurrentIndex(o.m_nUnit >= 0 && o.m_nUnit < m_unit->count() ? o.m_nUnit : -1);
        m_quality->setCurrentIndex(o.m_nQuality >= 0 && o.m_nQuality < m_quality->count() ? o.m_nQuality : -1);
        m_resize->setChecked(o.m_bResize);
        m_allowStretch->setChecked(o.m_bAllowStretch);
        m_aspect->setChecked(o.m_bAspectRatio);
        m_restrictWidth->setChecked(o.m_bRestrictWidth);
        m_restrictHeight->setChecked(o.m_bRestrictHeight);
        m_upright->setChecked(o.m_bUpright);
        SetTextIfChanged(m_width, o.m_strWidth);
        SetTextIfChanged(m_height, o.m_strHeight);
    }
    // Enabling comes from the options after their rules ran, not from the controls.
    const ExportControlStates& c = m_options.Controls();
    m_folderEdit->setEnabled(c.folderEdit);
    m_selectFolder->setEnabled(c.selectFolder);
    m_prefixEdit->setEnabled(c.prefixEdit);
    m_width->setEnabled(c.widthEdit);
    m_height->setEnabled(c.heightEdit);
    m_unit->setEnabled(c.unitList);
    m_allowStretch->setEnabled(c.allowStretch);
    m_aspect->setEnabled(c.aspectRatio);
    m_restrictWidth->setEnabled(c.restrictWidth);
    m_restrictHeight->setEnabled(c.restrictHeight);
    m_quality->setEnabled(c.qualityList);
    m_qualityLabel->setEnabled(c.qualityList);
    // It is cleared before UpdateExample, which returns at once while it is set. False is passed
    // because the controls now just mirror m_options.
    m_writing = false;
    UpdateExample(false);
}

void CExportOptionDlg::UpdateExample(bool readControls) {
    if (m_writing) return;
    if (readControls) ReadControls();
    m_example->setText(m_options.UpdateExample());
    m_example->setToolTip(m_example->text());
    // Whether Option is enabled depends on the format, so it is refreshed here even when only the
    // format changed.
    m_option->setEnabled(m_options.Controls().optionButton);
}

// The handlers read before applying a rule, so text typed into the fields is not lost when
// WriteControls rewrites them from m_options.
void CExportOptionDlg::OnKeepName() {
    ReadControls();
    m_options.OnKeepName();
    WriteControls();
}

void CExportOptionDlg::OnSpecifyName() {
    ReadControls();
    m_options.OnSpecifyName();
    WriteControls();
}

void CExportOptionDlg::OnKeepFolder() {
    ReadControls();
    m_options.OnKeepFolder();
    WriteControls();
}

void CExportOptionDlg::OnSpecifyFolder() {
    ReadControls();
    m_options.OnSpecifyFolder();
    WriteControls();
}

void CExportOptionDlg::OnResizeImage() {
    // The box has toggled itself; the flag follows it and its rule applies.
    ReadControls();
    m_options.ApplyResizeRule();
    WriteControls();
}

void CExportOptionDlg::OnAspectRatio() {
    ReadControls();
    m_options.ApplyAspectRule();
    WriteControls();
}

void CExportOptionDlg::OnRestrictWidth() {
    ReadControls();
    m_options.OnRestrictWidth();
    WriteControls();
}

void CExportOptionDlg::OnRestrictHeight() {
    ReadControls();
    m_options.OnRestrictHeight();
    WriteControls();
}

void CExportOptionDlg::OnOption() {
    ReadControls();
    const ExportFormat* row = GetExportFormat(m_options.m_nFormat);
    // The quality dialog is offered only for JPEG; an index outside the format list also returns
    // here.
    if (!row || row->format != ImageFormat::Jpg) return;  // JPEG only
    CQualityDlg dlg(this);
    // Negatives are clamped before converting to unsigned: -1 becomes 0 rather than wrapping to
    // 4294967295.
    dlg.m_nQuality = unsigned(std::max(0, m_options.m_nJpegQuality));
    dlg.m_nXResolution = unsigned(std::max(0, m_options.m_nXResolution));
    dlg.m_nYResolution = unsigned(std::max(0, m_options.m_nYResolution));
    // Cancelling keeps the old values. The accepted ones go straight into m_options, since no
    // control on this dialog shows them.
    if (dlg.exec() != QDialog::Accepted) return;
    m_options.m_nJpegQuality = int(dlg.m_nQuality);
    m_options.m_nXResolution = int(dlg.m_nXResolution);
    m_options.m_nYResolution = int(dlg.m_nYResolution);
}

void CExportOptionDlg::OnSelectFolder() {
    // The first browse starts in the documents folder, and later ones start in the folder chosen
    // last.
    if (m_options.m_strRememberedFolder.isEmpty())
        m_options.m_strRememberedFolder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    FolderBrowser browse = s_browser ? s_browser : &BrowseWithFileDialog;
    const QString path = browse(this, tr("Select export folder for images."), m_options.m_strRememberedFolder);
    if (path.isEmpty()) return;  // cancelled: nothing changes
    // The controls are read only after a folder is chosen, so other edits are kept and the folder
    // then overrides the read one.
    ReadControls();
    // The path is stored with native separators; on Windows "C:/Photos" becomes "C:\Photos".
    m_options.m_strFolder = QDir::toNativeSeparators(path);
    m_options.m_strRememberedFolder = m_options.m_strFolder;
    WriteControls();
}

void CExportOptionDlg::OnStart() {
    ReadControls();
    CBatchExporter exporter(m_options);
    exporter.SetObjects(m_objects ? m_objects() : std::vector<const CDrawObj*>{});
    exporter.SetWorkerCount(0);
    // The run's own copy of the rows: its workers read them while the
    // progress window lets events through.
    const std::vector<BatchRow> rows = m_rows ? m_rows() : std::vector<BatchRow>{};
    // Only the progress window takes input while the run goes on.
    setEnabled(false);
    CExportWindow window;
    // Run returns only when the run is over, and the dialog keeps its result.
    m_lastResult = exporter.Run(rows, window);
    setEnabled(true);
    // After the run, m_options is written back to every control and the enabling rules are applied
    // again.
    WriteControls();
    // A refused prefix is the field to mend.
    if (m_lastResult->stop == CBatchExporter::Stop::NotStarted && m_options.m_nNameChoice == 1 &&
        !CExportOptions::PrefixError(m_options.m_strPrefix).isEmpty()) {
        m_prefixEdit->setFocus(Qt::OtherFocusReason);
        m_prefixEdit->selectAll();
    }
}

}  // namespace ombrevane
