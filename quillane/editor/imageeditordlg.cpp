/*
 * Runs the image editor dialog: it decodes the source's picture on a background job, replays the
 * source's saved records onto it through the canvas history, applies each new edit on a worker
 * thread with progress and Stop, and gives the result back to the source or exports a copy. Menus,
 * toolbar and canvas menus are all built from the one command table, and each routes into
 * OnCommand. The order of calls matters: the load must finish before ReplaySource runs (it returns
 * early while loading), the replay is deferred until the window has shown, and unreplayed saved
 * records are replayed before any new edit or Apply. m_bBusy, m_bLoading and m_bReplayed guard
 * that state across these paths.
 */
#include "quillane/editor/imageeditordlg.h"

#include "common/backgroundjob.h"
#include "common/widgets/helppages.h"
#include "platform/fileio/filenames.h"
#include "platform/fileio/savenote.h"
#include "platform/image/codecs/codectable.h"
#include "platform/image/imageerror.h"
#include "platform/image/imagesave.h"
#include "platform/image/memorybudget.h"
#include "platform/image/picturesource.h"
#include "platform/image/ximage.h"
#include "platform/sync/stop.h"
#include "platform/ui/messagebox.h"
#include "quillane/editor/dialogs/effectdlg.h"
#include "quillane/editor/dialogs/filesavedlg.h"
#include "quillane/editor/dialogs/flipdlg.h"
#include "quillane/editor/dialogs/opacitydlg.h"
#include "quillane/editor/dialogs/rotatedlg.h"
#include "quillane/editor/dialogs/selectionpaneldlg.h"
#include "quillane/editor/editorcommands.h"
#include "quillane/editor/editoricons.h"
#include "quillane/editor/exporttransparency.h"
#include "quillane/editor/imageeditwnd.h"
#include "quillane/editor/imagefiletypes.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <chrono>
#include <future>
#include <optional>
#include <utility>

