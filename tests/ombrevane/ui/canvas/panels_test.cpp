/*
 * Drives the text and picture property panels of the batch settings page the way a user would,
 * with keys, clicks, wheel turns and scripted dialogs, then checks both the controls and the
 * fields of the CDrawText and CDrawImage objects they edit. Each test starts from PageTest's page
 * and reaches the panels through TP() and IP(). PanelsTest adds helpers that type into spins, step
 * combos by keyboard, set up two texts and pick colour swatches. Font and file choosers are
 * swapped for scripted ones through install calls and put back afterwards, so each test decides
 * what the chooser answers.
 */
#include "canvastest.h"
#include "ombrevane/core/watermarkdesign.h"
#include "platform/fileio/filenames.h"
#include "platform/profile/profile.h"
#include "platform/widgets/colorbutton.h"
#include "platform/widgets/filedlg.h"
#include "tests/support/fakefontchooser.h"
#include "tests/support/scopedinstall.h"
#include "tests/support/scratchdir.h"
#include "tests/support/scriptedmessageboxes.h"
#include "tests/support/testprofile.h"
#include "tests/support/whenmodal.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QStandardPaths>
#include <QToolButton>
#include <QWheelEvent>

#include <sys/stat.h>
#include <unistd.h>

using namespace canvas_test;

