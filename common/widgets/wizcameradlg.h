#pragma once
// Second page of the Acquire wizard: where pictures come from (a
// camera through the scanner interface, or a memory card), which card, the
// folder that receives them and, for scans, the name prefix, the format and
// whether the scanner is asked for each time. Finish checks the choice and
// remembers the scanner preference ("TWAIN", "TwainSource").

#include "common/acquire/removablemedia.h"
#include "common/widgets/wizpropertypage.h"

#include <functional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// What the wizard answered, for the run that follows it.
struct AcquireChoice {
    int acquireFrom = 0;  // 0 camera, 1 scanner
    int sourceKind = 0;   // 0 camera through the scanner interface, 1 removable media
    QString folder;       // where the pictures go
    QString prefix = QStringLiteral("Photo");
    int format = 0;       // 0 JPG, 1 BMP, 2 TIF, 3 PNG
    int twainSource = 0;  // 0 default scanner, 1 prompt
    QString mediaRoot;    // the card's mount point
};

class CWizCameraDlg : public CWizPropertyPage {
    Q_OBJECT
public:
    static constexpr int kCameraSource = 0;
    static constexpr int kRemovableSource = 1;

    explicit CWizCameraDlg(int position = kLast, QWidget* parent = nullptr);

    // ---- handed in before the run
    QString m_strSaveFolder;  // also handed out: the folder chosen
    QString m_strInitPrefix;
    int m_nFormat = 0;  // a row of ScanFormats(): 0 JPG, 1 BMP, 2 TIF, 3 PNG; also handed out
    int m_nMode = 0;    // 1: a volume arrived; its root is preselected
    QString m_strArrivedRoot;
    // Where the media list comes from (the mounted removable USB volumes).
    std::function<std::vector<RemovableVolume>()> enumVolumes;

    // ---- handed out after Finish
    int m_nSourceKind = -1;   // kCameraSource or kRemovableSource
    int m_nTwainSource = -1;  // 0 default scanner, 1 prompt
    QString m_strPrefix;
    std::vector<QString> m_strDrives;  // root of each media entry, in list order
    int m_nDrive = -1;
    QString DriveRoot() const;
    // This page's answers with the first page's choice of source.
    AcquireChoice Choice() const;

    // "Example:%s0001.JPG,%s0002.JPG" and the like; empty for another index.
    static QString ExampleText(int format, const QString& prefix);

    void initializePage() override;
    bool validatePage() override;

    // Handlers (public for the wizard's caller and tests).
    void OnCameraSource();
    void OnRemovableSource();
    void OnFormatChanged();
    void OnMediaChanged();
    void OnFolderChanged();
    void OnSelectFolder();
    void EnumRemovableDrives();

    QRadioButton* CameraRadio() const { return m_pCamera; }
    QRadioButton* RemovableRadio() const { return m_pRemovable; }
    QComboBox* MediaList() const { return m_pMedia; }
    QComboBox* FormatList() const { return m_pFormat; }
    QLineEdit* PrefixEdit() const { return m_pPrefix; }
    QLineEdit* FolderEdit() const { return m_pFolder; }
    QLabel* ExampleLabel() const { return m_pExample; }
    QRadioButton* DefaultSourceRadio() const { return m_pDefaultSource; }
    QRadioButton* PromptSourceRadio() const { return m_pPromptSource; }

private:
    bool FirstPageChoseScanner() const;
    void EnableTwainControls(bool on);

    QRadioButton* m_pCamera;
    QRadioButton* m_pRemovable;
    QComboBox* m_pMedia;
    QLineEdit* m_pFolder;
    QPushButton* m_pSelectFolder;
    QLineEdit* m_pPrefix;
    QComboBox* m_pFormat;
    QLabel* m_pExample;
    QRadioButton* m_pDefaultSource;
    QRadioButton* m_pPromptSource;
    bool m_bInitialised = false;
};
