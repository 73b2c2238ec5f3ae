/*
 * Shows one picture at a time, fitted to the client area over a flat ground, with a timed red key
 * hint and, while a file decodes, a notice. ShowFile clears the current picture and starts a
 * background decode sized to the screen's device pixels; the decode's result goes to SetPicture,
 * which cancels any decode still pending. Keys and the wheel both go through OnKeyDown, which
 * either lets the opener step its rows in design mode or moves the thumbnail list's focus and
 * shows that file. A one-second timer counts ticks until the hint is taken down.
 */
#include "ombrevane/ui/dialogs/fullscreenviewdlg.h"

#include "ombrevane/ui/thumblist.h"

#include "common/backgroundjob.h"
#include "common/fitimagerect.h"

#include "platform/image/memorybudget.h"
#include "platform/image/qimageconversion.h"
#include "platform/image/ximage.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>

namespace ombrevane {

// Parented to the owner's top-level window and frameless; the owner itself is kept to pick the
// screen in ScreenBox and showEvent.
CFullScreenViewDlg::CFullScreenViewDlg(QWidget* owner)
    : QDialog(owner ? owner->window() : nullptr, Qt::FramelessWindowHint),
      m_pOwner(owner),
      m_job(std::make_unique<CBackgroundJob>()) {
    setWindowTitle(tr("View image"));
    // paintEvent fills the whole rect itself, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // One tick a second: kHintTicks gives ten seconds and kCoveringHintTicks three; once the hint
    // goes, the timer stays stopped.
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &CFullScreenViewDlg::OnTimer);
    m_timer.start();
}

CFullScreenViewDlg::~CFullScreenViewDlg() = default;

void CFullScreenViewDlg::SetPicture(std::unique_ptr<CxImage> picture, QSize full) {
    // Cancelling first keeps a decode started by an earlier ShowFile from replacing the picture
    // given here.
    m_job->Cancel();
    m_pPicture = std::move(picture);
    // An empty `full` falls back to the pixels held; with a null or invalid picture m_full stays
    // empty, and PictureRect then draws nothing.
    if (full.isEmpty() && m_pPicture && m_pPicture->IsValid())
        full = QSize(int(m_pPicture->GetWidth()), int(m_pPicture->GetHeight()));
    m_full = full;
    update();
}

void CFullScreenViewDlg::ShowFile(const QString& path, QuarterTurn turn) {
    // The old picture goes at once, and with no picture shown paintEvent can draw the loading
    // notice.
    SetPicture(nullptr);
    const QSize box = ScreenBox();
    // The worker captures path, box and turn by value and does not touch the dialog.
    m_job->Start<ViewPicture>(
        [path, box, turn](const CStop& stop) {
            // What the decode holds is reserved while it runs.
            CxMemoryReservation held;
            return LoadViewPicture(path, box, turn, 0, &held, &stop);
        },
        [this](ViewPicture& got) { SetPicture(std::move(got)); });
}

bool CFullScreenViewDlg::IsDecoding() const { return m_job->Busy(); }

// A large picture takes seconds: the screen says what it waits for.
QString CFullScreenViewDlg::Notice() const { return IsDecoding() ? tr("Loading the picture...") : QString(); }

QSize CFullScreenViewDlg::ScreenBox() const {
    // The owner's screen is preferred because showEvent moves the viewer there. Example: 1920x1080
    // at ratio 1.5 gives a 2880x1620 box.
    const QWidget* on = m_pOwner ? m_pOwner : this;
    const QScreen* screen = on->screen();
    if (!screen) return {};
    return (QSizeF(screen->geometry().size()) * screen->devicePixelRatio()).toSize();
}

std::unique_ptr<CxImage> CFullScreenViewDlg::LoadPicture(const QString& path, QSize box) {
    ViewPicture picture = LoadViewPicture(path, box);
    // An unreadable file gives an empty CxImage rather than null, so callers test IsValid only.
    return picture.image ? std::move(picture.image) : std::make_unique<CxImage>();
}

void CFullScreenViewDlg::showEvent(QShowEvent* event) {
    // The screen of the window it was opened from, all of it.
    if (m_pOwner && m_pOwner->screen() && windowHandle()) windowHandle()->setScreen(m_pOwner->screen());
    if (!isFullScreen()) setWindowState(windowState() | Qt::WindowFullScreen);
    QDialog::showEvent(event);
}

void CFullScreenViewDlg::OnTimer() {
    ++m_nTickCount;
    // The covering limit applies only when the last paint found the hint over the picture; either
    // limit stops the timer and repaints without the hint.
    if (m_nTickCount >= kHintTicks || (m_bHintShown && m_bHintCovers && m_nTickCount >= kCoveringHintTicks)) {
        m_timer.stop();
        m_bHintShown = false;
        update();
    }
}

