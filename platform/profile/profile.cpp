#include "platform/profile/profile.h"

#include "platform/ui/messagebox.h"

#include <QCoreApplication>
#include <QSettings>

#include <memory>
#include <mutex>

namespace {

struct ProfileState {
    std::mutex mutex;
    std::unique_ptr<QSettings> settings;
    QString profileName;       // set by Init
    QString iniFile;           // set by InitWithFile
    bool failureTold = false;  // the user knows settings are not kept
};

ProfileState& State() {
    static ProfileState state;
    return state;
}

QString KeyPath(const QString& section, const QString& key) { return section + QLatin1Char('/') + key; }

// Runs `fn` on the settings under the lock; false when there are none.
// The first failed write says so: settings that cannot be kept (a
// read-only home, a full disk) still apply until the program ends, but
// the user should not expect them next time. Once per process.
void TellSettingsNotKept(const QString& location) {
    AfxMessageBox(QCoreApplication::translate("CProfile",
                                              "The settings cannot be saved to \"%1\": the file or its folder "
                                              "cannot be written. Changed settings apply until the program is closed.")
                      .arg(location),
                  MB_OK | MB_ICONEXCLAMATION);
}

template <class Fn>
bool WithSettings(Fn&& fn) {
    ProfileState& s = State();
    QString tell;
    bool ok = false;
    {
        std::lock_guard lock(s.mutex);
        if (!s.settings) return false;
        fn(*s.settings);
        s.settings->sync();
        ok = s.settings->status() == QSettings::NoError;
        if (!ok && !s.failureTold) {
            s.failureTold = true;
            tell = s.settings->fileName();
        }
    }
    // Outside the lock: a message box runs an event loop, which may read
    // or write settings.
    if (!tell.isEmpty()) TellSettingsNotKept(tell);
    return ok;
}

template <class Fn>
auto ReadSettings(Fn&& fn, decltype(fn(std::declval<QSettings&>())) fallback) {
    ProfileState& s = State();
    std::lock_guard lock(s.mutex);
    if (!s.settings) return fallback;
    return fn(*s.settings);
}

void Reset(ProfileState& s) {
    if (s.settings) s.settings->sync();
    s.settings.reset();
    s.profileName.clear();
    s.iniFile.clear();
    s.failureTold = false;
}

}  // namespace

void CProfile::Init(const QString& profileName) {
    ProfileState& s = State();
    std::lock_guard lock(s.mutex);
    Reset(s);
    s.settings = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                             QString::fromLatin1(kOrganization), profileName);
    s.profileName = profileName;
}

void CProfile::InitWithFile(const QString& iniPath) {
    ProfileState& s = State();
    std::lock_guard lock(s.mutex);
    Reset(s);
    s.settings = std::make_unique<QSettings>(iniPath, QSettings::IniFormat);
    s.iniFile = iniPath;
}

void CProfile::Shutdown() {
    ProfileState& s = State();
    std::lock_guard lock(s.mutex);
    Reset(s);
}

bool CProfile::IsInitialized() {
    ProfileState& s = State();
    std::lock_guard lock(s.mutex);
    return s.settings != nullptr;
}

QString CProfile::Location() {
    return ReadSettings([](QSettings& q) { return q.fileName(); }, QString());
}

QString CProfile::ProfileName() {
    ProfileState& s = State();
    std::lock_guard lock(s.mutex);
    return s.profileName;
}

QString CProfile::IniFile() {
    ProfileState& s = State();
    std::lock_guard lock(s.mutex);
    return s.iniFile;
}

int CProfile::GetProfileInt(const QString& section, const QString& key, int defaultValue) {
    return ReadSettings(
        [&](QSettings& q) {
            const QVariant v = q.value(KeyPath(section, key));
            if (!v.isValid()) return defaultValue;
            bool ok = false;
            const int i = v.toString().trimmed().toInt(&ok);
            return ok ? i : defaultValue;
        },
        defaultValue);
}

QString CProfile::GetProfileString(const QString& section, const QString& key, const QString& defaultValue) {
    return ReadSettings(
        [&](QSettings& q) {
            const QVariant v = q.value(KeyPath(section, key));
            // A list (an unquoted value with commas in a hand-edited file)
            // reads back as the text it was.
            if (v.typeId() == QMetaType::QStringList) return v.toStringList().join(QLatin1Char(','));
            return v.isValid() ? v.toString() : defaultValue;
        },
        defaultValue);
}

std::optional<QByteArray> CProfile::GetProfileBinary(const QString& section, const QString& key) {
    return ReadSettings(
        [&](QSettings& q) -> std::optional<QByteArray> {
            const QVariant v = q.value(KeyPath(section, key));
            if (v.typeId() != QMetaType::QByteArray) return std::nullopt;
            return v.toByteArray();
        },
        std::optional<QByteArray>());
}

bool CProfile::WriteProfileInt(const QString& section, const QString& key, int value) {
    return WithSettings([&](QSettings& q) { q.setValue(KeyPath(section, key), value); });
}

bool CProfile::WriteProfileString(const QString& section, const QString& key, const QString& value) {
    return WithSettings([&](QSettings& q) { q.setValue(KeyPath(section, key), value); });
}

bool CProfile::WriteProfileBinary(const QString& section, const QString& key, const QByteArray& value) {
    return WithSettings([&](QSettings& q) { q.setValue(KeyPath(section, key), value); });
}

bool CProfile::DeleteProfileKey(const QString& section, const QString& key) {
    return WithSettings([&](QSettings& q) { q.remove(KeyPath(section, key)); });
}

bool CProfile::Flush() {
    return WithSettings([](QSettings&) {});
}
