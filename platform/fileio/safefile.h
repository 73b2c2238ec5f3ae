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
// and the folder's default ACL).
//
// A file whose owner and group this user cannot give a new file (another
// user's, shared through its ACL), or that has more than one name (hard
// links), is not replaced but written in place, so that its owner, its
// other names and all it carries stay. The new content is first written
// whole to the private temporary. While the file is rewritten it is locked
// (flock; every save here waits for it a moment, then says the file is
// being saved by another program), and a copy of its old content and
// properties is kept under the backup name editors use ("<name>~", or
// "<name>.~1~" and on where that is taken). The copy is its maker's alone
// (0600) but for an ACL entry that lets the file's owner read it; it
// carries a mark naming the file it was taken from and its content
// (kKeptCopyAttribute), and takes the backup name only once it is whole on
// the disk. The file itself records where the copy is and the new
// content's size and checksum (kPendingSaveAttribute). Should the rewrite
// fail the old content is written back; once the new content and
// properties are whole on the disk (read back and compared) the copy and
// the record go. A save cut off in between leaves both, and
// FindInterruptedSave() finds them. Where no file can be made beside the
// file, the temporary and the copy go to the user's state folder
// (InPlaceStateFolder()), which only he may enter.
//
// A file that is not committed, or whose commit fails, is removed again;
// one that a killed save left behind is removed by the next save of the
// same file (another user's too, in a folder of this user's that is not
// sticky), and from the user's state folder. A kept copy of old content is
// no temporary and never swept by its name. A
// write past the file-size limit is an error (EFBIG), not the end of the
// process.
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

#include <utility>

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
    // was before.
    bool Commit();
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

    // What Open() found of an earlier save of the file that was cut off
    // (see FindInterruptedSave()), for the caller to tell the user; empty
    // where there was none. One that no caller asks for goes to the log.
    QString Notice() const {
        m_noticeTaken = true;
        return m_notice;
    }

    // The first failure's reason in the system's words; empty while none.
    // errorString() says the same.
    QString ErrorText() const { return m_error; }
    // Its errno value (0 while none).
    int ErrorNumber() const { return m_errno; }
    // Open() failed because of what is under the name where the reach
    // does not take it: a link, a folder, a FIFO or device, or another
    // user's file where only our own file is written.
    bool Refused() const { return m_refused; }

    // Replaces (or creates) `path` with `bytes` as above. False with the
    // reason in *error. What Open() found of an earlier save that was cut
    // off goes to *notice, or to the log where none is asked for.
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
    int CreateTemporary(const QByteArray& folder, QByteArray* name);
    bool TakeOverAttributes();
    bool OpenInPlace();
    bool CommitInPlace();
    int KeepOldContent(qint64 oldSize, const QList<std::pair<QByteArray, QByteArray>>& oldOwn);
    int NameKeptCopy(const QByteArray& temp, qint64 oldSize);
    void RecordPendingSave(qint64 oldSize);
    bool RewriteInPlace(int backup, qint64 oldSize, const QList<std::pair<QByteArray, QByteArray>>& oldOwn);
    bool WrittenAsSaved();
    void DropKeptCopy();

    QString m_path;  // as given
    fileio::Reach m_reach;
    qint64 m_written = 0;
    qint64 m_sizeLimit = -1;  // none while negative
    QString m_sizeLimitText;
    QByteArray m_target;  // the file replaced (a followed link's target)
    QByteArray m_temp;    // the temporary file while open
    int m_fd = -1;
    int m_errno = 0;
    QString m_error;
    bool m_replaces = false;  // the target exists
    bool m_refused = false;
    unsigned m_mode = 0;  // its permission bits
    unsigned m_uid = 0, m_gid = 0;
    // Where the file is written in place: the file itself, held from Open()
    // on, the inode it was looked at as, and the own attributes given.
    bool m_inPlace = false;
    int m_targetFd = -1;
    quint64 m_dev = 0, m_ino = 0, m_links = 0;
    QList<std::pair<QByteArray, QByteArray>> m_own;
    QByteArray m_backup;  // the copy of the old content while it is needed
    // Where the temporary and the copy go: the target's folder, or the
    // user's state folder where that folder cannot be written.
    QByteArray m_workFolder;
    QString m_notice;
    mutable bool m_noticeTaken = false;
};

namespace fileio {

// The extended attribute that a rewrite in place gives the file while it
// runs: "1 <old size> <new size> <SHA-256 of the new content>\n<copy>".
inline constexpr char kPendingSaveAttribute[] = "user.quillane-pending-save";

// The attribute that marks a kept copy as the copy of one file's old
// content: "1 <device> <inode> <size> <SHA-256 of the content>". Its maker
// sets it, and no one else can write the copy.
inline constexpr char kKeptCopyAttribute[] = "user.quillane-kept-copy";

// What a rewrite in place that was cut off (the saver killed, the machine
// down) left of the file at `path`, looked at by every program here that
// opens or saves it, whichever of the file's names it uses. The record on
// the file is written by whoever may write the file, so it proves
// nothing: a copy is taken as the file's only where it is a regular file
// with one name whose mark names this file and whose content is what the
// mark says, all checked on one descriptor. Nothing is written back on its
// own but the old properties where the file holds exactly the old content;
// a save that finished but for its clean-up is cleaned up. Every other
// case is told (which file, where its old content is, who can read it,
// what to do), never done. Nothing is found while a save still runs (it
// holds the lock). The file is reached as `reach` says: a file the program
// writes by itself is never looked at through a link.
struct InterruptedSave {
    bool found = false;     // an earlier save of the file did not finish
    bool restored = false;  // the old properties are back on the old content
    QString message;        // for the user; empty where nothing needs saying
    QString copy;           // where the old content is kept, where this user can read it
};
InterruptedSave FindInterruptedSave(const QString& path, Reach reach = Reach::ThroughLinks);

// What the user chose of a save that FindInterruptedSave() found cut off.
// PutBackKeptCopy() checks the copy again, saves its content and the
// document's own properties over the file as one save, and removes the
// copy; DropInterruptedSave() keeps the file as it is and leaves the copy
// as a backup. Either way the record goes. False, with the reason in
// *error, where that cannot be done.
bool PutBackKeptCopy(const QString& path, QString* error = nullptr, Reach reach = Reach::ThroughLinks);
bool DropInterruptedSave(const QString& path, Reach reach = Reach::ThroughLinks);

// The folder that holds a rewrite's temporary and kept copy where the
// file's own folder cannot be written: "$XDG_STATE_HOME/<program>/saves",
// by default under ~/.local/state; made for its user alone (0700).
QString InPlaceStateFolder();

}  // namespace fileio

// Steps of a rewrite in place that tests stop or fail on purpose.
namespace safefile_testing {
// The writes into the file and its truncation; the writes into the copy
// of its old content, and the moment before the copy takes its name.
enum class Step { TargetWrite, TargetTruncate, CopyWrite, CopyNamed };
struct Hooks {
    // Called before each step with its count from 1 on; what it returns,
    // where not 0, is the step's error.
    int (*step)(Step, int) = nullptr;
    qint64 writeBytes = 0;  // the most one write into the file hands over (0: the usual)
    int lockWaitMs = 2000;  // how long a save waits for another save's lock
};
void SetHooks(const Hooks& hooks);
}  // namespace safefile_testing
