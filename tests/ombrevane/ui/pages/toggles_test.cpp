// The program's check boxes and radios act on the state they change to,
// however it changes: an assistive tool toggles a box without clicking it,
// and what the box governs must follow all the same.

#include "fixture.h"

#include "ombrevane/core/drawtext.h"
#include "ombrevane/ui/dialogs/exportoptiondlg.h"
#include "ombrevane/ui/dialogs/wizcameradlg.h"

#include "common/widgets/wizacquiredlg.h"
#include "common/widgets/wizpropertysheet.h"
#include "platform/widgets/colorbutton.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSlider>

#include <functional>

using namespace pages_test;

namespace {

// What an assistive tool does to a check box or radio: its toggle action.
void ToggleAccessibly(QAbstractButton* box) {
    // A failed assert in this void helper returns only from the helper, so the calling step still
    // runs its own expectations and the trace names the step.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(box);
    ASSERT_TRUE(face && face->actionInterface());
    // The toggle action is required up front, so a widget that does not offer it fails here rather
    // than passing through a doAction that changes nothing.
    ASSERT_TRUE(face->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    face->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
}

// One toggle to perform and what must follow it; the steps run in array order, so each one starts
// from the state the earlier ones left.
struct Step {
    const char* what;
    // Looked up on each call, once the page and dialogs exist, rather than held as a pointer.
    std::function<QAbstractButton*()> box;
    bool checked;  // the box's state afterwards
    // Checks what the toggle governs: the drawn object's field or the enabled state of the
    // dependent controls.
    std::function<bool()> acted;
};

}  // namespace

TEST_F(PagesTest, EveryBoxAndRadioFollowsAnAssistiveToolsToggle) {
    // The design page with a sample row and its text object selected.
    ShowPhotos({{"a.png", 60, 40}});
    AddPhotos({"a.png"});
    ClickRow(0);
    ClickTab(1);
    CTextPropsPanel* text = Batch().TextPanel();
    // front() on an empty selection would be undefined, so emptiness is ruled out first; the cast
    // below then requires the selected object to be a text object.
    ASSERT_FALSE(Batch().Canvas()->Selection().empty());
    auto* watermark = dynamic_cast<CDrawText*>(Batch().Canvas()->Selection().front());
    ASSERT_TRUE(watermark);

    // The export options as they first open, and the acquire wizard's card page.
    CExportOptionDlg options([] { return std::vector<BatchRow>{}; }, [] { return std::vector<const CDrawObj*>{}; },
                             dlg.get());
    options.show();
    // The toggles below act on a window that is shown and exposed, not merely constructed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&options));
    auto* first = new CWizAcquireDlg(CWizPropertyPage::kFirst);
    auto* camera = new ombrevane::CWizCameraDlg(CWizPropertyPage::kLast);
    // Stubbed to return no volumes, so the camera page lists none from the machine running the
    // test.
    camera->enumVolumes = [] { return std::vector<RemovableVolume>{}; };
    CWizPropertySheet wizard{QStringLiteral("Acquire photos")};
    wizard.AddPage(first);
    wizard.AddPage(camera);
    first->SetAcquireFrom(CWizAcquireDlg::kCamera);
    wizard.show();
    wizard.next();
    // The camera page must be current before its radios are toggled.
    ASSERT_EQ(wizard.currentPage(), camera);

    const Step steps[] = {
        {"rotate 90", [&] { return Batch().RotateRadio(2); }, true,
         [&] {
             // The 60 x 40 sample turned a quarter right becomes 40 wide and 60 high, and the
             // resolution text must follow the turn as well.
             return RowTurn(0) == QuarterTurn::Right && Batch().Canvas()->Picture().width() == 40 &&
                    ResolutionText() == QStringLiteral("40x60x16M");
         }},
        {"rotate 0", [&] { return Batch().RotateRadio(0); }, true,
         [&] { return RowTurn(0) == QuarterTurn::None && Batch().Canvas()->Picture().width() == 60; }},
        {"Emboss", [&] { return text->EmbossCheck(); }, true,
         [&] { return watermark->m_bEmboss && text->EmbossWidth()->isEnabled(); }},
        {"Gradient", [&] { return text->GradientCheck(); }, true,
         [&] { return watermark->m_bGradient && text->GradientFrom()->isEnabled(); }},
        {"Shadow", [&] { return text->ShadowCheck(); }, true,
         [&] { return watermark->m_bShadow && text->ShadowAngle()->isEnabled(); }},
        {"Emboss off", [&] { return text->EmbossCheck(); }, false,
         [&] { return !watermark->m_bEmboss && !text->EmbossWidth()->isEnabled(); }},
        {"Resize image", [&] { return options.ResizeCheck(); }, true,
         [&] { return options.WidthEdit()->isEnabled() && options.QualityList()->isEnabled(); }},
        {"Maintain aspect ratio", [&] { return options.AspectRatioCheck(); }, true,
         [&] { return options.RestrictHeightCheck()->isEnabled() && !options.WidthEdit()->isEnabled(); }},
        {"Restrict height", [&] { return options.RestrictHeightCheck(); }, true,
         [&] {
             // Setting one restrict box clears the other and disables its own size edit, while the
             // other size edit stays live.
             return !options.RestrictWidthCheck()->isChecked() && !options.HeightEdit()->isEnabled() &&
                    options.WidthEdit()->isEnabled();
         }},
        // Of the restrict pair the last one chosen stays set.
        {"Restrict height again", [&] { return options.RestrictHeightCheck(); }, true,
         [&] { return !options.RestrictWidthCheck()->isChecked() && !options.HeightEdit()->isEnabled(); }},
        {"Resize image off", [&] { return options.ResizeCheck(); }, false,
         [&] { return !options.WidthEdit()->isEnabled() && !options.AspectRatioCheck()->isEnabled(); }},
        {"Specify filename", [&] { return options.SpecifyNameRadio(); }, true,
         [&] { return options.PrefixEdit()->isEnabled(); }},
        {"Remain original folder", [&] { return options.KeepFolderRadio(); }, true,
         [&] { return !options.SelectFolderButton()->isEnabled() && !options.FolderEdit()->isEnabled(); }},
        {"Removable media", [&] { return camera->RemovableRadio(); }, true,
         [&] { return camera->MediaList()->isEnabled() && !camera->PrefixEdit()->isEnabled(); }},
        {"Camera", [&] { return camera->CameraRadio(); }, true,
         [&] { return !camera->MediaList()->isEnabled() && camera->PrefixEdit()->isEnabled(); }},
    };
    // SCOPED_TRACE labels any failure with the step's name; box() is called again after the toggle
    // so the state read is the widget's own.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        ToggleAccessibly(step.box());
        EXPECT_EQ(step.box()->isChecked(), step.checked);
        EXPECT_TRUE(step.acted());
    }
    // What the dialog then holds is what it shows.
    const CExportOptions entered = options.Entered();
    EXPECT_FALSE(entered.m_bResize);
    EXPECT_TRUE(entered.m_bAspectRatio);
    EXPECT_TRUE(entered.m_bRestrictHeight);
    EXPECT_FALSE(entered.m_bRestrictWidth);
    EXPECT_EQ(entered.m_nNameChoice, 1);
    EXPECT_EQ(entered.m_nFolderChoice, 0);
}
