#pragma once
// Where a program's data files (help pages, tips, frames) are: beside the
// program while it runs from its build folder, else where `make install`
// puts them, in ../share/<program>/ beside bin/. Every lookup of such a file
// goes through here.

#include <QString>

// The path of `name` (relative, e.g. "help/index.html") among the data
// files of `program` ("quillane", "ombrevane"); the path beside the program
// when neither place holds it, for a message to name.
QString ProgramDataFile(const QString& program, const QString& name);
