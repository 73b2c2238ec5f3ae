#include "quillane/shell/quillaneapp.h"

#include "common/programdata.h"
#include "quillane/document/commandids.h"
#include "quillane/document/documentview.h"
#include "quillane/document/quillanedoc.h"
#include "quillane/document/undo/undomanager.h"
#include "quillane/editor/qtimageeditorservices.h"
#include "quillane/layout/dialogs/qtdocpropertiesdialog.h"
#include "quillane/layout/dialogs/qtimagepropertiesdialog.h"
#include "quillane/layout/pagelayoutwnd.h"
#include "quillane/layout/pagepicturesource.h"
#include "quillane/layout/quillaneview.h"
#include "quillane/shell/listcontainerwnd.h"
#include "quillane/shell/mainframe.h"
#include "quillane/shell/splashwnd.h"
#include "quillane/shell/startupmessages.h"
#include "quillane/shell/thumblist.h"
#include "quillane/shell/tipofdaydlg.h"

#include "common/acquire/sourcechooser.h"
#include "common/fontchooser.h"
#include "common/progresswindow.h"
#include "common/widgets/progresspopup.h"
#include "common/widgets/qtfontchooser.h"
#include "common/widgets/qtsourcechooser.h"
#include "common/widgets/screenfit.h"
#include "common/widgets/uitranslations.h"
#include "platform/fileio/filenames.h"
#include "platform/profile/profile.h"
#include "platform/ui/messagebox.h"
#include "platform/widgets/filedlg.h"
#include "platform/widgets/qtmessagebox.h"
#include "platform/widgets/qtprinterservice.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>

#include <cstdio>
#include <type_traits>
#include <utility>

namespace quillane {

namespace {

const QString kRecentSection = QStringLiteral("Recent File List");

// Installs `impl` through `install` unless another one is installed already
// (a test's fake stays); true when it did.
template <class I>
bool InstallUnlessSet(I* (*install)(I*), std::type_identity_t<I>* impl) {
    I* current = install(nullptr);
    install(current ? current : impl);
    return current == nullptr;
}

}  // namespace

CQuillaneApp::CQuillaneApp(PageViewFactory viewFactory, QObject* parent)
    : QObject(parent), m_viewFactory(std::move(viewFactory)) {}

CQuillaneApp::~CQuillaneApp() {
    if (m_bInitialised) ExitInstance();
}

CTipOfDayDlg* CQuillaneApp::StartupTip() const { return m_pTip; }

bool CQuillaneApp::ParseCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(tr("Photo layout"));
    parser.addPositionalArgument(QStringLiteral("layout"), tr("A layout file (.qlx) to open."));
    const QCommandLineOption quit(QStringLiteral("quit-after-paint"),
                                  tr("Quit as soon as the main window has painted once (start-up timing)."));
    parser.addOption(quit);
    // The parser reads every argument even when one is unknown, so a timing
    // run keeps its flag and its messages stay on the terminal.
    const bool parsed = parser.parse(arguments);
    m_bQuitAfterPaint = parser.isSet(quit);
    if (!parsed) {
        // Said on the terminal, and in a message once the window is up.
        m_strArgumentError = parser.errorText();
        std::fprintf(stderr, "%s\n", qPrintable(m_strArgumentError));
        return false;
    }
    m_strArgumentError.clear();
    const QStringList files = parser.positionalArguments();
    m_strLayout = files.isEmpty() ? QString() : files.front();
    return true;
}

QString CQuillaneApp::TipsPath() const {
    if (!m_strTipsPath.isEmpty()) return m_strTipsPath;
    // The Chinese interface has tips of its own; English where they are missing.
    if (CUiTranslations::IsSimplifiedChinese(QLocale())) {
        QString chinese = ProgramDataFile(
            QStringLiteral("quillane"),
            QStringLiteral("Tips_") + CUiTranslations::ChineseSuffix() + QStringLiteral(".tip"));
        if (QFileInfo::exists(chinese)) return chinese;
    }
    return ProgramDataFile(QStringLiteral("quillane"), QStringLiteral("Tips.tip"));
}

QString CQuillaneApp::DefaultImageFolder() {
    QString folder = CMainFrame::StoredImageFolder();
    if (!folder.isEmpty()) return folder;
    folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!folder.isEmpty() && QFileInfo(folder).isDir()) return folder;
    return QDir::homePath();
}

