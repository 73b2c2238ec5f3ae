#pragma once
// Input to widgets as a user gives it, for tests that drive real windows.

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QLineEdit>
#include <QPoint>
#include <QString>
#include <QTest>
#include <QTreeView>

// Clicks a check box or radio button on its mark, as a user does (a wide
// box takes no clicks beyond its text).
inline void Tick(QAbstractButton* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2)); }

// Replaces the text of a line edit by typing, as a user does; a character
// past ASCII comes as a key the keyboard maps to it (QTest::keyClicks takes
// ASCII alone).
inline void Retype(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(edit, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Opens `parent` in a tree and clicks its row shown as `text`, as a user
// does: on the start of the text (the column may be wider than the pane).
// The row, or an invalid index when it never showed.
inline QModelIndex ClickTreeRow(QTreeView* tree, const QModelIndex& parent, const QString& text) {
    tree->scrollTo(parent);
    tree->expand(parent);
    // The view reads a folder when it lays its rows out.
    const QAbstractItemModel* model = tree->model();
    QModelIndex row;
    (void)QTest::qWaitFor([&] {
        for (int i = 0; i < model->rowCount(parent) && !row.isValid(); ++i)
            if (model->index(i, 0, parent).data().toString() == text) row = model->index(i, 0, parent);
        return row.isValid();
    });
    if (!row.isValid()) return row;
    tree->scrollTo(row);
    const QRect r = tree->visualRect(row);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(r.left() + 8, r.center().y()));
    return row;
}
