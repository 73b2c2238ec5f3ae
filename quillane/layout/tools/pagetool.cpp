#include "quillane/layout/tools/pagetool.h"

#include "quillane/document/browserlist.h"
#include "quillane/document/commands/addobjectscommand.h"
#include "quillane/document/commands/replaceimagescommand.h"
#include "quillane/document/drawimage.h"
#include "quillane/document/pagelayout.h"
#include "quillane/document/quillanedoc.h"
#include "quillane/document/rendermutex.h"
#include "quillane/layout/tools/pageselecttool.h"
#include "quillane/layout/tools/pageshapetool.h"
#include "quillane/layout/tools/pagetoolhost.h"
#include "quillane/layout/tools/toolcursors.h"

#include "common/thumbs/thumblistitem.h"
#include "common/thumbs/thumbobj.h"
#include "platform/geometry/geometry.h"
#include "platform/image/ximage.h"
#include "platform/richtext/rtftext.h"
#include "platform/ui/messagebox.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDateTime>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <optional>

namespace quillane {

namespace {

// "2", "16", "256", "16M": the number of colours of a bit depth.
QString ColourCountText(unsigned long bpp) {
    const unsigned long long c = 1ULL << std::min(bpp, 62UL);
    if (c < 1024) return QString::number(c);
    if (c < 1048576) return QString::number(c / 1024) + QLatin1Char('K');
    return QString::number(c / 1048576) + QLatin1Char('M');
}

// The caption's whole text becomes the file-name field, in the format
// found at the start of the old text.
void SetFileNameCaption(CDrawImage& picture) {
    picture.m_strRtf = ReplaceRtfText(picture.m_strRtf, QStringLiteral("#fn"));
}

// The picture takes the thumbnail's file, fields, picture and recorded
// edits (the picture of a placed object under the render lock: the worker
// may be reading the object).
// Pictures added to a page the user arranges by hand go side by side in a
// grid over its area inside the margins, each shrunk to its cell when it is
// larger, so that every one shows (they would otherwise lie on one spot).
// All in page units: the layout is the same whatever screen it is made on.
void SpreadOverPage(IPageToolHost* wnd, const std::vector<std::unique_ptr<CDrawObj>>& pictures, int page,
                    const CRect& pageRect) {
    const CQuillaneDoc& doc = *wnd->GetLayoutDoc();
    const CFloatRect area{doc.m_margins.left, doc.m_margins.top, doc.m_fPageWidth - doc.m_margins.right,
                          doc.m_fPageHeight - doc.m_margins.bottom};
    const int n = int(pictures.size());
    const int cols = int(std::ceil(std::sqrt(double(n))));
    const int rows = (n + cols - 1) / cols;
    const float cw = area.Width() / float(cols), ch = area.Height() / float(rows);
    const float gap = std::max(1.0f, std::min(cw, ch) / 20.0f);
    if (cw <= 2 * gap + 2 || ch <= 2 * gap + 2) return;
    for (int i = 0; i < n; ++i) {
        CDrawObj* obj = pictures[size_t(i)].get();
        const CFloatRect was = obj->m_rcfPage;
        if (was.Width() <= 0 || was.Height() <= 0) continue;
        const float fit = std::min({1.0f, (cw - 2 * gap) / was.Width(), (ch - 2 * gap) / was.Height()});
        const float w = was.Width() * fit, h = was.Height() * fit;
        const int column = i % cols, row = i / cols;
        const float left = area.left + float(column) * cw + (cw - w) / 2;
        const float top = area.top + float(row) * ch + (ch - h) / 2;
        obj->PlaceOnPage(page, CFloatRect{left, top, left + w, top + h}, pageRect, wnd->EffectiveZoom());
        obj->m_rcTrack = obj->m_rcWindow;
    }
}

void TakeThumbnail(CDrawImage& picture, CThumbListItem& item, const CThumbObj& thumb, CQuillaneDoc& doc,
                   bool replacing) {
    const QString name = thumb.GetFileName();
    const CxImage* image = thumb.GetImage();
    auto set = [&picture](int i, const QString& value) {
        picture.m_fieldTokens[size_t(i)] = {QString::fromLatin1(kFieldTokens[i]), value};
    };
    set(0, name);
    set(1, item.GetFileTime(2).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    set(2, QString::number(item.GetFileSize()));
    set(3, QString::number(image ? image->GetOrignWidth() : 0));
    set(4, QString::number(image ? image->GetOrignHeight() : 0));
    set(5, ColourCountText(image ? image->GetOrignBpp() : 0));
    set(8, QString::number(doc.m_nPageCount));
    SetFileNameCaption(picture);

    std::unique_ptr<CxImage> copy = CLayoutCommand::PictureCopy(image);
    // A photo a camera stored on its side is placed upright by records of
    // its own, so the saved layout says what was done and layouts placed
    // before keep their look. A thumbnail's edits already start with them.
    ImageEditOpList ops = thumb.m_editOps.empty() ? OrientationEditList(thumb.GetPath())
                                                  : CLayoutCommand::CopyEditOps(thumb.m_editOps);
    CRenderLock lock(g_renderMutex);
    picture.m_strPath = thumb.GetPath();
    picture.m_strName = name;
    picture.m_pImage = std::move(copy);
    picture.SetDocument(&doc);
    if (replacing) {
        picture.m_bRendered = 0;
        picture.m_nFitMode = FIT_CROP;
        picture.ClearRenderCache();
        picture.m_editOps.clear();
    }
    for (auto& op : ops) picture.m_editOps.push_back(std::move(op));
}

// A selected thumbnail that cannot go onto the page: its file and why.
struct NotPlaced {
    QString file;
    QString why;
    bool loading = false;
};

// Why this thumbnail cannot be placed, or nothing when it can: still
// loading, or its picture cannot be read (the list shows it with that
// reason; it would be no picture on the page either).
std::optional<NotPlaced> WhyNotPlaced(const CSelectedThumb& sel) {
    CThumbListItem* item = sel.item;
    const QString file = item ? item->GetFullPath() : QString();
    if (!item || !item->IsLoaded() || !item->GetThumbObj())
        return NotPlaced{file, QCoreApplication::translate("CPageTool", "it is still loading"), true};
    const CThumbObj& thumb = *item->GetThumbObj();
    if (!thumb.HasImage() && !thumb.GetFailure().isEmpty()) return NotPlaced{file, thumb.GetFailure(), false};
    return std::nullopt;
}

// One message for every picture a placement left out, each with its
// reason. `stopped`: a picture still loading ended the placement, and
// `placedAny` says whether pictures changed before it (a replacement keeps
// what it changed); otherwise the others were placed.
void TellNotPlaced(const std::vector<NotPlaced>& left, bool stopped, bool placedAny) {
    if (left.empty()) return;
    const bool unreadable = std::any_of(left.begin(), left.end(), [](const NotPlaced& p) { return !p.loading; });
    const char* say = nullptr;
    if (left.size() == 1 && stopped)
        say = placedAny ? QT_TRANSLATE_NOOP("CPageTool", "The picture \"%1\" is still loading.\n"
                                                         "Nothing more was placed; try again once its thumbnail shows.")
                        : QT_TRANSLATE_NOOP("CPageTool", "The picture \"%1\" is still loading.\n"
                                                         "Nothing was placed; try again once its thumbnail shows.");
    else if (left.size() == 1)
        say = QT_TRANSLATE_NOOP("CPageTool", "The picture \"%1\" cannot be placed: %2");
    else if (stopped)
        say = placedAny
                  ? QT_TRANSLATE_NOOP("CPageTool", "A picture is still loading: nothing more was placed; try "
                                                   "again once the thumbnails show. These pictures were not placed:")
                  : QT_TRANSLATE_NOOP("CPageTool", "A picture is still loading: nothing was placed; try again "
                                                   "once the thumbnails show. These pictures were not placed:");
    else
        say = placedAny ? QT_TRANSLATE_NOOP("CPageTool", "These pictures cannot be placed; the others were placed:")
                        : QT_TRANSLATE_NOOP("CPageTool", "None of these pictures can be placed:");
    QString text = QCoreApplication::translate("CPageTool", say);
    if (left.size() == 1) {
        text = stopped ? text.arg(left.front().file) : text.arg(left.front().file, left.front().why);
    } else {
        for (const NotPlaced& p : left) text += QStringLiteral("\n\"%1\": %2").arg(p.file, p.why);
    }
    AfxMessageBox(text, MB_OK | (unreadable ? MB_ICONSTOP : MB_ICONINFORMATION));
}

// The pictures a replacing drop changes, recorded (as one command) before
// any change: the selection where the drop is on a selected picture, else
// the picture under the drop. `count` is how many may still change.
struct ReplaceTargets {
    std::vector<CDrawImage*> pictures;
    int count = 0;
};

ReplaceTargets RecordReplacement(IPageToolHost* wnd, CQuillaneDoc& doc, CDrawObj* obj, int n) {
    ReplaceTargets targets;
    std::vector<CDrawObj*> change;
    if (wnd->IsSelected(obj)) {
        if (n > 0) change.assign(wnd->Selection().begin(), wnd->Selection().end());
        targets.count = int(wnd->Selection().size());
        for (CDrawObj* o : wnd->Selection())
            if (auto* p = dynamic_cast<CDrawImage*>(o)) targets.pictures.push_back(p);
    } else {
        targets.count = 1;
        const auto& objects = doc.GetObjects();
        auto it = std::find_if(objects.begin(), objects.end(), [obj](const auto& o) { return o.get() == obj; });
        for (; it != objects.end() && int(change.size()) < std::max(n, 1); ++it) change.push_back(it->get());
        targets.pictures.push_back(static_cast<CDrawImage*>(obj));
    }
    wnd->RunCommand(std::make_unique<CReplaceImagesCommand>(&doc, wnd, change, IDS_CMD_REPLACE_IMAGES));
    return targets;
}

// Where the new pictures of a drop go, in page units: from the drop point
// on its page, each as large as its thumbnail's cell at 100% zoom, so the
// layout does not depend on the zoom or the screen's scale. They cascade
// down and right, and start again a little further right where one would
// leave the page.
class CCascade {
public:
    CCascade(float atX, float atY, float pageWidth, float pageHeight)
        : m_atX(atX), m_atY(atY), m_pageWidth(pageWidth), m_pageHeight(pageHeight) {}

    // The place of the next picture, whose cell is `cell`.
    CFloatRect Next(const CSize& cell) {
        const float w = float(cell.cx), h = float(cell.cy);
        const CFloatRect base{m_atX - 10, m_atY - 10, m_atX - 10 + w, m_atY - 10 + h};
        const float dx = m_xShift + m_d;
        CFloatRect placed{m_atX - 11 + dx, base.top + m_d, base.right + dx, base.bottom + m_d};
        if (placed.bottom > m_pageHeight) StartAgain(placed, base);
        if (placed.right > m_pageWidth) StartAgain(placed, base);
        m_d += 2;
        return placed;
    }

private:
    void StartAgain(CFloatRect& placed, const CFloatRect& base) {
        placed = base;
        m_d = 0;
        m_xShift += 3;
    }

    float m_atX, m_atY, m_pageWidth, m_pageHeight;
    float m_d = 0, m_xShift = 0;
};

// One drop's walk over the thumbnails: each becomes a new picture, or goes
// into the next picture of those a replacement changes (replacing a
// selection reuses the thumbnails in turn until every picture changed).
// A thumbnail still loading ends the walk where it stands (it may yet
// come, so nothing is placed in its stead); an unreadable one is passed
// over.
class CDropWalk {
public:
    // `replace`: the thumbnails go into `targets`, recorded for the drop
    // on `obj`; else they become new pictures on `page`.
    CDropWalk(IPageToolHost* wnd, CQuillaneDoc& doc, int page, CDrawObj* obj, bool replace, ReplaceTargets targets,
              const CRect& pageRect, float zoom, CCascade cascade, int& replacedFlag)
        : m_wnd(wnd),
          m_doc(doc),
          m_page(page),
          m_obj(obj),
          m_replace(replace),
          m_targets(std::move(targets)),
          m_pageRect(pageRect),
          m_zoom(zoom),
          m_cascade(cascade),
          m_replacedFlag(replacedFlag) {}

    void Run(const std::vector<CSelectedThumb>& thumbs) {
        bool walking = !thumbs.empty();
        while (walking) {
            // A pass that places nothing (every picture unreadable) ends
            // the walk.
            bool placedInPass = false;
            walking = Pass(thumbs, placedInPass);
            walking = walking && m_targets.count != 0 && placedInPass;
        }
    }

    // A thumbnail still loading ended the walk.
    bool Stopped() const { return m_stopped; }
    // A picture of the page was changed.
    bool ReplacedAny() const { return m_replacedAny; }
    // The new pictures, not yet in the document.
    std::vector<std::unique_ptr<CDrawObj>>& Added() { return m_added; }

private:
    // One pass over the thumbnails; false where the walk ends in it.
    bool Pass(const std::vector<CSelectedThumb>& thumbs, bool& placedInPass) {
        for (const CSelectedThumb& sel : thumbs) {
            if (const std::optional<NotPlaced> why = WhyNotPlaced(sel)) {
                if (!why->loading) continue;
                m_stopped = true;
                return false;
            }
            if (!m_replace)
                AddNew(sel);
            else if (!ReplaceNext(sel))
                return false;
            placedInPass = true;
        }
        return true;
    }

    // The next recorded picture takes the thumbnail where it lies; false
    // where none is left.
    bool ReplaceNext(const CSelectedThumb& sel) {
        if (m_targets.count == 0 || m_nextTarget >= m_targets.pictures.size()) return false;
        CDrawImage* picture = m_targets.pictures[m_nextTarget++];
        m_targets.count = m_wnd->IsSelected(m_obj) ? m_targets.count - 1 : 0;
        picture->m_rcTrack = picture->m_rcWindow;
        const CRect r = picture->m_rcWindow;
        TakeThumbnail(*picture, *sel.item, *sel.item->GetThumbObj(), m_doc, true);
        m_replacedFlag = 1;
        picture->MoveTo(r, m_wnd);
        Finish(*picture);
        m_replacedAny = true;
        return true;
    }

    // The thumbnail becomes a new picture at the cascade's next place.
    void AddNew(const CSelectedThumb& sel) {
        const CFloatRect placed = m_cascade.Next(sel.cell);
        auto made = std::make_unique<CDrawImage>(CRect());
        TakeThumbnail(*made, *sel.item, *sel.item->GetThumbObj(), m_doc, false);
        m_replacedFlag = 0;
        made->PlaceOnPage(m_page, placed, m_pageRect, m_zoom);
        Finish(*made);
        m_added.push_back(std::move(made));
    }

    // What every placed picture ends with: its frame as shown, and its
    // page number field.
    static void Finish(CDrawImage& picture) {
        picture.m_rcTrack = picture.m_rcWindow;
        picture.m_fieldTokens[9] = {QString::fromLatin1(kFieldTokens[9]), QString::number(picture.m_nPage)};
    }

    IPageToolHost* m_wnd;
    CQuillaneDoc& m_doc;
    int m_page;
    CDrawObj* m_obj;
    bool m_replace;
    ReplaceTargets m_targets;
    size_t m_nextTarget = 0;
    CRect m_pageRect;
    float m_zoom;
    CCascade m_cascade;
    int& m_replacedFlag;
    std::vector<std::unique_ptr<CDrawObj>> m_added;
    bool m_stopped = false, m_replacedAny = false;
};

// The new pictures of a drop onto `page` go into the document as one
// command and become the selection; spread over a page arranged by hand
// where `mode` asks for it.
void AddPlaced(IPageToolHost* wnd, int page, const CRect& pageRect, DropMode mode,
               std::vector<std::unique_ptr<CDrawObj>> added) {
    CQuillaneDoc& doc = *wnd->GetLayoutDoc();
    if (const CPageLayout* record = doc.FindPageLayout(page);
        mode == DropMode::kAddSpread && added.size() > 1 && record && record->m_nArrangeMode == ARRANGE_MANUAL)
        SpreadOverPage(wnd, added, page, pageRect);
    std::vector<CDrawObj*> made;
    made.reserve(added.size());
    for (const auto& obj : added) made.push_back(obj.get());
    wnd->RunCommand(std::make_unique<CAddObjectsCommand>(&doc, wnd, std::move(added), IDS_CMD_ADD_OBJECTS));
    // The new pictures are the selection, where the arrangement put them.
    wnd->SetSelection(made);
    for (CDrawObj* obj : made) obj->m_rcTrack = obj->m_rcWindow;
    wnd->InvalidateAll();
}

}  // namespace

CPageTool::CPageTool(int shape) : m_nShape(shape) {}

CPageTool::~CPageTool() = default;

CPageToolState& CPageTool::State(IPageToolHost* wnd) { return wnd->ToolState(); }

void CPageTool::OnLButtonDown(IPageToolHost* wnd, unsigned flags, CPoint pt) { Press(wnd, flags, pt); }

void CPageTool::Press(IPageToolHost* wnd, unsigned flags, CPoint pt) {
    wnd->SetCapture();
    wnd->FocusForPress();
    State(wnd).downFlags = flags;
    State(wnd).downPoint = State(wnd).lastPoint = pt;
    m_bPressed = 1;
    m_nDownPage = wnd->PageFromPoint(pt.x, pt.y);
}

void CPageTool::OnLButtonDblClk(IPageToolHost*, unsigned, CPoint) {}

void CPageTool::OnMouseMove(IPageToolHost* wnd, unsigned, CPoint pt) {
    State(wnd).lastPoint = pt;
    CQuillaneDoc* doc = wnd->GetLayoutDoc();
    if (!doc) return;
    const bool ctrl = wnd->IsCtrlHeld();
    const bool scrollImage = wnd->GetScrollImageMode() != 0;
    if (!wnd->IsDropPending()) {
        if (State(wnd).currentShape != kShapeSelect) return;
        CDrawObj* obj = doc->ObjectAt(pt, wnd);
        const bool overSelected = obj && wnd->IsSelected(obj);
        if (!ctrl && !scrollImage) {
            if (overSelected) wnd->SetToolCursor(Qt::SizeAllCursor);
        } else if (!m_bPressed) {
            wnd->SetToolCursor(scrollImage && !overSelected ? QCursor(Qt::ArrowCursor) : ToolCursor(kCursorPan));
        } else {
            wnd->SetToolCursor(scrollImage && !overSelected ? QCursor(Qt::ForbiddenCursor)
                                                            : ToolCursor(kCursorPanGrip));
        }
        return;
    }
    if (!wnd->PageFromPoint(pt.x, pt.y)) {
        wnd->SetToolCursor(Qt::ForbiddenCursor);
        return;
    }
    CDrawObj* obj = doc->ObjectAt(pt, wnd);
    if (!obj || ctrl)
        wnd->SetToolCursor(ToolCursor(kCursorAdd));
    else if (dynamic_cast<CDrawImage*>(obj))
        wnd->SetToolCursor(ToolCursor(kCursorReplace));
    else
        wnd->SetToolCursor(Qt::ForbiddenCursor);
}

void CPageTool::OnKeyDown(IPageToolHost*, int, int, unsigned) {}

void CPageTool::OnKeyUp(IPageToolHost*, int, int, unsigned) {}

void CPageTool::OnCancel(IPageToolHost* wnd) { State(wnd).currentShape = kShapeSelect; }

void CPageTool::CopyToDefaultLayout(IPageToolHost* wnd, const CPageLayout& record) {
    CQuillaneDoc* doc = wnd->GetLayoutDoc();
    CPageLayout* def = doc ? doc->GetDefaultLayout() : nullptr;
    if (!def || def == &record) return;
    def->CopySettingsFrom(record);
    def->m_nPage = record.m_nPage;
    bool allCaptions = record.GetCellCount() > 0;
    for (int i = 0; i < record.GetCellCount(); ++i) {
        const CLayoutCell& from = *record.GetCell(i);
        if (CLayoutCell* to = def->GetCell(i)) *to = CLayoutCell{from.captionCell, from.captionOn, 0};
        allCaptions = allCaptions && from.captionCell != 0;
    }
    doc->m_bAllCaptionCells = allCaptions ? 1 : 0;
}

void CPageTool::OnLButtonUp(IPageToolHost* wnd, unsigned, CPoint pt) {
    ReleasePress(wnd, pt);
    EndButtonUp(wnd);
}

void CPageTool::ReleasePress(IPageToolHost* wnd, CPoint pt) {
    wnd->ReleaseCapture();
    if (pt == State(wnd).downPoint) State(wnd).currentShape = kShapeSelect;
}

void CPageTool::EndButtonUp(IPageToolHost* wnd) {
    wnd->FocusAfterRelease();
    m_bPressed = 0;
}

void CPageTool::DropThumbnails(IPageToolHost* wnd, CPoint pt, const std::vector<CSelectedThumb>& thumbs,
                               DropMode mode) {
    wnd->InvalidateAll();
    wnd->StopAutoScroll();
    ReleasePress(wnd, pt);
    const int page = wnd->PageFromPoint(pt.x, pt.y);
    if (page && wnd->GetLayoutDoc()) PlaceThumbnails(wnd, pt, page, thumbs, mode);
    EndButtonUp(wnd);
    wnd->SetToolCursor(Qt::ArrowCursor);
    State(wnd).dragMode = CPageSelectTool::DragNone;
}

void CPageTool::PlaceThumbnails(IPageToolHost* wnd, CPoint pt, int page, const std::vector<CSelectedThumb>& thumbs,
                                DropMode mode) {
    CQuillaneDoc& doc = *wnd->GetLayoutDoc();
    // The drop works on the page's own layout from here on.
    if (const CPageLayout* record = doc.FindPageLayout(page)) {
        CopyToDefaultLayout(wnd, *record);
        doc.m_nArrangeFirstPage = doc.m_nArrangeLastPage = page;
    }
    CDrawObj* obj = doc.ObjectAt(pt, wnd);
    if (obj && !dynamic_cast<CDrawImage*>(obj)) {
        wnd->SetToolCursor(Qt::ArrowCursor);
        return;
    }
    const bool replace = obj && !wnd->IsCtrlHeld() && mode == DropMode::kDropOrReplace;
    ReplaceTargets targets;
    if (replace) targets = RecordReplacement(wnd, doc, obj, int(thumbs.size()));

    if (const CPageLayout* record = wnd->GetPageLayout(page); record && record->m_bNotChosen) {
        if (!wnd->ChangePageLayoutForDrop()) return;
        if (CPageLayout* r = wnd->GetPageLayout(page)) r->m_bNotChosen = 0;
    }

    CRect pageRect;
    wnd->FindPageForRect(CRect(pt.x, pt.y, pt.x + 1, pt.y + 1), &pageRect);
    const float z = wnd->EffectiveZoom();
    const CCascade cascade(float(pt.x - pageRect.left) / z, float(pt.y - pageRect.top) / z, doc.m_fPageWidth,
                           doc.m_fPageHeight);
    // Every picture left out is named, with its reason, in one message
    // once the others are placed. A picture still loading ends the
    // placement where it stands, and the message then names every picture
    // of the selection that could not be placed.
    std::vector<NotPlaced> left;
    for (const CSelectedThumb& sel : thumbs)
        if (std::optional<NotPlaced> why = WhyNotPlaced(sel)) left.push_back(std::move(*why));
    CDropWalk walk(wnd, doc, page, obj, replace, std::move(targets), pageRect, z, cascade, m_bReplaced);
    walk.Run(thumbs);

    if (walk.Stopped()) {
        // What this placement made so far goes with it (freed here); the
        // pictures a replacement already changed stay changed, as its
        // command recorded them.
        wnd->InvalidateAll();
        TellNotPlaced(left, true, walk.ReplacedAny());
        return;
    }
    if (replace || walk.Added().empty()) {
        wnd->InvalidateAll();
        TellNotPlaced(left, false, walk.ReplacedAny());
        return;
    }
    AddPlaced(wnd, page, pageRect, mode, std::move(walk.Added()));
    TellNotPlaced(left, false, true);
}

}  // namespace quillane