bool CQuillaneApp::InitInstance() {
    m_bInitialised = true;
    m_steps.clear();
    // 1. The splash, while the rest comes up.
    CSplashWnd::Enable(true);
    CSplashWnd::Show(kSplashSeconds, kSplashPicture);
    m_steps << QStringLiteral("splash");

    // 2. The one undo manager of the process.
    CQuillaneDoc::s_bFirstInit = true;
    delete g_pUndoManager;
    g_pUndoManager = new UndoManager;
    m_steps << QStringLiteral("undo");
    // No window of the program is larger than the screen.
    CScreenFit::Install();

    // 3. Services the document needs: the profile (unless one is set up
    // already), the printers, the progress window.
    if (!CProfile::IsInitialized()) {
        CProfile::Init(kProfileName);
        m_bOwnProfile = true;
    }
    LoadRecentFiles();
    m_pPrinters = std::make_unique<CQtPrinterService>();
    m_pPreviousPrinters = InstallPrinterService(m_pPrinters.get());
    m_pProgress = std::make_unique<CProgressPopup>(nullptr, tr("Progress"), false, false);
    InstallProgressWindow(m_pProgress.get());
    m_nMenuStyle = CProfile::GetProfileInt(QStringLiteral("NewMenu"), QStringLiteral("Style"), 2);
    // The windows headless code asks for: messages on screen (a timing run
    // never waits for a click, so its messages go to stderr), the font
    // dialog and the scanner chooser.
    SetMessageBoxCaption(tr("Quillane"));
    m_pMessageBoxes = std::make_unique<CQtMessageBoxes>();
    m_bOwnMessageBoxes = !m_bQuitAfterPaint && InstallUnlessSet(&InstallMessageBoxes, m_pMessageBoxes.get());
    m_pFontChooser = std::make_unique<CQtFontChooser>();
    m_bOwnFontChooser = InstallUnlessSet(&InstallFontChooser, m_pFontChooser.get());
    m_pSourceChooser = std::make_unique<CQtSourceChooser>();
    m_bOwnSourceChooser = InstallUnlessSet(&InstallSourceChooser, m_pSourceChooser.get());
    // The image editor and its Rotate and Flip dialogs, on the main frame's
    // page window and thumbnail list.
    m_pImageEditor = std::make_unique<CQtImageEditorServices>(
        [this]() -> IPageWindow* {
            IDocumentView* view = m_pMainFrame ? m_pMainFrame->GetLayoutView() : nullptr;
            return view ? view->GetPageWindow() : nullptr;
        },
        [this]() -> IBrowserList* {
            CListContainerWnd* list = m_pMainFrame ? m_pMainFrame->GetListContainer() : nullptr;
            return list ? list->m_pThumbList : nullptr;
        },
        &MakePagePictureSource);
    m_bOwnImageEditor = InstallUnlessSet(&InstallImageEditorServices, m_pImageEditor.get());
    m_pImageProperties = std::make_unique<CQtImagePropertiesDialog>();
    m_bOwnImageProperties = InstallUnlessSet(&InstallImagePropertiesDialog, m_pImageProperties.get());
    m_pDocProperties = std::make_unique<CQtDocPropertiesDialog>();
    m_bOwnDocProperties = InstallUnlessSet(&InstallDocPropertiesDialog, m_pDocProperties.get());
    m_steps << QStringLiteral("profile");

    // 4. Document, frame and view.
    m_pDoc = std::make_unique<CQuillaneDoc>();
    m_pMainFrame = std::make_unique<CMainFrame>(*m_pDoc, m_viewFactory);
    if (!m_pMainFrame->Create()) {
        m_pMainFrame.reset();
        CSplashWnd::Enable(false);
        CSplashWnd::Hide();
        return false;
    }
    m_pMainFrame->SetRecentFiles(m_recentFiles);
    connect(m_pMainFrame.get(), &CMainFrame::openRequested, this, &CQuillaneApp::OnFileOpen);
    AddCommands();
    connect(m_pMainFrame.get(), &CMainFrame::recentFileChosen, this, &CQuillaneApp::OpenRecentFile);
    connect(m_pMainFrame.get(), &CMainFrame::aboutRequested, this, &CQuillaneApp::OnAppAbout);
    connect(m_pMainFrame.get(), &CMainFrame::tipRequested, this, &CQuillaneApp::OnTipOfTheDay);
    m_steps << QStringLiteral("frame");

    // 5. The command line: a layout opens before the window shows. One that
    // cannot be read has been reported by the document, which is then an
    // empty one; start-up goes on with it. Any message from here on opens
    // over the shown main window, never under the splash.
    CStartupMessages startupMessages(m_pMainFrame.get());
    if (!m_strArgumentError.isEmpty())
        AfxMessageBox(tr("The command line cannot be used: %1").arg(m_strArgumentError), MB_OK | MB_ICONEXCLAMATION);
    if (!m_strLayout.isEmpty()) {
        if (m_pDoc->OnOpenDocument(m_strLayout)) {
            AddToRecentFileList(QFileInfo(m_strLayout).absoluteFilePath());
            m_steps << QStringLiteral("open");
        } else {
            m_steps << QStringLiteral("open failed");
        }
    } else {
        m_pDoc->OnNewDocument();
        m_steps << QStringLiteral("new");
    }
    m_pMainFrame->UpdateTitle();

    // 6. The window, maximised.
    if (m_bQuitAfterPaint) qApp->installEventFilter(this);
    // A message of start-up may have shown it already.
    if (!m_pMainFrame->isVisible()) CScreenFit::ShowMaximized(m_pMainFrame.get());
    m_steps << QStringLiteral("show");

    // 7. The folder the browser shows.
    const QString folder = DefaultImageFolder();
    m_pMainFrame->m_strImageFolder = folder;
    m_pMainFrame->GetListContainer()->SetFolder(folder);
    m_steps << QStringLiteral("folder");

    // 8. From now on the splash closes when its countdown has run out.
    CSplashWnd::Enable(false);
    ShowTipAtStartup();

    // 9. A new layout starts with the wizard (unless the user turned it
    // off): its layout, then pictures for it. A layout named on the command
    // line is the user's choice already.
    if (m_strLayout.isEmpty() && !m_bQuitAfterPaint)
        if (auto* view = qobject_cast<CQuillaneView*>(m_pMainFrame->GetLayoutViewWidget());
            view && view->GetLayoutWnd())
            view->GetLayoutWnd()->StartStartupWizard();
    return true;
}

