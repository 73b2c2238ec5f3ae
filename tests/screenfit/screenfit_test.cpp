// Every window of both programs on a small, doubled screen: a 1600x1000
// screen at scale factor 2 is 800x500 logical pixels. Each window opens as
// the program opens it, in English and in Chinese, and must lie inside the
// screen's available area with every button outside its scrolling content
// inside the window, where a click reaches it.

#include "quillane/document/quillanedoc.h"
#include "quillane/document/undo/undomanager.h"
#include "quillane/editor/dialogs/cropmodedlg.h"
#include "quillane/editor/dialogs/effectdlg.h"
#include "quillane/editor/dialogs/filesavedlg.h"
#include "quillane/editor/dialogs/flipdlg.h"
#include "quillane/editor/dialogs/opacitydlg.h"
#include "quillane/editor/dialogs/rotatedlg.h"
#include "quillane/editor/dialogs/tifgifoptionsdlg.h"
#include "quillane/layout/dialogs/addimagesdlg.h"
#include "quillane/layout/dialogs/docpropertiessheet.h"
#include "quillane/layout/dialogs/edittextdlg.h"
#include "quillane/layout/dialogs/findpagedlg.h"
#include "quillane/layout/dialogs/framedlg.h"
#include "quillane/layout/dialogs/headerfootersheet.h"
#include "quillane/layout/dialogs/imageinfodlg.h"
#include "quillane/layout/dialogs/imagepropertiesdlg.h"
#include "quillane/layout/dialogs/layoutdlg.h"
#include "quillane/layout/dialogs/pageoptionsdlg.h"
#include "quillane/layout/dialogs/picturepreview.h"
#include "quillane/layout/dialogs/setdimensionsdlg.h"
#include "quillane/layout/dialogs/setupmarginsdlg.h"
#include "quillane/shell/mainframe.h"
#include "quillane/shell/statuspane.h"
#include "quillane/shell/tipofdaydlg.h"

#include "ombrevane/ui/batchsettingspage.h"
#include "ombrevane/ui/dialogs/aboutboxdlg.h"
#include "ombrevane/ui/dialogs/exportoptiondlg.h"
#include "ombrevane/ui/dialogs/wizcameradlg.h"
#include "ombrevane/ui/pagetabctrl.h"
#include "ombrevane/ui/selectedrowsmodel.h"
#include "ombrevane/ui/selectimagespage.h"
#include "ombrevane/ui/tessivardlg.h"

#include "common/widgets/qualitydlg.h"
#include "common/widgets/screenfit.h"
#include "common/widgets/uitranslations.h"
#include "common/widgets/wizacquiredlg.h"
#include "common/widgets/wizcameradlg.h"
#include "common/widgets/wizpropertysheet.h"
#include "platform/image/ximage.h"
#include "platform/widgets/filedlg.h"
#include "tests/support/scriptedmessageboxes.h"
#include "tests/support/testprofile.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QWheelEvent>

#include <functional>
#include <memory>

using namespace quillane;

namespace {

// The rectangle of `w` in screen coordinates.
QRect GlobalRect(const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

// Inside the area, with every button outside the scrolled content in view.
void ExpectFits(QWidget& window, const std::string& name) {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    const QRect area = window.screen()->availableGeometry();
    EXPECT_TRUE(area.contains(window.frameGeometry()))
        << name << ": window " << window.frameGeometry().width() << "x" << window.frameGeometry().height() << "+"
        << window.frameGeometry().x() << "+" << window.frameGeometry().y() << " outside " << area.width() << "x"
        << area.height();
    // Under a window manager a window is never smaller than its minimum.
    EXPECT_TRUE(window.minimumSize().width() <= area.width() && window.minimumSize().height() <= area.height())
        << name << ": cannot shrink below " << window.minimumWidth() << "x" << window.minimumHeight();
    const QRect inside = GlobalRect(&window);
    for (const QPushButton* b : window.findChildren<QPushButton*>()) {
        if (!b->isVisible()) continue;
        bool scrolled = false;
        for (const QWidget* p = b->parentWidget(); p && p != &window; p = p->parentWidget())
            scrolled = scrolled || qobject_cast<const QScrollArea*>(p);
        if (scrolled) continue;
        EXPECT_TRUE(inside.contains(GlobalRect(b)) && area.contains(GlobalRect(b)))
            << name << ": button \"" << b->text().toStdString() << "\" at " << GlobalRect(b).x() << ","
            << GlobalRect(b).y() << " outside the window or the screen";
    }
}

// Runs `dialog` modally, as the program does; `act` plays the user first.
void ExpectDialogFits(
    QDialog& dialog, const std::string& name, const std::function<void(QDialog&)>& act = [](QDialog&) {}) {
    bool seen = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (QApplication::activeModalWidget() != &dialog) return;
        poll.stop();
        seen = true;
        ExpectFits(dialog, name);
        act(dialog);
        ExpectFits(dialog, name + " (after the user's change)");
        dialog.reject();
    });
    poll.start();
    dialog.exec();
    EXPECT_TRUE(seen) << name << " did not open";
}

