#include "quillane/editor/dialogs/filesavedlg.h"

#include "common/widgets/qualitydlg.h"
#include "platform/ui/messagebox.h"
#include "quillane/editor/dialogs/tifgifoptionsdlg.h"
#include "quillane/editor/imagefiletypes.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

namespace quillane {

namespace {
bool HasOptions(int type) { return type == 1 || type == 2 || type == 5; }  // GIF, JPEG, TIFF
}  // namespace

CFileSaveDlg::CFileSaveDlg(const QString& name, int type, QWidget* parent) : QFileDialog(parent) {
    setObjectName(QStringLiteral("ExportDialog"));
    setWindowTitle(tr("Save as image file"));
    // The program's own dialog: the Options button lives inside it.
    setOption(QFileDialog::DontUseNativeDialog);
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    setNameFilters(BuildImageFileFilter(true));
    const int index = ImageTypeToFilterIndex(type, true);
    const int chosen = index >= 0 ? type : 2;
    selectNameFilter(BuildImageFileFilter(true).value(ImageTypeToFilterIndex(chosen, true)));
    setDefaultSuffix(DefaultExtension(chosen));
    if (!name.isEmpty()) selectFile(name);

    m_pOptions = new QPushButton(tr("&Options..."), this);
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->addWidget(m_pOptions, grid->rowCount(), grid->columnCount() - 1);
    connect(m_pOptions, &QPushButton::clicked, this, &CFileSaveDlg::OnOptions);
    connect(this, &QFileDialog::filterSelected, this, &CFileSaveDlg::OnTypeChanged);
    if (auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        connect(edit, &QLineEdit::textChanged, this, &CFileSaveDlg::UpdateOptions);
    UpdateOptions();
}

int CFileSaveDlg::SelectedType() const {
    return FilterIndexToImageType(int(BuildImageFileFilter(true).indexOf(selectedNameFilter())), true);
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

QString CFileSaveDlg::CurrentName() const {
    const auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    return edit ? edit->text() : QString();
}

void CFileSaveDlg::SetCurrentName(const QString& name) {
    if (auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) edit->setText(name);
}

void CFileSaveDlg::OnTypeChanged() {
    const int type = SelectedType();
    SetCurrentName(NameForType(CurrentName(), type));
    setDefaultSuffix(DefaultExtension(type));
    UpdateOptions();
}

void CFileSaveDlg::Protect(const QString& path, const QString& message) {
    m_strProtected = path;
    m_strProtectedMessage = message;
}

void CFileSaveDlg::accept() {
    const QStringList chosen = selectedFiles();
    if (!m_strProtected.isEmpty() && !chosen.isEmpty() && IsSameFile(chosen.front(), m_strProtected)) {
        AfxMessageBox(m_strProtectedMessage, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    QFileDialog::accept();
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