void CQuillaneApp::AddCommands() {
    m_commands.Add(cmd::kNew, [this] { OnFileNew(); });
    // Saving needs a layout with pages.
    const auto hasPages = [this] { return m_pDoc && !m_pDoc->PageLayouts().empty(); };
    m_commands.Add(cmd::kSave, [this] { OnFileSave(); }, hasPages, {});
    m_commands.Add(cmd::kSaveAs, [this] { OnFileSaveAs(); }, hasPages, {});
    m_pMainFrame->Registry().Join(m_commands);
}

int CQuillaneApp::ExitInstance() {
    if (!m_bInitialised) return 0;
    m_bInitialised = false;
    qApp->removeEventFilter(this);
    delete m_pTip;
    CSplashWnd::Enable(false);
    CSplashWnd::Hide();
    // The event loop has ended: delete what is still waiting for it (the
    // splash, windows closed at the end).
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_pMainFrame.reset();
    CScreenFit::Remove();
    if (m_pDoc && g_pUndoManager) g_pUndoManager->Unregister(m_pDoc.get());
    m_pDoc.reset();
    delete g_pUndoManager;
    g_pUndoManager = nullptr;
    if (m_pProgress) {
        if (&ProgressWindow() == m_pProgress.get()) InstallProgressWindow(nullptr);
        m_pProgress.reset();
    }
    if (m_pPrinters) {
        InstallPrinterService(m_pPreviousPrinters);
        m_pPrinters.reset();
    }
    if (std::exchange(m_bOwnSourceChooser, false)) InstallSourceChooser(nullptr);
    if (std::exchange(m_bOwnImageEditor, false)) InstallImageEditorServices(nullptr);
    if (std::exchange(m_bOwnImageProperties, false)) InstallImagePropertiesDialog(nullptr);
    if (std::exchange(m_bOwnDocProperties, false)) InstallDocPropertiesDialog(nullptr);
    if (std::exchange(m_bOwnFontChooser, false)) InstallFontChooser(nullptr);
    if (std::exchange(m_bOwnMessageBoxes, false)) InstallMessageBoxes(nullptr);
    CProfile::Flush();
    if (m_bOwnProfile) {
        CProfile::Shutdown();
        m_bOwnProfile = false;
    }
    return 0;
}

void CQuillaneApp::ShowTipAtStartup() {
    if (!CTipOfDayDlg::ShowTipsAtStartup() || m_pTip) return;
    auto* dlg = new CTipOfDayDlg(TipsPath());
    if (!dlg->IsFileOpen()) {
        // No tips file: nothing to show at start-up.
        delete dlg;
        return;
    }
    dlg->setAttribute(Qt::WA_DeleteOnClose);
    // Closing the main window ends the program even while the tip is up.
    dlg->setAttribute(Qt::WA_QuitOnClose, false);
    m_pTip = dlg;
    // Shown without blocking start-up: the main window paints beneath it.
    dlg->open();
    m_steps << QStringLiteral("tip");
}

void CQuillaneApp::OnTipOfTheDay() {
    CTipOfDayDlg dlg(TipsPath());
    dlg.DoModal();
}

