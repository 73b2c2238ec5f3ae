/*
 * Runs the export's save dialog over the export filter list and works out which format the file
 * will be written in. The typed name's extension decides that format, and the selected filter
 * decides only when the name has none. Changing the filter rewrites the name's extension and the
 * default suffix. Every name edit or filter change re-checks whether Options applies. Options
 * keeps the JPEG quality and resolutions, or the TIFF/GIF encode option, in public members.
 */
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
bool HasOptions(ImageFormat format) {
    return format == ImageFormat::Gif || format == ImageFormat::Jpg || format == ImageFormat::Tif;
}

// The filter of the format proposed; JPEG for a format the export cannot write.
QString FilterOfFormat(ImageFormat format) {
    // A negative filter index means the format has no row in the export list, so JPEG's filter is
    // proposed instead.
    const ImageFormat chosen = FormatToFilterIndex(format, true) >= 0 ? format : ImageFormat::Jpg;
    return BuildImageFileFilter(true).value(FormatToFilterIndex(chosen, true));
}
}  // namespace

CFileSaveDlg::CFileSaveDlg(const QString& name, ImageFormat format, QWidget* parent)
    : CFileDlg(parent, Mode::Save, tr("Save as image file"), name, BuildImageFileFilter(true), FilterOfFormat(format)) {
    setObjectName(QStringLiteral("ExportDialog"));
    SetDefaultSuffix(DefaultExtension(SelectedFormat()));

    m_pOptions = new QPushButton(tr("&Options..."), this);
    m_pOptions->setAccessibleName(tr("Options"));
    // Without this, the Options button could become the dialog's default when focused and take
    // Enter.
    m_pOptions->setAutoDefault(false);
    AddButton(m_pOptions);
    connect(m_pOptions, &QPushButton::clicked, this, &CFileSaveDlg::OnOptions);
    connect(this, &CFileDlg::filterSelected, this, &CFileSaveDlg::OnTypeChanged);
    // Typing an extension can change SaveFormat, so the button is re-checked on every edit.
    connect(NameEdit(), &QLineEdit::textChanged, this, &CFileSaveDlg::UpdateOptions);
    UpdateOptions();
}

ImageFormat CFileSaveDlg::SelectedFormat() const {
    return FilterIndexToFormat(int(BuildImageFileFilter(true).indexOf(SelectedFilter())), true);
}

ImageFormat CFileSaveDlg::SaveFormat() const {
    const ImageFormat typed = SaveFormatFromFileName(CurrentName());
    // For example, "a.png" typed while the JPEG filter is selected saves as PNG.
    return typed != ImageFormat::Unknown ? typed : SelectedFormat();
}

void CFileSaveDlg::UpdateOptions() { m_pOptions->setEnabled(HasOptions(SaveFormat())); }

QString CFileSaveDlg::NameForFormat(const QString& typed, ImageFormat format) {
    const QString ext = DefaultExtension(format);
    // An empty name, or a format with no default extension, leaves the typed text as it is.
    if (typed.isEmpty() || ext.isEmpty()) return typed;
    return RemoveExtension(typed) + u'.' + ext;
}

QString CFileSaveDlg::CurrentName() const { return NameEdit()->text(); }

void CFileSaveDlg::SetCurrentName(const QString& name) { NameEdit()->setText(name); }

void CFileSaveDlg::OnTypeChanged() {
    const ImageFormat format = SelectedFormat();
    // The name is rewritten before UpdateOptions runs, because the new extension now decides
    // SaveFormat.
    SetCurrentName(NameForFormat(CurrentName(), format));
    SetDefaultSuffix(DefaultExtension(format));
    UpdateOptions();
}

void CFileSaveDlg::Protect(const QString& path, const QString& message) {
    m_strProtected = path;
    m_strProtectedMessage = message;
}

bool CFileSaveDlg::MaySaveAs(const QString& path) {
    // When nothing is protected, or SameFile finds a different file, the save goes on.
    if (m_strProtected.isEmpty() || !fileio::SameFile(path, m_strProtected)) return true;
    AfxMessageBox(m_strProtectedMessage, MB_OK | MB_ICONEXCLAMATION);
    return false;
}

void CFileSaveDlg::OnOptions() {
    const ImageFormat format = SaveFormat();
    if (format == ImageFormat::Jpg) {
        CQualityDlg dlg(this);
        // The dialog opens with the last values taken, and they are copied back only when it is
        // accepted.
        dlg.m_nQuality = m_nQuality;
        dlg.m_nXResolution = m_nXResolution;
        dlg.m_nYResolution = m_nYResolution;
        if (dlg.exec() == QDialog::Accepted) {
            m_nQuality = dlg.m_nQuality;
            m_nXResolution = dlg.m_nXResolution;
            m_nYResolution = dlg.m_nYResolution;
        }
    } else if (format == ImageFormat::Gif || format == ImageFormat::Tif) {
        CTifGifOptionsDlg dlg(this);
        dlg.m_nOption = m_dwEncodeOption;
        if (dlg.exec() == QDialog::Accepted) m_dwEncodeOption = dlg.m_nOption;
    }
}

}  // namespace quillane
