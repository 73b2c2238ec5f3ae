// Placement of a picture in its object (fit modes and pan limits), drawing
// onto an offscreen canvas, the properties exchange and the editor services.
#include "support.h"

#include "quillane/document/quillanedoc.h"
#include "tests/support/fakedocumentview.h"
#include "tests/support/fakeimageeditorservices.h"
#include "tests/support/fakeimagepropertiesdialog.h"
#include "tests/support/imagecompare.h"
#include "tests/support/scopedinstall.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace quillane;

using namespace pictest;

namespace {

// One row of the placement table: the picture's size, the area it goes in, the fit mode, the zoom
// and the starting pan, together with the expected rectangle and the pan stored back afterwards.
struct PlacementCase {
    const char* what;
    int w, h;
    CRect area;
    int mode;
    float zoom;
    float panX, panY;  // before
    CRect expected;
    float outPanX, outPanY;  // limited and stored back
};

// In crop mode, 400 x 300 scaled by 1/3 is 133 x 100. Centred in 100 the left edge is (100-133)/2,
// cut to -16, so the rectangle runs from -16 to 117. Shrink scales by 1/4 to 100 x 75, with its
// top at 12.5, cut to 12.
TEST(CalcImageRect, FitModesAndPanLimits) {
    const CRect sq(0, 0, 100, 100);
    // Pan is limited to the overflow per side, (133-100)/2 = 16.5, in units at zoom 1. At zoom 2
    // the limit of -16.5 moves the picture by -33, which with the centring gives -66. Stretch,
    // shrink, NaN and infinite pans go back to 0. A missing picture returns an empty rectangle and
    // leaves the pan as it was. Zoom 0 gives the same result as zoom 1.
    const PlacementCase cases[] = {
        // 400 x 300 in 100 x 100: crop covers (133 x 100, centred), the others fit 100 x 75.
        {"crop", 400, 300, sq, FIT_CROP, 1.0f, 0, 0, CRect(-16, 0, 117, 100), 0, 0},
        {"shrink", 400, 300, sq, FIT_SHRINK, 1.0f, 0, 0, CRect(0, 12, 100, 87), 0, 0},
        {"actual, larger", 400, 300, sq, FIT_ACTUAL, 1.0f, 0, 0, CRect(0, 12, 100, 87), 0, 0},
        {"fit to image, larger", 400, 300, sq, FIT_IMAGE, 1.0f, 0, 0, CRect(0, 12, 100, 87), 0, 0},
        {"stretch", 400, 300, sq, FIT_STRETCH, 1.0f, 3, 4, sq, 0, 0},
        // 40 x 30: actual size and fit to image keep it, shrink enlarges it.
        {"actual, smaller", 40, 30, sq, FIT_ACTUAL, 1.0f, 0, 0, CRect(30, 35, 70, 65), 0, 0},
        {"fit to image, smaller", 40, 30, sq, FIT_IMAGE, 1.0f, 0, 0, CRect(30, 35, 70, 65), 0, 0},
        {"shrink enlarges", 40, 30, sq, FIT_SHRINK, 1.0f, 0, 0, CRect(0, 12, 100, 87), 0, 0},
        // Pan: only the overflowing axis, by at most the overflow (16.5 at zoom 1).
        {"pan cut back", 400, 300, sq, FIT_CROP, 1.0f, 50, 10, CRect(0, 0, 133, 100), 16.5f, 0},
        {"pan inside", 400, 300, sq, FIT_CROP, 1.0f, -10, 0, CRect(-26, 0, 107, 100), -10, 0},
        {"pan at zoom 2", 400, 300, CRect(0, 0, 200, 200), FIT_CROP, 2.0f, -100, 0, CRect(-66, 0, 200, 200), -16.5f, 0},
        {"pan reset", 400, 300, sq, FIT_SHRINK, 1.0f, 5, 5, CRect(0, 12, 100, 87), 0, 0},
        {"pan not a number", 400, 300, sq, FIT_CROP, 1.0f, NAN, INFINITY, CRect(-16, 0, 117, 100), 0, 0},
        // A relatively wider area.
        {"wide crop", 100, 100, CRect(0, 0, 200, 50), FIT_CROP, 1.0f, 0, 0, CRect(0, -75, 200, 125), 0, 0},
        {"wide shrink", 100, 100, CRect(0, 0, 200, 50), FIT_SHRINK, 1.0f, 0, 0, CRect(75, 0, 125, 50), 0, 0},
        {"wide actual", 100, 100, CRect(0, 0, 200, 50), FIT_ACTUAL, 1.0f, 0, 0, CRect(75, 0, 125, 50), 0, 0},
        {"wide fit to image", 100, 100, CRect(0, 0, 200, 50), FIT_IMAGE, 1.0f, 0, 0, CRect(75, 0, 125, 50), 0, 0},
        // Offsets and unnormalized areas use the smaller edges.
        {"offset", 40, 30, CRect(10, 20, 110, 120), FIT_ACTUAL, 1.0f, 0, 0, CRect(40, 55, 80, 85), 0, 0},
        {"unnormalized", 40, 30, CRect(110, 120, 10, 20), FIT_ACTUAL, 1.0f, 0, 0, CRect(40, 55, 80, 85), 0, 0},
        // Degenerate sizes never divide by zero.
        {"no picture", 0, 0, sq, FIT_CROP, 1.0f, 7, 8, CRect(0, 0, 0, 0), 7, 8},
        {"no picture height", 40, 0, sq, FIT_SHRINK, 1.0f, 0, 0, CRect(0, 0, 0, 0), 0, 0},
        {"no picture, stretch", 0, 0, sq, FIT_STRETCH, 1.0f, 0, 0, sq, 0, 0},
        {"no area", 40, 30, CRect(5, 5, 5, 5), FIT_CROP, 1.0f, 0, 0, CRect(5, 5, 5, 5), 0, 0},
        {"no area width", 40, 30, CRect(5, 5, 5, 50), FIT_SHRINK, 1.0f, 0, 0, CRect(5, 27, 5, 27), 0, 0},
        {"zoom 0", 400, 300, sq, FIT_CROP, 0.0f, 50, 0, CRect(0, 0, 133, 100), 16.5f, 0},
    };
    // The pans are copied into locals because CalcImageRect takes them by reference and writes the
    // limited values back.
    for (const PlacementCase& c : cases) {
        float px = c.panX, py = c.panY;
        EXPECT_EQ(CalcImageRect(c.w, c.h, c.area, c.mode, c.zoom, px, py), c.expected) << c.what;
        EXPECT_FLOAT_EQ(px, c.outPanX) << c.what;
        EXPECT_FLOAT_EQ(py, c.outPanY) << c.what;
    }
}

// The member form stores the limited pan in the object. -100 is cut to the 16.5 overflow, and the
// y pan goes to 0 because y does not overflow.
TEST(CalcImageRect, ObjectStoresLimitedPan) {
    CDrawImage obj(CRect(0, 0, 10, 10));
    obj.m_fPanX = -100.0f;
    obj.m_fPanY = 3.0f;
    obj.CalcImageRect(400, 300, CRect(0, 0, 100, 100), FIT_CROP, 1.0f);
    EXPECT_FLOAT_EQ(obj.m_fPanX, -16.5f);
    EXPECT_FLOAT_EQ(obj.m_fPanY, 0.0f);
}

// Here shrink never enlarges (40 x 30 stays as it is), unlike in CalcImageRect's "shrink enlarges"
// case. Crop covers the area, FIT_IMAGE fits 100 x 100 into 200 x 50 as 50 x 50, and a zero source
// or area side gives 0 x 0.
TEST(CalcDisplayFitSize, CoversOrFitsWithoutEnlarging) {
    EXPECT_EQ(CalcDisplayFitSize(400, 300, 100, 100, FIT_SHRINK), CSize(100, 75));
    EXPECT_EQ(CalcDisplayFitSize(400, 300, 100, 100, FIT_CROP), CSize(133, 100));
    EXPECT_EQ(CalcDisplayFitSize(40, 30, 100, 100, FIT_SHRINK), CSize(40, 30));
    EXPECT_EQ(CalcDisplayFitSize(100, 100, 200, 50, FIT_CROP), CSize(200, 200));
    EXPECT_EQ(CalcDisplayFitSize(100, 100, 200, 50, FIT_IMAGE), CSize(50, 50));
    EXPECT_EQ(CalcDisplayFitSize(0, 100, 200, 50, FIT_IMAGE), CSize(0, 0));
    EXPECT_EQ(CalcDisplayFitSize(10, 10, 0, 50, FIT_CROP), CSize(0, 0));
}

// ------------------------------------------------------------------ drawing

class DrawImageTest : public ::testing::Test {
protected:
    // The GUI application is set up before any painting. The object is then placed from 10 to 110
    // on page 1, with no caption, in stretch mode, holding a 40 x 30 red picture.
    void SetUp() override {
        EnsureGuiApplication();
        obj.m_rcfPage = CFloatRect{10, 10, 110, 110};
        obj.m_nPage = 1;
        obj.m_bHasCaption = 0;
        obj.m_nFitMode = FIT_STRETCH;
        obj.m_pImage = Picture(40, 30, kRed);
    }
    // Each call paints onto a new canvas, so results never pile up. The window zoom is set before
    // drawing, and 300 x 200 is the rectangle passed to Draw.
    QImage Paint(float zoom = 1.0f) {
        QImage canvas = Canvas();
        wnd.m_fZoom = zoom;
        QPainter p(&canvas);
        obj.Draw(&p, &wnd, CRect(0, 0, 300, 200));
        return canvas;
    }

