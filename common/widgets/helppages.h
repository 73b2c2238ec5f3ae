#pragma once
// A program's help pages: HTML files among its data files, opened at a
// topic in the desktop's browser (as every address the programs open), with
// a message naming the page when they cannot be.

#include <QString>

class CHelpPages {
public:
    // The file address of `page` of `program` at `topic` (none when empty).
    static QString Address(const QString& program, const QString& page, const QString& topic = QString());
    // Opens it; false, after the message, when it could not be opened.
    static bool Show(const QString& program, const QString& page, const QString& topic = QString());
};
