#include "ombrevane/ui/dialogs/fullscreenviewdlg.h"

#include "ombrevane/core/exportoptions.h"
#include "ombrevane/ui/thumblist.h"

#include "common/fitimagerect.h"
#include "common/imageeditop.h"

#include "platform/image/ximage.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QWheelEvent>
#include <QWindow>

namespace ombrevane {

CFullScreenViewDlg::CFullScreenViewDlg(QWidget* owner)
    : QDialog(owner ? owner->window() : nullptr, Qt::FramelessWindowHint), m_pOwner(owner) {
    setWindowTitle(tr("View image"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &CFullScreenViewDlg::OnTimer);
    m_timer.start();
}

CFullScreenViewDlg::~CFullScreenViewDlg() = default;

void CFullScreenViewDlg::SetPicture(std::unique_ptr<CxImage> picture) {
    m_pPicture = std::move(picture);
    update();
}

std::unique_ptr<CxImage> CFullScreenViewDlg::LoadPicture(const QString& path) {
    auto picture = std::make_unique<CxImage>();
    if (!picture->LoadFormat(path, ImageFormat(int(GetImageTypeFromExt(path))))) picture->Destroy();
    // Shown as the list shows it: upright.
    TurnUprightAsRecorded(*picture, path);
    return picture;
}

void CFullScreenViewDlg::showEvent(QShowEvent* event) {
    // The screen of the window it was opened from, all of it.
    if (m_pOwner && m_pOwner->screen() && windowHandle()) windowHandle()->setScreen(m_pOwner->screen());
    if (!isFullScreen()) setWindowState(windowState() | Qt::WindowFullScreen);
    QDialog::showEvent(event);
}

void CFullScreenViewDlg::OnTimer() {
    ++m_nTickCount;
    if (m_nTickCount >= kHintTicks) {
        m_timer.stop();
        m_bHintShown = false;
        update();
    }
}

void CFullScreenViewDlg::OnKeyDown(int key) {
    if (key != Qt::Key_PageUp && key != Qt::Key_PageDown && key != Qt::Key_Home && key != Qt::Key_End) return;
    if (m_bDesignMode) {
        if (!designStep) return;
        if (std::unique_ptr<CxImage> next = designStep(key)) m_pPicture = std::move(next);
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
    if (!item || target == focused) return;
    m_pList->SetFocusedItem(target);
    m_pPicture = LoadPicture(item->GetFullPath());
    update();
}

QRect CFullScreenViewDlg::PictureRect(const QSize& client) const {
    if (!m_pPicture || !m_pPicture->IsValid()) return {};
    const CRect r = FitImageRect(int(m_pPicture->GetWidth()), int(m_pPicture->GetHeight()),
                                 CRect(0, 0, client.width(), client.height()));
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

QRect CFullScreenViewDlg::HintRect(const QSize& client, const QSize& hint) const {
    constexpr int kGap = 10;
    const QRect pic = PictureRect(client);
    QRect box(QPoint(0, 0), hint);
    const int x = (client.width() - hint.width()) / 2;
    const int above = pic.isEmpty() ? 0 : pic.top();
    const int below = pic.isEmpty() ? 0 : client.height() - (pic.top() + pic.height());
    if (pic.isEmpty())
        box.moveCenter(QRect(QPoint(0, 0), client).center());
    else if (above >= hint.height() + 2 * kGap)
        box.moveTopLeft(QPoint(x, (above - hint.height()) / 2));
    else if (below >= hint.height() + 2 * kGap)
        box.moveTopLeft(QPoint(x, client.height() - below + (below - hint.height()) / 2));
    else
        box.moveTopLeft(QPoint(x, client.height() - hint.height() - kGap));
    return box;
}

void CFullScreenViewDlg::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(192, 200, 192));
    const QRect pic = PictureRect(size());
    if (!pic.isEmpty()) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(pic, m_pPicture->ToQImage());
    }
    if (m_bHintShown) {
        const QString hint = tr(kHint);
        const QRect measured = p.fontMetrics().boundingRect(QRect(10, 10, 490, 190), Qt::AlignCenter, hint);
        const QRect box = HintRect(size(), measured.size());
        p.setPen(Qt::black);
        p.drawText(box.translated(1, 1), Qt::AlignCenter, hint);
        p.setPen(QColor(255, 0, 0));
        p.drawText(box, Qt::AlignCenter, hint);
    }
    if (m_bDesignMode && drawOverlay && !pic.isEmpty())
        drawOverlay(p, pic, double(pic.width()) / double(m_pPicture->GetWidth()));
}

void CFullScreenViewDlg::keyPressEvent(QKeyEvent* event) {
    OnKeyDown(event->key());
    QDialog::keyPressEvent(event);  // Escape closes
}

void CFullScreenViewDlg::wheelEvent(QWheelEvent* event) {
    OnKeyDown(event->angleDelta().y() < 0 ? Qt::Key_PageDown : Qt::Key_PageUp);
    event->accept();
}

void CFullScreenViewDlg::mouseDoubleClickEvent(QMouseEvent*) { accept(); }

}  // namespace ombrevane
