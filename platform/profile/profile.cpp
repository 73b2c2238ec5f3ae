#include "platform/profile/profile.h"

#include "platform/ui/messagebox.h"

#include <QCoreApplication>
#include <QFile>
#include <QMetaObject>
#include <QSettings>
#include <QStandardPaths>

#include <sys/stat.h>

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

// Tells the user that the settings file at `location` cannot be written:
// settings that cannot be kept (a read-only home, a full disk) still apply
// until the program ends, but the user should not expect them next time.
void TellSettingsNotKept(const QString& location) {
    AfxMessageBox(QCoreApplication::translate("CProfile",
                                              "The settings cannot be saved to \"%1\": the file or its folder "
                                              "cannot be written. Changed settings apply until the program is closed.")
                      .arg(location),
                  MB_OK | MB_ICONEXCLAMATION);
}

// Runs `fn` on the settings under the lock and writes them out; false when
// there are none or the write failed. The first failed write of the
// process is told (TellSettingsNotKept), once.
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

// A settings file is read and written where it is a regular file or a link
// to one (a dotfile manager's); anything else under its name is neither:
// reading a FIFO would hang the program at its start, and writing would
// replace a device a link leads to. The first file refused, or empty.
QString RefusedSettingsFile(const QStringList& paths) {
    for (const QString& path : paths) {
        const QByteArray native = QFile::encodeName(path);
        struct stat st {};
        if (::lstat(native.constData(), &st) != 0) continue;  // none yet: made at the first write
        if (S_ISLNK(st.st_mode) && ::stat(native.constData(), &st) != 0) return path;  // leads nowhere
        if (!S_ISREG(st.st_mode)) return path;
    }
    return {};
}

// Where QSettings keeps a program's user settings: its own file and the
// one its maker's programs share.
QStringList UserSettingsFiles(const QString& profileName) {
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/') +
                         QLatin1String(CProfile::kOrganization);
    return {base + QLatin1Char('/') + profileName + QStringLiteral(".conf"), base + QStringLiteral(".conf")};
}

// Said once the program's windows can show it (the message boxes are set up
// after the profile); at once where no event loop will come.
void TellSettingsFileRefused(const QString& path) {
    const auto tell = [path] {
        AfxMessageBox(
            QCoreApplication::translate("CProfile", "The settings file \"%1\" is not a regular file: it is neither "
                                                    "read nor written, and settings are not kept.")
                .arg(path),
            MB_OK | MB_ICONEXCLAMATION);
    };
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, tell, Qt::QueuedConnection);
    else
        tell();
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
    QString refused;
    {
        std::lock_guard lock(s.mutex);
        Reset(s);
        s.profileName = profileName;
        // Checked before QSettings reads anything: it reads at once.
        refused = RefusedSettingsFile(UserSettingsFiles(profileName));
        if (refused.isEmpty())
            s.settings = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                                     QString::fromLatin1(kOrganization), profileName);
    }
    if (!refused.isEmpty()) TellSettingsFileRefused(refused);
}

void CProfile::InitWithFile(const QString& iniPath) {
    ProfileState& s = State();
    QString refused;
    {
        std::lock_guard lock(s.mutex);
        Reset(s);
        s.iniFile = iniPath;
        refused = RefusedSettingsFile({iniPath});
        if (refused.isEmpty()) s.settings = std::make_unique<QSettings>(iniPath, QSettings::IniFormat);
    }
    if (!refused.isEmpty()) TellSettingsFileRefused(refused);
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
