// The editor's dialogs driven offscreen: the effect family, Rotate, Flip,
// Opacity, the selection panel's ratios, the Tif/Gif options and the
// export's file-type helpers. Grabs of each dialog go to the test's output
// folder (QL_GRAB_DIR) for a look.

#include "common/widgets/qualitydlg.h"
#include "platform/image/ops/transform.h"
#include "platform/widgets/colorbutton.h"
#include "quillane/document/editsource.h"
#include "quillane/editor/dialogs/cropmodedlg.h"
#include "quillane/editor/dialogs/effectdlg.h"
#include "quillane/editor/dialogs/filesavedlg.h"
#include "quillane/editor/dialogs/flipdlg.h"
#include "quillane/editor/dialogs/imagepreview.h"
#include "quillane/editor/dialogs/opacitydlg.h"
#include "quillane/editor/dialogs/rotatedlg.h"
#include "quillane/editor/dialogs/selectionpaneldlg.h"
#include "quillane/editor/dialogs/tifgifoptionsdlg.h"
#include "quillane/editor/imagefiletypes.h"
#include "tests/quillane/editor/editorfixture.h"
#include "tests/support/whenmodal.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace quillane;

namespace {

using editortest::Grab;

// Each case gives the dialog kind, the value its first control should open at, and whether After
// should differ from Before at that default. Of these kinds only Colorize opens at a value (12)
// that changes the picture; the rest open neutral, so After matches Before pixel for pixel.
TEST(EffectDialogs, OpenAtTheirDefaultsWithAfterAsTheEffectShows) {
    CxImage pic = Pattern(300, 200, 24);
    const struct {
        EffectKind kind;
        int first;
        bool afterDiffers;
    } cases[] = {
        {EffectKind::Colorize, 12, true}, {EffectKind::Levels, 0, false},  {EffectKind::Balance, 0, false},
        {EffectKind::Noise, 0, false},    {EffectKind::Median, 1, false},  {EffectKind::Blur, 0, false},
        {EffectKind::Soften, 0, false},   {EffectKind::Sharpen, 0, false}, {EffectKind::Edge, 0, false},
        {EffectKind::Emboss, 0, false},
    };
    for (const auto& c : cases) {
        // Every case builds a fresh dialog on the same 300 x 200 picture, so no setting carries
        // over from one kind to the next.
        CEffectDlg dlg(c.kind, &pic);
        SCOPED_TRACE(dlg.windowTitle().toStdString());
        EXPECT_EQ(dlg.Value(0), c.first);
        // The negation turns "same pixels" into "differs", so it can be compared directly with
        // afterDiffers.
        EXPECT_EQ(!SamePixels(*dlg.BeforeImage(), *dlg.AfterImage()), c.afterDiffers);
        // The picture fits the preview frame, never enlarged.
        EXPECT_LE(dlg.BeforeImage()->GetWidth(), 200u);
        // Only Levels is grabbed, which keeps the output folder to one effect picture.
        if (c.kind == EffectKind::Levels) Grab(dlg, "effect-levels");
    }
}

TEST(EffectDialogs, SliderSpinAndEditStayInStepAndRecomputeAfter) {
    CxImage pic = Pattern(120, 80, 24);
    CEffectDlg dlg(EffectKind::Balance, &pic);
    // Moving the slider must drive the paired spin box and recompute After; Balance at 0 is
    // neutral, so a difference proves the recompute.
    dlg.Slider(0)->setValue(80);
    EXPECT_EQ(static_cast<QSpinBox*>(dlg.Edit(0))->value(), 80);
    EXPECT_FALSE(SamePixels(*dlg.BeforeImage(), *dlg.AfterImage()));
    // The link also runs the other way: a typed value in the third box moves its slider. The
    // record then holds all three channels, 80, 0 (untouched) and -40.
    static_cast<QSpinBox*>(dlg.Edit(2))->setValue(-40);
    EXPECT_EQ(dlg.Slider(2)->value(), -40);
    EXPECT_EQ(dlg.Record(), ImageEditOp(ImageEditOp::OpColorBalance, 80, 0, -40));

    // A value past the range ends at its limit in the box, the spin and the
    // slider (the box takes no digit that would leave the range).
    CEffectDlg edge(EffectKind::Edge, &pic);
    // QSpinBox::setValue clamps to the box's range, so 15 lands on Edge's maximum of 10, and the
    // slider follows the box.
    QSpinBox* box = static_cast<QSpinBox*>(edge.Edit(0));
    box->setValue(15);
    EXPECT_EQ(box->value(), 10);
    EXPECT_EQ(edge.Slider(0)->value(), 10);
}

// Gamma is kept in hundredths: 1.00 is recorded as 100, which is the neutral Levels record.
TEST(EffectDialogs, GammaStepsByTwoHundredthsAndNeverReachesZero) {
    CxImage pic = Pattern(60, 40, 24);
    CEffectDlg dlg(EffectKind::Levels, &pic);
    auto* gamma = static_cast<QDoubleSpinBox*>(dlg.Edit(2));
    EXPECT_EQ(gamma->text(), QStringLiteral("1.00"));
    EXPECT_EQ(dlg.Record(), ImageEditOp(ImageEditOp::OpLevels, 0, 0, 100));
    EXPECT_TRUE(IsNeutralEffect(dlg.Record()));
    // The slider moves in steps of 0.02, so 250 steps read as 5.00.
    dlg.Slider(2)->setValue(250);
    EXPECT_EQ(gamma->text(), QStringLiteral("5.00"));
    // At the slider's minimum the gamma is 0.02, recorded as 2, so the lowest gamma stays above
    // zero.
    dlg.Slider(2)->setValue(dlg.Slider(2)->minimum());
    EXPECT_EQ(gamma->text(), QStringLiteral("0.02"));
    EXPECT_EQ(dlg.Record().p3, 2);
    // A typed value off the step shows the gamma that is applied.
    gamma->selectAll();
    // 1.23 is off the 0.02 step; the dialog applies 1.24, stores 124 and rewrites the box so it
    // shows the value that is used.
    QTest::keyClicks(gamma, QStringLiteral("1.23"));
    QTest::keyClick(gamma, Qt::Key_Return);
    EXPECT_EQ(dlg.Record().p3, 124);
    EXPECT_EQ(gamma->text(), QStringLiteral("1.24"));
}

// A filter's After shows the strength the result will have: it runs on the
// picture at its own scale, then shrinks to the frame, as the editor and
// the page show it (on the small copy Emboss 1 would show a strong relief
// where the result is almost flat).
TEST(EffectDialogs, AFilterPreviewShowsTheStrengthOfTheResult) {
    // The picture is far larger than the frame, so the preview shrinks it and the order of
    // filtering and shrinking shows in the result.
    CxImage pic = Pattern(1600, 1200, 24, false, false, true);
    const struct {
        EffectKind kind;
        int value;
    } cases[] = {{EffectKind::Emboss, 1}, {EffectKind::Blur, 1}, {EffectKind::Blur, 5}, {EffectKind::Noise, 0}};
    for (const auto& c : cases) {
        CEffectDlg dlg(c.kind, &pic);
        SCOPED_TRACE(dlg.windowTitle().toStdString() + " " + std::to_string(c.value));
        dlg.SetValue(0, c.value);
        CxImage full(pic);
        // The reference runs the recorded effect at full size (scale 1.0, exact rendering), as the
        // result would be made.
        dlg.Record().Replay(full, 1.0f, ImageEditOp::kRenderExact);
        // The Blur cases pass true to FittedCopy and the others false. The dialog's After must
        // match this shrunk reference exactly.
        const std::unique_ptr<CxImage> shown = CImagePreview::FittedCopy(&full, c.kind == EffectKind::Blur);
        // Equal widths are asserted first so that a size mismatch fails plainly instead of inside
        // the pixel comparison.
        ASSERT_EQ(dlg.AfterImage()->GetWidth(), dlg.BeforeImage()->GetWidth());
        EXPECT_TRUE(SamePixels(*dlg.AfterImage(), *shown));
    }
}

// The turns wrap at 360: from 0, left gives 270; down adds 180, giving 90; two lefts go 90, 0,
// 270; right returns to 0.
TEST(RotateDialog, TurnsKeepTheAngleInRangeAndOkKeepsTheFraction) {
    CxImage pic = Pattern(80, 60, 24);
    CRotateDlg dlg(&pic);
    EXPECT_EQ(dlg.AngleEdit()->text(), QStringLiteral("0.00"));
    dlg.TurnLeft();
    EXPECT_DOUBLE_EQ(dlg.Angle(), 270.0);
    dlg.TurnDown();
    EXPECT_DOUBLE_EQ(dlg.Angle(), 90.0);
    dlg.TurnLeft();
    dlg.TurnLeft();
    EXPECT_DOUBLE_EQ(dlg.Angle(), 270.0);
    dlg.TurnRight();
    EXPECT_DOUBLE_EQ(dlg.Angle(), 0.0);
    // A turned picture grows to hold its corners.
    dlg.SetAngle(45.5);
    EXPECT_GT(dlg.PreviewImage()->GetWidth(), 80u);
    EXPECT_GT(dlg.PreviewImage()->GetHeight(), 60u);
    // A quarter turn keeps the fraction: 45.5 + 90 = 135.5. The slider holds whole degrees and
    // shows 135.
    dlg.TurnRight();
    EXPECT_DOUBLE_EQ(dlg.Angle(), 135.5);
    EXPECT_EQ(dlg.Slider()->value(), 135);
    Grab(dlg, "rotate");
    dlg.SetAngle(30.5);
    // On accept the angle is stored in thousandths of a degree, so 30.5 becomes 30500.
    dlg.accept();
    EXPECT_EQ(dlg.m_nAngle, 30500);
    // Angles that would read as quarter-turn codes take their own form.
    EXPECT_EQ(CRotateDlg::EncodeAngle(9.0), ImageEditOp::EncodeFreeRotation(9000));
    EXPECT_NE(CRotateDlg::EncodeAngle(9.0), 9000);
    EXPECT_FLOAT_EQ(ImageEditOp::DecodeRotation(CRotateDlg::EncodeAngle(9.0)).degrees, 9.0f);
    EXPECT_EQ(CRotateDlg::EncodeAngle(90.0), 90000);
}

// The picker is enabled only for the 24-bit picture without alpha; the 8-bit and the alpha
// pictures get it disabled.
TEST(RotateDialog, TheCornerColourIsOfferedOnlyForPlainTrueColourPictures) {
    CxImage plain = Pattern(40, 30, 24);
    CxImage indexed = Pattern(40, 30, 8);
    CxImage withAlpha = Pattern(40, 30, 24, false, true);
    EXPECT_TRUE(CRotateDlg(&plain).ColorPicker()->isEnabled());
    EXPECT_FALSE(CRotateDlg(&indexed).ColorPicker()->isEnabled());
    CRotateDlg dlg(&withAlpha);
    EXPECT_FALSE(dlg.ColorPicker()->isEnabled());
    // With the picker disabled, accepting leaves the back colour at 0.
    dlg.accept();
    EXPECT_EQ(dlg.m_crBackColor, COLORREF(0));
}

// Flip is clicked once and Mirror twice, so Mirror ends off. The preview must equal the untouched
// copy flipped once.
TEST(FlipDialog, EachButtonTogglesItsFlagAndThePreview) {
    CxImage pic = Pattern(40, 30, 24);
    CFlipDlg dlg(&pic);
    const CxImage before(*dlg.PreviewImage());
    dlg.FlipButton()->click();
    dlg.MirrorButton()->click();
    dlg.MirrorButton()->click();
    EXPECT_EQ(dlg.m_bFlip, 1);
    EXPECT_EQ(dlg.m_bMirror, 0);
    CxImage flipped(before);
    ximage::Flip(flipped);
    EXPECT_TRUE(SamePixels(*dlg.PreviewImage(), flipped));
    Grab(dlg, "flip");
}

// An opaque 24-bit picture opens at full opacity, 255.
TEST(OpacityDialog, StartsAtThePictureOpacityAndPreviewsTheLevel) {
    CxImage pic = Pattern(40, 30, 24);
    COpacityDlg dlg(&pic);
    EXPECT_EQ(dlg.Slider()->value(), 255);
    // Level 0 must reach the box and give the preview an alpha channel whose maximum is 0, while
    // the source picture keeps no alpha.
    dlg.Slider()->setValue(0);
    EXPECT_EQ(dlg.Edit()->value(), 0);
    EXPECT_TRUE(dlg.PreviewImage()->AlphaIsValid());
    EXPECT_EQ(dlg.PreviewImage()->AlphaGetMax(), 0);
    dlg.Edit()->setValue(128);
    Grab(dlg, "opacity");
    dlg.accept();
    EXPECT_EQ(dlg.m_nLevel, 128u);
    // The canvas picture is never changed by the dialog.
    EXPECT_FALSE(pic.AlphaIsValid());
}

// The output values start at -1, so every expected value, even 0, proves RatioOf wrote it.
// Landscape swaps the pair (index 13: 60 x 40 against 40 x 60), the square 48 x 48 stays the same
// either way, and index 0 yields 0 x 0.
TEST(SelectionPanel, PrintRatiosTurnWithTheOrientation) {
    const struct {
        int index;
        bool landscape;
        int w, h;
    } cases[] = {{1, false, 10, 15}, {13, true, 60, 40}, {13, false, 40, 60}, {15, false, 48, 48}, {0, false, 0, 0}};
    for (const auto& c : cases) {
        int w = -1, h = -1;
        CSelectionPanelDlg::RatioOf(c.index, c.landscape, &w, &h);
        EXPECT_EQ(w, c.w) << c.index;
        EXPECT_EQ(h, c.h) << c.index;
    }
    EXPECT_EQ(CSelectionPanelDlg::RatioText(13), QStringLiteral("4 x 6"));
}

// Known options (5, 32773) come back checked as given; an unknown 99 falls back to the default, 0.
TEST(TifGifOptions, ChecksTheRadioOfTheOptionOrTheDefault) {
    for (auto [option, checked] : {std::pair{5u, 5u}, {32773u, 32773u}, {99u, 0u}}) {
        CTifGifOptionsDlg dlg;
        dlg.m_nOption = option;
        // The zero-delay timer fires only once exec has entered its event loop, so the dialog
        // accepts itself and exec returns.
        QTimer::singleShot(0, &dlg, [&dlg] { dlg.accept(); });
        dlg.exec();
        EXPECT_EQ(dlg.m_nOption, checked) << option;
    }
}

// The dialog is shown and exposed first so that its width is the real laid-out width.
TEST(CropModeDialog, IsWideEnoughForItsCaptionAndTheTitleBarButtons) {
    CCropModeDlg dlg(0, 100, 80, 1, 1);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    QFont bold = dlg.font();
    bold.setBold(true);
    // The caption in a bold title font, an icon and three buttons beside it.
    EXPECT_GE(dlg.width(), QFontMetrics(bold).horizontalAdvance(dlg.windowTitle()) + 3 * 24);
}

// With true (the written formats) there are 9 filters, indexed 0 to 8. So index 9 maps to Unknown
// and WMF, which is only read, has no index there.
TEST(ExportTypes, FiltersExtensionsAndSizes) {
    using F = ImageFormat;
    EXPECT_EQ(FormatToFilterIndex(F::Wbmp, true), 8);
    EXPECT_EQ(FormatToFilterIndex(F::Wmf, true), -1);  // WMF is not written
    EXPECT_EQ(FormatToFilterIndex(F::Wmf, false), 9);
    EXPECT_EQ(FilterIndexToFormat(2, true), F::Jpg);
    EXPECT_EQ(FilterIndexToFormat(9, true), F::Unknown);
    const QStringList filters = BuildImageFileFilter(true);
    EXPECT_EQ(filters.size(), 9);
    // The patterns are the codec table's extensions.
    EXPECT_EQ(filters.value(0), QStringLiteral("BMP files (*.bmp *.dib)"));
    EXPECT_EQ(filters.value(2), QStringLiteral("JPG files (*.jpg *.jpeg *.jpe *.jfif)"));
    EXPECT_EQ(DefaultExtension(F::Wbmp), QStringLiteral("wbmp"));
    EXPECT_EQ(DefaultExtension(F::Jpg), QStringLiteral("jpg"));
    const struct {
        const char* name;
        ImageFormat format;
    } names[] = {{"a.JPEG", F::Jpg},    {"a.jpe", F::Jpg}, {"b.tiff", F::Tif},   {"c.wbmp", F::Wbmp},
                 {"d.wbm", F::Unknown}, {"e", F::Unknown}, {"f.emf", F::Unknown}};
    // Matching ignores case (a.JPEG). An unlisted extension (wbm, emf) or none at all yields
    // Unknown.
    for (const auto& n : names) EXPECT_EQ(SaveFormatFromFileName(QString::fromLatin1(n.name)), n.format) << n.name;
    EXPECT_EQ(CFileSaveDlg::NameForFormat(QStringLiteral("photo"), F::Png), QStringLiteral("photo.png"));
    EXPECT_EQ(CFileSaveDlg::NameForFormat(QStringLiteral("photo.jpg"), F::Wbmp), QStringLiteral("photo.wbmp"));
    // A name that starts with a dot is taken as having no extension, so .bmp is appended and
    // nothing is replaced.
    EXPECT_EQ(CFileSaveDlg::NameForFormat(QStringLiteral(".hidden"), F::Bmp), QStringLiteral(".hidden.bmp"));
    // Thousands are grouped by commas every three digits from the right.
    EXPECT_EQ(FormatByteCount(1234567), QStringLiteral("1,234,567"));
    EXPECT_EQ(FormatByteCount(123456), QStringLiteral("123,456"));
    EXPECT_EQ(FormatByteCount(999), QStringLiteral("999"));
}

TEST(ExportDialog, OptionsFollowTheTypeAndTheNameTakesItsExtension) {
    CFileSaveDlg dlg(QStringLiteral("/tmp/photo.jpg"), ImageFormat::Jpg);
    EXPECT_TRUE(dlg.OptionsButton()->isEnabled());
    // Filter 3 selects PNG, which has no options, so the button turns off.
    dlg.SelectFilter(BuildImageFileFilter(true).at(3));
    EXPECT_EQ(dlg.SelectedFormat(), ImageFormat::Png);
    EXPECT_FALSE(dlg.OptionsButton()->isEnabled());
}

// Options sets up the type the file is saved as, which its typed extension
// decides: fax.tif typed with JPG selected offers the TIFF compression.
TEST(ExportDialog, OptionsFollowTheTypedExtension) {
    using F = ImageFormat;
    const struct {
        const char* typed;
        ImageFormat filter;  // the selected format
        ImageFormat format;  // what Options sets up
    } kCases[] = {
        {"fax.tif", F::Jpg, F::Tif}, {"photo.JPEG", F::Tif, F::Jpg}, {"plain.png", F::Jpg, F::Png},
        {"noext", F::Jpg, F::Jpg},   {"odd.xyz", F::Tif, F::Tif},
    };
    // In each case the typed extension decides the format when it is known. Otherwise (noext,
    // odd.xyz) the selected filter decides.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.typed);
        CFileSaveDlg dlg(QStringLiteral("/tmp/photo.jpg"), c.filter);
        dlg.NameEdit()->setText(QString::fromLatin1(c.typed));
        EXPECT_EQ(dlg.SaveFormat(), c.format);
        EXPECT_EQ(dlg.OptionsButton()->isEnabled(), c.format == F::Gif || c.format == F::Jpg || c.format == F::Tif);
        // Each watcher rejects its dialog if that dialog opens modally, and records whether it was
        // seen, so OnOptions returns without user input.
        CWhenModal<CTifGifOptionsDlg> tiff([](CTifGifOptionsDlg& d) { d.reject(); });
        CWhenModal<CQualityDlg> quality([](CQualityDlg& d) { d.reject(); });
        // OnOptions is called only when the button is enabled. This way PNG opens neither dialog,
        // and the Seen checks prove that nothing opened.
        if (dlg.OptionsButton()->isEnabled()) dlg.OnOptions();
        EXPECT_EQ(tiff.Seen(), c.format == F::Tif);
        EXPECT_EQ(quality.Seen(), c.format == F::Jpg);
    }
}

}  // namespace
