#pragma once
// The application: brings up the process-wide services in a fixed order
// (splash, undo manager, profile, document, main frame), opens a layout
// named on the command line, shows the main window maximised with the last
// browsed folder and offers the tip of the day; ExitInstance takes down what
// InitInstance made. It also carries About, Tip of the Day and the recent
// layout files.

#include "quillane/document/commandregistry.h"
#include "quillane/shell/pageviewfactory.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <memory>

class CProgressPopup;
class CQtFontChooser;
class CQtMessageBoxes;
class CQtSourceChooser;
class IPrinterService;
class ISourceChooser;

namespace quillane {

class CMainFrame;
class CQtImageEditorServices;
class CQtImagePropertiesDialog;
class CQtDocPropertiesDialog;
class CQuillaneDoc;
class CTipOfDayDlg;

class CQuillaneApp : public QObject {
    Q_OBJECT
public:
    static constexpr int kRecentFiles = 8;
    static inline const QString kVersion = QStringLiteral("2.10");
    static inline const QString kProfileName = QStringLiteral("Quillane");
    static inline const QString kSplashPicture = QStringLiteral(":/quillane/splash.png");
    static constexpr int kSplashSeconds = 3;

    explicit CQuillaneApp(PageViewFactory viewFactory = {}, QObject* parent = nullptr);
    ~CQuillaneApp() override;

    // The command line (program name first): an optional layout file and
    // --quit-after-paint. False (with the parser's message on stderr, and
    // in a message box once start-up shows the main window) for an unknown
    // option.
    bool ParseCommandLine(const QStringList& arguments);
    bool QuitAfterPaint() const { return m_bQuitAfterPaint; }
    QString LayoutArgument() const { return m_strLayout; }

    // Start-up. False when the main window cannot be built; a layout that
    // cannot be read is reported and leaves an empty document, never a
    // half-built window.
    bool InitInstance();
    int ExitInstance();

    void ShowTipAtStartup();
    void OnAppAbout();
    void OnTipOfTheDay();
    void OnFileNew();
    void OnFileOpen();
    bool OnFileSave();
    bool OnFileSaveAs();
    bool OpenDocumentFile(const QString& path);
    // A layout of the recent-file list; one that is gone leaves the list.
    bool OpenRecentFile(const QString& path);

    CMainFrame* MainFrame() const { return m_pMainFrame.get(); }
    CQuillaneDoc* Document() const { return m_pDoc.get(); }
    CTipOfDayDlg* StartupTip() const;
    CProgressPopup* ProgressPopup() const { return m_pProgress.get(); }
    int MenuStyle() const { return m_nMenuStyle; }
    QStringList RecentFiles() const { return m_recentFiles; }
    // What start-up did, in order (for checks of the order).
    QStringList StartupSteps() const { return m_steps; }

    // Where the tips file is looked for (beside the program unless set).
    QString TipsPath() const;
    void SetTipsPath(const QString& path) { m_strTipsPath = path; }
    // The folder the browser starts in: the stored one, else the user's
    // documents folder, else the home folder.
    static QString DefaultImageFolder();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AddCommands();
    void AddToRecentFileList(const QString& path);
    void SaveRecentFiles();
    void LoadRecentFiles();
    bool SaveModified();

    PageViewFactory m_viewFactory;
    std::unique_ptr<CQuillaneDoc> m_pDoc;
    std::unique_ptr<CMainFrame> m_pMainFrame;
    std::unique_ptr<CProgressPopup> m_pProgress;
    std::unique_ptr<IPrinterService> m_pPrinters;
    IPrinterService* m_pPreviousPrinters = nullptr;
    // The windows of the seams, installed unless a test installed its own.
    std::unique_ptr<CQtMessageBoxes> m_pMessageBoxes;
    std::unique_ptr<CQtFontChooser> m_pFontChooser;
    std::unique_ptr<CQtSourceChooser> m_pSourceChooser;
    std::unique_ptr<CQtImageEditorServices> m_pImageEditor;
    bool m_bOwnImageEditor = false;
    bool m_bOwnMessageBoxes = false;
    bool m_bOwnFontChooser = false;
    bool m_bOwnSourceChooser = false;
    std::unique_ptr<CQtImagePropertiesDialog> m_pImageProperties;
    bool m_bOwnImageProperties = false;
    std::unique_ptr<CQtDocPropertiesDialog> m_pDocProperties;
    bool m_bOwnDocProperties = false;
    QPointer<CTipOfDayDlg> m_pTip;
    QStringList m_recentFiles;
    QStringList m_steps;
    QString m_strLayout;
    QString m_strArgumentError;
    QString m_strTipsPath;
    int m_nMenuStyle = 2;
    bool m_bQuitAfterPaint = false;
    bool m_bPainted = false;
    bool m_bInitialised = false;
    bool m_bOwnProfile = false;
    // New, Save and Save As.
    CCommandSet m_commands;
};

}  // namespace quillane