namespace {

// Every helper sends input events rather than setting values, so the panel's own signal handlers
// run exactly as they would for a user.
class PanelsTest : public PageTest {
protected:
    // Replaces the spin's text as a user types it.
    template <class Spin>
    void Type(Spin* spin, const QString& text) {
        // Focus and select-all first, so the keys replace the whole value instead of being
        // inserted into it; the tests read the object's field right after the Enter.
        spin->setFocus();
        spin->selectAll();
        QTest::keyClicks(spin, text);
        QTest::keyClick(spin, Qt::Key_Enter);
    }
    // Picks a combo entry with the keyboard.
    void Pick(QComboBox* combo, int index) {
        // Moves one entry per key press, so each entry between the current one and the target
        // becomes current in turn on the way.
        combo->setFocus();
        while (combo->currentIndex() < index) QTest::keyClick(combo, Qt::Key_Down);
        while (combo->currentIndex() > index) QTest::keyClick(combo, Qt::Key_Up);
    }
    // Two text objects, the first selected alone.
    std::pair<CDrawText*, CDrawText*> TwoTexts() {
        // The first text is dragged to 150 and 40 pixels inside the picture's lower right corner
        // before addText adds the second; clicking the first text's centre afterwards leaves it as
        // the panel's object.
        Page().Canvas()->Select(Obj(0), false);
        const CRect pic = Page().Canvas()->GetPictureRect();
        Drag(Obj(0)->m_position.CenterPoint(), CPoint(pic.right - 150, pic.bottom - 40));
        Click("addText");
        CDrawText* a = Text(0);
        CDrawText* b = Text(1);
        ClickAt(a->m_position.CenterPoint());
        return {a, b};
    }
    void ChooseSwatch(CColorButton* button, COLORREF colour) {
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_NE(button->Popup(), nullptr);
        // The swatch name is the colour as six zero-padded hex digits; RGB(255, 0, 0) has the red
        // in the low byte, 0x0000FF, so it looks for "swatch_0000ff".
        auto* swatch = button->Popup()->findChild<QToolButton*>(
            QStringLiteral("swatch_%1").arg(uint(colour), 6, 16, QLatin1Char('0')));
        ASSERT_NE(swatch, nullptr);
        QTest::mouseClick(swatch, Qt::LeftButton);
    }
};

TEST_F(PanelsTest, ControlRangesAndInitialValues) {
    // Panels built here are never shown or given an object, so their controls hold the values they
    // start with.
    CTextPropsPanel fresh(Page().Canvas(), &Page());
    CImagePropsPanel freshImage(Page().Canvas(), &Page());
    // lo, hi and value are the expected minimum, maximum and start value; min, max and initial are
    // read from the control.
    struct Range {
        const char* what;
        int lo, hi, value, min, max, initial;
    };
    auto slider = [](const char* what, QSlider* s, int lo, int hi, int v) {
        return Range{what, lo, hi, v, s->minimum(), s->maximum(), s->value()};
    };
    // The emboss width and offset spins hold doubles, so their bounds and values pass through
    // int(), e.g. 2.0 becomes 2.
    const Range ranges[] = {
        slider("shadow angle", fresh.ShadowAngle(), 0, 360, 60),
        slider("shadow distance", fresh.ShadowDistance(), 0, 100, 1),
        slider("shadow radius", fresh.ShadowRadius(), 1, 5, 5),
        slider("shadow opacity", fresh.ShadowOpacity(), 0, 255, 100),
        slider("text opacity", fresh.TextOpacity(), 0, 255, 100),
        slider("picture transparency", freshImage.Transparency(), 0, 100, 0),
        {"emboss opacity", 0, 255, 60, fresh.EmbossOpacity()->minimum(), fresh.EmbossOpacity()->maximum(),
         fresh.EmbossOpacity()->value()},
        {"emboss width", 1, 10, 2, int(fresh.EmbossWidth()->minimum()), int(fresh.EmbossWidth()->maximum()),
         int(fresh.EmbossWidth()->value())},
        {"emboss offset", 1, 10, 2, int(fresh.EmbossOffset()->minimum()), int(fresh.EmbossOffset()->maximum()),
         int(fresh.EmbossOffset()->value())},
        {"horizontal offset", 1, 10000, 1, fresh.HOffsetSpin()->minimum(), fresh.HOffsetSpin()->maximum(),
         fresh.HOffsetSpin()->value()},
        {"vertical offset", 1, 10000, 1, freshImage.VOffsetSpin()->minimum(), freshImage.VOffsetSpin()->maximum(),
         freshImage.VOffsetSpin()->value()},
    };
    for (const Range& r : ranges) {
        EXPECT_EQ(r.min, r.lo) << r.what;
        EXPECT_EQ(r.max, r.hi) << r.what;
        EXPECT_EQ(r.initial, r.value) << r.what;
    }
    EXPECT_EQ(fresh.AlignCombo()->currentText(), QStringLiteral("Middle"));
    EXPECT_EQ(fresh.AnchorCombo()->currentText(), QStringLiteral("Top left corner"));
    EXPECT_EQ(fresh.AnchorCombo()->itemText(3), QStringLiteral("Down right corner"));
    EXPECT_EQ(fresh.HUnitCombo()->currentText(), QStringLiteral("Percent"));
    EXPECT_FALSE(fresh.FontButton()->isEnabled());  // nothing selected yet

    // A loaded object sets the offsets' range by its unit.
    CDrawText* t = Text(0);
    // Only the vertical unit is switched to pixels, so after the reload the horizontal spin keeps
    // the percent range 0 to 100 while the vertical one takes 10000; the minimum becomes 0,
    // against 1 on a fresh panel.
    t->m_nVUnit = UnitPixels;
    // Deselecting first makes the click load the object again rather than leave the panel as it
    // was.
    Page().Canvas()->Select(nullptr, false);
    ClickAt(t->m_position.CenterPoint());
    EXPECT_EQ(TP().HOffsetSpin()->maximum(), 100);
    EXPECT_EQ(TP().HOffsetSpin()->minimum(), 0);
    EXPECT_EQ(TP().VOffsetSpin()->maximum(), 10000);
}

TEST_F(PanelsTest, LoadingShowsTheObjectAndWritesNothingBack) {
    auto [a, b] = TwoTexts();
    a->m_bEmboss = 1;
    a->m_fEmbossWidth = 2.5f;
    a->m_fEmbossOffset = 3.25f;
    a->m_nEmbossOpacity = 200;
    a->m_nShadowOpacity = 40;
    a->m_nOpacity = 200;
    a->m_nHUnit = UnitPixels;
    // Fractional offsets (0.75 here, 0.5 on b) would be rounded by any write-back through the
    // integer offset spins, which the exact comparisons of the anchored rects further down would
    // catch.
    a->m_rcAnchored.left += 0.75f;
    a->m_rcAnchored.right += 0.75f;
    const AnchoredRect aRect = a->m_rcAnchored;
    const float aV = a->m_fVPercent;
    b->m_fEmbossWidth = 7.0f;
    b->m_nEmbossOpacity = 9;
    b->m_rcAnchored.top += 0.5f;
    b->m_rcAnchored.bottom += 0.5f;
    const AnchoredRect bRect = b->m_rcAnchored;

    Page().Canvas()->Select(nullptr, false);
    ClickAt(a->m_position.CenterPoint());
    EXPECT_EQ(TP().ShadowOpacity()->value(), 40);
    EXPECT_EQ(TP().TextOpacity()->value(), 200);
    EXPECT_DOUBLE_EQ(TP().EmbossWidth()->value(), 2.5);
    // The spin shows the left offset truncated, so a left of x.75 shows as x.
    EXPECT_EQ(TP().HOffsetSpin()->value(), int(aRect.left));
    EXPECT_TRUE(TP().EmbossCheck()->isChecked());
    // Shift-adding the second loads its values and writes none of them.
    ClickAt(b->m_position.CenterPoint(), Qt::ShiftModifier);
    ASSERT_EQ(Page().Canvas()->Selection().size(), 2u);
    EXPECT_DOUBLE_EQ(TP().EmbossWidth()->value(), 7.0);
    EXPECT_EQ(TP().EmbossOpacity()->value(), 9);

    // After loading a, then loading b as well, every field set above must still hold its exact
    // value on both objects.
    EXPECT_FLOAT_EQ(a->m_fEmbossWidth, 2.5f);
    EXPECT_FLOAT_EQ(a->m_fEmbossOffset, 3.25f);
    EXPECT_EQ(a->m_nEmbossOpacity, 200);
    EXPECT_EQ(a->m_rcAnchored, aRect);
    EXPECT_FLOAT_EQ(a->m_fVPercent, aV);
    EXPECT_FLOAT_EQ(b->m_fEmbossWidth, 7.0f);
    EXPECT_EQ(b->m_rcAnchored, bRect);
}

TEST_F(PanelsTest, ChangesGoToTheFirstOrToEverySelectedText) {
    auto [a, b] = TwoTexts();
    a->m_bShadow = b->m_bShadow = 1;
    ClickAt(b->m_position.CenterPoint(), Qt::ShiftModifier);
    ASSERT_EQ(Page().Canvas()->Selection().size(), 2u);

    // Every selected text: sliders, emboss edits, effect switches.
    TP().ShadowAngle()->setFocus();
    QTest::keyClick(TP().ShadowAngle(), Qt::Key_PageUp);  // 60 + 20
    EXPECT_EQ(a->m_dShadowAngle, 80.0);
    EXPECT_EQ(b->m_dShadowAngle, 80.0);
    a->m_bEmboss = 1;  // one on, one off: each is inverted
    // The click inverts the switch on each selected text rather than copying one state to both: a
    // goes from 1 to 0 and b from 0 to 1.
    QTest::mouseClick(TP().EmbossCheck(), Qt::LeftButton);
    EXPECT_EQ(a->m_bEmboss, 0);
    EXPECT_EQ(b->m_bEmboss, 1);
    Type(TP().EmbossWidth(), QStringLiteral("4.5"));
    EXPECT_FLOAT_EQ(a->m_fEmbossWidth, 4.5f);
    EXPECT_FLOAT_EQ(b->m_fEmbossWidth, 4.5f);

    // Only the first selected: back colour, alignment, text.
    ChooseSwatch(TP().BackColor(), RGB(255, 0, 0));
    // b keeps CLR_NONE_COLOR, the back colour it started with.
    EXPECT_EQ(a->m_crBack, RGB(255, 0, 0));
    EXPECT_EQ(b->m_crBack, CLR_NONE_COLOR);
    // Entry 2 is set on a alone; b keeps 1, the alignment it started with.
    Pick(TP().AlignCombo(), 2);
    EXPECT_EQ(a->m_nAlign, 2);
    EXPECT_EQ(b->m_nAlign, 1);
    // Select-all before the keys so "Mark" replaces the text instead of being added to it; b keeps
    // CDrawText::DefaultText().
    TP().TextEdit()->setFocus();
    TP().TextEdit()->selectAll();
    QTest::keyClicks(TP().TextEdit(), QStringLiteral("Mark"));
    EXPECT_EQ(a->m_strText, QStringLiteral("Mark"));
    EXPECT_EQ(b->m_strText, CDrawText::DefaultText());
}

TEST_F(PanelsTest, FontDialogChangesFontOrNothingOnCancel) {
    // The fake records each request in m_requests and answers with m_answer; with no answer set
    // yet, the first click counts as a cancel and the height must stay as before.
    CFakeFontChooser chooser;
    ScopedInstall<IFontChooser> install(InstallFontChooser, &chooser);
    CDrawText* t = Text(0);
    ClickAt(t->m_position.CenterPoint());
    const LOGFONTA before = t->m_font.GetLogFont();
    QTest::mouseClick(TP().FontButton(), Qt::LeftButton);  // cancelled
    ASSERT_EQ(chooser.m_requests.size(), 1u);
    EXPECT_EQ(t->m_font.GetLogFont().lfHeight, before.lfHeight);

    // A copy of the font the text already has, with only the height and weight changed, so the
    // checks below show which of its parts the panel applies.
    LOGFONTA chosen = before;
    chosen.lfHeight = -40;
    chosen.lfWeight = 700;
    chooser.m_answer = CTextFont::Choice{chosen, RGB(0, 0, 255)};
    QTest::mouseClick(TP().FontButton(), Qt::LeftButton);
    EXPECT_EQ(t->m_font.GetLogFont().lfHeight, -40);
    EXPECT_EQ(t->m_font.GetLogFont().lfWeight, 700);
    EXPECT_EQ(t->m_crText, RGB(0, 0, 255));
    // With emboss on the dialog edits the light colour.
    t->m_bEmboss = 1;
    chooser.m_answer = CTextFont::Choice{chosen, RGB(0, 255, 0)};
    QTest::mouseClick(TP().FontButton(), Qt::LeftButton);
    // The request opens with 0xFFFFFF, and the answer's colour lands in m_crEmbossLight while
    // m_crText keeps the blue set just before.
    EXPECT_EQ(chooser.m_requests.back().colour, COLORREF(0xFFFFFF));
    EXPECT_EQ(t->m_crEmbossLight, RGB(0, 255, 0));
    EXPECT_EQ(t->m_crText, RGB(0, 0, 255));

    // 400 pt: the box grows to hold the text, on the canvas too.
    t->m_bEmboss = 0;
    const CRect small = t->m_position;
    // 400 points at 96 pixels per inch is 400 × 96 / 72 ≈ 533 pixels, given as a negative height.
    chosen.lfHeight = -533;
    chooser.m_answer = CTextFont::Choice{chosen, RGB(0, 0, 255)};
    QTest::mouseClick(TP().FontButton(), Qt::LeftButton);
    const QSizeF need = t->TextExtent();
    // abs() lets the check hold whichever way round the anchored edges are stored.
    EXPECT_GE(std::abs(t->m_rcAnchored.right - t->m_rcAnchored.left), need.width());
    EXPECT_GE(std::abs(t->m_rcAnchored.bottom - t->m_rcAnchored.top), need.height());
    EXPECT_GT(t->m_position.Width(), small.Width());
    EXPECT_GT(t->m_position.Height(), small.Height());
}

TEST_F(PanelsTest, OffsetsUnitsAndAnchorKeepTheObjectInPlace) {
    CDrawText* t = Text(0);
    ClickAt(t->m_position.CenterPoint());
    const CRect pos0 = t->m_position;

    // To pixels: the object stays, the spin shows its distance in pixels.
    Pick(TP().HUnitCombo(), 1);
    EXPECT_EQ(t->m_nHUnit, UnitPixels);
    EXPECT_EQ(TP().HOffsetSpin()->maximum(), 10000);
    EXPECT_EQ(TP().HOffsetSpin()->value(), int(t->m_rcAnchored.left));
    // The canvas is redrawn from the new settings before each position check, so m_position
    // reflects the converted offsets.
    Page().Canvas()->InvalidateCanvas();
    EXPECT_EQ(t->m_position, pos0);

    // To the lower right corner: still in place, distances from that corner.
    Pick(TP().AnchorCombo(), 3);
    EXPECT_EQ(t->m_nAnchor, AnchorBottomRight);
    Page().Canvas()->InvalidateCanvas();
    EXPECT_EQ(t->m_position, pos0);
    const CSize size = Page().Canvas()->GetSampleSize();
    EXPECT_EQ(TP().HOffsetSpin()->value(), int(t->m_rcAnchored.right));
    // Measured from the right, the offset is the sample width minus the object's right edge taken
    // from the picture's left: a 400-wide sample with the edge 300 in gives 100; one pixel is
    // allowed for rounding.
    EXPECT_NEAR(t->m_rcAnchored.right, size.cx - (pos0.right - Page().Canvas()->GetPictureRect().left), 1.0);

    // 10 pixels from the right and bottom edges, typed and typed again.
    Pick(TP().VUnitCombo(), 1);
    Type(TP().HOffsetSpin(), QStringLiteral("10"));
    Type(TP().VOffsetSpin(), QStringLiteral("10"));
    Page().Canvas()->InvalidateCanvas();
    EXPECT_EQ(t->m_position.right, Page().Canvas()->GetPictureRect().right - 10);
    EXPECT_EQ(t->m_position.bottom, Page().Canvas()->GetPictureRect().bottom - 10);
    // Reselecting loads the offsets back into the spins, which must show the 10 that was typed;
    // typing 10 again must leave the object where it already stands.
    Page().Canvas()->Select(nullptr, false);
    ClickAt(t->m_position.CenterPoint());
    EXPECT_EQ(TP().HOffsetSpin()->value(), 10);
    EXPECT_EQ(TP().VOffsetSpin()->value(), 10);
    const CRect placed = t->m_position;
    Type(TP().HOffsetSpin(), QStringLiteral("10"));
    Page().Canvas()->InvalidateCanvas();
    EXPECT_EQ(t->m_position, placed);

    // Percent from the top left: 50 puts the left edge at the picture's middle.
    Pick(TP().AnchorCombo(), 0);
    Pick(TP().HUnitCombo(), 0);
    Type(TP().HOffsetSpin(), QStringLiteral("50"));
    Page().Canvas()->InvalidateCanvas();
    EXPECT_NEAR(t->m_position.left, Page().Canvas()->GetPictureRect().CenterPoint().x, 1);
}

TEST_F(PanelsTest, PictureTransparencyGoesToTheFirstSelectedPicture) {
    Click("addImage");
    Click("addImage");
    CDrawImage* a = Image(1);
    CDrawImage* b = Image(2);
    ClickAt(CPoint(a->m_position.left + 3, a->m_position.top + 3));  // b lies over the rest of a
    ClickAt(b->m_position.CenterPoint(), Qt::ShiftModifier);
    // The order of the selection is the order of the clicks, so a counts as the first selected
    // picture.
    ASSERT_EQ(Page().Canvas()->Selection(), (std::vector<CDrawObj*>{a, b}));
    IP().Transparency()->setFocus();
    // One page step takes a's transparency from 0 to 10; b, also selected, keeps 0.
    QTest::keyClick(IP().Transparency(), Qt::Key_PageUp);
    EXPECT_EQ(a->m_nTransparency, 10);
    EXPECT_EQ(b->m_nTransparency, 0);
    EXPECT_EQ(IP().PathEdit()->text(), ExamplePicturePath());
}

TEST(ImagePanelFitTest, PreviewFitsWithoutEnlarging) {
    const CRect frame(1, 1, 287, 201);  // 286 x 200
    // The 50 x 40 picture is smaller than the frame, so it keeps its size and is centred: left 1 +
    // (286 - 50) / 2 = 119, top 1 + (200 - 40) / 2 = 81.
    EXPECT_EQ(CImagePropsPanel::CalcFitRect(50, 40, frame), CRect(119, 81, 169, 121));
    // 1000 x 100 is scaled down to the frame's width, 286, and to 286 × 100 / 1000 = 28.6, held as
    // 28, in height.
    const CRect wide = CImagePropsPanel::CalcFitRect(1000, 100, frame);
    EXPECT_EQ(wide.Width(), 286);
    EXPECT_EQ(wide.Height(), 28);
    EXPECT_EQ(wide.left, 1);
}

class ScrollerTest : public PanelsTest {};

TEST_F(ScrollerTest, PanelScrollsOverItsDisplayArea) {
    CTextPropsPanel& panel = TP();
    CPanelScroller& s = panel.Scroller();
    // At 700 pixels the panel holds its whole content, so no bar shows and the position is 0.
    panel.resize(320, 700);
    EXPECT_FALSE(panel.ScrollBar()->isVisibleTo(&panel));
    EXPECT_EQ(s.Position(), 0);

    panel.resize(320, 300);
    EXPECT_TRUE(panel.ScrollBar()->isVisibleTo(&panel));
    // The display area: 542 pixels, more when the font leaves the text
    // field no room of its own.
    const int D = s.DisplayHeight();
    EXPECT_GE(D, 542);
    // The range runs from 0 to D - 1 and the page is the panel's height, so the largest reachable
    // position is D - 300.
    EXPECT_EQ(s.RangeMax(), D - 1);
    EXPECT_EQ(s.Page(), 300);

    // A single step is 60 pixels, and the content widget moves up by the position.
    panel.ScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(s.Position(), 60);
    EXPECT_EQ(panel.Content()->y(), -60);
    panel.ScrollBar()->triggerAction(QAbstractSlider::SliderPageStepSub);  // stops at 0
    EXPECT_EQ(s.Position(), 0);
    panel.ScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(s.Position(), D - 300);
    panel.ScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);  // at the end
    EXPECT_EQ(s.Position(), D - 300);

