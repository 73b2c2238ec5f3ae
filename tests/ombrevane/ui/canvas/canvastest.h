/*
 * Each test gets its own Batch Settings page, built after the shared tool kind is put back to
 * select, shown at 1000 x 700 and settled with one round of events. The mouse helpers turn page
 * points into QTest presses, releases and moves sent to the page's canvas. The object helpers read
 * back the canvas's object list by index, so a test can drive the page and then check the objects
 * it changed.
 */
#pragma once
// A Batch Settings page on screen (offscreen) with helpers that drive it as
// a user does: clicks, drags and key presses through QTest.

#include "ombrevane/core/drawimage.h"
#include "ombrevane/core/drawtext.h"
#include "ombrevane/ui/batchsettingspage.h"
#include "ombrevane/ui/examplepicture.h"
#include "ombrevane/ui/panels/imagepropspanel.h"
#include "ombrevane/ui/panels/textpropspanel.h"
#include "ombrevane/ui/tools/canvastool.h"
#include "tests/support/pictures.h"

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace canvas_test {

using namespace ombrevane;

// QTest takes QPoint, while the page's geometry is in CPoint.
inline QPoint Q(CPoint p) { return QPoint(p.x, p.y); }

// A w x h sample in one colour.
inline CxImage Sample(int w, int h, COLORREF colour = RGB(200, 200, 200)) {
    return Make24(w, h, [colour](int, int) { return colour; });
}

class PageTest : public testing::Test {
protected:
    void SetUp() override {
        // The tool kind is static, so a tool left by an earlier test would change what the next
        // test's clicks do; it is set before the page is built.
        CCanvasTool::c_currentKind = ToolSelect;
        m_page = std::make_unique<CBatchSettingsPage>();
        m_page->resize(1000, 700);
        m_page->show();
        // Lets the show and layout run before a test reads positions.
        QApplication::processEvents();
    }
    void TearDown() override { m_page.reset(); }

    CBatchSettingsPage& Page() { return *m_page; }
    CTextPropsPanel& TP() { return *m_page->TextPanel(); }
    CImagePropsPanel& IP() { return *m_page->ImagePanel(); }

    void Click(const char* button) {
        // Buttons are found by object name; a failed ASSERT only leaves this helper, not the test.
        auto* b = m_page->findChild<QPushButton*>(QLatin1String(button));
        ASSERT_NE(b, nullptr) << button;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    void ShowSample(int w, int h) {
        const CxImage img = Sample(w, h);
        m_page->ShowSample(img, QStringLiteral("sample.png"), QStringLiteral("%1 x %2").arg(w).arg(h));
    }
    void Press(CPoint p, Qt::KeyboardModifiers mods = {}) {
        QTest::mousePress(m_page->Canvas(), Qt::LeftButton, mods, Q(p));
    }
    void Release(CPoint p, Qt::KeyboardModifiers mods = {}) {
        QTest::mouseRelease(m_page->Canvas(), Qt::LeftButton, mods, Q(p));
    }
    // A move with the left button held.
    void DragTo(CPoint p) {
        // The button is NoButton but the held buttons are LeftButton, which is what a drag move
        // looks like.
        QMouseEvent e(QEvent::MouseMove, QPointF(p.x, p.y), m_page->mapToGlobal(QPointF(p.x, p.y)), Qt::NoButton,
                      Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_page->Canvas(), &e);
    }
    void HoverTo(CPoint p) {
        QMouseEvent e(QEvent::MouseMove, QPointF(p.x, p.y), m_page->mapToGlobal(QPointF(p.x, p.y)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(m_page->Canvas(), &e);
    }
    void Drag(CPoint from, CPoint to, Qt::KeyboardModifiers mods = {}) {
        Press(from, mods);
        // In steps, as a hand moves.
        for (int i = 1; i <= 4; ++i) DragTo(CPoint(from.x + (to.x - from.x) * i / 4, from.y + (to.y - from.y) * i / 4));
        Release(to, mods);
    }
    void ClickAt(CPoint p, Qt::KeyboardModifiers mods = {}) {
        Press(p, mods);
        Release(p, mods);
    }

    CDrawText* Text(size_t i) {
        // at() throws on a bad index, and the cast gives null when the object there is not a text.
        return dynamic_cast<CDrawText*>(const_cast<CDrawObj*>(m_page->Canvas()->Objects().at(i)));
    }
    CDrawImage* Image(size_t i) {
        return dynamic_cast<CDrawImage*>(const_cast<CDrawObj*>(m_page->Canvas()->Objects().at(i)));
    }
    CDrawObj* Obj(size_t i) { return const_cast<CDrawObj*>(m_page->Canvas()->Objects().at(i)); }

    std::unique_ptr<CBatchSettingsPage> m_page;
};

}  // namespace canvas_test
