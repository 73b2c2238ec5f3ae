#pragma once
// The letters (Alt+letter, the underlined one) by which the entries of a menu
// are reached: within one menu each letter may lead to one entry only.

#include <QAction>
#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QMenu>
#include <QString>
#include <QStringList>

// The entries of `actions` (a menu, a menu bar, a toolbar) that share their
// letter with an earlier one, as "where: first / second"; the submenus' own
// entries are checked as menus of their own.
inline QStringList DuplicateMnemonics(const QList<QAction*>& actions, const QString& where) {
    QStringList clashes;
    QHash<int, QString> seen;
    for (const QAction* a : actions) {
        if (a->isSeparator() || !a->isVisible()) continue;
        const QKeySequence letter = QKeySequence::mnemonic(a->text());
        if (!letter.isEmpty()) {
            const int key = letter[0].toCombined();
            if (seen.contains(key))
                clashes << where + QStringLiteral(": ") + seen.value(key) + QStringLiteral(" / ") + a->text();
            else
                seen.insert(key, a->text());
        }
        if (a->menu()) clashes << DuplicateMnemonics(a->menu()->actions(), where + QStringLiteral(" > ") + a->text());
    }
    return clashes;
}