void CFullScreenViewDlg::OnKeyDown(int key) {
    // Other keys are ignored here; keyPressEvent still hands them to QDialog, so Escape closes.
    if (key != Qt::Key_PageUp && key != Qt::Key_PageDown && key != Qt::Key_Home && key != Qt::Key_End) return;
    if (m_bDesignMode) {
        // The opener steps and shows its own picture; the repaint happens even with no designStep
        // set.
        if (designStep) designStep(key);
        update();
        return;
    }
    if (!m_pList) return;
    const int focused = m_pList->GetFocusedItem();
    if (focused < 0) return;
    int target = focused;
    if (key == Qt::Key_PageUp) target = focused - 1;
    if (key == Qt::Key_PageDown) target = focused + 1;
    if (key == Qt::Key_Home) target = 0;
    if (key == Qt::Key_End) target = m_pList->GetItemCount() - 1;
    CThumbListItem* item = m_pList->GetItem(target);
    // Home on the first item or End on the last leaves target equal to focused, so nothing is
    // reloaded.
    if (!item || target == focused) return;
    m_pList->SetFocusedItem(target);
    ShowFile(item->GetFullPath());
}

QRect CFullScreenViewDlg::PictureRect(const QSize& client) const {
    if (!m_pPicture || !m_pPicture->IsValid() || m_full.isEmpty()) return {};
    // Placed as the whole picture would be: a small picture keeps its size.
    const CRect r = FitImageRect(m_full.width(), m_full.height(), CRect(0, 0, client.width(), client.height()));
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

QRect CFullScreenViewDlg::HintRect(const QSize& client, const std::function<QSize(int)>& layout) const {
    constexpr int kGap = 10;
    const QRect area(QPoint(0, 0), client);
    const QRect pic = PictureRect(client);
    // Its lines as written, as wide as they come.
    QRect box(QPoint(0, 0), layout(std::max(1, client.width() - 2 * kGap)));
    box.moveCenter(area.center());
    if (pic.isEmpty()) return box;
    const int above = pic.top(), below = client.height() - (pic.top() + pic.height());
    // The margin must hold the hint plus a gap on each side. Example: picture top 200, hint 60
    // tall: 200 ≥ 80, so the hint's top is (200-60)/2 = 70.
    if (above >= box.height() + 2 * kGap) {
        box.moveTop((above - box.height()) / 2);
        return box;
    }
    if (below >= box.height() + 2 * kGap) {
        box.moveTop(client.height() - below + (below - box.height()) / 2);
        return box;
    }
    // The wider of the bars beside the picture, the hint wrapped to it.
    const int left = pic.left(), right = client.width() - (pic.left() + pic.width());
    const QRect bar = right > left ? QRect(pic.left() + pic.width(), 0, right, client.height())
                                   : QRect(0, 0, left, client.height());
    if (bar.width() > 2 * kGap) {
        QRect side(QPoint(0, 0), layout(bar.width() - 2 * kGap));
        // The wrapped hint is used only if it fits the bar with its gaps in both directions.
        if (side.width() <= bar.width() - 2 * kGap && side.height() <= bar.height() - 2 * kGap) {
            side.moveCenter(bar.center());
            return side;
        }
    }
    box.moveTop(pic.top() + kGap);
    return box;
}

void CFullScreenViewDlg::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(192, 200, 192));
    const QRect pic = PictureRect(size());
    if (!pic.isEmpty()) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(pic, ximage::ToQImage(*m_pPicture));
    }
    constexpr int kFlags = Qt::AlignCenter | Qt::TextWordWrap;
    QRect hintBox;
    if (m_bHintShown) {
        const QString hint = tr(kHint);
        const QFontMetrics fm = p.fontMetrics();
        hintBox = HintRect(size(), [&fm, &hint](int width) {
            // Lines are capped at 490 pixels wide; 100000 only bounds the height so wrapping is
            // never cut off.
            return fm.boundingRect(QRect(0, 0, std::min(width, 490), 100000), kFlags, hint).size();
        });
        // Recorded while painting so OnTimer can shorten the hint's life; it reflects the last
        // paint only.
        m_bHintCovers = hintBox.intersects(pic);
        p.setPen(Qt::black);
        // Drawn in black one pixel off, then in red, for a shadow.
        p.drawText(hintBox.translated(1, 1), kFlags, hint);
        p.setPen(QColor(255, 0, 0));
        p.drawText(hintBox, kFlags, hint);
    }
    if (const QString notice = Notice(); !notice.isEmpty() && pic.isEmpty()) {
        // In the middle of the screen, below the hint when that is there.
        constexpr int kGap = 10;
        const QRect area = rect().adjusted(kGap, kGap, -kGap, -kGap);
        QRect box = p.fontMetrics().boundingRect(area, kFlags, notice);
        box.moveCenter(rect().center());
        if (!hintBox.isEmpty() && box.intersects(hintBox)) box.moveTop(hintBox.bottom() + 1 + kGap);
        p.setPen(Qt::black);
        p.drawText(box, kFlags, notice);
    }
    if (m_bDesignMode && drawOverlay && !pic.isEmpty())
        drawOverlay(p, pic, double(pic.width()) / double(m_full.width()));
}

void CFullScreenViewDlg::keyPressEvent(QKeyEvent* event) {
    OnKeyDown(event->key());
    QDialog::keyPressEvent(event);  // Escape closes
}

void CFullScreenViewDlg::wheelEvent(QWheelEvent* event) {
    // Wheel down pages forward, wheel up back.
    OnKeyDown(event->angleDelta().y() < 0 ? Qt::Key_PageDown : Qt::Key_PageUp);
    event->accept();
}

void CFullScreenViewDlg::mouseDoubleClickEvent(QMouseEvent*) { accept(); }

}  // namespace ombrevane
