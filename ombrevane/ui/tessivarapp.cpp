#include "ombrevane/ui/tessivarapp.h"

#include "ombrevane/core/exportoptions.h"
#include "ombrevane/ui/programinfo.h"
#include "ombrevane/ui/tessivardlg.h"

#include "common/acquire/sourcechooser.h"
#include "common/fontchooser.h"
#include "common/progresswindow.h"
#include "common/widgets/progresspopup.h"
#include "common/widgets/qtfontchooser.h"
#include "common/widgets/qtsourcechooser.h"
#include "common/widgets/screenfit.h"
#include "common/widgets/uitranslations.h"

#include "platform/profile/profile.h"
#include "platform/ui/messagebox.h"
#include "platform/widgets/qtmessagebox.h"

#include <QEvent>
#include <QFileInfo>
#include <QTimer>

namespace ombrevane {

namespace {

// Closes the dialog once its first paint is done.
class CQuitAfterPaint : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !m_done) {
            m_done = true;
            if (auto* dlg = qobject_cast<QDialog*>(watched)) QTimer::singleShot(0, dlg, &QDialog::reject);
        }
        return false;
    }

private:
    bool m_done = false;
};

}  // namespace

CTessivarApp::CTessivarApp(int& argc, char** argv) : QApplication(argc, argv) {
    // The profile lives under the maker's key and the program's own name, as
    // the executable is called.
    setOrganizationName(QString::fromLatin1(CProfile::kOrganization));
    setApplicationName(QFileInfo(applicationFilePath()).completeBaseName());
    // Before the first text is looked up.
    m_translations = std::make_unique<CUiTranslations>(QStringLiteral("ombrevane"));
    m_bQuitAfterPaint = arguments().contains(QStringLiteral("--quit-after-paint")) ||
                        qEnvironmentVariable("OMBREVANE_QUIT_AFTER_PAINT") == QLatin1String("1");
}

CTessivarApp::~CTessivarApp() = default;

int CTessivarApp::InitInstance() {
    CProgramInfo::InitResources();
    // No window of the program is larger than the screen.
    CScreenFit::Install();
    CProfile::Init(applicationName());
    static CQtMessageBoxes boxes;
    InstallMessageBoxes(&boxes);
    // The title only captions messages and the dialog; the profile keeps the
    // executable's name.
    SetMessageBoxCaption(CProgramInfo::Title());
    setWindowIcon(QIcon(QStringLiteral(":/ombrevane/ombrevane.png")));
    // "Prompt" scanner choices ask the user in the "Select Source" window.
    CQtSourceChooser chooser;
    ISourceChooser* const previousChooser = InstallSourceChooser(&chooser);
    // The text panel's Font button runs the font dialog.
    CQtFontChooser fonts;
    IFontChooser* const previousFonts = InstallFontChooser(&fonts);

    int rc = 0;
    {
        CTessivarDlg dlg;
        // The export, the card copy and the scan report in one progress
        // window, modal over the main dialog and centred on it.
        CProgressPopup progress(&dlg, tr("Progress"), false, false);
        IProgressWindow* const previousProgress = InstallProgressWindow(&progress);
        CQuitAfterPaint quitter;
        if (m_bQuitAfterPaint) dlg.installEventFilter(&quitter);
        CScreenFit::ShowMaximized(&dlg);
        dlg.exec();
        if (m_bQuitAfterPaint) dlg.removeEventFilter(&quitter);
        InstallProgressWindow(previousProgress);
    }
    InstallFontChooser(previousFonts);
    InstallSourceChooser(previousChooser);
    InstallMessageBoxes(nullptr);
    CScreenFit::Remove();
    CProfile::Flush();
    return rc;
}

}  // namespace ombrevane