void CQuillaneApp::OnAppAbout() {
    // The About box is the splash picture, up until a click, a key or Esc.
    if (CSplashWnd::Instance()) return;
    CSplashWnd::Enable(true);
    CSplashWnd::ShowAbout(kSplashPicture);
}

bool CQuillaneApp::SaveModified() {
    if (!m_pDoc->IsModified()) return true;
    const int answer = AfxMessageBox(tr("Save changes to %1?").arg(fileio::ShownName(m_pDoc->GetTitle())),
                                     MB_YESNOCANCEL | MB_ICONEXCLAMATION);
    if (answer == IDCANCEL) return false;
    if (answer == IDYES) return m_pDoc->DoSave(m_pDoc->GetPathName());
    return true;
}

void CQuillaneApp::OnFileNew() {
    if (!m_pDoc || !SaveModified()) return;
    m_pDoc->OnNewDocument();
    if (m_pMainFrame) m_pMainFrame->UpdateTitle();
}

bool CQuillaneApp::OnFileSave() {
    if (!m_pDoc) return false;
    // A document without a file asks for one, as Save As does.
    const bool ok = m_pDoc->DoSave(m_pDoc->GetPathName());
    if (ok) AddToRecentFileList(m_pDoc->GetPathName());
    if (m_pMainFrame) m_pMainFrame->UpdateTitle();
    return ok;
}

bool CQuillaneApp::OnFileSaveAs() {
    if (!m_pDoc) return false;
    const bool ok = m_pDoc->DoSave(QString());
    if (ok) AddToRecentFileList(m_pDoc->GetPathName());
    if (m_pMainFrame) m_pMainFrame->UpdateTitle();
    return ok;
}

void CQuillaneApp::OnFileOpen() {
    // The folder is kept in a form the settings file holds whatever its bytes.
    const QString dir = fileio::NameOfStoredText(
        CProfile::GetProfileString(QStringLiteral("Project"), QStringLiteral("DefaultPath")));
    const QString path = CFileDlg::GetOpenFileName(m_pMainFrame.get(), tr("Open"), dir,
                                                   {tr("Quillane Layouts (*.qlx)"), tr("All Files (*)")});
    if (path.isEmpty()) return;
    if (OpenDocumentFile(path))
        CProfile::WriteProfileString(QStringLiteral("Project"), QStringLiteral("DefaultPath"),
                                     fileio::StoredTextOfName(QFileInfo(path).absolutePath() + QLatin1Char('/')));
}

bool CQuillaneApp::OpenDocumentFile(const QString& path) {
    if (!m_pDoc || !SaveModified()) return false;
    const bool ok = m_pDoc->OnOpenDocument(path);
    if (ok) AddToRecentFileList(QFileInfo(path).absoluteFilePath());
    if (m_pMainFrame) m_pMainFrame->UpdateTitle();
    return ok;
}

bool CQuillaneApp::OpenRecentFile(const QString& path) {
    if (fileio::Exists(path)) return OpenDocumentFile(path);
    // A layout that is gone: the open one stays, and the list forgets it.
    AfxMessageBox(tr("The layout [%1] cannot be found. It is taken off the recent files.").arg(path),
                  MB_OK | MB_ICONEXCLAMATION);
    if (m_recentFiles.removeAll(path) > 0) SaveRecentFiles();
    return false;
}

void CQuillaneApp::LoadRecentFiles() {
    m_recentFiles.clear();
    for (int i = 1; i <= kRecentFiles; ++i) {
        // A name that is not valid UTF-8 is kept in a form the settings
        // file holds.
        const QString file = fileio::NameOfStoredText(
            CProfile::GetProfileString(kRecentSection, QStringLiteral("File%1").arg(i)));
        if (!file.isEmpty()) m_recentFiles << file;
    }
}

void CQuillaneApp::AddToRecentFileList(const QString& path) {
    m_recentFiles.removeAll(path);
    m_recentFiles.prepend(path);
    while (m_recentFiles.size() > kRecentFiles) m_recentFiles.removeLast();
    SaveRecentFiles();
}

void CQuillaneApp::SaveRecentFiles() {
    for (int i = 1; i <= kRecentFiles; ++i) {
        const QString key = QStringLiteral("File%1").arg(i);
        if (i <= m_recentFiles.size())
            CProfile::WriteProfileString(kRecentSection, key, fileio::StoredTextOfName(m_recentFiles[i - 1]));
        else
            CProfile::DeleteProfileKey(kRecentSection, key);
    }
    if (m_pMainFrame) m_pMainFrame->SetRecentFiles(m_recentFiles);
}

bool CQuillaneApp::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint && !m_bPainted && m_pMainFrame && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == m_pMainFrame.get()) {
        m_bPainted = true;
        if (m_bQuitAfterPaint) QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace quillane
