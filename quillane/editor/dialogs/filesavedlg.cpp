#include "quillane/editor/dialogs/filesavedlg.h"

#include "common/widgets/qualitydlg.h"
#include "platform/fileio/filenames.h"
#include "platform/ui/messagebox.h"
#include "quillane/editor/dialogs/tifgifoptionsdlg.h"
#include "quillane/editor/imagefiletypes.h"

#include <QLineEdit>
#include <QPushButton>

namespace quillane {

namespace {
bool HasOptions(int type) { return type == 1 || type == 2 || type == 5; }  // GIF, JPEG, TIFF

// The filter of the type proposed; JPEG for a type the export cannot write.
QString FilterOfType(int type) {
    const int chosen = ImageTypeToFilterIndex(type, true) >= 0 ? type : 2;
    return BuildImageFileFilter(true).value(ImageTypeToFilterIndex(chosen, true));
}
}  // namespace

CFileSaveDlg::CFileSaveDlg(const QString& name, int type, QWidget* parent)
    : CFileDlg(parent, Mode::Save, tr("Save as image file"), name, BuildImageFileFilter(true), FilterOfType(type)) {
    setObjectName(QStringLiteral("ExportDialog"));
    SetDefaultSuffix(DefaultExtension(SelectedType()));

    m_pOptions = new QPushButton(tr("&Options..."), this);
    m_pOptions->setAccessibleName(tr("Options"));
    m_pOptions->setAutoDefault(false);
    AddButton(m_pOptions);
    connect(m_pOptions, &QPushButton::clicked, this, &CFileSaveDlg::OnOptions);
    connect(this, &CFileDlg::filterSelected, this, &CFileSaveDlg::OnTypeChanged);
    connect(NameEdit(), &QLineEdit::textChanged, this, &CFileSaveDlg::UpdateOptions);
    UpdateOptions();
}

int CFileSaveDlg::SelectedType() const {
    return FilterIndexToImageType(int(BuildImageFileFilter(true).indexOf(SelectedFilter())), true);
}

int CFileSaveDlg::SaveType() const {
    const int typed = SaveTypeFromFileName(CurrentName());
    return typed >= 0 ? typed : SelectedType();
}

void CFileSaveDlg::UpdateOptions() { m_pOptions->setEnabled(HasOptions(SaveType())); }

QString CFileSaveDlg::NameForType(const QString& typed, int type) {
    const QString ext = DefaultExtension(type);
    if (typed.isEmpty() || ext.isEmpty()) return typed;
    return RemoveExtension(typed) + u'.' + ext;
}

QString CFileSaveDlg::CurrentName() const { return NameEdit()->text(); }

void CFileSaveDlg::SetCurrentName(const QString& name) { NameEdit()->setText(name); }

void CFileSaveDlg::OnTypeChanged() {
    const int type = SelectedType();
    SetCurrentName(NameForType(CurrentName(), type));
    SetDefaultSuffix(DefaultExtension(type));
    UpdateOptions();
}

void CFileSaveDlg::Protect(const QString& path, const QString& message) {
    m_strProtected = path;
    m_strProtectedMessage = message;
}

bool CFileSaveDlg::MaySaveAs(const QString& path) {
    if (m_strProtected.isEmpty() || !fileio::SameFile(path, m_strProtected)) return true;
    AfxMessageBox(m_strProtectedMessage, MB_OK | MB_ICONEXCLAMATION);
    return false;
}

void CFileSaveDlg::OnOptions() {
    const int type = SaveType();
    if (type == 2) {
        CQualityDlg dlg(this);
        dlg.m_nQuality = m_nQuality;
        dlg.m_nXResolution = m_nXResolution;
        dlg.m_nYResolution = m_nYResolution;
        if (dlg.exec() == QDialog::Accepted) {
            m_nQuality = dlg.m_nQuality;
            m_nXResolution = dlg.m_nXResolution;
            m_nYResolution = dlg.m_nYResolution;
        }
    } else if (type == 1 || type == 5) {
        CTifGifOptionsDlg dlg(this);
        dlg.m_nOption = m_dwEncodeOption;
        if (dlg.exec() == QDialog::Accepted) m_dwEncodeOption = dlg.m_nOption;
    }
}

}  // namespace quillane
