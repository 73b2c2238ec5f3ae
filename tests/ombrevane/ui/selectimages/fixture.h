#pragma once
// What the page's tests share: a folder of pictures, a page showing it,
// scripted messages, a recording progress window and a private profile.

#include "ombrevane/ui/selectimagespage.h"
#include "ombrevane/ui/thumblist.h"

#include "platform/image/ximage.h"

#include "platform/image/imagesave.h"
#include "tests/support/fakeprogress.h"
#include "tests/support/files.h"
#include "tests/support/inlinejobs.h"
#include "tests/support/pictures.h"
#include "tests/support/sanetestconfig.h"
#include "tests/support/scopedinstall.h"
#include "tests/support/scratchdir.h"
#include "tests/support/scriptedmessageboxes.h"
#include "tests/support/testprofile.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

#include <memory>

// A w x h picture, left half red and right half blue, as a PNG.
inline bool WriteHalves(const QString& path, int w, int h) {
    CxImage img;
    if (!Fill24(img, w, h, [w](int x, int) { return x < w / 2 ? RGB(255, 0, 0) : RGB(0, 0, 255); })) return false;
    return ximage::SaveFormat(img, path, ImageFormat::Png);
}

class PageTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_photos.isValid() && m_other.isValid());
        page = std::make_unique<ombrevane::CSelectImagesPage>();
        page->resize(900, 700);
        page->show();
    }
    void TearDown() override { page.reset(); }

    // Writes the named pictures (w x h halves) into the photo folder and
    // shows it; waits until every thumbnail is made.
    void ShowPhotos(const QStringList& names, int w = 40, int h = 20) {
        for (const QString& name : names) ASSERT_TRUE(WriteHalves(m_photos.filePath(name), w, h));
        page->SetFolder(m_photos.path());
        WaitLoaded(int(names.size()));
    }
    void WaitLoaded(int count) {
        auto* list = page->ThumbList();
        (void)QTest::qWaitFor([&] { return !list->IsLoading() && list->GetItemCount() == count; }, 20000);
        ASSERT_EQ(list->GetItemCount(), count);
        ASSERT_FALSE(list->IsLoading());
    }
    int ThumbIndex(const QString& name) const {
        auto* list = page->ThumbList();
        for (int i = 0; i < list->GetItemCount(); ++i)
            if (list->GetItem(i)->GetFileName() == name) return i;
        return -1;
    }
    // Clicks a thumbnail (with Ctrl to add it to the selection).
    void ClickThumb(const QString& name, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        auto* list = page->ThumbList();
        const int i = ThumbIndex(name);
        ASSERT_GE(i, 0) << name.toStdString();
        const QRect r = list->visualRect(list->model()->index(i, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, mods, r.center());
    }
    void ClickButton(const QString& text) {
        for (QPushButton* b : page->findChildren<QPushButton*>())
            if (b->text() == text) {
                ASSERT_TRUE(b->isEnabled()) << text.toStdString();
                QTest::mouseClick(b, Qt::LeftButton);
                return;
            }
        FAIL() << "no button " << text.toStdString();
    }
    bool ButtonEnabled(const QString& text) {
        for (QPushButton* b : page->findChildren<QPushButton*>())
            if (b->text() == text) return b->isEnabled();
        ADD_FAILURE() << "no button " << text.toStdString();
        return false;
    }
    void ClickRow(int row) {
        QTreeView* report = page->ReportList();
        const QRect r = report->visualRect(report->model()->index(row, 0));
        QTest::mouseClick(report->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    }
    // The text the list shows in a cell.
    QString CellText(int row, int column) const {
        return page->ReportList()->model()->index(row, column).data().toString();
    }

    CInlineJobs m_inlineJobs;  // a file the viewer shows is shown at once
    CSaneTestConfig m_sane;    // before the page starts the scanner library
    CTestProfile m_profile;
    CScriptedMessageBoxes m_boxes;
    CFakeProgress m_progress;
    ScopedInstall<IProgressWindow> m_progressGuard{InstallProgressWindow, &m_progress};
    CScratchDir m_photos, m_other;
    std::unique_ptr<ombrevane::CSelectImagesPage> page;
};