struct DialogCase {
    const char* name;
    std::function<std::unique_ptr<QDialog>()> make;
    std::function<void(QDialog&)> act;
};

CxImage Picture() {
    CxImage pic;
    pic.Create(64, 48, 24);
    return pic;
}

// The Acquire wizard of a program: its first page, then `camera`.
std::unique_ptr<QDialog> Wizard(CWizPropertyPage* camera) {
    auto sheet = std::make_unique<CWizPropertySheet>();
    sheet->AddPage(new CWizAcquireDlg(CWizPropertyPage::kFirst));
    sheet->AddPage(camera);
    return sheet;
}

void NextPage(QDialog& d) {
    static_cast<CWizPropertySheet&>(d).next();
    QTest::qWait(20);
}

// A picture wider than its tall object, cropped to fit, with a caption:
// the crop slider shows, and the caption's sample at the preview's foot.
CImagePropertiesExchange CroppedPictureWithCaption() {
    const QString path = qEnvironmentVariable("QL_TEST_TMP", QDir::tempPath()) + QStringLiteral("/screenfit-wide.png");
    QImage wide(320, 80, QImage::Format_RGB32);
    wide.fill(Qt::darkCyan);
    EXPECT_TRUE(wide.save(path));
    CImagePropertiesExchange v;
    v.imagePath = path;
    v.object = CRect(0, 0, 300, 600);
    v.fitMode = 0;
    v.hasCaption = 1;
    v.captionHeight = QStringLiteral("20.0");
    return v;
}

// The crop sliders lie beside the preview's cell, never over the picture or
// its caption's sample, however little room the screen leaves the dialog.
void ExpectSlidersBesideThePreview(QDialog& d) {
    auto& dlg = static_cast<CImagePropertiesDlg&>(d);
    const CPicturePreview* preview = dlg.Preview();
    const QPoint at = preview->mapTo(&dlg, QPoint(0, 0));
    const QRect cell = preview->Cell().ToQRect().translated(at);
    const QRect caption = preview->CaptionRect().translated(at);
    EXPECT_FALSE(caption.isEmpty()) << "no caption sample";
    EXPECT_TRUE(dlg.HorizontalSlider()->isVisible()) << "no crop slider";
    for (const QSlider* slider : {dlg.HorizontalSlider(), dlg.VerticalSlider()}) {
        if (!slider->isVisible()) continue;
        const QRect r(slider->mapTo(&dlg, QPoint(0, 0)), slider->size());
        EXPECT_FALSE(r.intersects(cell)) << "a crop slider at " << r.x() << "," << r.y() << " " << r.width() << "x"
                                         << r.height() << " over the preview's cell at " << cell.x() << "," << cell.y()
                                         << " " << cell.width() << "x" << cell.height();
        EXPECT_FALSE(r.intersects(caption)) << "a crop slider over the caption's sample";
    }
}

// The file and folder chooser in `mode`, over the home folder.
std::unique_ptr<QDialog> FileChooser(CFileDlg::Mode mode) {
    return std::make_unique<CFileDlg>(nullptr, mode, QString(), QDir::home().filePath(QStringLiteral("Untitled.qlx")),
                                      QStringList{QStringLiteral("Quillane Layouts (*.qlx)")});
}

