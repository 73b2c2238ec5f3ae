#pragma once
// A temporary folder that goes away whole. QTemporaryDir removes its folder
// through QDirIterator, which never lists a name that is not valid UTF-8:
// a test that made "caf\xE9.jpg" in one left the folder behind, run after
// run. CScratchDir first removes everything under it by the bytes of the
// names (links themselves, never what they lead to), and leaves the rest to
// QTemporaryDir.

#include <QFile>
#include <QTemporaryDir>

#include <filesystem>
#include <system_error>

class CScratchDir : public QTemporaryDir {
public:
    using QTemporaryDir::QTemporaryDir;
    CScratchDir(const CScratchDir&) = delete;
    CScratchDir& operator=(const CScratchDir&) = delete;
    ~CScratchDir() {
        std::error_code ignored;
        if (isValid() && autoRemove()) std::filesystem::remove_all(QFile::encodeName(path()).toStdString(), ignored);
    }
};
