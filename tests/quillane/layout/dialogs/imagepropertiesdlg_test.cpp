// The Image Properties dialog: what goes in comes back, each control
// changes its field, the crop sliders follow the fit mode, a frame has a
// path or is none, and nothing divides by a size of zero.

#include "quillane/layout/dialogs/imagepropertiesdlg.h"
#include "quillane/layout/dialogs/picturepreview.h"
#include "quillane/layout/dialogs/previewfit.h"
#include "tests/quillane/layout/dialogs/dialogstest.h"

#include "platform/image/ximage.h"
#include "platform/widgets/colorbutton.h"
#include "tests/support/orientationcases.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>

using namespace quillane;

namespace {

QAbstractButton* Button(QWidget& dlg, const QString& name) {
    for (auto* b : dlg.findChildren<QAbstractButton*>())
        if (b->accessibleName() == name || b->text() == name) return b;
    ADD_FAILURE() << "no button " << name.toStdString();
    return nullptr;
}

TEST(PreviewFit, PlacesByModeAndGuardsEmptySizes) {
    struct Case {
        int w, h, mode;
        CRect frame, expected;
    };
    const CRect f(10, 20, 110, 70);  // 100 x 50
    const Case cases[] = {
        {200, 100, 1, f, CRect(10, 20, 110, 70)},           // same aspect: fills
        {100, 100, 0, f, CRect(10, -5, 110, 95)},           // crop covers, centred
        {100, 100, 1, f, CRect(35, 20, 85, 70)},            // shrink shows all
        {20, 10, 2, f, CRect(50, 40, 70, 50)},              // actual size, smaller
        {400, 100, 3, f, CRect(10, 32, 110, 57)},           // fit to image, larger
        {30, 30, 4, f, f},                                  // stretch
        {0, 30, 1, f, CRect(10, 20, 10, 20)},               // no picture
        {30, 30, 0, CRect(5, 5, 5, 5), CRect(5, 5, 5, 5)},  // no frame
    };
    for (const Case& c : cases)
        EXPECT_EQ(CalcPreviewFitRect(c.w, c.h, c.frame, c.mode), c.expected) << c.w << "x" << c.h << " mode " << c.mode;
    // Crop to fit pans within the overflow only.
    int panX = 0, panY = 500;
    const CRect r = CalcPreviewFitRect(100, 100, f, 0, true, &panX, &panY);
    EXPECT_EQ(panY, 25);
    EXPECT_EQ(r, CRect(10, 20, 110, 120));
}

CImagePropertiesExchange SampleValues(const QString& image) {
    CImagePropertiesExchange v;
    v.transparentBackground = 0;
    v.outlineWeight = 3;
    v.transparencySwitch = 1;
    v.captionHeight = QStringLiteral("4.5");
    v.fitMode = 1;
    v.backColor = RGB(10, 20, 30);
    v.lineColor = RGB(200, 0, 0);
    v.lineWeight = 3;
    v.lineStyle = 2;
    v.lineSides = 5;
    v.hasCaption = 1;
    v.object = CRect(100, 100, 500, 400);
    v.panX = 0;
    v.panY = 0;
    v.imagePath = image;
    return v;
}

TEST(ImagePropertiesDlg, EveryFieldComesBackAsItWentIn) {
    QTemporaryDir dir;
    const QString image = dir.filePath("wide.png");
    ASSERT_TRUE(dialogstest::WritePicture(image, 200, 100, Qt::blue));
    const CImagePropertiesExchange in = SampleValues(image);
    CImagePropertiesDlg dlg(in);
    dlg.show();
    dlg.accept();
    const CImagePropertiesExchange& out = dlg.Values();
    EXPECT_EQ(out.transparentBackground, 0);
    EXPECT_EQ(out.outlineWeight, 3);
    EXPECT_EQ(out.transparencySwitch, 1);
    EXPECT_EQ(out.captionHeight, "4.5");
    EXPECT_EQ(out.fitMode, 1);
    EXPECT_EQ(out.backColor, in.backColor);
    EXPECT_EQ(out.lineColor, in.lineColor);
    EXPECT_EQ(out.lineWeight, 3);
    EXPECT_EQ(out.lineStyle, 2);
    EXPECT_EQ(out.lineSides, 5);
    EXPECT_EQ(out.hasCaption, 1);
    EXPECT_TRUE(out.framePath.isEmpty());
    EXPECT_EQ(out.frameImage, nullptr);
}

TEST(ImagePropertiesDlg, ControlsChangeTheirFields) {
    QTemporaryDir dir;
    const QString image = dir.filePath("p.png");
    ASSERT_TRUE(dialogstest::WritePicture(image, 100, 100, Qt::red));
    CImagePropertiesDlg dlg(SampleValues(image));
    dlg.show();
    // All sides, then Top off: 15, then 13 with "All" released.
    QAbstractButton* all = Button(dlg, "All line");
    QTest::mouseClick(all, Qt::LeftButton);
    EXPECT_EQ(dlg.Values().lineSides, 15);
    QTest::mouseClick(Button(dlg, "Top line"), Qt::LeftButton);
    EXPECT_EQ(dlg.Values().lineSides, 13);
    EXPECT_FALSE(all->isChecked());
    // One line style at a time.
    QTest::mouseClick(Button(dlg, "Dash line"), Qt::LeftButton);
    EXPECT_EQ(dlg.Values().lineStyle, 1);
    EXPECT_FALSE(Button(dlg, "Dot line")->isChecked());
    // "Has Caption" off disables the height; the colours come from their
    // pickers; "None" as back colour is no fill.
    auto* caption = dlg.findChild<QDoubleSpinBox*>();
    Button(dlg, "Has Caption")->click();
    EXPECT_FALSE(caption->isEnabled());
    auto pickers = dlg.findChildren<CColorButton*>();
    for (CColorButton* picker : pickers)
        if (picker->accessibleName() == "BackColor:") picker->ChooseColor(CLR_NONE_COLOR);
    dlg.findChild<QSpinBox*>()->setValue(7);
    Button(dlg, "Stretch")->click();
    dlg.accept();
    EXPECT_EQ(dlg.Values().hasCaption, 0);
    EXPECT_EQ(dlg.Values().transparentBackground, 1);
    EXPECT_EQ(dlg.Values().backColor, CLR_NONE_COLOR);
    EXPECT_EQ(dlg.Values().lineWeight, 7);
    EXPECT_EQ(dlg.Values().outlineWeight, 7);
    EXPECT_EQ(dlg.Values().fitMode, 4);
}

// A line style picked while no side is chosen would draw nothing: it goes
// all round. Sides already chosen stay as they are, and "No line" adds none.
TEST(ImagePropertiesDlg, PickingALineStyleWithNoSideChosenTakesAllFour) {
    QTemporaryDir dir;
    const QString image = dir.filePath("p.png");
    ASSERT_TRUE(dialogstest::WritePicture(image, 100, 100, Qt::red));
    struct Case {
        int sidesBefore;
        const char* style;
        int styleAfter, sidesAfter;
    };
    for (const Case& c : {Case{0, "Solid line", 0, 15}, Case{0, "No line", 5, 0}, Case{5, "Dot line", 2, 5}}) {
        SCOPED_TRACE(c.style);
        CImagePropertiesExchange v = SampleValues(image);
        v.lineSides = c.sidesBefore;
        v.lineStyle = c.style == std::string("No line") ? 0 : 5;
        CImagePropertiesDlg dlg(v);
        dlg.show();
        QTest::mouseClick(Button(dlg, c.style), Qt::LeftButton);
        EXPECT_EQ(dlg.Values().lineStyle, c.styleAfter);
        EXPECT_EQ(dlg.Values().lineSides, c.sidesAfter);
        EXPECT_EQ(Button(dlg, "All line")->isChecked(), c.sidesAfter == 15);
    }
}

TEST(ImagePropertiesDlg, CropSliderShowsWhereTheCoveringPictureOverflows) {
    QTemporaryDir dir;
    const QString wide = dir.filePath("wide.png");
    ASSERT_TRUE(dialogstest::WritePicture(wide, 400, 100, Qt::green));
    CImagePropertiesExchange v = SampleValues(wide);
    v.hasCaption = 0;
    v.object = CRect(0, 0, 300, 600);  // a tall object
    CImagePropertiesDlg dlg(v);
    dlg.show();
    EXPECT_FALSE(dlg.HorizontalSlider()->isVisible());
    EXPECT_FALSE(dlg.VerticalSlider()->isVisible());
    Button(dlg, "Crop to fit")->click();
    EXPECT_TRUE(dlg.HorizontalSlider()->isVisible());
    EXPECT_FALSE(dlg.VerticalSlider()->isVisible());
    // Moving the slider pans the picture in page units.
    dlg.HorizontalSlider()->setValue(dlg.HorizontalSlider()->minimum());
    EXPECT_GT(dlg.Values().panX, 0.0f);
    EXPECT_TRUE(dlg.grab().save(dialogstest::GrabPath("quillane-image-properties.png")));
}

TEST(ImagePropertiesDlg, NoPictureAndNoSizeOpenAndAnswer) {
    CImagePropertiesExchange v;
    v.fitMode = 0;  // crop to fit with nothing to place
    CImagePropertiesDlg dlg(v);
    dlg.show();
    dlg.Preview()->repaint();
    EXPECT_FALSE(dlg.HorizontalSlider()->isVisible());
    EXPECT_EQ(dlg.Preview()->Scale(), 0.0);
    dlg.accept();
    EXPECT_EQ(dlg.Values().fitMode, 0);
}

TEST(ImagePropertiesDlg, AFrameHasItsPathOrIsNone) {
    QTemporaryDir dir;
    const QString framePath = dir.filePath("f.png");
    ASSERT_TRUE(dialogstest::WritePicture(framePath, 60, 40, Qt::yellow, true));
    CImagePropertiesExchange v;
    v.object = CRect(0, 0, 100, 100);
    v.framePath = framePath;
    CImagePropertiesDlg dlg(v);
    EXPECT_NE(dlg.Preview()->GetLook().frame, nullptr);
    // A picture without a path is no frame.
    dlg.SetFrame(QString(), LoadPreviewPicture(framePath));
    EXPECT_TRUE(dlg.Values().framePath.isEmpty());
    EXPECT_EQ(dlg.Preview()->GetLook().frame, nullptr);
    dlg.SetFrame(framePath, LoadPreviewPicture(framePath));
    EXPECT_EQ(dlg.Values().framePath, framePath);
    Button(dlg, "Remove")->click();
    dlg.accept();
    EXPECT_TRUE(dlg.Values().framePath.isEmpty());
    EXPECT_EQ(dlg.Values().frameImage, nullptr);
}

}  // namespace

namespace {

// The preview shows the picture as the page does: a camera photo placed
// with its orientation records stands upright there too.
TEST(ImagePropertiesDlg, PreviewTurnsThePictureAsItsRecordsSay) {
    QTemporaryDir dir;
    const QString path = dir.filePath("photo.jpg");
    ASSERT_TRUE(orientation::WritePhoto(path, 6));
    CImagePropertiesExchange v;
    v.object = CRect(0, 0, 100, 100);
    v.imagePath = path;
    v.imageEdits.push_back(ImageEditOp(ImageEditOp::OpNone));
    for (const ImageEditOp& op : OrientationEdits(6)) v.imageEdits.push_back(op);
    CImagePropertiesDlg dlg(v);
    ASSERT_TRUE(dlg.Preview()->GetLook().image);
    orientation::ExpectUpright(*dlg.Preview()->GetLook().image, orientation::Cases()[5]);
}

}  // namespace
