#pragma once
// Another user of the same machine, for tests of what one user's writers
// let another do: a child process takes that user's ids (no account is
// needed) and runs part of the test as them. Only root can switch users;
// tests skip where CanSwitchUsers() is false.

#include <QDir>
#include <QFile>
#include <QString>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace testuser {

inline bool CanSwitchUsers() { return ::geteuid() == 0; }

// Makes this process user `uid` of group `gid` and no other group, for
// good. False where it cannot.
inline bool Become(uid_t uid, gid_t gid) {
    return ::setgroups(0, nullptr) == 0 && ::setresgid(gid, gid, gid) == 0 && ::setresuid(uid, uid, uid) == 0;
}

// Runs `body` in a child process as user `uid` of group `gid` (and no other
// group) with the file-creation mask `mask`. What it returns (0 to 125), or
// -1 where the child could not become the user or did not end normally.
inline int RunAs(uid_t uid, gid_t gid, mode_t mask, const std::function<int()>& body) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (!Become(uid, gid)) ::_exit(126);
        ::umask(mask);
        ::_exit(body());
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) > 125) return -1;
    return WEXITSTATUS(status);
}

// A folder to make a test's folder in where another user can reach it:
// `root` when every folder above it lets others through, else the
// system's temporary folder. A build in a private folder (a clone in a
// folder made by mktemp) is out of the other user's reach.
inline QString ReachableRoot(const QString& root) {
    for (QString folder = QDir(root).absolutePath();; folder = QDir::cleanPath(folder + QStringLiteral("/.."))) {
        struct stat st {};
        if (::stat(QFile::encodeName(folder).constData(), &st) != 0 || !(st.st_mode & S_IXOTH)) return QDir::tempPath();
        if (folder == QStringLiteral("/")) return root;
    }
}

}  // namespace testuser