std::vector<DialogCase> Dialogs(CxImage& pic) {
    const auto layout = [](int mode) {
        return [mode] {
            auto dlg = std::make_unique<CLayoutDlg>();
            dlg->m_nArrangeMode = mode;
            return std::unique_ptr<QDialog>(std::move(dlg));
        };
    };
    // The user picks another arrange mode in the open dialog.
    const auto pick = [](int mode) {
        return [mode](QDialog& d) {
            static_cast<CLayoutDlg&>(d).ModeButton(mode)->click();
            QTest::qWait(20);
        };
    };
    const auto editor = [&pic](auto make) { return [&pic, make] { return std::unique_ptr<QDialog>(make(&pic)); }; };
    return {
        {"Layout, By Size", layout(ARRANGE_BY_SIZE), pick(ARRANGE_CONTACT_SHEET)},
        {"Layout, Contact Sheet", layout(ARRANGE_CONTACT_SHEET), pick(ARRANGE_BY_SIZE)},
        {"Layout, Manual", layout(ARRANGE_MANUAL), {}},
        {"Image Properties", [] { return std::make_unique<CImagePropertiesDlg>(CImagePropertiesExchange{}); }, {}},
        {"Image Properties, cropped with a caption",
         [] { return std::make_unique<CImagePropertiesDlg>(CroppedPictureWithCaption()); },
         ExpectSlidersBesideThePreview},
        {"Frame", [] { return std::make_unique<CFrameDlg>(CImagePropertiesExchange{}); }, {}},
        {"Edit Text", [] { return std::make_unique<CEditTextDlg>(CEditTextValues{}); }, {}},
        {"Header/Footer", [] { return std::make_unique<CHeaderFooterSheet>(); }, {}},
        {"Properties", [] { return std::make_unique<CDocPropertiesSheet>(CDocPropertiesExchange{}); }, {}},
        {"Page Options", [] { return std::make_unique<CPageOptionsDlg>(); }, {}},
        {"Add Images", [] { return std::make_unique<CAddImagesDlg>(nullptr, QDir::homePath()); }, {}},
        {"Find Page", [] { return std::make_unique<CFindPageDlg>(); }, {}},
        {"Set Dimensions", [] { return std::make_unique<CSetDimensionsDlg>(); }, {}},
        {"Setup Margins", [] { return std::make_unique<CSetupMarginsDlg>(); }, {}},
        {"Image Info", [] { return std::make_unique<CImageInfoDlg>(); }, {}},
        {"Tip of the Day", [] { return std::make_unique<CTipOfDayDlg>(QString()); }, {}},
        {"Crop Mode", [] { return std::make_unique<CCropModeDlg>(0, 100, 100, 4, 3); }, {}},
        {"Levels", editor([](CxImage* p) { return new CEffectDlg(EffectKind::Levels, p); }), {}},
        {"Balance", editor([](CxImage* p) { return new CEffectDlg(EffectKind::Balance, p); }), {}},
        {"Flip", editor([](CxImage* p) { return new CFlipDlg(p); }), {}},
        {"Opacity", editor([](CxImage* p) { return new COpacityDlg(p); }), {}},
        {"Rotate", editor([](CxImage* p) { return new CRotateDlg(p); }), {}},
        {"Save As options",
         [] { return std::make_unique<CFileSaveDlg>(QStringLiteral("photo.jpg"), ImageFormat::Png); },
         {}},
        {"Open", [] { return FileChooser(CFileDlg::Mode::Open); }, {}},
        {"Save As", [] { return FileChooser(CFileDlg::Mode::Save); }, {}},
        {"Select folder", [] { return FileChooser(CFileDlg::Mode::Folder); }, {}},
        {"TIF/GIF options", [] { return std::make_unique<CTifGifOptionsDlg>(); }, {}},
        {"Quality", [] { return std::make_unique<CQualityDlg>(); }, {}},
        {"Acquire wizard", [] { return Wizard(new CWizCameraDlg(CWizPropertyPage::kLast)); }, NextPage},
        {"Ombrevane acquire wizard", [] { return Wizard(new ombrevane::CWizCameraDlg(CWizPropertyPage::kLast)); },
         NextPage},
        {"Ombrevane About", [] { return std::make_unique<ombrevane::CAboutBoxDlg>(); }, {}},
        {"Ombrevane Export option",
         [] {
             return std::make_unique<ombrevane::CExportOptionDlg>(
                 [] { return std::vector<ombrevane::BatchRow>{}; },
                 [] { return std::vector<const ombrevane::CDrawObj*>{}; });
         },
         {}},
    };
}

class ScreenFit : public testing::TestWithParam<const char*> {};

