#pragma once
// The export's save dialog: the picture types the editor writes, an
// "&Options..." button for the JPEG quality and resolution or the TIFF/GIF
// compression, and the file name's extension following the chosen type.
// Folders and names are listed and handed back by their bytes (CFileDlg).

#include "platform/image/imagetypes.h"
#include "platform/widgets/filedlg.h"

class QPushButton;

namespace quillane {

class CFileSaveDlg : public CFileDlg {
    Q_OBJECT
public:
    // format: the format proposed (a row of the export table).
    CFileSaveDlg(const QString& name, ImageFormat format, QWidget* parent = nullptr);

    unsigned m_nQuality = 0;
    unsigned m_nXResolution = 0;
    unsigned m_nYResolution = 0;
    unsigned m_dwEncodeOption = 0;

    // The format of the selected filter.
    ImageFormat SelectedFormat() const;
    // The format the file will be saved as, which Options sets up: the
    // typed name's extension decides (the save follows it), the selected
    // filter only when the name has no picture extension.
    ImageFormat SaveFormat() const;
    QPushButton* OptionsButton() const { return m_pOptions; }
    // The name in the file-name box after a change to `format`: the typed
    // name with its extension replaced by the format's.
    static QString NameForFormat(const QString& typed, ImageFormat format);

    void OnOptions();

    // A file the dialog refuses to take (with `message` shown, the dialog
    // staying open), before it asks whether to replace it.
    void Protect(const QString& path, const QString& message);

protected:
    bool MaySaveAs(const QString& path) override;

private:
    void OnTypeChanged();
    void UpdateOptions();
    QString CurrentName() const;
    void SetCurrentName(const QString& name);

    QPushButton* m_pOptions = nullptr;
    QString m_strProtected, m_strProtectedMessage;
};

}  // namespace quillane
