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
    const int n = int(thumbs.size());
    const bool replace = obj && !wnd->IsCtrlHeld() && mode == DropMode::kDropOrReplace;

    // Replace mode: the pictures that may change, recorded before any change.
    std::vector<CDrawImage*> targets;
    int count = 0;
    if (replace) {
        std::vector<CDrawObj*> change;
        if (wnd->IsSelected(obj)) {
            if (n > 0) change.assign(wnd->Selection().begin(), wnd->Selection().end());
            count = int(wnd->Selection().size());
            for (CDrawObj* o : wnd->Selection())
                if (auto* p = dynamic_cast<CDrawImage*>(o)) targets.push_back(p);
        } else {
            count = 1;
            const auto& objects = doc.GetObjects();
            auto it = std::find_if(objects.begin(), objects.end(), [obj](const auto& o) { return o.get() == obj; });
            for (; it != objects.end() && int(change.size()) < std::max(n, 1); ++it) change.push_back(it->get());
            targets.push_back(static_cast<CDrawImage*>(obj));
        }
        wnd->RunCommand(std::make_unique<CReplaceImagesCommand>(&doc, wnd, change, IDS_CMD_REPLACE_IMAGES));
    }

    if (const CPageLayout* record = wnd->GetPageLayout(page); record && record->m_bNotChosen) {
        if (!wnd->ChangePageLayoutForDrop()) return;
        if (CPageLayout* r = wnd->GetPageLayout(page)) r->m_bNotChosen = 0;
    }

    std::vector<std::unique_ptr<CDrawObj>> added;
    size_t nextTarget = 0;
    CRect pageRect;
    wnd->FindPageForRect(CRect(pt.x, pt.y, pt.x + 1, pt.y + 1), &pageRect);
    // New pictures are placed in page units: the drop point on its page,
    // and each picture as large as its thumbnail's cell at 100% zoom, so
    // the layout does not depend on the zoom or the screen's scale. They
    // cascade down and right, and start again a little further right where
    // one would leave the page.
    const float z = wnd->EffectiveZoom();
    const float atX = float(pt.x - pageRect.left) / z, atY = float(pt.y - pageRect.top) / z;
    // Every picture left out is named, with its reason, in one message
    // once the others are placed. A picture still loading ends the
    // placement where it stands (its thumbnail may yet come, so nothing
    // is placed in its stead), and the message then names every picture
    // of the selection that could not be placed.
    std::vector<NotPlaced> left;
    for (const CSelectedThumb& sel : thumbs)
        if (std::optional<NotPlaced> why = WhyNotPlaced(sel)) left.push_back(std::move(*why));
    bool stopped = false, replacedAny = false;
    float d = 0, xShift = 0;
    bool walking = n > 0;
    while (walking) {
        // A pass that places nothing (every picture unreadable) ends the
        // walk: replacing a selection reuses the pictures in turn.
        bool placedInPass = false;
        for (const CSelectedThumb& sel : thumbs) {
            if (const std::optional<NotPlaced> why = WhyNotPlaced(sel)) {
                if (!why->loading) continue;
                stopped = true;
                walking = false;
                break;
            }
            const float w = float(sel.cell.cx), h = float(sel.cell.cy);
            const CFloatRect base{atX - 10, atY - 10, atX - 10 + w, atY - 10 + h};
            CFloatRect placed{atX - 11, base.top, base.right, base.bottom};
            CRect r;
            CDrawImage* picture = nullptr;
            std::unique_ptr<CDrawImage> made;
            if (replace) {
                if (count == 0 || nextTarget >= targets.size()) {
                    walking = false;
                    break;
                }
                picture = targets[nextTarget++];
                count = wnd->IsSelected(obj) ? count - 1 : 0;
                picture->m_rcTrack = picture->m_rcWindow;
                r = picture->m_rcWindow;
            } else {
                auto shift = [](CFloatRect f, float dx, float dy) {
                    return CFloatRect{f.left + dx, f.top + dy, f.right + dx, f.bottom + dy};
                };
                placed = shift(placed, xShift + d, d);
                if (placed.bottom > doc.m_fPageHeight) {
                    placed = base;
                    d = 0;
                    xShift += 3;
                }
                if (placed.right > doc.m_fPageWidth) {
                    placed = base;
                    d = 0;
                    xShift += 3;
                }
                made = std::make_unique<CDrawImage>(CRect());
                picture = made.get();
                d += 2;
            }
            CThumbListItem* item = sel.item;
            TakeThumbnail(*picture, *item, *item->GetThumbObj(), doc, replace);
            if (replace) {
                m_bReplaced = 1;
            } else {
                m_bReplaced = 0;
                count = 0;
            }
            if (replace)
                picture->MoveTo(r, wnd);
            else
                picture->PlaceOnPage(page, placed, pageRect, z);
            picture->m_rcTrack = picture->m_rcWindow;
            picture->m_fieldTokens[9] = {QString::fromLatin1(kFieldTokens[9]), QString::number(picture->m_nPage)};
            if (made) added.push_back(std::move(made));
            placedInPass = true;
            replacedAny = replacedAny || replace;
        }
        walking = walking && count != 0 && placedInPass;
    }

    if (stopped) {
        // What this placement made so far goes with it (freed here); the
        // pictures a replacement already changed stay changed, as its
        // command recorded them.
        wnd->InvalidateAll();
        TellNotPlaced(left, true, replacedAny);
        return;
    }
    if (replace || added.empty()) {
        wnd->InvalidateAll();
        TellNotPlaced(left, false, replacedAny);
        return;
    }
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
    TellNotPlaced(left, false, true);
}

}  // namespace quillane