TEST_P(ScreenFit, EveryWindowOfBothProgramsLiesInsideASmallDoubledScreen) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_EQ(screen->devicePixelRatio(), 2.0);
    ASSERT_EQ(screen->availableGeometry().size(), QSize(800, 500));
    CTestProfile profile;
    CScriptedMessageBoxes boxes;
    const QLocale locale{QString::fromLatin1(GetParam())};
    const CUiTranslations quillaneTexts(QStringLiteral("quillane"), locale);
    const CUiTranslations ombrevaneTexts(QStringLiteral("ombrevane"), locale);

    CxImage pic = Picture();
    for (const DialogCase& c : Dialogs(pic)) {
        std::unique_ptr<QDialog> dialog = c.make();
        ExpectDialogFits(
            *dialog, std::string(c.name) + " (" + GetParam() + ")", c.act ? c.act : [](QDialog&) {});
    }

    // The two main windows, shown as the programs show them.
    {
        ombrevane::CTessivarDlg main;
        main.showMaximized();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
        ExpectFits(main, std::string("Ombrevane's main window (") + GetParam() + ")");
    }
    UndoManager undo;
    g_pUndoManager = &undo;
    {
        CQuillaneDoc doc;
        {
            CMainFrame frame(doc);
            ASSERT_TRUE(frame.Create());
            frame.showMaximized();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
            ExpectFits(frame, std::string("Quillane's main window (") + GetParam() + ")");
            // The status panes show their everyday texts whole.
            frame.SetThumbListInfoText(
                QCoreApplication::translate("CThumbListCore", "Total:[%1] Selected:[%2]").arg(1234).arg(1234));
            frame.SetImageSizeText(QStringLiteral("A4"));
            frame.SetImagePositionText(
                QCoreApplication::translate("quillane::CPageLayoutWnd", "Total:[%1] Selected:[%2]").arg(120).arg(120));
            frame.SetPositionText(QString::asprintf(
                qPrintable(QCoreApplication::translate("quillane::CQuillaneView", "(%.1f,%.1f) mm (%d/%d) page")),
                203.4, 286.3, 12, 12));
            QApplication::processEvents();
            for (const CStatusPane* pane : frame.findChildren<CStatusPane*>())
                EXPECT_EQ(pane->ShownText(), pane->text()) << GetParam() << ": a status pane cuts its text";
        }
        undo.Unregister(&doc);
    }
    g_pUndoManager = nullptr;
}

// Where a group box paints its title, in its parent's coordinates.
QRect GroupTitleRect(const QGroupBox* box) {
    QStyleOptionGroupBox opt;
    opt.initFrom(box);
    opt.text = box->title();
    opt.textAlignment = box->alignment();
    opt.lineWidth = 1;
    opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    const QRect label = box->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, box);
    return label.translated(box->pos());
}

std::string RectText(const QRect& r) {
    return std::to_string(r.width()) + "x" + std::to_string(r.height()) + "+" + std::to_string(r.x()) + "+" +
           std::to_string(r.y());
}

// Where `edit` paints the first character of its text: its margin, less
// what it has scrolled the text by.
int TextStart(const QLineEdit& edit) {
    return edit.inputMethodQuery(Qt::ImCursorRectangle).toRect().x() -
           edit.fontMetrics().horizontalAdvance(edit.text().left(edit.cursorPosition()));
}

// What an Ombrevane window needs in a test: a profile of its own, scripted
// messages and the texts of the test's language.
struct OmbrevaneTexts {
    explicit OmbrevaneTexts(const char* language)
        : texts(QStringLiteral("ombrevane"), QLocale(QString::fromLatin1(language))) {}
    CTestProfile profile;
    CScriptedMessageBoxes boxes;
    const CUiTranslations texts;
};

// Ombrevane's main window, shown as the program shows it.
struct OmbrevaneShown : OmbrevaneTexts {
    explicit OmbrevaneShown(const char* language) : OmbrevaneTexts(language) { main.showMaximized(); }
    ombrevane::CTessivarDlg main;
};

// The main window's watermark designer, shown; null when it does not show.
ombrevane::CBatchSettingsPage* ShowDesigner(ombrevane::CTessivarDlg& main) {
    if (!QTest::qWaitForWindowExposed(&main) || !main.TabCtrl()->SelectTab(1)) return nullptr;
    ombrevane::CBatchSettingsPage* page = main.BatchSettingsPage();
    return QTest::qWaitFor([page] { return page->isVisible(); }) ? page : nullptr;
}