    // Enlarged at the bottom: rescaled by the pages, kept short of the end.
    panel.resize(320, 400);
    // From D - 300 with a page of 300, growing the page to 400 gives D - 401, one short of the new
    // greatest position D - 400.
    EXPECT_EQ(s.Position(), D - 400 - 1);
    EXPECT_EQ(s.Page(), 400);

    // The wheel: lines x notches / 3 steps of 60 pixels.
    panel.resize(320, 200);
    panel.ScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
    // The wheel setting is global to the application, so it is saved here and restored as soon as
    // the event has been handled.
    const int lines = QApplication::wheelScrollLines();
    QApplication::setWheelScrollLines(6);
    // -120 is one notch down; with 6 lines per notch that is 6 × 1 / 3 = 2 steps of 60, so the
    // position goes from 0 to 120.
    QWheelEvent e(QPointF(50, 50), panel.mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&panel, &e);
    QApplication::setWheelScrollLines(lines);
    EXPECT_EQ(s.Position(), 120);
    // With a page of 200, moving up a page from 120 stops at 0.
    EXPECT_TRUE(s.OnMouseWheel(120, -1));  // a page per notch
    EXPECT_EQ(s.Position(), 0);
}

}  // namespace

namespace {

// A wheel notch sent to a widget as the pointer over it gives it.
void WheelOver(QWidget* w, int delta) {
    // sendEvent delivers the event to w before it returns, so whatever the widget does with it, or
    // passes on to its parents, has happened by the next line.
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QWheelEvent e(at, w->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                  false);
    QApplication::sendEvent(w, &e);
}

// Combos are compared by current index; the other fields by their "value" property, which QSlider,
// QSpinBox and QDoubleSpinBox all have.
QVariant FieldValue(QWidget* w) {
    if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->currentIndex();
    return w->property("value");
}

}  // namespace

