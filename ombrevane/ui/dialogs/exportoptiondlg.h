#pragma once
// The export options dialog: where the stamped pictures go and under which
// names, in which format and quality, and whether and how they are resized.
// It mirrors the settings model (CExportOptions), which loads the profile
// section "Export Option" when the dialog opens and saves it when Start is
// pressed. Start runs the batch over the pictures and the watermark that
// its two providers hand it, under the progress window, and leaves the
// dialog open; Cancel closes it.

#include "ombrevane/core/batchexporter.h"
#include "ombrevane/core/exportoptions.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class CRichToolTip;

namespace ombrevane {

class CExportOptionDlg : public QDialog {
    Q_OBJECT
public:
    using RowsProvider = std::function<std::vector<BatchRow>()>;
    using ObjectsProvider = std::function<std::vector<const CDrawObj*>()>;
    // The folder chooser: (owner, title, initial folder) -> the chosen
    // folder, empty when cancelled.
    using FolderBrowser = QString (*)(QWidget* owner, const QString& title, const QString& initial);

    // Starts from `entered` (what the dialog held when it closed before)
    // when given, else from the profile.
    CExportOptionDlg(RowsProvider rows, ObjectsProvider objects, QWidget* parent = nullptr,
                     const CExportOptions* entered = nullptr);
    ~CExportOptionDlg() override;

    // The chooser Select Folder uses (null puts the file dialog back);
    // returns the previous one (null for the file dialog).
    static FolderBrowser InstallFolderBrowser(FolderBrowser browser);

    const CExportOptions& Options() const { return m_options; }
    // The settings as the controls show them now.
    CExportOptions Entered();
    // What the last Start did (nothing before the first Start).
    const std::optional<CBatchExporter::Result>& LastResult() const { return m_lastResult; }

    // The controls, for those who drive the dialog.
    QRadioButton* KeepFolderRadio() const { return m_keepFolder; }
    QRadioButton* SpecifyFolderRadio() const { return m_specifyFolder; }
    QLineEdit* FolderEdit() const { return m_folderEdit; }
    QPushButton* SelectFolderButton() const { return m_selectFolder; }
    QRadioButton* KeepNameRadio() const { return m_keepName; }
    QRadioButton* SpecifyNameRadio() const { return m_specifyName; }
    QLineEdit* PrefixEdit() const { return m_prefixEdit; }
    QLabel* ExampleLabel() const { return m_example; }
    QComboBox* FormatList() const { return m_format; }
    QPushButton* OptionButton() const { return m_option; }
    QCheckBox* ResizeCheck() const { return m_resize; }
    QCheckBox* UprightCheck() const { return m_upright; }
    QCheckBox* AllowStretchCheck() const { return m_allowStretch; }
    QLineEdit* WidthEdit() const { return m_width; }
    QLineEdit* HeightEdit() const { return m_height; }
    QComboBox* UnitList() const { return m_unit; }
    QCheckBox* AspectRatioCheck() const { return m_aspect; }
    QCheckBox* RestrictWidthCheck() const { return m_restrictWidth; }
    QCheckBox* RestrictHeightCheck() const { return m_restrictHeight; }
    QComboBox* QualityList() const { return m_quality; }
    QLabel* QualityLabel() const { return m_qualityLabel; }
    QPushButton* StartButton() const { return m_start; }
    QPushButton* CancelButton() const { return m_cancel; }
    CRichToolTip* ToolTip() const { return m_tooltip; }

public slots:
    void OnStart();
    void OnOption();
    void OnSelectFolder();

private:
    void BuildControls();
    // Controls -> model (the data exchange's read direction).
    void ReadControls();
    // Model -> controls: values, enabling and the example label.
    void WriteControls();
    void UpdateExample(bool readControls);

    void OnKeepName();
    void OnSpecifyName();
    void OnKeepFolder();
    void OnSpecifyFolder();
    void OnResizeImage();
    void OnAspectRatio();
    void OnRestrictWidth();
    void OnRestrictHeight();

    RowsProvider m_rows;
    ObjectsProvider m_objects;
    CExportOptions m_options;
    std::optional<CBatchExporter::Result> m_lastResult;
    bool m_writing = false;

    QRadioButton* m_keepFolder = nullptr;
    QRadioButton* m_specifyFolder = nullptr;
    QLineEdit* m_folderEdit = nullptr;
    QPushButton* m_selectFolder = nullptr;
    QRadioButton* m_keepName = nullptr;
    QRadioButton* m_specifyName = nullptr;
    QLineEdit* m_prefixEdit = nullptr;
    QLabel* m_example = nullptr;
    QComboBox* m_format = nullptr;
    QPushButton* m_option = nullptr;
    QCheckBox* m_upright = nullptr;
    QCheckBox* m_resize = nullptr;
    QCheckBox* m_allowStretch = nullptr;
    QLineEdit* m_width = nullptr;
    QLineEdit* m_height = nullptr;
    QComboBox* m_unit = nullptr;
    QCheckBox* m_aspect = nullptr;
    QCheckBox* m_restrictWidth = nullptr;
    QCheckBox* m_restrictHeight = nullptr;
    QLabel* m_qualityLabel = nullptr;
    QComboBox* m_quality = nullptr;
    QPushButton* m_start = nullptr;
    QPushButton* m_cancel = nullptr;
    CRichToolTip* m_tooltip = nullptr;
};

}  // namespace ombrevane
