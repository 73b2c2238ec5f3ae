#pragma once
// A picture placed on a page: a picture file shown inside the object's
// rectangle by one of five fit modes, with an optional frame picture laid
// over it, an optional caption band below it (the object's text block),
// outline sides, and the list of recorded edits that is replayed onto a
// fresh load of the file whenever the picture is rendered.
//
// The picture held in memory is rebuilt for the size it is needed at:
// ReloadImage (background renderer, printing, image editor) loads, replays
// and scales it, and Draw paints whatever is held. Both take the render lock
// around the pictures; loading and replaying happen outside it.
//
// A layout file carries the picture as last rendered. When the picture file
// is missing (or can no longer be decoded) that stored picture is what the
// object shows and saves again, so opening a layout away from its picture
// files loses nothing. Read from a layout, it is kept as its record (the
// file's bytes) until a page, a rendering or a save needs its pixels; a
// page out of view gives those back (GiveBackPicture).

#include "common/imageeditop.h"
#include "quillane/document/drawrect.h"
#include "quillane/document/imagepropertiesdialog.h"

#include <QDateTime>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class CStop;
class CxImage;

namespace quillane {

class CPackedPicture;

// Where a w x h picture is drawn in `area` for a fit mode (FitMode) at a
// zoom, and the pan offsets (page units) limited to what that placement
// allows: in crop-to-fit only the overflowing axis can pan, other modes
// reset both to 0. A picture or area without size gives an empty rectangle
// at the area's top-left corner (offsets reset to 0).
CRect CalcImageRect(int width, int height, const CRect& area, int fitMode, float zoom, float& panX, float& panY);

// The size (W, H) a w x h picture is fitted to for display in a target of
// tw x th: fit mode 0 covers the target, other modes fit inside it without
// enlarging a picture that is smaller in both directions. Empty sizes give
// (0, 0).
CSize CalcDisplayFitSize(int width, int height, int targetWidth, int targetHeight, int fitMode);

class CDrawImage : public CDrawRect {
    DECLARE_SERIAL(CDrawImage)
public:
    CDrawImage();  // for loading
    explicit CDrawImage(const CRect& rcWindow);
    ~CDrawImage() override;

    // Record: the CDrawRect record, the picture record, paths, flags,
    // caption height, border sides, caption switch (from 1.5), frame path
    // (from 1.55) and the edit records (32-bit parameters from 2.11; the
    // record form follows the version of the file).
    // Damaged records throw CArchiveException.
    void Serialize(CArchive& ar) override;
    // Fill, picture, frame picture, outline sides, caption and caption
    // frame. `page` is the page's rectangle in the painter.
    void Draw(QPainter* dc, IPageWindow* wnd, CRect page) override;
    // A picture of the same file, edits, caption, frame and look, showing
    // the same picture until it is next rendered.
    std::unique_ptr<CDrawObj> Clone() override;
    // The installed Image Properties dialog over every property it shows;
    // nothing changes on Cancel.
    void OnEditProperties(IPageWindow* wnd) override;
    // The Image Properties dialog's values of this object, and taking them
    // back (a new frame path drops the frame picture; the renderer loads the
    // new one from its file).
    CImagePropertiesExchange GetPropertiesExchange() const;
    void ApplyPropertiesExchange(const CImagePropertiesExchange& values);
    // Another frame picture file (empty: none); the renderer loads it.
    void SetFramePath(const QString& path);

    // Rebuilds the picture and the frame picture from their files for a
    // target rectangle (object's picture area in window or printer pixels).
    // The window's render mode decides the preparation; no window counts as the exact mode 2.
    // Returns true when the picture came from its file; false when the file
    // could not be loaded, in which case the object shows its stored
    // picture (from the layout file, until the file has been loaded once) or
    // keeps what it showed before.
    bool ReloadImage(IPageWindow* wnd, const CRect& target);