// A wheel turned over the panels scrolls them: the fields it passes keep
// their values, and a field takes the wheel only once the user has put the
// focus in it.
TEST_F(ScrollerTest, TheWheelScrollsPastFieldsWithoutTheFocus) {
    // Each field is scrolled to the top and the focus given to the page first, so the wheel
    // reaches the field while it lacks the focus.
    auto check = [this](CPropsPanel* panel, QWidget* field) {
        const char* kind = field->metaObject()->className();
        panel->resize(320, 200);
        panel->Scroller().OnVScroll(SB_TOP);
        Page().setFocus();
        ASSERT_TRUE(field->isEnabled()) << kind;
        const QVariant before = FieldValue(field);
        const int position = panel->Scroller().Position();
        WheelOver(field, -120);
        EXPECT_EQ(FieldValue(field), before) << kind;
        EXPECT_GT(panel->Scroller().Position(), position) << kind;
        EXPECT_FALSE(field->hasFocus()) << kind;

        // With the focus the field takes the wheel.
        field->setFocus();
        ASSERT_TRUE(field->hasFocus()) << kind;
        WheelOver(field, 120);
        const QVariant up = FieldValue(field);
        WheelOver(field, -120);
        WheelOver(field, -120);
        EXPECT_TRUE(up != before || FieldValue(field) != before) << kind;
    };
    ShowSample(400, 300);
    // The emboss switch is turned on so the emboss fields are enabled, as the check asserts.
    QTest::mouseClick(TP().EmbossCheck(), Qt::LeftButton);
    for (QWidget* field : std::initializer_list<QWidget*>{TP().EmbossOpacity(), TP().EmbossWidth(), TP().TextOpacity(),
                                                          TP().AnchorCombo(), TP().HUnitCombo()})
        check(&TP(), field);
    // Adding a picture brings up the picture panel whose fields are checked next.
    Click("addImage");
    for (QWidget* field : std::initializer_list<QWidget*>{IP().Transparency(), IP().VUnitCombo()}) check(&IP(), field);
}

