#pragma once
// Quillane's help pages (help/index.html among its data files), opened at
// a topic in the desktop's browser; a message says so when they cannot be
// opened.

#include <QString>

namespace quillane {

class CHelpTopic {
public:
    // Opens the pages at `topic` (their start when empty); false (after the
    // message) when they could not be opened.
    static bool Show(const QString& topic);
    // The file address Show opens.
    static QString Address(const QString& topic);
};

}  // namespace quillane
