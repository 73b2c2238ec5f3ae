#pragma once
// Another user of the same machine, for tests of what one user's writers
// let another do: a child process takes that user's ids (no account is
// needed) and runs part of the test as them. Only root can switch users;
// tests skip where CanSwitchUsers() is false.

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

}  // namespace testuser