// A chosen file that is no picture, or a picture larger than the export
// takes a photo to be, is refused with a message: the object keeps its
// picture and the panel its preview.
TEST_F(PanelsTest, AChosenPictureIsCheckedBeforeTheObjectTakesIt) {
    ShowSample(400, 300);
    Click("addImage");
    CDrawImage* logo = Image(1);
    ASSERT_NE(logo, nullptr);
    const QImage before = logo->GetImage();
    const QString beforePath = logo->m_strPath;
    ASSERT_FALSE(before.isNull());

    CScratchDir dir;
    const QString text = dir.filePath(QStringLiteral("notes.png"));
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("no picture here");
    }
    QImage grey(600, 600, QImage::Format_Grayscale8);  // 0.35 MB as read, 1.4 MB with colour and alpha
    grey.fill(90);
    const QString big = dir.filePath(QStringLiteral("big.png"));
    ASSERT_TRUE(grey.save(big));

    CScriptedMessageBoxes boxes;
    const uint64_t limit = CxImage::GetMaxBytes();
    // A limit of 1 << 20 = 1,048,576 bytes refuses the 600 x 600 picture, 600 × 600 × 4 =
    // 1,440,000 bytes once it holds colour and alpha; the old limit is restored right after both
    // choices.
    CxImage::SetMaxDimensions(30000, 30000, 1u << 20);
    IP().ChooseFile(text);
    IP().ChooseFile(big);
    CxImage::SetMaxDimensions(30000, 30000, limit);
    ASSERT_EQ(boxes.Count(), 2);
    EXPECT_TRUE(boxes.Texts()[0].contains(QStringLiteral("not a picture"))) << boxes.Texts()[0].toStdString();
    EXPECT_TRUE(boxes.Texts()[1].contains(QStringLiteral("too large"))) << boxes.Texts()[1].toStdString();
    EXPECT_FALSE(boxes.Texts()[1].contains(QStringLiteral("CXIMAGE")));
    EXPECT_EQ(logo->GetImage(), before);
    EXPECT_EQ(logo->m_strPath, beforePath);
    EXPECT_EQ(IP().PathEdit()->text(), beforePath);

    // Within the limits the object and the preview take it.
    IP().ChooseFile(big);
    EXPECT_EQ(boxes.Count(), 2);
    EXPECT_EQ(logo->GetImage().size(), QSize(600, 600));
    EXPECT_EQ(logo->m_strPath, big);
    EXPECT_EQ(IP().PathEdit()->text(), big);
}

