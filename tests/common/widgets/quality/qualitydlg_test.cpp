#include "common/widgets/qualitydlg.h"

#include <QApplication>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs the dialog modally and lets `drive` act on it once it is up.
int RunWith(CQualityDlg& dlg, const std::function<void(CQualityDlg&)>& drive) {
    QTimer::singleShot(0, &dlg, [&dlg, drive] { drive(dlg); });
    return dlg.exec();
}

void TypeInto(QSpinBox* spin, const QString& text) {
    QLineEdit* edit = spin->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

}  // namespace

TEST(QualityDlg, ShowsTheFieldsAndKeepsEditSliderAndSpinInStep) {
    CQualityDlg dlg;
    dlg.m_nQuality = 90;
    dlg.m_nXResolution = 72;
    dlg.m_nYResolution = 96;
    const int rc = RunWith(dlg, [](CQualityDlg& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Quality"));
        EXPECT_EQ(d.QualityEdit()->value(), 90);
        EXPECT_EQ(d.QualitySlider()->value(), 90);
        EXPECT_EQ(d.XResolutionEdit()->value(), 72);
        EXPECT_EQ(d.YResolutionEdit()->value(), 96);
        // Typing 75 moves the slider.
        TypeInto(d.QualityEdit(), QStringLiteral("75"));
        EXPECT_EQ(d.QualitySlider()->value(), 75);
        // The slider moves the edit; arrows step the edit and the slider.
        d.QualitySlider()->setFocus();
        QTest::keyClick(d.QualitySlider(), Qt::Key_Right);
        EXPECT_EQ(d.QualityEdit()->value(), 76);
        QTest::keyClick(d.QualityEdit(), Qt::Key_Down);
        EXPECT_EQ(d.QualitySlider()->value(), 75);
        // A resolution of 300 can be typed and is taken on OK.
        TypeInto(d.XResolutionEdit(), QStringLiteral("300"));
        QTest::keyClick(d.XResolutionEdit(), Qt::Key_Return);
    });
    EXPECT_EQ(rc, QDialog::Accepted);
    EXPECT_EQ(dlg.m_nQuality, 75u);
    EXPECT_EQ(dlg.m_nXResolution, 300u);
    EXPECT_EQ(dlg.m_nYResolution, 96u);
}

TEST(QualityDlg, OutOfRangeTypingStaysInRangeAndCancelKeepsTheFields) {
    CQualityDlg dlg;
    dlg.m_nQuality = 50;
    dlg.m_nXResolution = 5000;  // beyond what the dialog offers: shown as its limit
    dlg.m_nYResolution = 72;
    const int rc = RunWith(dlg, [](CQualityDlg& d) {
        EXPECT_EQ(d.XResolutionEdit()->value(), 1000);
        TypeInto(d.QualityEdit(), QStringLiteral("150"));
        EXPECT_LE(d.QualityEdit()->value(), 100);
        TypeInto(d.YResolutionEdit(), QStringLiteral("1001"));
        EXPECT_LE(d.YResolutionEdit()->value(), 1000);
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    EXPECT_EQ(rc, QDialog::Rejected);
    EXPECT_EQ(dlg.m_nQuality, 50u);
    EXPECT_EQ(dlg.m_nXResolution, 5000u);
    EXPECT_EQ(dlg.m_nYResolution, 72u);
}
