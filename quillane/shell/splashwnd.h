#pragma once
// The picture in a borderless, topmost window in the middle of the screen:
// while the program starts, and as its About box. There is at most one.
// A once-a-second tick closes it when the program has finished starting
// (the enable flag is clear) and its countdown has run out; a click or a
// key on it closes it at once.

#include <QPixmap>
#include <QPointer>
#include <QWidget>

namespace quillane {

class CSplashWnd : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTickMs = 1000;

    // While set, ticks do not close the window.
    static void Enable(bool enable);
    static bool IsEnabled();
    // Shows `picture` with `countdown` seconds to run; false (nothing shown)
    // when disabled, when a splash is already up or when the picture cannot
    // be loaded.
    static bool Show(int countdown, const QString& picture, QWidget* owner = nullptr);
    // The picture as the About box: as Show with no countdown, but not kept
    // above other windows; Esc in any window of the program closes it, and
    // so does another window of the program coming up (it would be hidden
    // behind the picture otherwise).
    static bool ShowAbout(const QString& picture, QWidget* owner = nullptr);
    static void Hide();
    // The window that is up, or null.
    static CSplashWnd* Instance();

    int Countdown() const { return m_nCountdown; }
    // One tick of the timer.
    void OnTimer();

protected:
    void paintEvent(QPaintEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void timerEvent(QTimerEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CSplashWnd(const QPixmap& picture, int countdown, QWidget* owner, bool about);
    ~CSplashWnd() override;

    QPixmap m_bitmap;
    int m_nCountdown = 0;
    int m_timer = 0;
};

}  // namespace quillane