    // ReloadImage in three steps, so that a picture can be rendered off the
    // user-interface thread (the background renderer) or for another device
    // (printing) without the renderer (CPictureRenderer::Render) touching
    // the object while it works: the object may meanwhile be edited, undone
    // or freed.
    //
    // What a rendering is built from, copied from the object under the
    // render lock, with the object's render revision at that moment.
    struct RenderInputs {
        QString path, framePath;
        ImageEditOpList ops;  // copies of the records, not shared with the object
        int fitMode = 0;
        int printMode = 0;
        int renderMode = ImageEditOp::kRenderExact;
        bool forWindow = false;  // a window asked (display fit in its modes)
        std::shared_ptr<const CxImage> stored;
        // The stored picture still as the layout's record (stored is null):
        // read back only where the rendering uses it.
        std::shared_ptr<const CPackedPicture> storedPacked;
        size_t storedEdits = 0;
        CRect target;
        uint64_t revision = 0;
        // The stop of the pool that renders it (null: none): its decode
        // and its wait for memory end once it is raised.
        const CStop* stop = nullptr;
        // Paper: a picture without edits but turns and flips that is
        // fitted, cropped or stretched may be decoded at a reduced size that
        // still covers the target (its pixel count alone matters there).
        bool reducedDecode = false;
        // Screen pixels per window pixel (a scaled desktop): the target is
        // given in screen pixels, so that the picture shows sharp there.
        float pixelRatio = 1.0f;
        // Screen: the stored picture (the file's rendering with every edit
        // as the layout was written) may stand in for a rendering from the
        // file when its edits filter the picture, it is large enough for the
        // target and the file has not changed since the layout was written
        // (`storedAt`): replaying filters over the whole file again is what
        // it spares.
        bool storedMayServe = false;
        QDateTime storedAt;
        // Paper drawn straight onto the printer (Normal, Optimize): the
        // printer's dots per page unit (0: not for paper), the object's pan
        // offsets and the sheet in printer dots. The target is then the
        // picture area on a page whose corner is at (0, 0), and an opaque
        // picture comes as it is drawn there (Rendering::drawn).
        float paperZoom = 0.0f;
        float panX = 0.0f, panY = 0.0f;
        CRect paperSheet;
        // Paper drawn from a reduced decode of a picture without edits: the
        // decoder may leave out the columns and rows that crop to fit hides
        // (the drawn part is the same either way).
        bool partDecode = true;
    };
    // A picture and frame picture rendered from RenderInputs, not yet
    // installed in any object. No picture: nothing to rebuild from.
    struct Rendering {
        Rendering();
        ~Rendering();
        Rendering(Rendering&&) noexcept;
        Rendering& operator=(Rendering&&) noexcept;
        std::unique_ptr<CxImage> picture, frame;
        float scale = 1.0f;
        bool fromFile = false;
        uint64_t revision = 0;
        float pixelRatio = 1.0f;  // of the picture, when made for a scaled screen
        bool fromStored = false;  // made from the stored picture, the file being there
        // Paper: the pixels the picture puts down on the sheet, at `drawnAt`
        // (printer dots from the page's corner), so that drawing it is a
        // plain copy; `picture` is then not kept. Null when the picture is
        // drawn from `picture`.
        QImage drawn;
        CRect drawnAt;
        // What the decoder made of the file (read from it): the picture's
        // own size, the size it decoded the whole at (smaller for a reduced
        // decode) and the rectangle of that it made (all of it unless the
        // part drawn on paper needed less). Empty when nothing was read.
        QSize decodedFrom, decodedAt;
        QRect decodedPart;
    };
    RenderInputs TakeRenderInputs(IPageWindow* wnd, const CRect& target) const;
    // Saving: the inputs of the rendering a save stores instead of the held
    // picture, which is smaller than the picture area at the page's actual
    // size (one pixel a page unit); none when the held picture is stored.
    // Takes the render lock.
    std::optional<RenderInputs> StoreRenderInputs() const;
    // Saving: that rendering, made elsewhere (a pool of the save); the next
    // store uses it when the object has not changed since its inputs.
    void SetStoreRendering(Rendering&& rendering);
    // The picture area (the object less its caption band) in pixels at
    // `zoom`, as pictures are rendered for it.
    CRect RenderTargetAt(float zoom) const;
    // Paper: the picture area a print rendering is made for on a painter
    // marked as printing, and the object drawn there with that rendering
    // (the object's own pictures, those of the screen, stay as they are).
    CRect PrintTarget(const QPainter* dc, CRect page) const;
    // The same for a print zoom (printer dots per page unit), before a
    // painter is marked.
    CRect PrintTargetAt(float zoom, CRect page = CRect()) const;
    void DrawPrinted(QPainter* dc, IPageWindow* wnd, CRect page, Rendering& rendering);
    // Installs a rendering under the render lock when the object's render
    // revision still is the one the inputs were taken at; false (nothing
    // changed) when it has moved since or the rendering holds no picture.
    bool InstallRendering(Rendering&& rendering);
    // The change counter of what a rendering is built from: it moves with
    // every change of the picture path, the edit records, the fit modes or
    // the frame path (and of the stored picture standing in for a missing
    // file). Changes are found by comparison, so no writer can forget to
    // report one; values are unique in the process, so an object never takes
    // the value of another (even one freed at the same address). Takes the
    // render lock.
    uint64_t RenderRevision() const;

    // CalcImageRect with this object's pan offsets (limited and stored back).
    CRect CalcImageRect(int width, int height, const CRect& area, int fitMode, float zoom);

    // The rectangles Draw uses for a page at `page` and a zoom (-1 counts as
    // 1): the whole object, the picture area above the caption band and the
    // caption band.
    struct Areas {
        CRect object, picture, caption;
    };
    Areas CalcAreas(const CRect& page, float zoom) const;
    // Height of the caption band in page units (0 without caption).
    double CaptionBandHeight() const;

    // Whether the object currently shows its stored picture because the
    // picture file could not be loaded.
    bool IsShowingStoredPicture() const;

