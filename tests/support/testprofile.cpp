/*
 * Points the process-wide profile at a temporary INI file, after saving the current profile name
 * and file so they can be restored.
 */
#include "tests/support/testprofile.h"

CTestProfile::CTestProfile()
    : m_path(m_dir.filePath(QStringLiteral("profile.ini"))),
      m_previousProfileName(CProfile::ProfileName()),
      m_previousFile(CProfile::IniFile()) {
    CProfile::InitWithFile(m_path);
}

CTestProfile::~CTestProfile() {
    // A name wins over a file; with neither, the profile is shut down.
    if (!m_previousProfileName.isEmpty())
        CProfile::Init(m_previousProfileName);
    else if (!m_previousFile.isEmpty())
        CProfile::InitWithFile(m_previousFile);
    else
        CProfile::Shutdown();
}
