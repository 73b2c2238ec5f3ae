#include "quillane/layout/dialogs/imageinfodlg.h"

#include "platform/image/ops/resample.h"
#include "quillane/document/quillanedoc.h"

#include "common/imageeditop.h"
#include "common/thumbs/pathitem.h"
#include "common/widgets/xpbutton.h"
#include "platform/image/exiforientation.h"
#include "platform/image/picturesource.h"
#include "platform/image/qimageconversion.h"
#include "platform/image/ximage.h"

#include <QDateTime>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

namespace quillane {

CImageInfoDlg::CImageInfoDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ImageInfoDlg"));
    setWindowTitle(tr("Image Info"));
    auto* group = new QGroupBox(tr("Image Information"), this);
    auto* form = new QFormLayout;
    m_pPathEdit = new QLineEdit(group);
    form->addRow(tr("Path:"), m_pPathEdit);
    const char* labels[7] = {QT_TR_NOOP("Format:"), QT_TR_NOOP("Width:"),      QT_TR_NOOP("Height:"),
                             QT_TR_NOOP("Colors:"), QT_TR_NOOP("Resolution:"), QT_TR_NOOP("File Size:"),
                             QT_TR_NOOP("Date:")};
    for (int i = 0; i < 7; ++i) {
        m_pEdits[i] = new QLineEdit(group);
        m_pEdits[i]->setReadOnly(true);
        m_pEdits[i]->setAccessibleName(tr(labels[i]).chopped(1));
        form->addRow(tr(labels[i]), m_pEdits[i]);
    }
    m_pPathEdit->setReadOnly(true);
    m_pPathEdit->setAccessibleName(tr("Path"));
    m_pPathEdit->setMinimumWidth(260);
    m_pPreview = new QWidget(group);
    m_pPreview->setFixedSize(180, 180);
    m_pPreview->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* inner = new QHBoxLayout(group);
    inner->addWidget(m_pPreview, 0, Qt::AlignTop);
    inner->addLayout(form, 1);

    QHBoxLayout* buttons = CXPButton::OkCancelRow(this);
    auto* top = new QVBoxLayout(this);
    top->addWidget(group);
    top->addLayout(buttons);
}

CImageInfoDlg::~CImageInfoDlg() = default;

QString CImageInfoDlg::FileSizeText(uint64_t size) {
    QString digits = QString::number(size);
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3) digits.insert(i, QLatin1Char(','));
    return tr("%1 bytes").arg(digits);
}

QString CImageInfoDlg::ColorsText(unsigned bitCount) {
    const uint64_t c = bitCount >= 63 ? (uint64_t(1) << 62) : (uint64_t(1) << bitCount);
    if (c < 1024) return QString::number(c);
    if (c < 1048576) return QStringLiteral("%1K").arg(c / 1024);
    return QStringLiteral("%1M").arg(c / 1048576);
}

QRect CImageInfoDlg::FitRect(const QRect& area, int width, int height) {
    const int64_t W = area.width(), H = area.height();
    if (width <= 0 || height <= 0 || W <= 0 || H <= 0) return QRect();
    int64_t w, h;
    if (H * width >= int64_t(height) * W) {
        w = W;
        h = height * W / width;
    } else {
        w = width * H / height;
        h = H;
    }
    return QRect(int(area.left() + (W - w) / 2), int(area.top() + (H - h) / 2), int(w), int(h));
}

int CImageInfoDlg::exec() {
    OnInitDialog();
    return QDialog::exec();
}

void CImageInfoDlg::OnInitDialog() {
    m_pPathEdit->setText(m_strPath);
    // Only the kinds of picture the program reads are described.
    if (CxFormatOfName(m_strPath) == ImageFormat::Unknown) return;
    auto picture = std::make_unique<CxImage>();
    // One open for the header and the picture.
    CxPictureSource source;
    CxPictureHeader head;
    if (!source.Open(m_strPath)) return;
    // The size, depth and orientation where the format has a header reader;
    // nothing is decoded for them.
    const bool headed = source.HeaderOnly(head) == CxHeaderAnswer::Read && head.width > 0 && head.height > 0;
    const bool swaps = ximage::OrientationSwapsSides(head.orientation);
    // Only what the preview shows is decoded: a codec that reduces while
    // reading makes the picture no larger than the preview's pixels. The
    // facts are the whole picture's: the header's, else those the decode
    // keeps of the whole picture beside the reduced one (a reduced depth
    // may differ: a 16-colour BMP is reduced in 256).
    const QSize box = (QSizeF(m_pPreview->size()) * m_pPreview->devicePixelRatioF()).toSize();
    if (!source.Decode(*picture, CxPictureSource::ReducedTo(box, swaps)) || !picture->IsValid()) return;
    const unsigned bpp = headed && head.bpp
                             ? head.bpp
                             : unsigned(picture->GetOrignBpp() ? picture->GetOrignBpp() : picture->GetBpp());
    m_strColors = ColorsText(bpp);
    // A file that stores no resolution (a GIF; a JPEG without density
    // units) counts as 72 DPI, not the library's default.
    const long dpi = picture->HasResolution() ? picture->GetXDPI() : 0;
    m_strResolution = QStringLiteral("%1 DPI").arg(dpi <= 1 ? 72 : dpi);
    const QSize stored = headed
                             ? QSize(int(head.width), int(head.height))
                             : QSize(int(picture->GetOrignWidth() ? picture->GetOrignWidth() : picture->GetWidth()),
                                     int(picture->GetOrignHeight() ? picture->GetOrignHeight() : picture->GetHeight()));
    // A photo a camera stored on its side is shown and measured upright, as
    // the status bar and Image Properties tell it.
    const QSize full = swaps ? stored.transposed() : stored;
    TurnUpright(*picture, head.orientation);
    // A format decoded whole is brought down to the preview's size.
    const QSize fit = full.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    if (int64_t(picture->GetWidth()) > 2 * fit.width() && int64_t(picture->GetHeight()) > 2 * fit.height())
        ximage::Resample(*picture, fit.width(), fit.height(), RS_BILINEAR);
    m_strWidth = tr("%1 Pixel").arg(full.width());
    m_strHeight = tr("%1 Pixel").arg(full.height());
    CPathItem item(m_strPath);
    // The whole size: files of 4 GB and more are told as they are.
    m_strFileSize = FileSizeText(item.GetFileSize());
    m_strFormat = item.GetFileTypeName();
    const QDateTime written = item.GetFileTime(2);
    m_strDate = written.isValid() ? written.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString();
    const QString* texts[7] = {&m_strFormat,     &m_strWidth,    &m_strHeight, &m_strColors,
                               &m_strResolution, &m_strFileSize, &m_strDate};
    for (int i = 0; i < 7; ++i) m_pEdits[i]->setText(*texts[i]);
    m_pPicture = std::move(picture);
}

void CImageInfoDlg::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    if (!m_pPicture) return;
    const QRect area(m_pPreview->mapTo(this, QPoint(0, 0)), m_pPreview->size());
    const QRect r = FitRect(area, int(m_pPicture->GetWidth()), int(m_pPicture->GetHeight()));
    if (r.isEmpty()) return;
    QPainter p(this);
    p.drawImage(r, ximage::ToQImage(*m_pPicture));
    const QRect frame = r.adjusted(-1, -1, 0, 0);
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawLine(frame.topLeft(), frame.topRight());
    p.drawLine(frame.topLeft(), frame.bottomLeft());
    p.setPen(Qt::white);
    p.drawLine(frame.bottomLeft(), frame.bottomRight());
    p.drawLine(frame.topRight(), frame.bottomRight());
}

}  // namespace quillane