namespace quillane {

using namespace editorcmd;

namespace {

// Colour count text of the status bar: 2, 16, 256, 64K, 16M.
QString ColorCountText(uint32_t bpp) {
    // Counts past 63 bits are shown as 0, since the shift would overflow. For example, bpp 8 gives
    // 256, 16 gives 65536 shown as "64K", and 24 gives "16M".
    const uint64_t n = bpp >= 64 ? 0 : (uint64_t(1) << bpp);
    if (n < 1024) return QString::number(n);
    if (n < 1048576) return QStringLiteral("%1K").arg(n / 1024);
    return QStringLiteral("%1M").arg(n / 1048576);
}

// Command texts are looked up under the unqualified class context.
QString Tr(const char* s) { return QCoreApplication::translate("CImageEditorDlg", s); }
// The menus' titles are the dialog's own texts.
QString MenuTr(const char* s) { return QCoreApplication::translate("quillane::CImageEditorDlg", s); }

// What the file's header already tells against editing it: no picture this
// program reads, or one beyond the memory a picture may take. Empty where
// only the decode can tell. A quick read on the user-interface thread, so
// that such a file is refused before the window shows.
QString RefusalByHeader(const QString& path) {
    // A file that cannot be opened or whose header is refused is worded from the source's own
    // error; a header that needs a full decode passes here and is judged by LoadPicture.
    CxPictureSource source;
    if (!source.Open(path)) return ImageErrorForUser(source);
    CxPictureHeader head;
    switch (source.HeaderOnly(head)) {
    case CxHeaderAnswer::Read: break;
    case CxHeaderAnswer::NeedsDecode: return {};
    case CxHeaderAnswer::Refused: return ImageErrorForUser(source);
    }
    QString error;
    CxImageError kind = CxImageError::None;
    // The size check uses the header's width, height, depth and alpha flag, so an oversize picture
    // is refused without being decoded.
    if (!CxImage::CheckDimensions(head.width, head.height, head.bpp, head.alpha, &error, &kind))
        return ImageErrorForUser(kind, {}, error);
    return {};
}

// The source's picture as its file holds it, or why there is none.
struct LoadedPicture {
    std::unique_ptr<CxImage> picture;
    QString failure;
};

// Decodes the picture whole on the job's thread: what it holds is reserved
// from the budget every pool shares first, and the job's stop ends the
// decode at its next row.
LoadedPicture LoadPicture(const QString& path, const CStop& stop) {
    LoadedPicture out;
    auto picture = std::make_unique<CxImage>();
    CxMemoryReservation held;
    CxDecodeOptions options;
    options.stop = &stop;
    // A failed or invalid decode keeps the picture only to word its failure; `picture` stays null
    // in the result.
    const bool loaded = ximage::Load(*picture, path, options, &held);
    // Worded from the kind of failure the decode left on the picture.
    if (!loaded || !picture->IsValid())
        out.failure = ImageErrorForUser(*picture);
    else
        out.picture = std::move(picture);
    return out;
}

}  // namespace

CImageEditorDlg::CImageEditorDlg(std::unique_ptr<IEditSource> source, QWidget* parent)
    : QDialog(parent), m_pSource(std::move(source)) {
    setObjectName(QStringLiteral("ImageEditor"));
    setWindowTitle(tr("Image Editor"));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    setSizeGripEnabled(true);
    resize(900, 650);

    m_pCanvas = new CImageEditWnd(this, this);
    m_pPanel = new CSelectionPanelDlg(m_pCanvas, this);
    m_pPanel->hide();
    connect(m_pPanel, &CSelectionPanelDlg::HelpRequested, this, [this] { OpenHelp(); });
    connect(m_pCanvas, &CImageEditWnd::Changed, this, [this] {
        UpdateStatus();
        UpdateCommandStates();
    });

    BuildCommands();
    m_pMenuBar = new QMenuBar(this);
    BuildMenus(m_pMenuBar);
    BuildToolBar();

    m_pStatusBar = new QStatusBar(this);
    // The file's icon stands before its path (a thumbnail's picture file).
    m_pFileIcon = new QLabel(m_pStatusBar);
    m_pFileIcon->setObjectName(QStringLiteral("FileIcon"));
    m_pFileIcon->hide();
    m_pStatusBar->addWidget(m_pFileIcon);
    // Pane 0 shows the path, 1 the size, 2 the dimensions and 3 messages and the selection; only
    // pane 3 stretches.
    for (int i = 0; i < 4; ++i) {
        m_panes[i] = new QLabel(m_pStatusBar);
        m_pStatusBar->addWidget(m_panes[i], i == 3 ? 1 : 0);
    }
    m_pProgress = new QProgressBar(m_pStatusBar);
    m_pProgress->setRange(0, 100);
    m_pProgress->setMaximumWidth(200);
    m_pProgress->hide();
    m_pStatusBar->addPermanentWidget(m_pProgress);
    m_pStop = new QPushButton(tr("Stop"), m_pStatusBar);
    m_pStop->setObjectName(QStringLiteral("StopButton"));
    m_pStop->setAutoDefault(false);
    m_pStop->setToolTip(tr("Stop the operation and keep the picture as it was (Esc)"));
    m_pStop->setAccessibleName(tr("Stop"));
    m_pStop->hide();
    connect(m_pStop, &QPushButton::clicked, this, &CImageEditorDlg::StopOperation);
    m_pStatusBar->addPermanentWidget(m_pStop);

    auto* middle = new QHBoxLayout;
    middle->setContentsMargins(0, 0, 0, 0);
    middle->addWidget(m_pPanel);
    middle->addWidget(m_pCanvas, 1);
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(2);
    main->setMenuBar(m_pMenuBar);
    main->addWidget(m_pToolBar);
    main->addLayout(middle, 1);
    main->addWidget(m_pStatusBar);

    // Set before any Open, so that both the replay of saved records and new operations run through
    // RunOnWorker with its progress and Stop.
    m_pCanvas->History().SetRunner(
        [this](CxImage& image, const ImageEditOp& record) { return RunOnWorker(image, record); });
    // An empty history first, so the status and command states below work when there is no source
    // or the load is still running.
    m_pCanvas->History().Open(nullptr, {});
    m_pLoad = std::make_unique<CBackgroundJob>();
    if (m_pSource) {
        // Both start equal; an export moves m_strPath to the exported file, while m_strSourcePath
        // keeps naming the file that must not be overwritten.
        m_strPath = m_strSourcePath = m_pSource->Path();
        m_strFileName = QFileInfo(m_strPath).fileName();
        m_strSize = m_pSource->SizeText();
        const QIcon icon = m_pSource->Icon();
        if (!icon.isNull()) {
            m_pFileIcon->setPixmap(icon.pixmap(16, 16));
            m_pFileIcon->show();
        }
        // What the picture's note says of earlier saves that were cut off
        // is told before it is edited.
        if (const QString interrupted = fileio::TellCutOffSaves(m_strPath); !interrupted.isEmpty())
            AfxMessageBox(interrupted, MB_OK | MB_ICONEXCLAMATION);
        // The picture as its file holds it, decoded while the window opens;
        // the source's records are replayed on it once both are there, each
        // an undoable step.
        const QString refusal = RefusalByHeader(m_strPath);
        // m_bLoading holds ReplaySource, Apply and Cancel until the job's result arrives in
        // TakeLoadedPicture.
        if (refusal.isEmpty()) {
            m_bLoading = true;
            m_panes[3]->setText(tr("Loading the picture..."));
            m_pLoad->Start<LoadedPicture>(
                [path = m_strPath](const CStop& stop) { return LoadPicture(path, stop); },
                [this](LoadedPicture& loaded) { TakeLoadedPicture(std::move(loaded.picture), loaded.failure); });
        } else {
            // A refused header goes through the same path as a failed decode, so exec or the
            // visible window reports it.
            TakeLoadedPicture(nullptr, refusal);
        }
    }
    UpdateStatus();
    UpdateCommandStates();
}

void CImageEditorDlg::TakeLoadedPicture(std::unique_ptr<CxImage> picture, const QString& failure) {
    m_bLoading = false;
    // The dimensions text comes from the decoded picture, and pane 2 falls back to it whenever the
    // canvas image is not valid.
    if (picture) m_strDims = m_pSource->DimensionsText(*picture);
    // With a null picture the history has no picture, and the failure branch below sets
    // m_strLoadFailure.
    m_pCanvas->History().Open(std::move(picture), m_pSource->Records());
    if (m_pCanvas->History().HasPicture()) {
        m_panes[3]->clear();
        // Shown already: the saved edits are replayed now, as they are when
        // the picture comes before the window shows.
        if (!m_bFirstShow) QTimer::singleShot(0, this, &CImageEditorDlg::ReplaySource);
    } else {
        // Without a failure text from the load, the wording comes from whatever error the canvas
        // image carries.
        m_strLoadFailure = failure.isEmpty() ? ImageErrorForUser(m_pCanvas->Image()) : failure;
        m_panes[3]->setText(tr("The picture cannot be read: %1").arg(m_strLoadFailure));
    }
    m_pCanvas->LayoutScrollBars();
    m_pCanvas->viewport()->update();
    UpdateStatus();
    UpdateCommandStates();
    // The window is up: the user is told, and the editor closes as cancelled.
    if (!m_strLoadFailure.isEmpty() && isVisible()) {
        TellLoadFailure();
        QDialog::reject();
    }
}

void CImageEditorDlg::TellLoadFailure() {
    AfxMessageBox(tr("The picture \"%1\" cannot be opened in the Image Editor: %2")
                      .arg(QDir::toNativeSeparators(m_strPath), m_strLoadFailure),
                  MB_OK | MB_ICONSTOP);
}

CImageEditorDlg::~CImageEditorDlg() = default;

int CImageEditorDlg::exec() {
    // Without its picture the editor would be an empty window: the user is
    // told why, as every refused picture is, and nothing opens.
    if (!m_strLoadFailure.isEmpty()) {
        TellLoadFailure();
        setResult(Rejected);
        return Rejected;
    }
    setWindowState(windowState() | Qt::WindowMaximized);
    return QDialog::exec();
}

void CImageEditorDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // std::exchange makes fitting and scheduling the replay happen on the first show only.
    if (std::exchange(m_bFirstShow, false)) {
        m_pCanvas->FitAndCenter();
        m_pCanvas->setFocus();
        // Queued, so the window paints before a possibly long replay; if the picture is still
        // loading, ReplaySource returns and TakeLoadedPicture schedules it again.
        QTimer::singleShot(0, this, &CImageEditorDlg::ReplaySource);
    }
}

