#pragma once
// Writes a file so that a failure never costs the file already there.
//
// The new content goes to a temporary file in the target's own folder.
// Every write is checked: a short write is resumed, and the first error is
// kept with the system's own reason ("No space left on device"). Commit()
// then flushes the file to the disk and only then renames it over the
// target, so the name always holds either the old file whole or the new one
// whole. The new file has what the old one had beside its contents from
// the start, before anything is written to it: its owner and group, its
// permissions and ACL, and its extended attributes but the programs' own
// (userattributes.h), which their writers give through SetOwnAttribute().
// It is made open to its maker alone and never lets in more than the old
// one did: where the ACL cannot be given, the permission bits are narrowed
// to the ACL's. A new file is made as any file is (0666 less the umask,
// and the folder's default ACL). This road takes no lock: a rename leaves
// every reader's and writer's open file as it was, so nobody who may only
// read the file can hold its save up.
//
// A file whose owner and group this user cannot give a new file (another
// user's, shared through its ACL), or that has more than one name (hard
// links), is not replaced but rewritten in place (inplace.h), so that its
// owner, its other names and all it carries stay: under a lock that every
// rewrite in place waits for, with a copy of its old content kept until
// the new one is whole on the disk (keptcopy.h) and a note on the file
// that names the copy while the rewrite runs (savenote.h). The new content
// is first written whole to the private temporary; where no file can be
// made beside the file, the temporary and the copy go to the user's state
// folder (InPlaceStateFolder()), which only he may enter.
//
// Nothing found on the file or beside it is acted on: what a note says of
// an earlier save that was cut off is told (TakeNotice()), never undone or
// cleaned up. A save removes only what it made itself, through the folder
// descriptors it made it in.
//
// A file that is not committed, or whose commit fails, is removed again;
// one that a killed save left behind is removed by the next save of the
// same file (another user's too, in a folder of this user's that is not
// sticky), and from the user's state folder (temporary.h). A kept copy of
// old content is no temporary and never swept by its name. A write past
// the file-size limit is an error (EFBIG), not the end of the process.
//
// Reach says what the name may lead to: a file the user named is reached
// through a link (the link's target is replaced and the link stays); a file
// the program writes by itself replaces the name itself and never writes
// through a link (see reach.h).
//
// It is a QIODevice, so streams (the archive writer) write through it;
// WriteFile() writes a whole buffer in one call. One object is used by one
// thread at a time.

#include "platform/fileio/reach.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <utility>

namespace fileio {
struct InPlaceTarget;
}

class CSafeFile : public QIODevice {
public:
    explicit CSafeFile(const QString& path, fileio::Reach reach = fileio::Reach::ThroughLinks);
    ~CSafeFile() override;
    CSafeFile(const CSafeFile&) = delete;
    CSafeFile& operator=(const CSafeFile&) = delete;

    // Creates the temporary file and opens the device for writing. False,
    // with ErrorText(), when nothing can be written there: the folder is
    // missing or not writable, or the target is read-only or no file, or
    // it is to be written in place and cannot be read (see above).
    bool Open();
    // Puts everything written in the target's place. False, with the
    // reason, when a write or the commit failed; the target is then as it
    // was before. `mayTakeName`, where given, is asked once the new content
    // is on the disk, just before it takes the name (or the rewrite in
    // place begins): false drops what was written, as Cancel() does, and
    // Commit() returns false with no reason.
    bool Commit(const std::function<bool()>& mayTakeName = {});
    // Drops what was written; the target stays as it was.
    void Cancel();
    // Reads back up to `max` bytes of what was written, from `offset` on
    // (fewer at the end); empty, with the reason kept, when the read fails.
    QByteArray ReadBack(qint64 offset, qint64 max);
    // Writes `bytes` over what was written at `offset`, never past its end,
    // so the length stays. False, with the reason (the commit then fails
    // too), when any part of it cannot be written.
    bool Overwrite(qint64 offset, QByteArrayView bytes);
    // Writes past `bytes` in all fail with EFBIG and `text` as the reason,
    // so that a file is never made larger than its reader takes.
    void SetSizeLimit(qint64 bytes, const QString& text);
    // Gives the new file the program's own attribute `name` (one that
    // fileattr::IsOwnAttribute() takes) with `value`; the own attributes of
    // the file replaced that are not given again go. It is written to the
    // temporary file at once, so the name holds the new contents only
    // together with them. 0, or the system's error (ENOTSUP where the file
    // system keeps no attributes, ENOSPC or E2BIG where it has no room for
    // this one): the attribute is then not given, and the caller decides
    // whether the save goes on.
    int SetOwnAttribute(const char* name, QByteArrayView value);