// The watermark designer on the doubled screen: the property frame's title
// lies clear of every button beside it, and the resolution's caption ends
// before its value starts.
TEST_P(ScreenFit, OmbrevaneDesignerCaptionsLieClearOfTheirNeighbours) {
    OmbrevaneShown app(GetParam());
    ombrevane::CBatchSettingsPage* page = ShowDesigner(app.main);
    ASSERT_TRUE(page);
    for (int i = 0; i < 5; ++i) QApplication::processEvents();

    const QRect title = GroupTitleRect(page->PropertyFrame());
    for (const QPushButton* b : page->findChildren<QPushButton*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!b->isVisible()) continue;
        EXPECT_FALSE(title.intersects(b->geometry()))
            << GetParam() << ": the title \"" << page->PropertyFrame()->title().toStdString() << "\" at "
            << RectText(title) << " lies over the button \"" << b->text().toStdString() << "\" at "
            << RectText(b->geometry());
    }

    // A camera photo's size and colours, the longest text the read-out shows.
    const CxImage sample = Picture();
    page->ShowSample(sample, QStringLiteral("photo.jpg"), QStringLiteral("4000x3000x16M"));
    QApplication::processEvents();
    const auto* label = page->findChild<QLabel*>(QStringLiteral("resolutionLabel"));
    auto* value = page->findChild<QLineEdit*>(QStringLiteral("resolution"));
    ASSERT_TRUE(label && value);
    // The caption's text ends inside its own box, left of the value's.
    const int captionEnd = label->x() + label->fontMetrics().horizontalAdvance(label->text());
    EXPECT_LE(captionEnd, label->geometry().right() + 1) << GetParam() << ": the caption is cut";
    EXPECT_LT(label->geometry().right(), value->x()) << GetParam() << ": the caption " << RectText(label->geometry())
                                                     << " lies over its value " << RectText(value->geometry());
    // The value's first character is where an edit of its kind paints it
    // unscrolled (one too short for its text scrolls it out of sight, under
    // the caption).
    QLineEdit unscrolled;
    unscrolled.setFrame(false);
    unscrolled.setFont(value->font());
    unscrolled.resize(value->size());
    EXPECT_EQ(TextStart(*value), TextStart(unscrolled))
        << GetParam() << ": the value \"" << value->text().toStdString() << "\" in " << RectText(value->geometry())
        << " is scrolled, its first characters hidden";
}

// The Export dialog scrolls on the doubled screen: the wheel over its
// "Save Format" list scrolls it and leaves the format as it was, until the
// list has the focus.
TEST_P(ScreenFit, TheWheelScrollsTheExportDialogOverItsUnfocusedFormatList) {
    const OmbrevaneTexts texts(GetParam());
    ombrevane::CExportOptionDlg dlg([] { return std::vector<ombrevane::BatchRow>{}; },
                                    [] { return std::vector<const ombrevane::CDrawObj*>{}; });
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    auto* scroll = dlg.findChild<QScrollArea*>(QStringLiteral("ScreenFitScroll"));
    ASSERT_TRUE(scroll) << GetParam() << ": the dialog does not scroll";
    QScrollBar* bar = scroll->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(0);
    QComboBox* format = dlg.FormatList();
    dlg.PrefixEdit()->setFocus();
    const int chosen = format->currentIndex();
    // Towards the next format, or the one before at the list's end.
    const QPoint down(0, chosen + 1 < format->count() ? -120 : 120);
    const auto turn = [format](QPoint delta) {
        const QPointF at(format->width() / 2.0, format->height() / 2.0);
        QWheelEvent wheel(at, format->mapToGlobal(at), {}, delta, Qt::NoButton, {}, Qt::NoScrollPhase, false);
        QApplication::sendEvent(format, &wheel);
    };
    turn(QPoint(0, -120));
    EXPECT_EQ(format->currentIndex(), chosen) << GetParam();
    EXPECT_GT(bar->value(), 0) << GetParam() << ": the dialog did not scroll";
    EXPECT_FALSE(format->hasFocus()) << GetParam() << ": the wheel gave the list the focus";
    format->setFocus();
    turn(down);
    EXPECT_NE(format->currentIndex(), chosen) << GetParam() << ": the list with the focus ignores the wheel";
}