// ---------------------------------------------------------------- commands

void CImageEditorDlg::BuildCommands() {
    for (const Command& c : Commands()) {
        auto* a = new QAction(Tr(c.text), this);
        // Cancel gets no shortcut of its own; Escape reaches reject through QDialog's key
        // handling.
        if (*c.shortcut && c.id != kCancel) a->setShortcut(QKeySequence(QString::fromLatin1(c.shortcut)));
        if (*c.tip) {
            a->setToolTip(Tr(c.tip));
            a->setStatusTip(Tr(c.tip));
        }
        // Only commands with a toolbar label get an icon.
        if (c.label) a->setIcon(EditorIcon(c.icon));
        const int id = c.id;
        connect(a, &QAction::triggered, this, [this, id] { OnCommand(id); });
        addAction(a);
        m_actions.insert(id, a);
    }
    // These actions reflect a mode, background, depth, preset or the full-screen state;
    // UpdateCommandStates sets their checks.
    for (int id : {kScroll, kCrop, kSetTransparency, kBlue, kGrid, kGrays, kTwoColors, kSixteenColors, kColors256,
                   kTrueColor, kPresetFree, kPresetHorz, kPresetVert, kPresetBoth, kFullScreen})
        m_actions[id]->setCheckable(true);
}

QAction* CImageEditorDlg::AddTo(QMenu* menu, int id) {
    // A missing id adds nothing and returns null.
    QAction* a = m_actions.value(id);
    if (a) menu->addAction(a);
    return a;
}

void CImageEditorDlg::BuildMenus(QMenuBar* bar) {
    // Runs of one menu follow each other; a submenu closes its menu.
    QMenu* menu = nullptr;
    std::optional<Menu> current;
    for (const Run& run : Runs()) {
        // Selection runs are skipped here and never reach the menu bar.
        if (run.menu == Menu::Selection) continue;
        if (current != run.menu) {
            current = run.menu;
            menu = bar->addMenu(MenuTr(MenuTitle(run.menu)));
            // Each menu refreshes the enabled and checked states just before it opens.
            connect(menu, &QMenu::aboutToShow, this, &CImageEditorDlg::UpdateCommandStates);
        } else {
            menu->addSeparator();
        }
        // A run with a submenu gets its own submenu, appended after the menu's earlier items.
        QMenu* into = run.submenu != Menu::None ? menu->addMenu(MenuTr(MenuTitle(run.submenu))) : menu;
        for (const Command* c : CommandsAt(run.place)) AddTo(into, c->id);
    }
}

void CImageEditorDlg::BuildToolBar() {
    m_pToolBar = new QToolBar(this);
    m_pToolBar->setObjectName(QStringLiteral("EditorToolBar"));
    m_pToolBar->setIconSize(QSize(24, 24));
    m_pToolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    for (Place place : ToolBarRuns()) {
        // A separator goes between places but not before the first one.
        if (!m_pToolBar->actions().isEmpty()) m_pToolBar->addSeparator();
        for (const Command* c : CommandsAt(place)) {
            if (c->label) AddToolButton(*c);
        }
    }
}

void CImageEditorDlg::AddToolButton(const editorcmd::Command& c) {
    const int id = c.id;
    // The toolbar gets its own action so its text can differ; both trigger the same id.
    QAction* src = m_actions[id];
    // The button shows the toolbar's label; the menu keeps its text.
    auto* a = new QAction(src->icon(), Tr(c.label), m_pToolBar);
    a->setToolTip(src->toolTip());
    a->setCheckable(src->isCheckable());
    connect(a, &QAction::triggered, this, [this, id] { OnCommand(id); });
    // The button follows the menu action's enabled and checked states whenever that action
    // changes; the tooltip is copied only once.
    connect(src, &QAction::changed, a, [a, src] {
        a->setEnabled(src->isEnabled());
        a->setChecked(src->isChecked());
    });
    m_pToolBar->addAction(a);
    if (QWidget* w = m_pToolBar->widgetForAction(a)) w->setMinimumWidth(56);
}