// Browse opens where the last logo came from (at first the Pictures folder)
// and shows every picture type, PNG and upper-case names included.
TEST_F(PanelsTest, BrowseOpensAtTheLastLogoFolderWithEveryPictureType) {
    CTestProfile profile;
    ShowSample(400, 300);
    Click("addImage");
    CDrawImage* logo = Image(1);
    ASSERT_NE(logo, nullptr);
    // The fake captures nothing, so it reports what it was given through statics and answers with
    // s_answer.
    static QString s_folder, s_selected, s_answer;
    static QStringList s_filters;
    const auto fake = [](QWidget*, const QString& folder, const QStringList& filters, const QString& selected) {
        s_folder = folder;
        s_filters = filters;
        s_selected = selected;
        return s_answer;
    };
    // The previous chooser is kept and installed again at the end of the test.
    const CImagePropsPanel::FileChooser previous = CImagePropsPanel::InstallFileChooser(fake);
    CScratchDir dir;
    s_answer = dir.filePath(QStringLiteral("Logo.PNG"));
    // A 4 x 4 transparent PNG saved under an upper-case extension, so taking it shows the
    // upper-case name is accepted.
    QImage clear(4, 4, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    ASSERT_TRUE(clear.save(s_answer, "PNG"));

    QTest::mouseClick(IP().BrowseButton(), Qt::LeftButton);
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    EXPECT_EQ(s_folder, QFileInfo(pictures).isDir() ? pictures : QDir::homePath());
    EXPECT_EQ(s_selected, s_filters.value(0));
    EXPECT_TRUE(s_selected.contains(QStringLiteral("*.png")) && s_selected.contains(QStringLiteral("*.PNG")))
        << s_selected.toStdString();
    EXPECT_EQ(logo->m_strPath, s_answer);

    s_answer.clear();  // cancelled: the picture stays
    QTest::mouseClick(IP().BrowseButton(), Qt::LeftButton);
    // The second browse opens at the folder of the logo chosen before.
    EXPECT_EQ(s_folder, dir.path());
    EXPECT_EQ(logo->m_strPath, dir.filePath(QStringLiteral("Logo.PNG")));
    CImagePropsPanel::InstallFileChooser(previous);
}

// The real chooser lists a logo whose name and folder are not valid UTF-8,
// and the panel takes that very file; the folder is remembered with its bytes.
TEST_F(PanelsTest, BrowseTakesALogoWhoseNameIsNotText) {
    CTestProfile profile;
    CScriptedMessageBoxes boxes;
    ShowSample(400, 300);
    Click("addImage");
    CDrawImage* logo = Image(1);
    ASSERT_NE(logo, nullptr);
    // With no fake installed, Browse opens the program's CFileDlg, which CWhenModal answers once
    // it is up.
    const CImagePropsPanel::FileChooser previous = CImagePropsPanel::InstallFileChooser(nullptr);
    CScratchDir dir;
    // The folder's name is raw bytes appended to the encoded scratch path and made with ::mkdir,
    // so no text conversion touches it.
    const QByteArray folder = QFile::encodeName(dir.path()) + "/d\xe9j\xe0";
    ASSERT_EQ(::mkdir(folder.constData(), 0700), 0);
    QImage clear(4, 4, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    // The picture is saved under a plain name and moved with ::rename, so the byte name is only
    // ever handled as bytes.
    ASSERT_TRUE(clear.save(dir.filePath(QStringLiteral("plain.png")), "PNG"));
    const QByteArray file = folder + "/caf\xe9.png";
    ASSERT_EQ(::rename(QFile::encodeName(dir.filePath(QStringLiteral("plain.png"))).constData(), file.constData()), 0);
    // The stored folder is set beforehand, so the dialog must open in it; the final checks show it
    // was remembered with the same bytes.
    CProfile::WriteProfileString(QLatin1String(ombrevane::kDesignSection), QStringLiteral("LogoFolder"),
                                 fileio::StoredTextOfName(fileio::DecodeName(folder)));

    QByteArray listed;
    CWhenModal<CFileDlg> user([&](CFileDlg& dlg) {
        listed = fileio::EncodeName(dlg.Folder());
        // The list shows the name with U+FFFD where the invalid byte is; anything but exactly one
        // match rejects the dialog, which makes the checks after it fail.
        const QList<QListWidgetItem*> found = dlg.List()->findItems("caf" + QString(QChar(0xFFFD)) + ".png",
                                                                    Qt::MatchExactly);
        if (found.size() != 1) return dlg.reject();
        dlg.List()->setCurrentItem(found.front());
        // Return on the current item accepts that file.
        QTest::keyClick(dlg.List(), Qt::Key_Return);
    });
    QTest::mouseClick(IP().BrowseButton(), Qt::LeftButton);
    EXPECT_TRUE(user.Seen());
    EXPECT_EQ(listed, folder);
    EXPECT_EQ(fileio::EncodeName(logo->m_strPath), file);
    EXPECT_EQ(fileio::EncodeName(CImagePropsPanel::LogoFolder()), folder);
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join('|').toStdString();
    CImagePropsPanel::InstallFileChooser(previous);
}

// With the interface's font or a taller one (Chinese lines are taller) the
// Shadow check box stays clear of the shadow's top label and the Emboss
// check box of the text field, which keeps three lines of its own: the panel
// scrolls instead.
TEST_F(PanelsTest, TextPanelKeepsItsChecksClearWhateverTheFont) {
    // The application font is global, so the original is kept and restored after both scales.
    const QFont base = QApplication::font();
    for (double scale : {1.0, 1.6}) {
        SCOPED_TRACE(scale);
        QFont f = base;
        // The pixel size is scaled and truncated, e.g. 13 pixels at 1.6 gives 20.
        f.setPixelSize(int(QFontInfo(base).pixelSize() * scale));
        QApplication::setFont(f);
        // A new page for each scale, so its layout is built with the font just set.
        CBatchSettingsPage page;
        page.resize(1000, 700);
        page.show();
        CTextPropsPanel& tp = *page.TextPanel();
        // At 400 pixels the panel cannot hold its content, and the scroll bar must show.
        tp.resize(tp.width(), 400);
        QRect topLabel;
        // The shadow's top label is the visible label whose bottom lies one pixel above the angle
        // slider, since a geometry's bottom is its last row.
        for (QLabel* l : tp.Content()->findChildren<QLabel*>())
            if (l->isVisibleTo(&tp) && l->geometry().bottom() + 1 == tp.ShadowAngle()->y()) topLabel = l->geometry();
        ASSERT_FALSE(topLabel.isNull());
        EXPECT_FALSE(tp.ShadowCheck()->geometry().intersects(topLabel));
        EXPECT_FALSE(tp.EmbossCheck()->geometry().intersects(tp.TextEdit()->geometry()));
        EXPECT_GE(tp.TextEdit()->height(), 3 * tp.TextEdit()->fontMetrics().lineSpacing());
        EXPECT_TRUE(tp.ScrollBar()->isVisibleTo(&tp));
    }
    QApplication::setFont(base);
}