    // What Open() found noted on the file of earlier saves that were cut
    // off (fileio::TellCutOffSaves()), for the caller to tell the user;
    // empty where there was none. Taking it marks it told, so that it no
    // longer goes to the log when the file closes; one that no caller takes
    // goes there.
    QString TakeNotice() {
        m_noticeTaken = true;
        return m_notice;
    }

    // The first failure's reason in the user's words; empty while none.
    // errorString() says the same.
    QString ErrorText() const { return m_error; }
    // Its errno value (0 while none).
    int ErrorNumber() const { return m_errno; }
    // Open() failed because of what is under the name where the reach
    // does not take it: a link, a folder, a FIFO or device, or another
    // user's file where only our own file is written.
    bool Refused() const { return m_refused; }

    // Replaces (or creates) `path` with `bytes` as above. False with the
    // reason in *error. What Open() found noted of earlier saves that were
    // cut off goes to *notice, or to the log where none is asked for.
    static bool WriteFile(const QString& path, QByteArrayView bytes, QString* error = nullptr,
                          fileio::Reach reach = fileio::Reach::ThroughLinks, QString* notice = nullptr);

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 len) override;

private:
    // The public way in is Open(), which makes the temporary file first.
    using QIODevice::open;

    bool Fail(int error);
    bool Fail(int error, const QString& text);
    void Discard();
    bool OpenWorkFolder();
    bool CreateTemporary();
    bool TakeOverAttributes();
    bool CommitInPlace();

    QString m_path;  // as given
    fileio::Reach m_reach;
    qint64 m_written = 0;
    qint64 m_sizeLimit = -1;  // none while negative
    QString m_sizeLimitText;
    QByteArray m_target;  // the file replaced (a followed link's target)
    int m_fd = -1;        // the temporary while open
    int m_errno = 0;
    QString m_error;
    bool m_replaces = false;  // the target exists
    bool m_refused = false;
    unsigned m_mode = 0;  // its permission bits
    unsigned m_uid = 0, m_gid = 0;
    quint64 m_dev = 0, m_ino = 0, m_links = 0;
    // The target's own folder, while Open() looks at the target: a rewrite
    // in place takes it over (every later look at the name goes through
    // it); a save by rename lets it go.
    int m_folderFd = -1;
    // The folder the temporary is made in, held from Open() on: the
    // target's own, or the user's state folder where that cannot be
    // written. The temporary is its entry `m_tempName`, the file
    // m_tempDev/m_tempIno, and is removed only while it still is.
    int m_workFd = -1;
    QByteArray m_workFolder;
    QByteArray m_tempName;
    quint64 m_tempDev = 0, m_tempIno = 0;
    // Where the file is written in place: the file itself and its folder,
    // held from Open() on, and the own attributes given.
    bool m_inPlace = false;
    std::unique_ptr<fileio::InPlaceTarget> m_inPlaceTarget;
    QList<std::pair<QByteArray, QByteArray>> m_own;
    QString m_notice;
    bool m_noticeTaken = false;
};

namespace fileio {

// The folder that holds a rewrite's temporary and kept copy where the
// file's own folder cannot be written: "$XDG_STATE_HOME/<program>/saves",
// by default under ~/.local/state; made for its user alone (0700).
QString InPlaceStateFolder();
// That folder as the folder it is made in (the state home, else the home
// folder) and the path below it; both empty without a home.
struct StateFolderPlace {
    QString base, below;
};
StateFolderPlace InPlaceStateFolderPlace();

}  // namespace fileio

// Steps of a save that tests stop, fail or widen on purpose.
namespace safefile_testing {
enum class Step {
    TargetWrite,     // each write into a file rewritten in place
    TargetTruncate,  // its truncation to the new length
    CopyWrite,       // each write into the copy of its old content
    CopyNamed,       // the moment before the copy takes its name
    Locked,          // a rewrite in place has just taken the lock
    Rewritten,       // it has just written the new content whole
    ReaderWaits,     // a reader waits for a rewrite in place to end
    ReaderRead,      // a reader has read the file whole, before it looks whether it changed
};
inline constexpr int kSteps = 8;
struct Hooks {
    // Called before each step with its count from 1 on; what it returns,
    // where not 0, is the step's error.
    int (*step)(Step, int) = nullptr;
    qint64 writeBytes = 0;  // the most one write into the file hands over (0: the usual)
    int lockWaitMs = 2000;  // how long a save or a reader waits for a rewrite's lock
};
void SetHooks(const Hooks& hooks);
const Hooks& CurrentHooks();
// The steps of one save, counted.
struct Counter {
    int counts[kSteps] = {};
    int Next(Step step);
};
}  // namespace safefile_testing