void CImageEditorDlg::OnCommand(int id) {
    // Busy: menus and toolbar are disabled, so only shortcuts arrive, and only Cancel acts, by
    // stopping.
    if (m_bBusy) {
        // Shortcuts still reach here while an operation runs.
        if (id == kCancel) StopOperation();
        return;
    }
    // Every command first makes sure the saved records have been replayed once.
    ReplaySource();
    // A new edit needs the unreplayed records replayed first, so that it goes after them; if that
    // replay is stopped, the command is dropped.
    if (StartsAnEdit(id) && !ReplayUnreplayedEdits()) return;
    CxImage& img = m_pCanvas->Image();
    EffectKind effect;
    if (EffectOfCommand(id, &effect)) {
        if (!m_pCanvas->History().HasPicture()) return;
        CEffectDlg dlg(effect, &img, this);
        if (dlg.exec() != QDialog::Accepted) return;
        const ImageEditOp r = dlg.Record();
        // An effect left at neutral settings records nothing.
        if (!IsNeutralEffect(r)) RunOperation(r.op, r.p1, r.p2, r.p3, r.p4);
        return;
    }
    switch (id) {
    case kExport: ExportImage(); break;
    case kApply: OnOK(); break;
    case kCancel: reject(); break;
    case kUndo: m_pCanvas->Undo(); break;
    case kRedo: m_pCanvas->Redo(); break;
    case kScroll: m_pCanvas->EndSelectionMode(); break;
    case kCrop: m_pCanvas->BeginCrop(); break;
    case kRedEye: m_pCanvas->BeginRedEye(); break;
    case kRotate: {
        if (!img.IsValid()) break;
        CRotateDlg dlg(&img, this);
        if (dlg.exec() == QDialog::Accepted)
            RunOperation(ImageEditOp::OpRotate, dlg.m_nAngle, GetRValue(dlg.m_crBackColor),
                         GetGValue(dlg.m_crBackColor), GetBValue(dlg.m_crBackColor));
        break;
    }
    case kFlip: {
        if (!img.IsValid()) break;
        CFlipDlg dlg(&img, this);
        if (dlg.exec() == QDialog::Accepted) RunOperation(ImageEditOp::OpFlip, dlg.m_bFlip, dlg.m_bMirror);
        break;
    }
    case kSetTransparency: m_pCanvas->ToggleTransparencyMode(); break;
    case kRemoveTransparency:
        // Only a picture with a transparent index has anything to remove.
        if (img.GetTransIndex() >= 0) SetTransparency(true, 0, 0);
        break;
    case kOpacity: {
        if (!img.IsValid()) break;
        COpacityDlg dlg(&img, this);
        // The alpha operation's first parameter picks the sub-operation, as the cases below show;
        // 0 is the opacity level, which is passed in the second parameter.
        if (dlg.exec() == QDialog::Accepted) RunOperation(ImageEditOp::OpAlpha, 0, int(dlg.m_nLevel));
        break;
    }
    case kAlphaRemove: RunOperation(ImageEditOp::OpAlpha, 1); break;
    case kAlphaStrip: RunOperation(ImageEditOp::OpAlpha, 2); break;
    case kAlphaInvert: RunOperation(ImageEditOp::OpAlpha, 3); break;
    case kAlphaFromLightness: RunOperation(ImageEditOp::OpAlpha, 4); break;
    case kZoomIn: m_pCanvas->ZoomIn(); break;
    case kZoomOut: m_pCanvas->ZoomOut(); break;
    case kFitWindow:
        m_pCanvas->FitToWindow();
        m_pCanvas->FitToWindow();
        break;
    case kActualSize: m_pCanvas->ActualSize(); break;
    case kFullScreen: ToggleFullScreen(); break;
    case kBlue: m_pCanvas->SetBackground(CImageEditWnd::kBlue); break;
    case kGrid: m_pCanvas->SetBackground(CImageEditWnd::kGrid); break;
    // The colour depths: nothing when the picture has the depth already.
    case kGrays:
        if (img.IsValid() && !img.IsGrayScale()) RunOperation(ImageEditOp::OpGrayScale);
        break;
    case kTwoColors:
        if (img.IsValid() && img.GetBpp() > 1) RunOperation(ImageEditOp::OpBlackWhite);
        break;
    case kSixteenColors:
        if (img.IsValid() && img.GetBpp() != 4) RunOperation(ImageEditOp::Op16Colors);
        break;
    case kColors256:
        if (img.IsValid() && img.GetBpp() != 8) RunOperation(ImageEditOp::Op256Colors);
        break;
    case kTrueColor:
        if (img.IsValid() && img.GetBpp() < 24) RunOperation(ImageEditOp::OpTrueColor);
        break;
    case kErode: RunOperation(ImageEditOp::OpErode); break;
    case kDilate: RunOperation(ImageEditOp::OpDilate); break;
    case kHelp: OpenHelp(); break;
    case kPresetFree: m_pCanvas->SetPreset(CImageEditWnd::kFree); break;
    case kPresetHorz: m_pCanvas->SetPreset(CImageEditWnd::kHorzCenter); break;
    case kPresetVert: m_pCanvas->SetPreset(CImageEditWnd::kVertCenter); break;
    case kPresetBoth: m_pCanvas->SetPreset(CImageEditWnd::kBothCenter); break;
    case kCustomize: m_pCanvas->CustomizeCrop(); break;
    default: break;
    }
    // Refreshed after every command, as modes and backgrounds change without a history step.
    UpdateCommandStates();
}

void CImageEditorDlg::UpdateCommandStates() {
    const CxImage& img = m_pCanvas->Image();
    const bool pic = m_pCanvas->History().HasPicture();
    // Without a decoded picture only leaving, help and the view remain.
    for (auto it = m_actions.begin(); it != m_actions.end(); ++it) {
        switch (it.key()) {
        case kCancel:
        case kHelp:
        case kFullScreen:
        case kBlue:
        case kGrid: it.value()->setEnabled(true); break;
        default: it.value()->setEnabled(pic); break;
        }
    }
    const bool alpha = pic && img.AlphaIsValid();
    m_actions[kUndo]->setEnabled(m_pCanvas->CanUndo());
    m_actions[kRedo]->setEnabled(m_pCanvas->CanRedo());
    m_actions[kAlphaRemove]->setEnabled(alpha);
    m_actions[kAlphaStrip]->setEnabled(alpha);
    m_actions[kAlphaInvert]->setEnabled(alpha);
    m_actions[kRemoveTransparency]->setEnabled(pic && img.GetTransIndex() >= 0);
    const int mode = m_pCanvas->GetMode();
    // Scroll shows as checked only when no selection mode is active and a scroll bar can actually
    // move.
    const bool bars = m_pCanvas->horizontalScrollBar()->maximum() > 0 || m_pCanvas->verticalScrollBar()->maximum() > 0;
    m_actions[kScroll]->setChecked(mode == CImageEditWnd::kModeNone && bars);
    m_actions[kCrop]->setChecked(mode == CImageEditWnd::kModeCrop);
    m_actions[kSetTransparency]->setChecked(mode == CImageEditWnd::kModeTransparency);
    m_actions[kBlue]->setChecked(m_pCanvas->GetBackground() == CImageEditWnd::kBlue);
    m_actions[kGrid]->setChecked(m_pCanvas->GetBackground() == CImageEditWnd::kGrid);
    const bool grey = pic && img.IsGrayScale();
    m_actions[kGrays]->setChecked(grey);
    m_actions[kTwoColors]->setChecked(pic && img.GetBpp() == 1);
    m_actions[kSixteenColors]->setChecked(pic && img.GetBpp() == 4);
    // An 8-bit grey picture checks Grays, not 256 colours.
    m_actions[kColors256]->setChecked(pic && img.GetBpp() == 8 && !grey);
    m_actions[kTrueColor]->setChecked(pic && img.GetBpp() == 24);
    m_actions[kFullScreen]->setChecked(m_bFullScreen);
    const int preset = m_pCanvas->GetPreset();
    m_actions[kPresetFree]->setChecked(preset == CImageEditWnd::kFree);
    m_actions[kPresetHorz]->setChecked(preset == CImageEditWnd::kHorzCenter);
    m_actions[kPresetVert]->setChecked(preset == CImageEditWnd::kVertCenter);
    m_actions[kPresetBoth]->setChecked(preset == CImageEditWnd::kBothCenter);
}

