#pragma once
// Input to widgets as a user gives it, for tests that drive real windows.

#include <QAbstractButton>
#include <QLineEdit>
#include <QPoint>
#include <QString>
#include <QTest>

// Clicks a check box or radio button on its mark, as a user does (a wide
// box takes no clicks beyond its text).
inline void Tick(QAbstractButton* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2)); }

// Replaces the text of a line edit by typing, as a user does.
inline void Retype(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}
