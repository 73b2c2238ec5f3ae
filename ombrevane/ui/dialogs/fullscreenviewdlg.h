#pragma once
// One picture alone on the whole screen. Opened from the Select Images page
// it pages through the folder's thumbnails (Page Up, Page Down, Home, End,
// the wheel); in design mode the opener pages through its own rows and
// draws the watermark over the picture. A red hint names the keys for ten
// seconds, off the picture where the screen leaves room (for three when it
// has to cover it); Escape or a double click closes the viewer.

#include "ombrevane/ui/viewpicture.h"

#include <QDialog>
#include <QTimer>

#include <functional>
#include <memory>

class CBackgroundJob;
class CxImage;

namespace ombrevane {

class CThumbList;

class CFullScreenViewDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHintTicks = 10;
    // A hint that covers the picture goes sooner: it hides what is looked at.
    static constexpr int kCoveringHintTicks = 3;
    static inline const char* const kHint = QT_TR_NOOP(
        "Press ESC Key to return\nPress PAGEUP or PAGEDOWN key\nto view the previous or the next image.");

    // `owner` is the window whose screen the viewer covers.
    explicit CFullScreenViewDlg(QWidget* owner = nullptr);
    ~CFullScreenViewDlg() override;

    // The picture shown (the viewer takes it; null shows none), as large as
    // `full` in its own pixels (empty: its size). A file still being
    // decoded for the viewer is not shown after it.
    void SetPicture(std::unique_ptr<CxImage> picture, QSize full = {});
    void SetPicture(ViewPicture picture) { SetPicture(std::move(picture.image), picture.full); }
    // Shows a file decoded for the screen (see LoadViewPicture), turned by
    // `turn`. It is decoded off the user-interface thread, under the shared
    // memory budget, the viewer answering meanwhile: the picture shown
    // before goes at once, and another file or picture before this one
    // comes stops its decode.
    void ShowFile(const QString& path, QuarterTurn turn = QuarterTurn::None);
    // A file is being decoded for the viewer.
    bool IsDecoding() const;
    // What the viewer says over its ground while a file given to ShowFile
    // is decoded and no picture is shown; empty otherwise.
    QString Notice() const;
    const CxImage* Picture() const { return m_pPicture.get(); }
    // The size of the picture shown in its own pixels, which the overlay
    // is drawn in (the pixels held may be fewer).
    QSize PictureSize() const { return m_full; }
    // The device pixels of the screen the viewer covers: what it decodes to.
    QSize ScreenBox() const;
    // List mode: the thumbnails paged through (the focused item is the one
    // shown).
    void SetThumbList(CThumbList* list) { m_pList = list; }

    // Design mode: the opener steps through its rows (key: Qt::Key_PageUp,
    // _PageDown, _Home, _End) and shows the new picture (ShowFile or
    // SetPicture); and draws its objects over the fitted picture at the
    // given scale.
    bool m_bDesignMode = false;
    std::function<void(int key)> designStep;
    std::function<void(QPainter&, const QRect& pictureRect, double scale)> drawOverlay;

    bool IsHintShown() const { return m_bHintShown; }
    // Whether the hint as last drawn lay over the picture.
    bool HintCoversPicture() const { return m_bHintCovers; }
    // Where the picture is drawn in a client area of that size.
    QRect PictureRect(const QSize& client) const;
    // Where the hint is drawn; `layout` gives its size when wrapped to at
    // most a width. In the margin above or below the picture, or in the bar
    // beside it with the hint wrapped to the bar, when one holds it; else
    // along the picture's top edge: never over its middle, where the
    // watermark is looked at, nor its bottom, where a copyright line goes.
    QRect HintRect(const QSize& client, const std::function<QSize(int width)>& layout) const;

    // Handlers (public for tests).
    void OnTimer();
    void OnKeyDown(int key);

    // Loads a file as the viewer shows it (type from its extension), for a
    // box of device pixels when one is given; an unreadable file gives an
    // empty picture.
    static std::unique_ptr<CxImage> LoadPicture(const QString& path, QSize box = {});

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QWidget* m_pOwner;
    std::unique_ptr<CxImage> m_pPicture;
    QSize m_full;
    CThumbList* m_pList = nullptr;
    QTimer m_timer;
    int m_nTickCount = 0;
    bool m_bHintShown = true;
    bool m_bHintCovers = false;
    // The decode of the file to show (last: it stops before the rest goes).
    std::unique_ptr<CBackgroundJob> m_job;
};

}  // namespace ombrevane