void CImageEditorDlg::UpdateStatus() {
    const CxImage& img = m_pCanvas->Image();
    // The zoom is shown as a percentage after the file name: a zoom of 1.5 gives "name[150%]".
    setWindowTitle(QStringLiteral("%1[%2%]").arg(m_strFileName).arg(double(m_pCanvas->Zoom()) * 100.0, 0, 'f', 0));
    m_panes[0]->setText(m_strPath + u' ');
    m_panes[1]->setText(m_strSize + tr(" bytes"));
    m_panes[2]->setText(
        img.IsValid()
            ? QStringLiteral("%1x%2x%3 ").arg(img.GetWidth()).arg(img.GetHeight()).arg(ColorCountText(img.GetBpp()))
            : m_strDims);
    if (m_pCanvas->GetMode() != CImageEditWnd::kModeNone) {
        if (m_pCanvas->HasSelection())
            ShowSelectionPosition(m_pCanvas->SelectionPixels(),
                                  m_pCanvas->GetPreset() == CImageEditWnd::kRatio ? m_pCanvas->RatioWidth() : 0,
                                  m_pCanvas->RatioHeight());
        else
            m_panes[3]->clear();
        // Remembers that pane 3 carries selection text, so leaving the mode clears it only once.
        m_bSelectionShown = true;
    } else if (std::exchange(m_bSelectionShown, false)) {
        // The selection is gone with its crop: so are its position and ratio.
        m_panes[3]->clear();
    }
}

QString CImageEditorDlg::StatusText(int pane) const {
    // Out-of-range panes give an empty string.
    return pane >= 0 && pane < 4 ? m_panes[pane]->text() : QString();
}

void CImageEditorDlg::ShowSelectionPosition(const CRect& r, int ratioW, int ratioH) {
    QString text = tr("Position: [(%1,%2) (%3,%4)] ").arg(r.left).arg(r.top).arg(r.Width()).arg(r.Height());
    if (ratioW > 0) text += tr("Ratio:[%1:%2]").arg(ratioW).arg(ratioH);
    m_panes[3]->setText(text);
}

// The message disappears after eight seconds.
void CImageEditorDlg::ShowStatusMessage(const QString& text) { m_pStatusBar->showMessage(text, 8000); }

QString CImageEditorDlg::StatusMessage() const { return m_pStatusBar->currentMessage(); }

// ---------------------------------------------------------------- operations

bool CImageEditorDlg::RunOnWorker(CxImage& image, const ImageEditOp& record) {
    using namespace std::chrono_literals;
    // Colorize and the alpha operations are quick: the bar is sampled more
    // often for them.
    const auto interval = record.op == ImageEditOp::OpColorize || record.op == ImageEditOp::OpAlpha ? 15ms : 50ms;
    // The canvas shows the step the record starts from (a replay commits
    // one step after another).
    m_pCanvas->LayoutScrollBars();
    m_pCanvas->viewport()->update();
    // The busy cursor is set for every operation and restored below, whether or not it was
    // stopped.
    QApplication::setOverrideCursor(Qt::BusyCursor);
    image.SetProgress(0);
    // The Stop button raises it; the picture's operation looks at it
    // between rows.
    CStop stop;
    // The stop is a local: it outlives the worker because task.get below joins before returning.
    image.SetStop(&stop);
    m_pProgress->setValue(0);
    m_pProgress->show();
    // The worker edits `image` by reference and gets copies of the record and the test hook; it
    // renders at full scale and exact quality.
    std::future<void> task = std::async(std::launch::async, [&image, record, hook = m_workerHook] {
        if (hook) hook(image, record);
        record.Replay(image, 1.0f, ImageEditOp::kRenderExact);
    });
    // Most operations end within the first interval. A longer one keeps the
    // window painting and lets the user stop it; the worker has a picture of
    // its own, so what the window shows stays whole meanwhile.
    if (task.wait_for(interval) != std::future_status::ready) {
        // SetBusy disables the window and shows Stop; the nested loop polls progress each interval
        // and quits once the worker is done.
        SetBusy(&stop);
        QEventLoop loop;
        QTimer poll;
        connect(&poll, &QTimer::timeout, &loop, [&] {
            m_pProgress->setValue(int(image.GetProgress()));
            if (task.wait_for(0ms) == std::future_status::ready) loop.quit();
        });
        poll.start(interval);
        loop.exec();
        // An Esc already on its way when the operation ended still means
        // stop, not leave the editor.
        QCoreApplication::processEvents();
        SetBusy(nullptr);
    }
    // Joins the worker; std::future::get also rethrows anything the worker threw.
    task.get();
    image.SetStop(nullptr);
    // Read after the join, so a Stop raised at any moment of the operation is seen.
    const bool stopped = stop.Raised();
    image.SetProgress(100);
    m_pProgress->setValue(100);
    m_pProgress->hide();
    QApplication::restoreOverrideCursor();
    if (stopped) m_pStatusBar->showMessage(tr("Stopped: the picture is as it was."), 5000);
    // False tells the caller to drop the work picture.
    return !stopped;
}

