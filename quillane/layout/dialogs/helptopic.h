#pragma once
// The help pages installed beside the program, opened at a topic in the
// desktop's browser; a message says so when they cannot be opened.

#include <QString>

namespace quillane {

class CHelpTopic {
public:
    // Opens help/index.html#topic; false (after the message) when it could
    // not be opened.
    static bool Show(const QString& topic);
    // The address Show opens.
    static QString Address(const QString& topic);
};

}  // namespace quillane
