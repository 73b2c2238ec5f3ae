/*
 * Builds the camera page of the acquire wizard and keeps its public fields in step with its
 * widgets. Each radio, list and edit field runs a handler that copies the widget's value into a
 * field. initializePage sets the page up from the handed-in fields once per run. On every entry it
 * then adapts the page to the first page's camera or scanner answer and lists the removable
 * volumes again. validatePage rereads the widgets, refuses an empty folder or a missing card and
 * stores the scanner preference; Choice() then gathers the fields.
 */
#include "common/widgets/wizcameradlg.h"

#include "common/acquire/scansaver.h"
#include "common/widgets/wizacquiredlg.h"
#include "common/widgets/wizpropertysheet.h"

#include "platform/fileio/filenames.h"
#include "platform/profile/profile.h"
#include "platform/ui/messagebox.h"
#include "platform/widgets/filedlg.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace {

// The scanner preference is stored as "0" or "1"; initializePage reads anything but 1, an unset
// key included, as the default scanner.
constexpr const char* kSection = "TWAIN";
constexpr const char* kKey = "TwainSource";

}  // namespace

CWizCameraDlg::CWizCameraDlg(int position, QWidget* parent)
    : CWizPropertyPage(position, tr("Acquire Images"), parent), enumVolumes([] { return CRemovableMedia::List(); }) {
    auto* layout = new QVBoxLayout(this);

    auto* from = new QGroupBox(tr("Select where to get photos from"), this);
    auto* fromLayout = new QGridLayout(from);
    m_pCamera = new QRadioButton(tr("Acquire Direct from Camera(via TWAIN)"), from);
    m_pRemovable = new QRadioButton(tr("Acquire Photos from Removable Media(Memory Card)"), from);
    // The group makes the two source radios exclusive, so checking one unchecks the other and
    // fires its toggled(false), which the lambdas below ignore.
    auto* sources = new QButtonGroup(this);
    sources->addButton(m_pCamera, kCameraSource);
    sources->addButton(m_pRemovable, kRemovableSource);
    m_pMedia = new QComboBox(from);
    m_pMedia->setToolTip(tr("Acquire Photos from Removable Media(Memory Card) for digital camera."));
    fromLayout->addWidget(m_pCamera, 0, 0, 1, 2);
    fromLayout->addWidget(m_pRemovable, 1, 0, 1, 2);
    fromLayout->addWidget(new QLabel(tr("Select Media:"), from), 2, 0);
    fromLayout->addWidget(m_pMedia, 2, 1);
    fromLayout->setColumnStretch(1, 1);
    layout->addWidget(from);

    auto* save = new QGroupBox(tr("Save Option"), this);
    auto* saveLayout = new QGridLayout(save);
    m_pFolder = new QLineEdit(save);
    m_pSelectFolder = new QPushButton(tr("Select Folder"), save);
    m_pPrefix = new QLineEdit(save);
    m_pFormat = new QComboBox(save);
    // Rows follow ScanFormats() in order, so a combo index is a ScanFormats() index, which is what
    // m_nFormat holds.
    for (const ScanFormat& row : ScanFormats()) m_pFormat->addItem(tr(row.label));
    m_pExample = new QLabel(save);
    saveLayout->addWidget(new QLabel(tr("Save To Folder:"), save), 0, 0);
    saveLayout->addWidget(m_pFolder, 0, 1);
    saveLayout->addWidget(m_pSelectFolder, 0, 2);
    saveLayout->addWidget(new QLabel(tr("Saved File Prefix:"), save), 1, 0);
    saveLayout->addWidget(m_pPrefix, 1, 1, 1, 2);
    saveLayout->addWidget(new QLabel(tr("Save Format:"), save), 2, 0);
    saveLayout->addWidget(m_pFormat, 2, 1, 1, 2);
    saveLayout->addWidget(m_pExample, 3, 1, 1, 2);
    saveLayout->setColumnStretch(1, 1);
    layout->addWidget(save);

    auto* twain = new QGroupBox(tr("TWAIN Source"), this);
    auto* twainLayout = new QHBoxLayout(twain);
    m_pDefaultSource = new QRadioButton(tr("Use Default TWAIN Source"), twain);
    m_pPromptSource = new QRadioButton(tr("Prompt for TWAIN Source"), twain);
    auto* twainGroup = new QButtonGroup(this);
    twainGroup->addButton(m_pDefaultSource, 0);
    twainGroup->addButton(m_pPromptSource, 1);
    twainLayout->addWidget(m_pDefaultSource);
    twainLayout->addWidget(m_pPromptSource);
    twainLayout->addStretch(1);
    layout->addWidget(twain);
    layout->addStretch(1);

    // A source is taken as it is chosen, by a click, a key or an assistive
    // tool's toggle alike.
    connect(m_pCamera, &QRadioButton::toggled, this, [this](bool on) {
        if (on) OnCameraSource();
    });
    connect(m_pRemovable, &QRadioButton::toggled, this, [this](bool on) {
        if (on) OnRemovableSource();
    });
    connect(m_pSelectFolder, &QPushButton::clicked, this, &CWizCameraDlg::OnSelectFolder);
    connect(m_pFormat, &QComboBox::activated, this, &CWizCameraDlg::OnFormatChanged);
    connect(m_pPrefix, &QLineEdit::textChanged, this, &CWizCameraDlg::OnFormatChanged);
    connect(m_pMedia, &QComboBox::activated, this, &CWizCameraDlg::OnMediaChanged);
    connect(m_pFolder, &QLineEdit::textChanged, this, &CWizCameraDlg::OnFolderChanged);
}