void CImageEditorDlg::SetBusy(CStop* working) {
    m_pWorking = working;
    m_bBusy = working != nullptr;
    // The status bar stays enabled, so that Stop can still be pressed.
    for (QWidget* w : {static_cast<QWidget*>(m_pMenuBar), static_cast<QWidget*>(m_pToolBar),
                       static_cast<QWidget*>(m_pCanvas), static_cast<QWidget*>(m_pPanel)})
        w->setEnabled(!m_bBusy);
    m_pStop->setVisible(m_bBusy);
    // Focus goes to Stop, so Enter or Space stops the operation, and back to the canvas after it
    // ends.
    if (m_bBusy)
        m_pStop->setFocus();
    else
        m_pCanvas->setFocus();
}

void CImageEditorDlg::StopOperation() {
    // Outside an operation there is no stop to raise, and nothing happens.
    if (m_pWorking) m_pWorking->Raise();
}

void CImageEditorDlg::ReplaySource() {
    // The records wait for the picture they are replayed on.
    if (m_bLoading || std::exchange(m_bReplayed, true)) return;
    CImageEditHistory& history = m_pCanvas->History();
    const bool whole = history.ReplaySource();
    m_pCanvas->FitAndCenter();
    ShowHistoryStep();
    // A stopped replay leaves the rest for Redo, and the user is told so.
    if (!whole) m_pStatusBar->showMessage(tr("Stopped: Redo replays the remaining saved edits."), 8000);
}

void CImageEditorDlg::RunOperation(int op, int p1, int p2, int p3, int p4) {
    CImageEditHistory& history = m_pCanvas->History();
    // Checked before anything else, so a nested call during an operation's event loop does
    // nothing.
    if (m_bBusy) return;
    ReplaySource();
    if (!history.HasPicture()) return;
    const ImageEditOp record(op, p1, p2, p3, p4);
    // The operation runs on a separate work picture from the history; when it stops, that picture
    // is simply destroyed and the history is not touched.
    std::unique_ptr<CxImage> work = history.BeginOperation();
    if (RunOnWorker(*work, record)) {
        // Crop and red-eye records come from the selection tools; an unknown
        // alpha sub-operation changes nothing.
        const bool recorded = op >= ImageEditOp::OpRotate && op <= ImageEditOp::OpAlpha &&
                              !(op == ImageEditOp::OpAlpha && (p1 & 0xff) > 4);
        history.EndOperation(recorded ? &record : nullptr, std::move(work));
    }
    ShowHistoryStep();
}

void CImageEditorDlg::ShowHistoryStep() {
    m_pCanvas->LayoutScrollBars();
    m_pCanvas->viewport()->update();
    UpdateStatus();
    UpdateCommandStates();
}

void CImageEditorDlg::SetTransparency(bool clear, int x, int y) {
    // Clearing always passes zero coordinates, so the record does not depend on where the click
    // was.
    RunOperation(ImageEditOp::OpTransparency, clear ? 1 : 0, clear ? 0 : x, clear ? 0 : y);
}

// ---------------------------------------------------------------- apply and cancel

bool CImageEditorDlg::StartsAnEdit(int id) {
    const Command* c = FindCommand(id);
    // Scroll only leaves a mode, so it never forces the replay, although it shares a place with
    // the modes.
    if (!c || id == kScroll) return false;
    switch (c->place) {
    case Place::EditMode:
    case Place::EditRedEye:
    case Place::EditTurn:
    case Place::EditTransparency:
    case Place::EditAlpha:
    case Place::AdjustColour:
    case Place::AdjustDepth:
    case Place::FilterNeighbour:
    case Place::FilterSmooth: return true;
    default: return false;
    }
}

bool CImageEditorDlg::ReplayUnreplayedEdits() {
    CImageEditHistory& history = m_pCanvas->History();
    // After an undo of shown steps a new edit drops the redo side, as ever.
    if (history.Unreplayed() == 0 || history.UndidShownSteps()) return true;
    // The picture handed back shows every record handed back, and a new
    // edit goes after the saved ones.
    const bool whole = history.ReplayRest();
    ShowHistoryStep();
    if (!whole) m_pStatusBar->showMessage(tr("Stopped: Redo replays the remaining saved edits."), 8000);
    // False when the replay was stopped, which cancels the edit that asked for it.
    return whole;
}

