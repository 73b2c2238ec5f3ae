#pragma once
// Section/key settings of a program, kept per user under the maker key
// "Brenmoor" and the program's profile name ("Quillane", ...). Sections and
// keys are used exactly as callers write them.
//
// One process-wide profile: the program calls CProfile::Init with its
// profile name at start-up. Before that (and in headless tools that never
// call it) reads return their defaults and writes fail. Tests point the
// profile at a scratch INI file.
//
// A settings file that is neither a regular file nor a link to one (a
// FIFO, a link to a device) is neither read nor written: the profile stays
// uninitialised, as without Init, and the user is told once.
//
// All functions may be called from any thread.

#include <QByteArray>
#include <QString>

#include <optional>

class CProfile {
public:
    static constexpr const char* kOrganization = "Brenmoor";

    // The user's settings of the named program.
    static void Init(const QString& profileName);
    // Settings in the given INI file (tests, portable setups).
    static void InitWithFile(const QString& iniPath);
    // Back to the uninitialised state (writes pending settings out first).
    static void Shutdown();
    static bool IsInitialized();
    // Where the settings live (file path), empty when not initialised.
    static QString Location();
    // What the profile was set up with: the profile name given to Init, or
    // the file given to InitWithFile (the other one is empty).
    static QString ProfileName();
    static QString IniFile();

    static int GetProfileInt(const QString& section, const QString& key, int defaultValue);
    static QString GetProfileString(const QString& section, const QString& key,
                                    const QString& defaultValue = QString());
    // nullopt when the key does not exist (or holds no binary value).
    static std::optional<QByteArray> GetProfileBinary(const QString& section, const QString& key);

    // Writes return false when no profile is set up or the store failed.
    static bool WriteProfileInt(const QString& section, const QString& key, int value);
    static bool WriteProfileString(const QString& section, const QString& key, const QString& value);
    static bool WriteProfileBinary(const QString& section, const QString& key, const QByteArray& value);
    static bool DeleteProfileKey(const QString& section, const QString& key);

    // Writes every pending change out; false when that failed.
    static bool Flush();
};