QString CWizCameraDlg::ExampleText(int format, const QString& prefix) {
    if (format < 0 || format >= int(ScanFormats().size())) return {};
    // The extension's first character is dropped: for example, an extension ".jpg" and prefix
    // "Photo" give "Example:Photo0000.jpg,Photo0001.jpg".
    const QString ext = QLatin1String(ScanFormats()[size_t(format)].extension).mid(1);
    // The numbers a save gives first (it starts at 0000).
    return tr("Example:") + prefix + QStringLiteral("0000.") + ext + QLatin1Char(',') + prefix +
           QStringLiteral("0001.") + ext;
}

QString CWizCameraDlg::DriveRoot() const {
    // A drive index of -1 (no card chosen, or one refused as not ready) or one past the list gives
    // an empty root.
    return m_nDrive >= 0 && m_nDrive < int(m_strDrives.size()) ? m_strDrives[size_t(m_nDrive)] : QString();
}

AcquireChoice CWizCameraDlg::Choice() const {
    AcquireChoice choice;
    choice.acquireFrom = FirstPageChoseScanner() ? CWizAcquireDlg::kScanner : CWizAcquireDlg::kCamera;
    choice.sourceKind = m_nSourceKind;
    choice.folder = m_strSaveFolder;
    choice.prefix = m_strPrefix;
    choice.format = m_nFormat;
    choice.twainSource = m_nTwainSource;
    choice.mediaRoot = DriveRoot();
    return choice;
}

bool CWizCameraDlg::FirstPageChoseScanner() const {
    // Without a sheet, or when the first page is not the acquire page, the camera is assumed.
    if (!m_pSheet || m_pSheet->Pages().isEmpty()) return false;
    auto* first = qobject_cast<CWizAcquireDlg*>(m_pSheet->Pages().front());
    return first && first->AcquireFrom() == CWizAcquireDlg::kScanner;
}

void CWizCameraDlg::EnableTwainControls(bool on) {
    m_pPrefix->setEnabled(on);
    m_pFormat->setEnabled(on);
    m_pDefaultSource->setEnabled(on);
    m_pPromptSource->setEnabled(on);
}

void CWizCameraDlg::initializePage() {
    // QWizard calls initializePage each time the page is entered, after Back and Next too; the
    // flag keeps these defaults from overwriting what the user changed.
    if (!m_bInitialised) {
        // What the dialog's own start does, once per run.
        m_bInitialised = true;
        m_nSourceKind = kCameraSource;
        // No radio is checked before this, so checking the camera fires toggled, and that runs
        // OnCameraSource and enables the TWAIN controls.
        m_pCamera->setChecked(true);
        m_pPrefix->setText(m_strInitPrefix);
        m_strPrefix = m_strInitPrefix;
        m_pFolder->setText(fileio::ShownName(m_strSaveFolder));
        m_pFormat->setCurrentIndex(m_nFormat >= 0 && m_nFormat < m_pFormat->count() ? m_nFormat : 0);
        // setCurrentIndex does not emit activated, so the example line and m_nFormat are refreshed
        // by hand; an out-of-range m_nFormat falls back to the first row.
        OnFormatChanged();
        m_nTwainSource = CProfile::GetProfileString(kSection, kKey).toInt() == 1 ? 1 : 0;
        (m_nTwainSource == 1 ? m_pPromptSource : m_pDefaultSource)->setChecked(true);
    }
    // An arrived volume switches the page to the memory card; OnRemovableSource is called directly
    // because setChecked emits nothing when the radio is already checked.
    if (m_nMode == 1) {
        m_pRemovable->setChecked(true);
        OnRemovableSource();
    }
    // With the scanner chosen on the first page, the source choice does not apply: it is locked,
    // only the scan settings stay enabled and the media list is not rebuilt.
    if (FirstPageChoseScanner()) {
        m_pCamera->setEnabled(false);
        m_pRemovable->setEnabled(false);
        m_pMedia->setEnabled(false);
        EnableTwainControls(true);
    } else {
        m_pCamera->setEnabled(true);
        m_pRemovable->setEnabled(true);
        m_pMedia->setEnabled(m_nSourceKind == kRemovableSource);
        EnableTwainControls(m_nSourceKind == kCameraSource);
        // The card list is rebuilt on every entry, so a card inserted while the wizard runs shows
        // up; the earlier pick gives way to the arrived root or the first entry.
        EnumRemovableDrives();
    }
    // The arrival request is honoured once; entering the page again keeps the user's source.
    m_nMode = 0;
}