bool CImageEditorDlg::KeepUnreplayedEdits() {
    CImageEditHistory& history = m_pCanvas->History();
    const size_t rest = history.Unreplayed();
    if (rest == 0) return true;
    // After an undo, applying drops the `rest` unreplayed records; No is the default answer.
    if (history.UndidShownSteps())
        return AfxMessageBox(tr("Apply drops the undone edits and the saved edits after them that have not been "
                                "replayed yet (%1).\n\nApply anyway?")
                                 .arg(rest),
                             MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
    return ReplayUnreplayedEdits();
}

bool CImageEditorDlg::ApplyToSource() {
    // During an operation or a load there is nothing consistent to hand back.
    if (m_bBusy || m_bLoading) return false;
    ReplaySource();
    // Without a source or a picture there is nothing to apply, yet the dialog may still close as
    // accepted.
    if (!m_pSource || !m_pCanvas->History().HasPicture()) return true;
    if (!KeepUnreplayedEdits()) return false;
    // The source receives the canvas picture and the records from the history's HandBack.
    m_pSource->Apply(m_pCanvas->Image(), m_pCanvas->History().HandBack());
    m_bApplied = true;
    UpdateCommandStates();
    return true;
}

void CImageEditorDlg::OnOK() {
    if (m_bBusy) return;
    // A refused Apply leaves the editor open.
    if (ApplyToSource()) accept();
}

void CImageEditorDlg::reject() {
    // While an operation runs, Escape and closing stop it.
    if (m_bBusy) {
        StopOperation();
        return;
    }
    // In full screen Escape only returns to the window.
    if (m_bFullScreen) {
        ToggleFullScreen();
        return;
    }
    // Closed while its picture is decoded: the decode stops, and nothing it
    // made reaches the editor.
    if (m_bLoading) {
        m_pLoad->Cancel();
        m_bLoading = false;
        QDialog::reject();
        return;
    }
    // However the window is closed, edits are not lost without a word: a
    // second Esc just after one that stopped an operation comes here too.
    if (m_pSource && m_pCanvas->History().HasUnappliedChanges()) {
        // Yes goes through OnOK, which may still refuse and leave the editor open; Cancel, the
        // default, keeps it open.
        switch (AfxMessageBox(tr("The picture has edits that are not applied. Apply them before closing the Image "
                                 "Editor?"),
                              MB_YESNOCANCEL | MB_ICONQUESTION | MB_DEFBUTTON3)) {
        case IDYES: OnOK(); return;
        case IDNO: break;
        default: return;
        }
    }
    QDialog::reject();
}

void CImageEditorDlg::keyPressEvent(QKeyEvent* event) {
    // While busy only Escape passes, and QDialog turns it into reject, which stops the operation.
    if (m_bBusy && event->key() != Qt::Key_Escape) return;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter applies and stays.
        ApplyToSource();
        // Fitting happens even when Apply was refused.
        m_pCanvas->FitAndCenter();
        return;
    }
    // QDialog maps Escape to reject.
    QDialog::keyPressEvent(event);
}

void CImageEditorDlg::ToggleFullScreen() {
    m_bFullScreen = !m_bFullScreen;
    // The bars are hidden in full screen and shown again on return.
    m_pToolBar->setVisible(!m_bFullScreen);
    m_pStatusBar->setVisible(!m_bFullScreen);
    m_pMenuBar->setVisible(!m_bFullScreen);
    if (m_bFullScreen)
        showFullScreen();
    else
        showMaximized();
    // The picture is refitted to the window's new size.
    m_pCanvas->FitToWindow();
    UpdateCommandStates();
}

void CImageEditorDlg::OpenHelp() {
    CHelpPages::Show(QStringLiteral("quillane"), QStringLiteral("help/index.html"), QStringLiteral("imageeditor"));
}

// ---------------------------------------------------------------- panel and menus

void CImageEditorDlg::ShowPanel(bool show) {
    m_bPanelShown = show;
    // Only records and shows the state; the panel's fields come from UpdateSelectionPanel.
    m_pPanel->setVisible(show);
}

void CImageEditorDlg::UpdateSelectionPanel(int left, int top, int width, int height, bool cropMode) {
    const CxImage& img = m_pCanvas->Image();
    // The panel gets the picture's size along with the selection, presumably to bound its fields.
    m_pPanel->SetFields(left, top, width, height, cropMode, int(img.GetWidth()), int(img.GetHeight()));
}

void CImageEditorDlg::FillCanvasMenu(QMenu* menu) {
    // States are refreshed first, so the shared actions show correctly in the new menu.
    UpdateCommandStates();
    QMenu* submenu = nullptr;
    Menu submenuOf = Menu::None;
    for (const CanvasRun& run : CanvasRuns()) {
        if (run.separated) menu->addSeparator();
        QMenu* into = menu;
        if (run.submenu != Menu::None) {
            // Consecutive runs with the same submenu share it; a run with another submenu starts a
            // new one.
            if (run.submenu != submenuOf) {
                submenu = menu->addMenu(MenuTr(MenuTitle(run.submenu)));
                submenuOf = run.submenu;
            }
            into = submenu;
        }
        for (const Command* c : CommandsAt(run.place)) AddTo(into, c->id);
    }
}

void CImageEditorDlg::FillSelectionMenu(QMenu* menu) {
    UpdateCommandStates();
    for (const Command* c : CommandsAt(Place::SelectionPreset)) AddTo(menu, c->id);
    // The crop commands appear only while cropping.
    if (m_pCanvas->GetMode() == CImageEditWnd::kModeCrop) {
        menu->addSeparator();
        for (const Command* c : CommandsAt(Place::SelectionCrop)) AddTo(menu, c->id);
    }
}

// ---------------------------------------------------------------- export

bool CImageEditorDlg::ExportImage() {
    CxImage& img = m_pCanvas->Image();
    if (!img.IsValid()) return false;
    // The picture being edited is never the proposed target: the page and
    // the browser replay their records on that file.
    QString proposed = fileio::SameFile(m_strPath, m_strSourcePath) ? EditedCopyName(m_strSourcePath) : m_strPath;
    for (;;) {
        const std::optional<QString> chosen = PromptExportName(proposed);
        if (!chosen) return false;
        // The source is refused and a copy name is proposed, and the user is asked again until
        // they pick another name or cancel.
        if (fileio::SameFile(*chosen, m_strSourcePath)) {
            RefuseSourceAsTarget(*chosen);
            proposed = EditedCopyName(m_strSourcePath);
            continue;
        }
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const bool saved = SaveEditedImage(*chosen);
        QApplication::restoreOverrideCursor();
        return saved;
    }
}

