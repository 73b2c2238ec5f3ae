#include "quillane/document/quillanedoc.h"

#include "quillane/document/commandids.h"
#include "quillane/document/commands/docsettingscommand.h"
#include "quillane/document/datetimefields.h"
#include "quillane/document/docpropertiesdialog.h"
#include "quillane/document/docsummaryinfo.h"
#include "quillane/document/documentview.h"
#include "quillane/document/drawimage.h"
#include "quillane/document/drawobj.h"
#include "quillane/document/drawrect.h"
#include "quillane/document/layoutfile.h"
#include "quillane/document/saveprogress.h"

#include "platform/fileio/filenames.h"
#include "platform/fileio/savenote.h"
#include "platform/image/ximage.h"
#include "platform/print/printerservice.h"
#include "platform/richtext/rtfreader.h"
#include "platform/ui/messagebox.h"
#include "quillane/document/pagelayout.h"
#include "quillane/document/pagewindow.h"
#include "quillane/document/undo/undomanager.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QPainter>
#include <QScopeGuard>

#include <algorithm>
#include <cerrno>
#include <map>
#include <optional>
#include <utility>

#include <unistd.h>

namespace quillane {

const CRuntimeClass CQuillaneDoc::classCQuillaneDoc = {"CQuillaneDoc", 0xFFFF, &CQuillaneDoc::CreateObject,
                                                       &CDocument::classCDocument};

CObject* CQuillaneDoc::CreateObject() { return new CQuillaneDoc; }

bool CQuillaneDoc::s_bFirstInit = false;

namespace {

// Document properties that a save could not put in the file's attributes,
// by the file's absolute path: they come back when the file is opened again
// in this session.
std::map<QString, CDocSummaryInfo>& KeptSummaries() {
    static std::map<QString, CDocSummaryInfo> kept;
    return kept;
}

// Pauses the page window's background rendering for the lifetime of the
// guard (also when an exception leaves the scope).
class RenderPause {
public:
    explicit RenderPause(IPageWindow* wnd) : m_wnd(wnd) {
        if (m_wnd) m_wnd->PauseRender();
    }
    ~RenderPause() { Resume(); }
    void Resume() {
        if (m_wnd) m_wnd->ResumeRender();
        m_wnd = nullptr;
    }
    RenderPause(const RenderPause&) = delete;
    RenderPause& operator=(const RenderPause&) = delete;

private:
    IPageWindow* m_wnd;
};

}  // namespace

CQuillaneDoc::CQuillaneDoc() {
    m_nStoredZoomMode = -1;
    SetDefaults();
    AddCommands();
}

CQuillaneDoc::~CQuillaneDoc() {
    m_commands.Leave();
    ClearContents();
}

void CQuillaneDoc::SetDefaults() {
    m_strVersionRead = QStringLiteral("2.10");
    m_strVersionWritten = QString::fromLatin1(kLayoutFileVersion);
    m_nPageCount = 1;
    m_nPagesPerRow = 1;
    m_fHeaderOffset = m_fFooterOffset = 19.685f;
    m_fHeaderHeight = m_fFooterHeight = 19.685f;
    m_header.Reset();
    m_footer.Reset();
    m_nArrangeFirstPage = m_nArrangeLastPage = 1;
    m_margins = CMarginsF{39.37f, 39.37f, 39.37f, 39.37f};
    m_rulerMarkers = CMarginsF{39.37f, 39.37f, 39.37f, 39.37f};
    m_nPaperWidth = 826;
    m_nPaperHeight = 1169;
    m_fPageWidth = 826.7717f;
    m_fPageHeight = 1169.2914f;
    m_nVScroll = 0;
    m_fHOffset = 0.0f;
    m_nLegacyRows = 4;
    m_nLegacyCols = 3;
    m_fLegacySpacingX = m_fLegacySpacingY = 11.811024f;
    m_nCurrentPage = 1;
    m_nLogPixelsX = 72;
    m_nLogPixelsY = 0;
    m_nStartupValue = 0;
    m_bAllCaptionCells = 0;
    m_nPrintMode = 0;
    m_nUndoDepth = 100;
    m_crBackground = 0xffffff;
}

void CQuillaneDoc::CreateDefaultLayouts() {
    m_pDefaultLayout = CPageLayout::CreateDefault();
    m_pageLayouts.push_back(CPageLayout::CreateDefault());
    m_nArrangeFirstPage = m_nArrangeLastPage = 1;
    m_bAllCaptionCells = 0;
    m_nPrintMode = 0;
}

CPageLayout& CQuillaneDoc::EnsureDefaultLayout() {
    if (!m_pDefaultLayout) m_pDefaultLayout = CPageLayout::CreateDefault();
    return *m_pDefaultLayout;
}

void CQuillaneDoc::ApplyPageLayout(int first, int last, const CPageLayoutChange& change) {
    for (const auto& o : m_objects) {
        if (o->m_nPage < first || o->m_nPage > last) continue;
        auto* rect = dynamic_cast<CDrawRect*>(o.get());
        if (!rect) continue;
        rect->ClearRenderCache();
        if (auto* picture = dynamic_cast<CDrawImage*>(rect)) picture->m_bRendered = 0;
    }
    change.ApplyTo(EnsureDefaultLayout());
    m_nArrangeFirstPage = first;
    m_nArrangeLastPage = last;
    if (m_pageLayouts.empty()) {
        m_pageLayouts.push_back(CPageLayout::CreateDefault());
        m_pageLayouts.back()->m_cells.clear();
    }
    for (auto& rec : m_pageLayouts)
        if (rec->m_nPage >= first && rec->m_nPage <= last) change.ApplyTo(*rec);
}

bool CQuillaneDoc::PageLayoutFits(int first, int last, const CPageLayoutChange& change) const {
    if (change.mode != ARRANGE_CONTACT_SHEET) return true;
    const auto fits = [&](const CPageLayout& rec) {
        CPageLayout changed = rec;
        change.ApplyTo(changed);
        return changed.GridFits(m_fPageWidth, m_fPageHeight, m_margins);
    };
    if (!fits(m_pDefaultLayout ? *m_pDefaultLayout : CPageLayout())) return false;
    return std::all_of(m_pageLayouts.begin(), m_pageLayouts.end(), [&](const std::unique_ptr<CPageLayout>& rec) {
        return rec->m_nPage < first || rec->m_nPage > last || fits(*rec);
    });
}

QString CQuillaneDoc::LayoutExceedsPaperMessage() {
    return QCoreApplication::translate("CPageLayoutWnd",
                                       "Some of the print sizes exceeded the paper dimensions.This size is invalid.");
}

void CQuillaneDoc::ClearContents() {
    m_objects.clear();
    m_pSummInfo.reset();
    m_pageLayouts.clear();
    m_pDefaultLayout.reset();
    m_devMode.reset();
    m_storedPrinter.reset();
}

// --- view -----------------------------------------------------------------------

IPageWindow* CQuillaneDoc::GetPageWindow() const { return m_pView ? m_pView->GetPageWindow() : nullptr; }

int CQuillaneDoc::GetZoomMode() const { return m_pView ? m_pView->GetZoomMode() : m_nStoredZoomMode; }

void CQuillaneDoc::SetZoomMode(int mode) {
    if (m_pView)
        m_pView->SetZoomMode(mode);
    else
        m_nStoredZoomMode = mode;
}

void CQuillaneDoc::RecalcView(bool flush) {
    if (m_pView) m_pView->RecalcPageLayout(flush);
}

namespace {

// Pages per row of each view mode.
constexpr int kPagesPerRow[] = {1, 1, 1, 2, 3, 4};
constexpr int kViewModes = 6;

// The view-mode commands, one per mode.
constexpr int kViewModeCommands[kViewModes] = {cmd::kFitWidth, cmd::kFitPage,    cmd::kActualWidth,
                                               cmd::kTwoPages, cmd::kThreePages, cmd::kFourPages};

}  // namespace

void CQuillaneDoc::AddCommands() {
    // A view mode is offered with a view and checked while the view shows it.
    for (int mode = 0; mode < kViewModes; ++mode)
        m_commands.Add(
            kViewModeCommands[mode], [this, mode] { SetViewMode(mode); }, [this] { return m_pView != nullptr; },
            [this, mode] { return m_pView && m_pView->GetZoomMode() == mode; });
    m_commands.Add(cmd::kPageViews, [this] { NextViewMode(); });
    // The page settings need a layout with pages.
    const auto hasPages = [this] { return !PageLayouts().empty(); };
    m_commands.Add(cmd::kPageSetup, [this] { ShowPageOptions(); }, hasPages, {});
    m_commands.Add(cmd::kHeaderFooter, [this] { ShowHeaderFooter(1); }, hasPages, {});
    m_commands.Add(
        cmd::kDocumentProperties, [this] { ShowDocProperties(); }, [this] { return m_pSummInfo != nullptr; }, {});
    // Undo and redo go through the page window's history.
    m_commands.Add(
        cmd::kUndo,
        [this] {
            if (CanUndo()) g_pUndoManager->Undo(this, 1);
        },
        [this] { return m_pView && m_pView->GetPageWindow() && CanUndo(); }, {});
    m_commands.Add(
        cmd::kRedo,
        [this] {
            if (CanRedo()) g_pUndoManager->Redo(this, 1);
        },
        [this] { return m_pView && m_pView->GetPageWindow() && CanRedo(); }, {});
}

void CQuillaneDoc::SetViewMode(int mode) {
    if (mode < 0 || mode >= kViewModes) return;
    {
        RenderPause pause(GetPageWindow());
        m_nPagesPerRow = kPagesPerRow[mode];
        SetZoomMode(mode);
        if (mode == 2) m_fHOffset = 0;
    }
    RecalcView(true);
}

void CQuillaneDoc::NextViewMode() {
    const int current = GetZoomMode();
    const int next = current >= 0 && current < kViewModes - 1 ? current + 1 : 0;
    if (current == 4) m_fHOffset = 0;
    m_nPagesPerRow = kPagesPerRow[next];
    SetZoomMode(next);
    RecalcView(true);
}

// Undo and redo work on the document the page layout window holds, which is
// this one whenever there is a window.
bool CQuillaneDoc::CanUndo() const {
    return g_pUndoManager && g_pUndoManager->CanUndo(const_cast<CQuillaneDoc*>(this), 1);
}

bool CQuillaneDoc::CanRedo() const {
    return g_pUndoManager && g_pUndoManager->CanRedo(const_cast<CQuillaneDoc*>(this), 1);
}

void CQuillaneDoc::ShowPageOptions() {
    if (m_pView) m_pView->ShowPageOptions(*this);
}

void CQuillaneDoc::ShowHeaderFooter(int header) {
    if (m_pView) m_pView->ShowHeaderFooter(*this, header);
}

void CQuillaneDoc::ShowDocProperties() {
    if (!m_pSummInfo) return;
    CDocSummaryInfo& info = *m_pSummInfo;
    info.SetPageCount(m_nPageCount);
    // The words of the text boxes and captions as they stand now.
    info.ClearTextCounts();
    for (const auto& obj : m_objects)
        if (const auto* rect = dynamic_cast<const CDrawRect*>(obj.get()); rect && !rect->m_strRtf.isEmpty())
            info.CountText(ReadRtf(QStringView(rect->m_strRtf)).PlainText());
    auto number = [](int n) { return QString::number(n); };
    CDocPropertiesExchange x;
    x.texts = info.Texts();
    x.appName = info.GetAppName();
    x.lastAuthor = info.GetLastAuthor();
    x.revision = info.GetRevNum();
    x.editTime = info.GetEditTime();
    x.lastPrinted = CDocSummaryInfo::FormatDate(info.GetLastPrinted());
    x.created = CDocSummaryInfo::FormatDate(info.GetCreated());
    x.lastSaved = CDocSummaryInfo::FormatDate(info.GetLastSaved());
    x.pages = number(info.GetPageCount());
    x.words = number(info.GetWordCount());
    x.chars = number(info.GetCharCount());
    x.security = number(info.GetSecurity());
    if (!DocPropertiesDialog().Run(x) || x.texts == info.Texts()) return;
    RunDocSettingsCommand([&] { m_pSummInfo->SetTexts(x.texts); });
}

void CQuillaneDoc::SetBackgroundColor(COLORREF color) {
    RunDocSettingsCommand([&] { m_crBackground = color; });
}

void CQuillaneDoc::RunDocSettingsCommand(const std::function<void()>& change) {
    // The window's own pending command ends first, as before any change.
    IPageWindow* wnd = GetPageWindow();
    if (wnd) wnd->ClearPendingCommand();
    auto command = std::make_unique<CDocSettingsCommand>(this, wnd);
    change();
    command->Do();
    // The history owns it now; without one it goes here.
    if (command->IsOwnedByStack()) static_cast<void>(command.release());
    SetModifiedFlag(true);
    if (wnd) wnd->InvalidateAll();
}

CHeaderFooterValues CQuillaneDoc::GetHeaderFooterValues(bool header) const {
    CHeaderFooterValues v;
    v.block = header ? m_header : m_footer;
    v.distanceMm = float((header ? m_fHeaderOffset : m_fFooterOffset) * kMmPerPageUnit);
    v.heightMm = float((header ? m_fHeaderHeight : m_fFooterHeight) * kMmPerPageUnit);
    return v;
}

void CQuillaneDoc::SetHeaderFooterValues(const CHeaderFooterValues& header, const CHeaderFooterValues& footer,
                                         const QDateTime& edited) {
    m_header = header.block;
    m_footer = footer.block;
    // Lengths that come back as GetHeaderFooterValues gave them keep their
    // exact value.
    m_fHeaderOffset = UnitsFromShownMm(m_fHeaderOffset, header.distanceMm);
    m_fHeaderHeight = UnitsFromShownMm(m_fHeaderHeight, header.heightMm);
    m_fFooterOffset = UnitsFromShownMm(m_fFooterOffset, footer.distanceMm);
    m_fFooterHeight = UnitsFromShownMm(m_fFooterHeight, footer.heightMm);
    SetDateTimeFields(m_header.m_fields, edited);
    SetDateTimeFields(m_footer.m_fields, edited);
    SetModifiedFlag(true);
}

bool CQuillaneDoc::HeaderFooterExceedsPrintable() const {
    return m_fHeaderOffset * kMmPerPageUnit < m_printableMargins.top ||
           m_fFooterOffset * kMmPerPageUnit < m_printableMargins.bottom;
}

QString CQuillaneDoc::HeaderFooterMarginWarning() {
    return QCoreApplication::translate(
        "CQuillaneDoc",
        "Header/Footer margin exceed printable area.\r\nTo print full Header/Footer,you must adjust \"From the "
        "border\".");
}

void CQuillaneDoc::BeginPrinting(int dpiX, int dpiY, int printMode) {
    m_nLogPixelsX = dpiX;
    m_nLogPixelsY = dpiY;
    m_nPrintMode = printMode >= 0 && printMode <= 2 ? printMode : 0;
    if (m_pSummInfo) m_pSummInfo->SetLastPrintedTime();
}

// --- life cycle -----------------------------------------------------------------------

bool CQuillaneDoc::ResetUndo(bool clearHistory) {
    if (!g_pUndoManager) return false;
    if (clearHistory) g_pUndoManager->Clear(this);
    g_pUndoManager->Register(this, unsigned(m_nUndoDepth), &CQuillaneDoc::OnUndoNotify);
    return true;
}

void CQuillaneDoc::NewSummary(bool isNew) {
    m_pSummInfo = std::make_unique<CDocSummaryInfo>();
    m_pSummInfo->StartEditTime();
    if (isNew) {
        m_pSummInfo->RecordCreateDate();
        m_pSummInfo->SetPageCount(1);
        m_pSummInfo->SetAppName(QStringLiteral("Quillane"));
    }
}

bool CQuillaneDoc::OnNewDocument() {
    if (!CDocument::OnNewDocument()) return false;
    IPageWindow* wnd = GetPageWindow();
    bool ok = true;
    try {
        if (m_pView) m_pView->SetZoomMode(0);
        if (wnd) {
            wnd->ClearSelection();
            wnd->ClearPendingCommand();
        }
        {
            RenderPause pause(wnd);
            ClearContents();
            SetDefaults();
            CreateDefaultLayouts();
        }
        ok = ResetUndo(!s_bFirstInit);
        s_bFirstInit = false;
        if (ok) {
            NewSummary(true);
            LoadDefaultPrinter();
        }
    } catch (const std::exception&) {
        ok = false;
    }
    if (!ok) {
        // Leave a consistent, empty default document behind.
        try {
            RenderPause pause(wnd);
            ClearContents();
            SetDefaults();
            CreateDefaultLayouts();
            NewSummary(true);
        } catch (const std::exception&) {
        }
        ReportMessage(QCoreApplication::translate("CQuillaneDoc", "Fail to create new document!"), MB_ICONINFORMATION);
    }
    m_bNewLayout = 1;
    SetModifiedFlag(false);
    // The view shows the new document laid out afresh (one page per row).
    RecalcView(true);
    return ok;
}

// What the layout's note says of earlier saves that were cut off is told
// before it is read: whose copy of the old content, where, and how to put
// it back or delete it by hand. Nothing is done on the note's word (anyone
// who may write the file may write the note).
namespace {

void TellInterruptedSave(const QString& path) {
    const QString told = fileio::TellCutOffSaves(path);
    if (!told.isEmpty()) CDocument::ReportMessage(told, MB_ICONEXCLAMATION);
}

}  // namespace

bool CQuillaneDoc::OnOpenDocument(const QString& path) {
    if (s_bFirstInit) OnNewDocument();
    IPageWindow* wnd = GetPageWindow();
    if (wnd) {
        wnd->ClearSelection();
        wnd->ClearPendingCommand();
    }
    bool ok = false;
    m_missingPictures.clear();
    {
        RenderPause pause(wnd);
        // The file is read into a fresh default document (also without a view,
        // so that nothing of the previous contents survives).
        ClearContents();
        SetDefaults();
        CreateDefaultLayouts();
        if (!ResetUndo(true)) {
            ReportMessage(QCoreApplication::translate("CQuillaneDoc",
                                                      "Cannot open the file \"%1\": the undo history cannot be set up.")
                              .arg(path),
                          MB_ICONEXCLAMATION);
        } else {
            NewSummary(false);
            TellInterruptedSave(path);
            ok = CDocument::OnOpenDocument(path);
            // What the file's attributes keep of the summary (none on a
            // filesystem without them, or a file saved elsewhere).
            // Properties its filesystem refused (in part) when it was saved in
            // this session come from what was kept of them.
            const auto kept = KeptSummaries().find(QFileInfo(path).absoluteFilePath());
            if (ok && kept != KeptSummaries().end()) {
                *m_pSummInfo = kept->second;
                m_pSummInfo->StartEditTime();
            } else if (ok) {
                m_pSummInfo->ReadFromFile(path);
            }
        }
    }
    const QStringList missing = std::exchange(m_missingPictures, QStringList());
    if (!ok) {
        OnNewDocument();
        return false;
    }
    m_bNewLayout = 0;
    // Layout files keep no date of the header's and footer's last edit: their
    // date and time fields show the layout's last save, which came after it.
    const QDateTime saved = fileio::LastModified(path);
    for (CHeaderFooterText* block : {&m_header, &m_footer})
        if (block->m_fields[kDateFieldIndex].first.isEmpty()) SetDateTimeFields(block->m_fields, saved);
    if (!missing.isEmpty()) ReportMessage(MissingPicturesMessage(missing), MB_ICONINFORMATION);
    return true;
}

QString CQuillaneDoc::MissingPicturesMessage(const QStringList& paths) {
    if (paths.size() == 1)
        return QCoreApplication::translate(
                   "CQuillaneDoc", "Couldn't find image file [%1]; the picture stored in the layout is shown instead.")
            .arg(paths.front());
    QString text = QCoreApplication::translate(
                       "CQuillaneDoc",
                       "Couldn't find %1 image files; the pictures stored in the layout are shown instead.\r")
                       .arg(paths.size());
    for (qsizetype i = 0; i < paths.size() && i < kMissingPicturesListed; ++i)
        text += QStringLiteral("\r[%1]").arg(paths[i]);
    if (paths.size() > kMissingPicturesListed)
        text +=
            QCoreApplication::translate("CQuillaneDoc", "\r...and %1 more.").arg(paths.size() - kMissingPicturesListed);
    return text;
}

bool CQuillaneDoc::OnSaveDocument(const QString& path) {
    // The summary as this save records it goes with the new file, before it
    // takes the name: the name holds the old layout with the old summary or
    // the new one with the new. One the filesystem has no room for fails the
    // save; the texts stay in the document. A filesystem that keeps no
    // attributes at all costs the summary, never the save.
    std::optional<CDocSummaryInfo> saved;
    if (m_pSummInfo) {
        saved = *m_pSummInfo;
        saved->RecordSave(CDocSummaryInfo::CurrentUser());
    }
    QString unsupported;
    const auto beside = [&](CSafeFile& file, QString* error) {
        const int refused = saved ? saved->WriteTo(file, path, error) : 0;
        if (refused != ENOTSUP) return refused == 0;
        unsupported = std::exchange(*error, QString());
        return true;
    };
    CSaveProgress progress(path, int(m_objects.size()));
    bool ok = false;
    {
        // The layout is written with the progress only while this save runs.
        m_pSaveProgress = &progress;
        const auto forget = qScopeGuard([this] { m_pSaveProgress = nullptr; });
        ok = SaveFile(path, beside);
    }
    // A Cancel that came once the new file had taken the name cannot keep
    // the old one: the user hears that the layout is saved.
    const bool tooLate = ok && progress.CancelledTooLate();
    progress.End();
    if (!ok) return false;
    if (tooLate)
        ReportMessage(
            QCoreApplication::translate("CQuillaneDoc", "Cancel came too late: the layout was already saved as \"%1\".")
                .arg(path),
            MB_ICONINFORMATION);
    if (saved) {
        *m_pSummInfo = *saved;
        const QString key = QFileInfo(path).absoluteFilePath();
        if (unsupported.isEmpty()) {
            KeptSummaries().erase(key);
        } else {
            KeptSummaries().insert_or_assign(key, *m_pSummInfo);
            if (!std::exchange(m_bSummaryRefusalTold, true))
                ReportMessage(QCoreApplication::translate(
                                  "CQuillaneDoc",
                                  "The layout was saved, but the document properties cannot be stored with \"%1\": "
                                  "%2\rThey are kept until Quillane is closed.")
                                  .arg(path, unsupported),
                              MB_ICONINFORMATION);
        }
    }
    // The saved state is the one that counts as unmodified from now on.
    if (g_pUndoManager) g_pUndoManager->MarkClean(this);
    return true;
}

QString CQuillaneDoc::ProposedSaveName() const {
    QString name = GetPathName();
    if (name.isEmpty()) {
        name = GetTitle();
        static const QString kBad = QStringLiteral("#%;/\\");
        if (std::any_of(name.begin(), name.end(), [](QChar c) { return kBad.contains(c); }))
            name = QCoreApplication::translate("CDocument", "Untitled");
        name += QStringLiteral(".qlx");
    }
    return name;
}

bool CQuillaneDoc::DoSave(const QString& path, bool replace) {
    QString name = path;
    if (name.isEmpty()) {
        name = GetPathName();
        if (name.isEmpty() && replace) name = ProposedSaveName();
    }
    if (path.isEmpty()) {
        if (!m_pView) return false;
        const std::optional<QString> chosen = m_pView->PromptSaveFileName(name);
        if (!chosen || chosen->isEmpty()) return false;
        name = *chosen;
    }
    // A failed save leaves whatever file was there untouched (the new file
    // replaces it only when complete), so nothing is deleted on failure.
    if (!OnSaveDocument(name)) return false;
    if (replace) SetPathName(name);
    return true;
}

bool CQuillaneDoc::SaveMayTakeName() { return !m_pSaveProgress || m_pSaveProgress->MayTakeName(); }

// --- page objects -------------------------------------------------------------------

CDrawObj* CQuillaneDoc::AddObject(std::unique_ptr<CDrawObj> obj) { return InsertObject(std::move(obj), nullptr); }

CDrawObj* CQuillaneDoc::InsertObject(std::unique_ptr<CDrawObj> obj, const CDrawObj* anchor) {
    if (!obj) return nullptr;
    CDrawObj* raw = obj.get();
    raw->m_pDocument = this;
    auto it = std::find_if(m_objects.begin(), m_objects.end(), [anchor](const auto& o) { return o.get() == anchor; });
    m_objects.insert(anchor ? it : m_objects.end(), std::move(obj));
    SetModifiedFlag(true);
    return raw;
}

std::unique_ptr<CDrawObj> CQuillaneDoc::RemoveObject(CDrawObj* obj) {
    std::unique_ptr<CDrawObj> taken;
    auto it = std::find_if(m_objects.begin(), m_objects.end(), [obj](const auto& o) { return o.get() == obj; });
    if (it != m_objects.end()) {
        taken = std::move(*it);
        m_objects.erase(it);
    }
    SetModifiedFlag(true);
    if (IPageWindow* wnd = GetPageWindow(); wnd && obj) wnd->Deselect(obj);
    return taken;
}

void CQuillaneDoc::DrawPage(QPainter* dc, IPageWindow* wnd, int page, CRect pageRect) {
    const bool printing = IsPrinting(dc);
    // Drawing may not change the list, but be safe against it anyway.
    for (size_t i = 0; i < m_objects.size(); ++i) {
        CDrawObj* obj = m_objects[i].get();
        if (obj->m_nPage != page) continue;
        obj->Draw(dc, wnd, pageRect);
        if (!printing && wnd && wnd->IsEditingEnabled() && wnd->IsSelected(obj))
            obj->DrawTracker(dc, TRACK_SELECTED, wnd);
    }
}

CDrawObj* CQuillaneDoc::ObjectAt(const CPoint& pt, IPageWindow* wnd) {
    if (!wnd) wnd = GetPageWindow();
    if (!wnd) return nullptr;
    CRect pageRect;
    const int page = wnd->PageFromPoint(pt, &pageRect);
    const CRect probe(pt.x, pt.y, pt.x + 1, pt.y + 1);
    for (auto it = m_objects.rbegin(); it != m_objects.rend(); ++it) {
        CDrawObj* obj = it->get();
        if (obj->m_nPage == page && obj->Intersects(probe, pageRect, wnd)) return obj;
    }
    return nullptr;
}

CPageLayout* CQuillaneDoc::FindPageLayout(int page) const { return FindPageLayoutIn(m_pageLayouts, page); }

// --- file names -----------------------------------------------------------------------

QString CQuillaneDoc::GetFileExtension(const QString& path) {
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : path.mid(dot + 1);
}

double CQuillaneDoc::VersionNumber(const QString& version) {
    QString number;
    bool dot = false;
    for (QChar c : version) {
        if (c.isDigit() && c.unicode() < 128)
            number += c;
        else if (c == QLatin1Char('.') && !dot) {
            dot = true;
            number += c;
        } else
            break;
    }
    bool ok = false;
    const double v = number.toDouble(&ok);
    return ok ? v : 0.0;
}

// --- printer ----------------------------------------------------------------------

int CQuillaneDoc::LoadDefaultPrinter() {
    const IPrinterService& service = PrinterService();
    const QString name = service.DefaultPrinterName();
    const std::optional<PrinterCaps> caps = name.isEmpty() ? std::nullopt : service.Printer(name);
    if (!caps) {
        ReportMessage(NoPrinterMessage(), MB_ICONEXCLAMATION);
        return 0;
    }
    m_strPrinterName = caps->name;
    m_devMode = CDevMode::FromPrinter(*caps);
    if (const PrinterPaper* paper = caps->FindPaper(m_devMode->PaperSize()))
        m_strPaperName = CommonPaperName(paper->id, paper->name).left(64);
    m_deviceNames = CDevNames{caps->driver, caps->name, caps->output};
    const std::optional<PrinterDeviceMetrics> m = ComputeDeviceMetrics(*caps, *m_devMode);
    if (m && m->logPixelsX > 0 && m->logPixelsY > 0) {
        const double mmX = 25.4 / m->logPixelsX, mmY = 25.4 / m->logPixelsY;
        if (const std::optional<CMarginsF> minimum = PrinterMinimumMargins(caps->name, *m_devMode))
            m_printableMargins = *minimum;
        m_fPageWidth = float(m->physicalWidth * mmX * kPageUnitsPerMm);
        m_fPageHeight = float(m->physicalHeight * mmY * kPageUnitsPerMm);
        m_nPaperWidth = int(m_fPageWidth);
        m_nPaperHeight = int(m_fPageHeight);
    }
    return 1;
}

QString CQuillaneDoc::NoPrinterMessage() {
    return QCoreApplication::translate(
        "CQuillaneDoc",
        "Unable to find a installed printer.\r\rTo add a printer,please open the printer settings of your desktop "
        "and add a printer there.");
}

void CQuillaneDoc::FreePrinterPapers() {
    m_paperIds.clear();
    m_paperSizes.clear();
}

// --- undo -----------------------------------------------------------------------------

void CQuillaneDoc::OnUndoNotify(CObject* target, const UndoNotification* n) {
    if (target && n && target->IsKindOf(RUNTIME_CLASS(CDocument)))
        static_cast<CDocument*>(target)->SetModifiedFlag(n->modified != 0);
}

}  // namespace quillane