    // The 1 x 1 rectangle from the constructor is replaced by the page rectangle in SetUp.
    CDrawImage obj{CRect(0, 0, 1, 1)};
    CFakePageWindow wnd;
};

// At zoom 1 the window rectangle equals the page rectangle. Red covers columns and rows 10 through
// 109, and 9 and 110 stay white.
TEST_F(DrawImageTest, StretchFillsThePictureAreaAndSetsTheWindowRect) {
    const QImage c = Paint();
    EXPECT_EQ(obj.m_rcWindow, CRect(10, 10, 110, 110));
    EXPECT_EQ(At(c, 10, 10), kRed);
    EXPECT_EQ(At(c, 109, 109), kRed);
    EXPECT_EQ(At(c, 9, 50), kWhite);
    EXPECT_EQ(At(c, 110, 50), kWhite);
    EXPECT_EQ(At(c, 50, 9), kWhite);

    // At zoom 2 everything doubles, to 20 through 220.
    const QImage z = Paint(2.0f);
    EXPECT_EQ(obj.m_rcWindow, CRect(20, 20, 220, 220));
    EXPECT_EQ(At(z, 20, 20), kRed);
    EXPECT_EQ(At(z, 19, 50), kWhite);
}

TEST_F(DrawImageTest, CaptionBandTakesItsHeightBelowThePicture) {
    obj.m_bHasCaption = 1;  // 5 mm = 19.685 page units: the picture ends at 110 - 19.685
    const CDrawImage::Areas a = obj.CalcAreas(CRect(0, 0, 300, 200), 1.0f);
    // 110 - 19.685 = 90.3, which is cut to 90. The caption takes rows 90 to 110.
    EXPECT_EQ(a.picture, CRect(10, 10, 110, 90));
    EXPECT_EQ(a.caption, CRect(10, 90, 110, 110));
    EXPECT_NEAR(obj.CaptionBandHeight(), 19.685, 1e-3);

    const QImage c = Paint();
    EXPECT_EQ(At(c, 50, 85), kRed);
    EXPECT_NE(At(c, 50, 95), kRed);
    // The default caption "Text" is drawn (dark pixels) in the band.
    int dark = 0;
    // A pixel counts as dark if its gray value is below 128, counted over the band's rows 91 to
    // 109.
    for (int y = 91; y < 110; ++y)
        for (int x = 10; x < 110; ++x) dark += qGray(c.pixel(x, y)) < 128;
    EXPECT_GT(dark, 5);
    // The caption text is kept in the rendered RTF.
    EXPECT_NE(obj.m_strRenderedRtf.indexOf(QStringLiteral("Text")), -1);

    // Without the band nothing is drawn below the picture.
    obj.m_bHasCaption = 0;
    const QImage n = Paint();
    EXPECT_EQ(obj.CaptionBandHeight(), 0.0);
    // Without the band, the picture reaches row 100.
    EXPECT_EQ(At(n, 50, 100), kRed);
}

TEST_F(DrawImageTest, CaptionFieldsTakeThePageNumberAndZoom) {
    CQuillaneDoc doc;
    doc.m_nPageCount = 5;
    obj.m_pDocument = &doc;
    obj.m_nPage = 2;
    obj.m_bHasCaption = 1;
    // #pn and #tp are caption fields, and \fs18 is the RTF font size.
    obj.m_strRtf = QStringLiteral("{\\rtf1\\ansi\\fs18 #pn/#tp\\par }");
    Paint(2.0f);
    // The fields become page 2 of 5, and the font size doubles to \fs36 at zoom 2.
    EXPECT_EQ(obj.m_strRenderedRtf, QStringLiteral("{\\rtf1\\ansi\\fs36 2/5\\par }"));
}

// The same page filling the same screen pixels at 1:1 and on a screen scaled
// by 2 (half the zoom): the caption is as large relative to the page.
TEST_F(DrawImageTest, CaptionKeepsItsSizeRelativeToThePageOnAScaledScreen) {
    // The object is wide, has no border or frame sides, and gets a pale picture, so only the
    // caption text counts as dark pixels.
    obj.m_rcfPage = CFloatRect{10, 10, 310, 110};
    obj.m_pImage = Picture(40, 30, RGB(200, 220, 255));
    obj.m_nBorderSides = 0;
    obj.m_nFrameSides = 0;
    obj.m_bHasCaption = 1;
    obj.m_strRtf = QStringLiteral("{\\rtf1\\ansi\\fs18 Caption under the picture\\par }");
    // Extent of the dark (text) pixels in screen pixels.
    auto textExtent = [&](float zoom, qreal ratio) {
        QImage canvas = Canvas(700, 300);
        // With a device pixel ratio of 2, half the zoom covers the same screen pixels as the full
        // zoom at a ratio of 1.
        canvas.setDevicePixelRatio(ratio);
        wnd.m_fZoom = zoom;
        {
            // The painter lives in its own block, so painting ends before the canvas is read.
            QPainter p(&canvas);
            obj.Draw(&p, &wnd, CRect(0, 0, 700, 300));
        }
        return DarkPixelsExtent(canvas).size();
    };
    for (const float zoom : {0.6f, 0.7f, 1.0f, 1.3f}) {
        SCOPED_TRACE(zoom);
        const QSize plain = textExtent(zoom, 1.0);
        const QSize scaled = textExtent(zoom / 2.0f, 2.0);
        // A width above 20 shows that text was really drawn. Both sizes must then agree within 2
        // pixels.
        ASSERT_GT(plain.width(), 20);
        EXPECT_NEAR(scaled.width(), plain.width(), 2);
        EXPECT_NEAR(scaled.height(), plain.height(), 2);
    }
}

TEST_F(DrawImageTest, FillOutlineSidesFrameAndCaptionFrame) {
    obj.m_nFitMode = FIT_SHRINK;  // 40 x 30 -> 100 x 75, rows 22..97
    obj.m_fillBrush = LOGBRUSH{BS_SOLID, kBlue, 0};
    obj.m_outlinePen = LOGPEN{PS_SOLID, CPoint(1, 1), kGreen};
    obj.m_nBorderSides = FRAME_SIDE_LEFT | FRAME_SIDE_TOP;
    QImage c = Paint();
    // Shrink fills the full width, so the blue fill shows only above and below the picture.
    EXPECT_EQ(At(c, 50, 15), kBlue);  // fill above the picture
    EXPECT_EQ(At(c, 50, 50), kRed);
    // The chosen left and top sides are one pixel wide, at x = 10 and y = 10, with red right
    // inside them.
    EXPECT_EQ(At(c, 10, 50), kGreen);  // left side
    EXPECT_EQ(At(c, 50, 10), kGreen);  // top side
    EXPECT_EQ(At(c, 11, 50), kRed);
    EXPECT_EQ(At(c, 110, 50), kWhite);  // right side not chosen

    obj.m_nBorderSides = FRAME_SIDE_RIGHT | FRAME_SIDE_BOTTOM;
    c = Paint();
    // The right and bottom sides are drawn at 110, just outside the picture area.
    EXPECT_EQ(At(c, 110, 50), kGreen);
    EXPECT_EQ(At(c, 50, 110), kGreen);
    EXPECT_EQ(At(c, 10, 50), kRed);

    // A null pen or "no colour" draws no sides.
    obj.m_outlinePen.lopnStyle = PS_NULL;
    c = Paint();
    // With a null pen, the right side stays white.
    EXPECT_EQ(At(c, 110, 50), kWhite);

    // The frame picture is stretched over the picture area.
    obj.m_pFrameImage = Picture(4, 4, kGreen);
    c = Paint();
    EXPECT_EQ(At(c, 10, 10), kGreen);
    EXPECT_EQ(At(c, 109, 109), kGreen);
    // An empty frame picture draws nothing, so the fill shows through again.
    obj.m_pFrameImage = std::make_unique<CxImage>();  // empty frame: draws nothing
    c = Paint();
    EXPECT_EQ(At(c, 50, 15), kBlue);

    // Caption frame: the bottom side of the caption band.
    obj.m_bHasCaption = 1;
    obj.m_strRtf.clear();
    obj.m_nFrameStyle = PS_SOLID;
    obj.m_crFrame = kBlue;
    obj.m_nFrameSides = FRAME_SIDE_BOTTOM;
    c = Paint();
    // The caption frame's bottom side is drawn at row 110, and row 109 stays white because the
    // caption text is empty.
    EXPECT_EQ(At(c, 50, 110), kBlue);
    EXPECT_EQ(At(c, 50, 109), kWhite);
}

TEST_F(DrawImageTest, AlphaIsBlendedOnlyWhenSwitchedOn) {
    obj.m_nFitMode = FIT_CROP;
    obj.m_pImage->AlphaCreate();
    // Alpha 128 over the white canvas blends red to about 255, 127, 127.
    obj.m_pImage->AlphaSet(uint8_t(128));
    obj.m_bUseAlpha = 1;
    QImage c = Paint();
    const QColor blended = c.pixelColor(50, 50);
    EXPECT_NEAR(blended.red(), 255, 2);
    EXPECT_NEAR(blended.green(), 127, 2);
    EXPECT_NEAR(blended.blue(), 127, 2);

    obj.m_bUseAlpha = 0;
    c = Paint();
    // With alpha switched off, the plain red is drawn.
    EXPECT_EQ(At(c, 50, 50), kRed);
    // Crop to fit clips the covering picture to the picture area.
    EXPECT_EQ(At(c, 9, 50), kWhite);
    EXPECT_EQ(At(c, 110, 50), kWhite);
    // The screen leaves the held picture as it is.
    EXPECT_TRUE(obj.m_pImage->AlphaIsValid());
}

// Both a missing picture and an empty one draw nothing at all, not even the fill or the caption,
// but the window rectangle is still set.
TEST_F(DrawImageTest, NothingIsDrawnWithoutPixels) {
    obj.m_fillBrush = LOGBRUSH{BS_SOLID, kBlue, 0};
    obj.m_bHasCaption = 1;
    for (int i = 0; i < 2; ++i) {
        if (i == 0)
            obj.m_pImage.reset();
        else
            obj.m_pImage = std::make_unique<CxImageBMP>();
        const QImage c = Paint();
        EXPECT_EQ(c, Canvas()) << i;
        EXPECT_EQ(obj.m_rcWindow, CRect(10, 10, 110, 110)) << i;
    }
    // A painter-less call does nothing.
    obj.Draw(nullptr, &wnd, CRect());
    // Neither does an outline pen of an unknown style.
    obj.m_pImage = Picture(4, 4, kRed);
    // Even with pixels present, an outline pen of style 99 leaves the canvas untouched.
    obj.m_outlinePen.lopnStyle = 99;
    EXPECT_EQ(Paint(), Canvas());
}

TEST(DrawImage, ConstructorValues) {
    // The window rectangle comes from the constructor argument. Outline and fill are off, a 5 mm
    // caption is on with the default "Text", and no picture is held.
    CDrawImage obj(CRect(1, 2, 3, 4));
    EXPECT_EQ(obj.m_rcWindow, CRect(1, 2, 3, 4));
    EXPECT_EQ(obj.m_outlinePen, (LOGPEN{PS_NULL, CPoint(1, 1), 0}));
    EXPECT_EQ(obj.m_fillBrush, (LOGBRUSH{BS_NULL, CLR_NONE_COLOR, 1}));
    EXPECT_EQ(obj.m_bOutline, 0);
    EXPECT_EQ(obj.m_bFill, 0);
    EXPECT_FLOAT_EQ(obj.m_fCaptionHeight, 5.0f);
    EXPECT_EQ(obj.m_bHasCaption, 1);
    EXPECT_EQ(obj.m_nTextAlign, 5);
    EXPECT_EQ(obj.m_crTextBack, CLR_NONE_COLOR);
    EXPECT_EQ(obj.m_nFrameStyle, int(PS_NULL));
    EXPECT_EQ(obj.m_nFrameOption, 1);
    EXPECT_EQ(obj.m_font.GetFaceName(), QStringLiteral("Arial"));
    EXPECT_TRUE(obj.m_strRtf.endsWith(QStringLiteral("\\fs18 Text\\par }")));
    EXPECT_FALSE(obj.m_pImage);
    // A clone is a picture too.
    auto clone = obj.Clone();
    // A clone has the same runtime class, CDrawImage.
    EXPECT_EQ(clone->GetRuntimeClass(), RUNTIME_CLASS(CDrawImage));
}

// ------------------------------------------------------------------ properties

TEST(DrawImageProperties, DialogExchangeAndCancel) {
    CQuillaneDoc doc;
    CFakePageWindow wnd;
    CDrawImage obj(CRect(0, 0, 10, 10));
    obj.m_pDocument = &doc;
    obj.m_bOutline = 1;
    obj.m_outlinePen.lopnWidth = CPoint(3, 3);
    obj.m_bFill = 1;

    // Without a dialog nothing happens.
    obj.OnEditProperties(&wnd);
    // With no dialog installed, the window is not invalidated.
    EXPECT_EQ(wnd.m_nInvalidations, 0);

    CFakeImagePropertiesDialog dialog;
    // The fake dialog stays installed only while the guard is in scope.
    ScopedInstall guard(InstallImagePropertiesDialog, &dialog);
    obj.m_nBorderSides = 9;
    obj.m_fCaptionHeight = 7.5f;
    obj.OnEditProperties(&wnd);  // Cancel
    // The dialog is shown values derived from the object: transparentBackground is 0 because fill
    // is on, the outline weight is the pen width of 3, and the transparency switch follows
    // m_bUseAlpha.
    EXPECT_EQ(dialog.m_shown.transparentBackground, 0);
    EXPECT_EQ(dialog.m_shown.outlineWeight, 3);
    EXPECT_EQ(dialog.m_shown.transparencySwitch, 0);
    // The dialog shows every property, so none it leaves alone changes.
    EXPECT_EQ(dialog.m_shown.lineSides, 9);
    EXPECT_EQ(dialog.m_shown.captionHeight, "7.5");
    EXPECT_EQ(dialog.m_shown.lineWeight, 3);
    EXPECT_EQ(obj.m_bFill, 1);
    // Cancel changes nothing and does not mark the document as modified.
    EXPECT_FALSE(doc.IsModified());

    dialog.m_bAnswer = true;
    // The result starts as a copy of the shown values, so only the three edited fields differ.
    dialog.m_result = dialog.m_shown;
    dialog.m_result.transparentBackground = 1;
    dialog.m_result.outlineWeight = 7;
    dialog.m_result.transparencySwitch = 1;
    obj.OnEditProperties(&wnd);
    EXPECT_EQ(dialog.m_nRuns, 2);
    // A transparent background turns fill off, the weight 7 becomes the pen width on both axes,
    // and the switch turns alpha on.
    EXPECT_EQ(obj.m_bFill, 0);
    EXPECT_EQ(obj.m_bOutline, 1);
    EXPECT_EQ(obj.m_outlinePen.lopnWidth, CPoint(7, 7));
    EXPECT_EQ(obj.m_bUseAlpha, 1);
    EXPECT_EQ(obj.m_nBorderSides, 9);
    EXPECT_EQ(obj.m_fCaptionHeight, 7.5f);
    // OK invalidates the window once and marks the document as modified.
    EXPECT_EQ(wnd.m_nInvalidations, 1);
    EXPECT_TRUE(doc.IsModified());

    // Weight 0 turns the outline off and keeps the pen width.
    dialog.m_result.outlineWeight = 0;
    dialog.m_result.transparencySwitch = 0;
    // A null window is accepted.
    obj.OnEditProperties(nullptr);
    EXPECT_EQ(obj.m_bOutline, 0);
    EXPECT_EQ(obj.m_outlinePen.lopnWidth, CPoint(7, 7));
    EXPECT_EQ(obj.m_bUseAlpha, 0);
}

// ------------------------------------------------------------------ editor services

TEST(ImageEditorServices, DefaultCancelsAndFakeAnswers) {
    // The services installed by default answer every request with false or an empty choice.
    IImageEditorServices& none = ImageEditorServices();
    EXPECT_FALSE(none.RunImageEditor(EDITOR_SOURCE_PAGE_PICTURE));
    EXPECT_FALSE(none.RunRotateDialog(DIALOG_SOURCE_PAGE_PICTURE));
    EXPECT_FALSE(none.RunFlipDialog(DIALOG_SOURCE_THUMBNAIL));

    CFakeImageEditorServices fake;
    // The fake returns the set rotate choice and, on OK, calls m_onEditorOk with the source. Its
    // flip answer is left unset, which reads as false.
    fake.m_rotateAnswer = CRotateChoice{45000, kWhite};
    fake.m_bEditorAnswer = true;
    int applied = -1;
    fake.m_onEditorOk = [&](int source) { applied = source; };
    {
        ScopedInstall guard(InstallImageEditorServices, &fake);
        IImageEditorServices& s = ImageEditorServices();
        EXPECT_EQ(s.RunRotateDialog(DIALOG_SOURCE_PAGE_PICTURE), (CRotateChoice{45000, kWhite}));
        EXPECT_FALSE(s.RunFlipDialog(DIALOG_SOURCE_THUMBNAIL));
        EXPECT_TRUE(s.RunImageEditor(EDITOR_SOURCE_THUMBNAIL));
    }
    EXPECT_EQ(applied, EDITOR_SOURCE_THUMBNAIL);
    // The fake records the source of each dialog request.
    EXPECT_EQ(fake.m_rotateSources, std::vector<int>{DIALOG_SOURCE_PAGE_PICTURE});
    EXPECT_EQ(fake.m_flipSources, std::vector<int>{DIALOG_SOURCE_THUMBNAIL});
    // When the guard goes out of scope, the default services come back as the same instance.
    EXPECT_EQ(&ImageEditorServices(), &none);
}

}  // namespace
