#pragma once
// The progress of a layout save, shown once it has taken a second: the
// objects whose bytes the file has taken, of all, with Cancel. A Cancel
// ends the save for as long as the old file can still stay as it was: while
// the pictures are prepared and written (At() throws CUserException), and
// once the new file is whole on the disk, just before it takes the name
// (MayTakeName() says no). A Cancel the save sees only after that came too
// late; CancelledTooLate() tells the save, which then says so.
//
// Made for one save on the user-interface thread; the window goes when it
// does (or at End()).

#include <QElapsedTimer>
#include <QString>

class CArchive;

namespace quillane {

class CSaveProgress {
public:
    CSaveProgress(const QString& path, int count);
    ~CSaveProgress() { End(); }
    CSaveProgress(const CSaveProgress&) = delete;
    CSaveProgress& operator=(const CSaveProgress&) = delete;

    // `written` objects are written through `ar`: once the window is up,
    // now and then, what the archive holds goes to the file, the window
    // shows the count and answers. Throws CUserException on Cancel.
    void At(CArchive& ar, int written);
    // The new file is whole on the disk: false when Cancel was pressed.
    bool MayTakeName();
    // The new file took the name: whether a Cancel came meanwhile.
    bool CancelledTooLate();
    // The window goes (before the save shows a message).
    void End();

    // How long a save runs before the window shows, and how often it
    // answers once shown; both return the previous value (tests set them).
    static int SetDelay(int ms);
    static int SetPumpInterval(int ms);

private:
    void Show();
    bool Pump(int written);

    QString m_path;
    int m_count = 0;
    QElapsedTimer m_clock;
    qint64 m_lastPump = 0;
    bool m_shown = false;
};

}  // namespace quillane