    // The picture that stands in for the file while it cannot be loaded,
    // and how many of the edit records it already shows. Edit commands keep
    // and trade it with the records, so undo restores both together.
    struct StandIn {
        std::shared_ptr<const CxImage> picture;
        std::shared_ptr<const CPackedPicture> packed;  // the picture as the layout's record
        size_t edits = 0;
    };
    StandIn GetStandIn() const;
    void SetStandIn(StandIn standIn);
    // The image editor's Apply: the records, and the edited picture as the
    // stand-in (it shows every record), so that what the editor showed is
    // what the page shows and saves even when the file cannot be read
    // again. Call under the render lock; the picture then renders afresh.
    // Until that rendering is installed the object shows the edited picture
    // shrunk for `shownAt` (its picture area in window pixels; empty: keep
    // what it shows).
    void TakeEditedPicture(const CxImage& edited, const ImageEditOpList& records, const CRect& shownAt = CRect());

    // The held picture: the picture as last rendered. Null until Picture()
    // reads it back while the object holds the layout's record of it.
    mutable std::unique_ptr<CxImage> m_pImage;
    std::unique_ptr<CxImage> m_pFrameImage;  // null without frame
    QString m_strPath;
    QString m_strName;
    QString m_strFramePath;
    int m_bRendered = 0;
    int m_bUseAlpha = 0;
    float m_fCaptionHeight = 5.0f;  // millimetres
    int m_nBorderSides = 0;         // FRAME_SIDE_* bits around the picture area
    float m_fReplayScale = 1.0f;    // not stored
    int m_bHasCaption = 1;
    ImageEditOpList m_editOps;

    // The held picture (m_pImage), read back from the layout's record when
    // no page has needed it yet; null without one. Takes the render lock.
    CxImage* Picture() const;
    // A page out of view: the held picture goes when it is the layout's
    // record read back and unchanged (the record stays, and Picture() reads
    // it again); a rendering gives way to a copy of thumbnail size, drawn in
    // its place until the picture is shown and rendered again (it is what a
    // save stores should the file no longer serve by then, as for a picture
    // placed from the browser). True when pixels went. Takes the render lock.
    bool GiveBackPicture();

private:
    // Draw with a print rendering's pictures, or the object's own (null).
    void DrawWith(QPainter* dc, IPageWindow* wnd, CRect page, Rendering* printed);
    // The picture placed in its picture area B (under the render lock);
    // `printed`: a print rendering's, not the object's own.
    void DrawPicture(QPainter* dc, CxImage& img, bool printed, const CRect& B, const CRect& page, float zoom);

    // The picture the record stores: the stored picture (with the edits
    // made since loading) while it stands in for a missing file, else the
    // held picture.
    std::unique_ptr<CxImage> PictureToStore() const;
    // A picture rendered from the file for the picture area at one pixel a
    // page unit (the page at its actual width), when the held picture is
    // smaller: what a layout stores does not depend on the zoom it was
    // saved at. Null when the held picture is large enough or the file
    // does not serve.
    std::unique_ptr<CxImage> LargerPictureToStore() const;
    // The held picture's size in pixels: the record's while it is held as
    // that; 0 x 0 without either.
    struct PixelSize {
        int64_t w = 0, h = 0;
    };
    PixelSize HeldSize() const;

    // The picture as read from the layout file, kept as the source when the
    // picture file cannot be loaded, and how many of the edit records it
    // already shows.
    std::shared_ptr<const CxImage> m_pStoredImage;
    // The stored picture as the layout's record, before anything needed
    // its pixels (m_pStoredImage is then null); while m_pImage is null it is
    // the held picture too.
    std::shared_ptr<const CPackedPicture> m_pPacked;
    // The held picture as read back from m_pPacked (identity only).
    mutable const CxImage* m_pUnpacked = nullptr;
    // The held picture as last installed from a rendering (identity only).
    const CxImage* m_pRendered = nullptr;
    // GiveBackPicture of that rendering, under the render lock.
    bool ShrinkRendering();
    // Saving: a rendering made from StoreRenderInputs elsewhere.
    mutable std::optional<Rendering> m_storeRendering;
    size_t m_nStoredEdits = 0;
    // When the layout the stored picture came from was written, taken from
    // the layout file the first time a rendering asks (the picture file may
    // change, and the layout be written again, later in the session: the
    // stored picture is no younger than this).
    mutable QDateTime m_storedAt;
    bool m_bShowingStored = false;
    // The held picture as last installed from a rendering for a scaled
    // screen (or the small copy a rendering left, GiveBackPicture), and its
    // pixels per window pixel: it is drawn at the window size it was made
    // for. Any other picture put in its place (a copy, an undone one) is
    // drawn by its own size.
    const CxImage* m_pScaledImage = nullptr;
    float m_fPixelRatio = 1.0f;

    // The render revision and the inputs it was last compared with.
    struct RenderKey {
        QString path, framePath;
        std::vector<ImageEditOp> ops;
        int fitMode = 0, chosenFitMode = 0;
        const void* stored = nullptr;
        size_t storedEdits = 0;
        bool operator==(const RenderKey&) const = default;
    };
    RenderKey CurrentRenderKey() const;
    mutable RenderKey m_renderKey;
    mutable uint64_t m_nRenderRevision;
};

}  // namespace quillane