void CWizCameraDlg::OnCameraSource() {
    m_pMedia->setEnabled(false);
    EnableTwainControls(true);
    m_nSourceKind = kCameraSource;
}

void CWizCameraDlg::OnRemovableSource() {
    m_pMedia->setEnabled(true);
    EnableTwainControls(false);
    m_nSourceKind = kRemovableSource;
}

void CWizCameraDlg::OnFormatChanged() {
    m_nFormat = m_pFormat->currentIndex();
    m_strPrefix = m_pPrefix->text();
    m_pExample->setText(ExampleText(m_nFormat, m_strPrefix));
}

// The field shows the folder's name as text; the folder keeps its bytes
// while the field shows it unchanged.
void CWizCameraDlg::OnFolderChanged() { m_strSaveFolder = fileio::NameShownAs(m_pFolder->text(), m_strSaveFolder); }

void CWizCameraDlg::OnSelectFolder() {
    if (m_strSaveFolder.isEmpty())
        m_strSaveFolder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Listed by the folders' bytes: a folder whose name is not valid UTF-8
    // is entered and chosen as it is.
    const QString folder = CFileDlg::GetExistingFolder(this, tr("Select folder for images."), m_strSaveFolder);
    if (folder.isEmpty()) return;
    m_strSaveFolder = folder;
    m_pFolder->setText(fileio::ShownName(folder));
}

void CWizCameraDlg::EnumRemovableDrives() {
    m_pMedia->clear();
    m_strDrives.clear();
    int preselect = 0;
    // A null enumVolumes lists nothing, which leaves the combo empty and m_nDrive at -1.
    const std::vector<RemovableVolume> volumes = enumVolumes ? enumVolumes() : std::vector<RemovableVolume>{};
    for (const RemovableVolume& v : volumes) {
        // When several volumes share the arrived root, the last one wins; with no match the first
        // entry is preselected.
        if (!m_strArrivedRoot.isEmpty() && v.rootPath == m_strArrivedRoot) preselect = int(m_strDrives.size());
        m_pMedia->addItem(v.DisplayText());
        m_strDrives.push_back(v.rootPath);
    }
    m_pMedia->setCurrentIndex(m_strDrives.empty() ? -1 : preselect);
    m_nDrive = m_pMedia->currentIndex();
}

void CWizCameraDlg::OnMediaChanged() {
    m_nDrive = m_pMedia->currentIndex();
    // A card that is not ready is refused at once: the message shows and the selection is cleared,
    // so validatePage then asks for media.
    if (m_nDrive >= 0 && !CRemovableMedia::IsReady(DriveRoot())) {
        AfxMessageBox(tr("Drive not ready!"), MB_OK);
        m_nDrive = -1;
        m_pMedia->setCurrentIndex(-1);
    }
}

bool CWizCameraDlg::validatePage() {
    // The fields are reread from the widgets, so Finish hands out what the page shows.
    m_strPrefix = m_pPrefix->text();
    m_strSaveFolder = fileio::NameShownAs(m_pFolder->text(), m_strSaveFolder);
    m_nTwainSource = m_pPromptSource->isChecked() ? 1 : 0;
    // A card is required only for the memory-card source, and never when the first page chose the
    // scanner.
    if (m_pMedia->currentIndex() < 0 && m_nSourceKind == kRemovableSource && !FirstPageChoseScanner()) {
        AfxMessageBox(tr("Please select media type!"), MB_OK);
        return false;
    }
    if (m_pFolder->text().isEmpty()) {
        AfxMessageBox(tr("Saved path can not be empty!"), MB_OK);
        return false;
    }
    m_nDrive = m_pMedia->currentIndex();
    // The preference is written only when the page is accepted.
    CProfile::WriteProfileString(kSection, kKey, m_nTwainSource == 1 ? QStringLiteral("1") : QStringLiteral("0"));
    return true;
}