bool CImageEditorDlg::PrepareForFormat(CxImage& copy, ImageFormat format) {
    // What the format cannot hold is said before anything is written.
    QStringList losses;
    const uint32_t w = copy.GetWidth(), h = copy.GetHeight();
    if (format == ImageFormat::Ico && (w > 256 || h > 256))
        losses << tr("An ICO file holds at most 256 x 256 pixels: the %1 x %2 picture is shrunk to fit.").arg(w).arg(h);
    const uint32_t option = copy.GetEncodeOption();
    if (format == ImageFormat::Tif && (option == 2 || option == 3 || option == 4) && copy.GetBpp() != 1)
        losses << tr("Fax compression holds only black-and-white pictures: this picture of %1 bits per pixel is "
                     "compressed with LZW instead.")
                      .arg(copy.GetBpp());
    // Each holder needs a different treatment: a channel gets the baked alpha, GIF keeps a palette
    // entry or bakes, and the rest are flattened on white.
    if (ShowsTransparency(copy)) {
        switch (HolderOf(format)) {
        case TransparencyHolder::Alpha:
            if (!BakeShownTransparency(copy)) {
                AfxMessageBox(tr("Not enough memory to export the picture."), MB_OK | MB_ICONSTOP);
                return false;
            }
            break;
        case TransparencyHolder::OneColour:
            // A palette picture with a transparent entry is written as it is.
            if (copy.IsIndexed() && !copy.AlphaIsValid() && copy.AlphaGetMax() == 255) break;
            if (!BakeShownTransparency(copy)) {
                AfxMessageBox(tr("Not enough memory to export the picture."), MB_OK | MB_ICONSTOP);
                return false;
            }
            // Tested after the bake, since baking can itself create partial values by scaling with
            // the opacity level.
            if (HasPartialAlpha(copy))
                losses << tr("A GIF file holds only fully transparent pixels: partly transparent pixels become "
                             "either transparent or opaque.");
            break;
        case TransparencyHolder::None:
            // The loss is reported only when some pixel is actually drawn see-through, and not for
            // a transparent colour no pixel uses.
            if (HasSeeThroughPixel(copy))
                losses << tr("This format cannot hold transparency: the transparent parts are saved on white.");
            if (!FlattenOnWhite(copy)) {
                AfxMessageBox(tr("Not enough memory to export the picture."), MB_OK | MB_ICONSTOP);
                return false;
            }
            break;
        }
    }
    if (losses.isEmpty()) return true;
    // Yes saves with the changes already made to the copy; No leaves the canvas picture untouched.
    return AfxMessageBox(losses.join(u'\n') + QStringLiteral("\n\n") + tr("Save the picture anyway?"),
                         MB_YESNO | MB_ICONQUESTION) == IDYES;
}

QString CImageEditorDlg::SourceRefusal(const QString& path) const {
    return tr("\"%1\" is the picture being edited and cannot be replaced by the export: the pages and "
              "thumbnails that show it apply their edits to it. Choose another name.")
        .arg(QDir::toNativeSeparators(path));
}

void CImageEditorDlg::RefuseSourceAsTarget(const QString& path) {
    AfxMessageBox(SourceRefusal(path), MB_OK | MB_ICONEXCLAMATION);
}

std::optional<QString> CImageEditorDlg::PromptExportName(const QString& proposed) {
    const CxImage& img = m_pCanvas->Image();
    CFileSaveDlg dlg(proposed, CxFormatOfName(proposed), this);
    // The save dialog is given the source path and its refusal text as well.
    dlg.Protect(m_strSourcePath, SourceRefusal(m_strSourcePath));
    dlg.m_nQuality = img.GetJpegQuality();
    dlg.m_nXResolution = unsigned(img.GetXDPI());
    dlg.m_nYResolution = unsigned(img.GetYDPI());
    dlg.m_dwEncodeOption = img.GetEncodeOption();
    const bool ok = dlg.exec() == QDialog::Accepted;
    // The dialog's values are kept even on cancel, and the next export offers the picture's own
    // values again.
    m_nExportQuality = dlg.m_nQuality;
    m_nExportXDPI = dlg.m_nXResolution;
    m_nExportYDPI = dlg.m_nYResolution;
    m_dwExportOption = dlg.m_dwEncodeOption;
    if (!ok || dlg.SelectedFile().isEmpty()) return std::nullopt;
    return dlg.SelectedFile();
}

bool CImageEditorDlg::SaveEditedImage(const QString& path) {
    const ImageFormat format = SaveFormatFromFileName(path);
    if (format == ImageFormat::Unknown) {
        AfxMessageBox(tr("Cannot save \"%1\": the name must end in one of the picture extensions bmp, gif, jpg, "
                         "png, ico, tif, tga, pcx or wbmp.")
                          .arg(path),
                      MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // The name is checked again here as well, so the source is never written from an export.
    if (fileio::SameFile(path, m_strSourcePath)) {
        RefuseSourceAsTarget(path);
        return false;
    }
    // A copy, so the quality, resolution and format changes never reach the edited picture or its
    // history.
    CxImage copy(m_pCanvas->Image());
    if (m_nExportQuality != 255) copy.SetJpegQuality(uint8_t(m_nExportQuality & 0xff));
    if (m_nExportXDPI != 255) copy.SetXDPI(long(m_nExportXDPI));
    if (m_nExportYDPI != 255) copy.SetYDPI(long(m_nExportYDPI));
    copy.SetEncodeOption(m_dwExportOption);
    if (!PrepareForFormat(copy, format)) return false;
    QString interrupted;
    // The write follows links to their target.
    const bool saved = ximage::SaveFormat(copy, path, format, fileio::Reach::ThroughLinks, &interrupted);
    // An earlier save of the file that was cut off is told either way.
    if (!interrupted.isEmpty()) AfxMessageBox(interrupted, MB_OK | MB_ICONEXCLAMATION);
    if (!saved) {
        AfxMessageBox(tr("Cannot save \"%1\": %2").arg(path, copy.GetLastError()), MB_OK | MB_ICONSTOP);
        return false;
    }
    const QFileInfo info(path);
    // The status now describes the exported file, and later exports propose it.
    m_strFileName = info.completeBaseName();
    m_strPath = path;
    m_strSize = FormatByteCount(info.size());
    UpdateStatus();
    m_pCanvas->viewport()->update();
    return true;
}

}  // namespace quillane
