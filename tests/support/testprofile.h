#pragma once
// Test guard: points the process-wide profile at an INI file in a fresh
// temporary folder and restores the previous profile when it goes away.

#include "platform/profile/profile.h"

#include <QString>
#include <QTemporaryDir>

class CTestProfile {
public:
    CTestProfile();
    ~CTestProfile();
    CTestProfile(const CTestProfile&) = delete;
    CTestProfile& operator=(const CTestProfile&) = delete;

    QString FilePath() const { return m_path; }

private:
    QTemporaryDir m_dir;
    QString m_path;
    QString m_previousProfileName;
    QString m_previousFile;
};