// The Select Images list on the doubled screen shows every number of a big
// picture's row whole: its size in bytes, time, pixels and turn.
TEST_P(ScreenFit, OmbrevaneListShowsTheNumbersOfABigPictureWhole) {
    OmbrevaneShown app(GetParam());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&app.main));
    QTreeView* list = app.main.SelectImagesPage()->ReportList();
    auto* rows = qobject_cast<ombrevane::CSelectedRowsModel*>(list->model());
    ASSERT_TRUE(rows);
    // A 201-megapixel picture, turned, of more than a gigabyte.
    ombrevane::BatchRow row;
    row.name = QStringLiteral("IMG_0001.TIF");
    row.path = QDir::home().filePath(row.name);
    row.size = 1207959552;
    row.typeName = QStringLiteral("TIFF image");
    row.modified = QDateTime(QDate(2026, 12, 28), QTime(23, 58, 48));
    row.dimensions = ombrevane::PictureSize{16384, 12288, 24};
    row.turn = ombrevane::QuarterTurn::Left;
    rows->Add(row);
    QApplication::processEvents();
    using Rows = ombrevane::CSelectedRowsModel;
    for (const int column : {Rows::ColSize, Rows::ColModified, Rows::ColProperties, Rows::ColRotated}) {
        const QModelIndex cell = rows->index(0, column);
        EXPECT_LE(list->sizeHintForIndex(cell).width(), list->columnWidth(column))
            << GetParam() << ": \"" << cell.data().toString().toStdString() << "\" is cut in a column of "
            << list->columnWidth(column);
        EXPECT_LE(list->header()->sectionSizeHint(column), list->columnWidth(column))
            << GetParam() << ": the title \"" << rows->headerData(column, Qt::Horizontal).toString().toStdString()
            << "\" is cut";
    }
}

// The designer's resolution and zoom read-outs on the doubled screen: the
// zoom starts after the resolution, which shows its text whole, or cut with
// an ellipsis and whole as its tip when a 201-megapixel size leaves no room.
TEST_P(ScreenFit, OmbrevaneZoomReadOutLeavesTheResolutionVisible) {
    OmbrevaneShown app(GetParam());
    ombrevane::CBatchSettingsPage* page = ShowDesigner(app.main);
    ASSERT_TRUE(page);
    auto* value = page->findChild<QLineEdit*>(QStringLiteral("resolution"));
    QLineEdit* zoom = page->ZoomEdit();
    ASSERT_TRUE(value);
    // An edit that shows the start of its text ends it inside the same margin.
    const auto fits = [](const QLineEdit* edit) {
        return TextStart(*edit) + edit->fontMetrics().horizontalAdvance(edit->text()) <=
               edit->width() - TextStart(*edit);
    };
    const CxImage sample = Picture();
    for (const QString& size : {QStringLiteral("4000x3000x16M"), QStringLiteral("16384x12288x16M")}) {
        page->ShowSample(sample, QStringLiteral("photo.jpg"), size);
        QApplication::processEvents();
        const std::string name = std::string(GetParam()) + ", " + size.toStdString();
        const QString shown = value->text();
        EXPECT_TRUE(shown == size || (shown.endsWith(QChar(0x2026)) && size.startsWith(shown.chopped(1))))
            << name << ": shows \"" << shown.toStdString() << "\"";
        EXPECT_EQ(value->toolTip(), size) << name;
        EXPECT_TRUE(fits(value)) << name << ": \"" << shown.toStdString() << "\" is cut in " << value->width();
        EXPECT_TRUE(fits(zoom)) << name << ": \"" << zoom->text().toStdString() << "\" is cut";
        EXPECT_LT(value->geometry().right(), zoom->x()) << name << ": the zoom " << RectText(zoom->geometry())
                                                        << " lies over the resolution " << RectText(value->geometry());
        EXPECT_LT(zoom->geometry().right(), page->PropertyFrame()->x()) << name;
    }
    // The camera photo's size has room beside the zoom.
    page->ShowSample(sample, QStringLiteral("photo.jpg"), QStringLiteral("4000x3000x16M"));
    EXPECT_EQ(value->text(), QStringLiteral("4000x3000x16M")) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Languages, ScreenFit, testing::Values("en_US", "zh_CN"));

}  // namespace

// The screen is set before the application starts: 1600x1000 device pixels
// at scale factor 2, with the fitting installed as the programs install it.
int main(int argc, char** argv) {
    const QString root = qEnvironmentVariable("QL_TEST_TMP", QDir::tempPath());
    QDir().mkpath(root);
    const QString config = root + QStringLiteral("/screenfit-screen.json");
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(R"({"screens": [{"name": "small", "x": 0, "y": 0, "width": 1600, "height": 1000,)"
                   R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})") < 0 ||
        !file.flush())
        return 2;
    file.close();
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + QFile::encodeName(config));
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    CScreenFit::Install();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
