#pragma once
// The main dialog as a user meets it: a folder of photos in the tree, the
// Select Images page adding them to its list, and the Batch Settings page
// showing the current row as its sample. Messages are scripted, the
// profile and the home folder private.

#include "ombrevane/ui/batchsettingspage.h"
#include "ombrevane/ui/pagetabctrl.h"
#include "ombrevane/ui/panels/textpropspanel.h"
#include "ombrevane/ui/selectedrowsmodel.h"
#include "ombrevane/ui/selectimagespage.h"
#include "ombrevane/ui/tessivardlg.h"
#include "ombrevane/ui/thumblist.h"

#include "platform/image/ximage.h"

#include "platform/image/imagesave.h"
#include "tests/support/fakeprogress.h"
#include "tests/support/inlinejobs.h"
#include "tests/support/pictures.h"
#include "tests/support/sanetestconfig.h"
#include "tests/support/scopedinstall.h"
#include "tests/support/scratchdir.h"
#include "tests/support/scriptedmessageboxes.h"
#include "tests/support/testprofile.h"
#include "tests/support/widgetinput.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <QTreeView>

#include <memory>

namespace pages_test {

using namespace ombrevane;

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// The home folder (the tree's second root, selected at start) points at an
// empty folder of the test's own while it lives.
class CScopedHome {
public:
    CScopedHome() : m_old(qgetenv("HOME")) { qputenv("HOME", m_dir.path().toLocal8Bit()); }
    ~CScopedHome() { qputenv("HOME", m_old); }

private:
    CScratchDir m_dir;
    QByteArray m_old;
};

// A w x h PNG, left half red and right half blue.
inline bool WriteHalves(const QString& path, int w, int h) {
    CxImage img;
    if (!Fill24(img, w, h, [w](int x, int) { return x < w / 2 ? kRed : kBlue; })) return false;
    return ximage::SaveFormat(img, path, ImageFormat::Png);
}

class PagesTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_photos.isValid());
        dlg = std::make_unique<CTessivarDlg>();
        dlg->resize(CTessivarDlg::kMinWidth, CTessivarDlg::kMinHeight);
        dlg->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
    }
    void TearDown() override { dlg.reset(); }

    CSelectImagesPage& Select() { return *dlg->SelectImagesPage(); }
    CBatchSettingsPage& Batch() { return *dlg->BatchSettingsPage(); }
    int Tab() const { return dlg->TabCtrl()->GetCurSel(); }

    // Writes the pictures (name, width, height: halves) and selects their
    // folder in the tree; waits until every thumbnail is made.
    void ShowPhotos(const std::vector<std::tuple<QString, int, int>>& photos) {
        for (const auto& [name, w, h] : photos) ASSERT_TRUE(WriteHalves(m_photos.filePath(name), w, h));
        ASSERT_TRUE(dlg->SelectFolder(m_photos.path()));
        WaitLoaded(int(photos.size()));
    }
    void WaitLoaded(int count) {
        auto* list = Select().ThumbList();
        (void)QTest::qWaitFor([&] { return !list->IsLoading() && list->GetItemCount() == count; }, 20000);
        ASSERT_EQ(list->GetItemCount(), count);
        ASSERT_FALSE(list->IsLoading());
    }
    // Clicks a thumbnail (with Ctrl to add it to the selection).
    void ClickThumb(const QString& name, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        auto* list = Select().ThumbList();
        for (int i = 0; i < list->GetItemCount(); ++i)
            if (list->GetItem(i)->GetFileName() == name) {
                list->scrollTo(list->model()->index(i, 0));
                const QRect r = list->visualRect(list->model()->index(i, 0));
                QTest::mouseClick(list->viewport(), Qt::LeftButton, mods, r.center());
                return;
            }
        FAIL() << "no thumbnail " << name.toStdString();
    }
    void ClickButton(QWidget* parent, const QString& text) {
        for (QPushButton* b : parent->findChildren<QPushButton*>())
            if (b->text() == text && b->isVisible()) {
                ASSERT_TRUE(b->isEnabled()) << text.toStdString();
                QTest::mouseClick(b, Qt::LeftButton);
                return;
            }
        FAIL() << "no button " << text.toStdString();
    }
    // Adds the named thumbnails with the Add button, as a user does.
    void AddPhotos(const QStringList& names) {
        for (int i = 0; i < names.size(); ++i) ClickThumb(names[i], i ? Qt::ControlModifier : Qt::NoModifier);
        ClickButton(&Select(), QStringLiteral("Add"));
    }
    QRect RowRect(int row) {
        QTreeView* report = Select().ReportList();
        return report->visualRect(report->model()->index(row, 0));
    }
    void ClickRow(int row) {
        QTest::mouseClick(Select().ReportList()->viewport(), Qt::LeftButton, Qt::NoModifier, RowRect(row).center());
    }
    void ClickTab(int index) {
        QTabBar* bar = dlg->TabCtrl()->TabBar();
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(index).center());
        ASSERT_EQ(Tab(), index);
    }
    int CheckedRadio() {
        for (int i = 0; i < 4; ++i)
            if (Batch().RotateRadio(i)->isChecked()) return i;
        return -1;
    }
    // The Batch Settings page's read-out of the sample's size.
    QString ResolutionText() { return Batch().findChild<QLineEdit*>(QStringLiteral("resolution"))->text(); }
    QuarterTurn RowTurn(int row) { return Select().Rows().at(size_t(row)).turn; }
    // The text the list shows in a cell.
    QString CellText(int row, int column) {
        return Select().ReportList()->model()->index(row, column).data().toString();
    }

    CInlineJobs m_inlineJobs;  // the sample is shown as soon as it is selected
    CScopedHome m_home;
    CSaneTestConfig m_sane;  // before the page starts the scanner library
    CTestProfile m_profile;
    CScriptedMessageBoxes m_boxes;
    CFakeProgress m_progress;
    ScopedInstall<IProgressWindow> m_progressGuard{InstallProgressWindow, &m_progress};
    CScratchDir m_photos;
    std::unique_ptr<CTessivarDlg> dlg;
};

}  // namespace pages_test
