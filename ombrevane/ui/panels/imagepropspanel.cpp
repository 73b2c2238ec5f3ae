/*
 * Runs the properties panel for picture objects: a preview, the picture's path with a browse
 * button, a transparency slider and the anchor controls set up by CPropsPanel. LoadFromObject
 * fills the controls under a LoadGuard, so the slider's handler sees Loading() and writes nothing
 * back. User edits go to the first selected picture and raise ObjectsEdited. Browsing picks a file
 * through a replaceable chooser, reads it once, remembers its folder in the profile, and gives the
 * same picture to both the preview and the object. The preview is painted from an event filter.
 */
#include "ombrevane/ui/panels/imagepropspanel.h"

#include "ombrevane/core/drawimage.h"
#include "ombrevane/core/watermarkdesign.h"
#include "ombrevane/ui/examplepicture.h"
#include "ombrevane/ui/tools/canvashost.h"
#include "platform/fileio/filenames.h"
#include "platform/image/codecs/codectable.h"
#include "platform/image/picturesource.h"
#include "platform/image/qimageconversion.h"
#include "platform/image/ximage.h"
#include "platform/profile/profile.h"
#include "platform/ui/messagebox.h"
#include "platform/widgets/filedlg.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStandardPaths>

#include <algorithm>

namespace ombrevane {

namespace {

// The chooser set by InstallFileChooser; while it is null, OnBrowse uses the file dialog.
CImagePropsPanel::FileChooser s_fileChooser = nullptr;

const char* const kLogoFolderKey = "LogoFolder";

QString ChooseWithFileDialog(QWidget* owner, const QString& folder, const QStringList& filters,
                             const QString& selected) {
    QString chosenFilter = selected;
    // The chosen filter is written to a local copy and then dropped, so the caller's value is left
    // as it was.
    return CFileDlg::GetOpenFileName(owner, QString(), folder, filters, &chosenFilter);
}

// The patterns of a filter in both cases: names on this system are case
// sensitive, and cameras write upper-case ones.
QString Patterns(const QStringList& patterns) {
    // Example: {"*.png"} gives " (*.png *.PNG)".
    QStringList out;
    for (const QString& p : patterns) out << p << p.toUpper();
    return QStringLiteral(" (") + out.join(u' ') + u')';
}

// The logo rows after the first, which lists every format the codec table
// reads; each row's patterns are the table's.
struct LogoFileType {
    ImageFormat format;
    const char* label;
};
constexpr LogoFileType kLogoTypes[] = {
    {ImageFormat::Bmp, QT_TRANSLATE_NOOP("ombrevane::CImagePropsPanel", "Bitmap Files")},
    {ImageFormat::Gif, QT_TRANSLATE_NOOP("ombrevane::CImagePropsPanel", "GIF Files")},
    {ImageFormat::Jpg, QT_TRANSLATE_NOOP("ombrevane::CImagePropsPanel", "JPEG Files")},
    {ImageFormat::Tif, QT_TRANSLATE_NOOP("ombrevane::CImagePropsPanel", "TIFF Files")},
    {ImageFormat::Png, QT_TRANSLATE_NOOP("ombrevane::CImagePropsPanel", "PNG Files")},
};

}  // namespace

// Swaps in the new chooser and returns the old one, so a caller can restore it; passing null
// brings back the file dialog.
CImagePropsPanel::FileChooser CImagePropsPanel::InstallFileChooser(FileChooser chooser) {
    FileChooser previous = s_fileChooser;
    s_fileChooser = chooser;
    return previous;
}

QString CImagePropsPanel::LogoFolder() {
    // Kept in a form the settings file holds whatever the folder's bytes.
    QString kept = fileio::NameOfStoredText(
        CProfile::GetProfileString(QLatin1String(kDesignSection), QLatin1String(kLogoFolderKey)));
    // A stored folder that no longer exists falls through to the pictures folder, and then to the
    // home folder.
    if (fileio::IsFolder(kept)) return kept;
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return QFileInfo(pictures).isDir() ? pictures : QDir::homePath();
}

CImagePropsPanel::CImagePropsPanel(const ICanvasHost* canvas, QWidget* parent) : CPropsPanel(canvas, parent) {
    QWidget* c = m_content;
    m_preview = new QWidget(c);
    m_preview->resize(286, 200);
    m_preview->installEventFilter(this);
    m_fileLabel = new QLabel(tr("FileName:"), c);
    m_fileLabel->resize(m_fileLabel->sizeHint());
    m_pathEdit = new QLineEdit(c);
    m_pathEdit->setReadOnly(true);
    m_pathEdit->resize(250, 22);
    m_browse = new QPushButton(tr("..."), c);
    m_browse->resize(32, 22);
    m_transparencyLabel = new QLabel(tr("Transparency:"), c);
    m_transparencyLabel->resize(m_transparencyLabel->sizeHint());
    m_transparency = new QSlider(Qt::Horizontal, c);
    m_transparency->setRange(0, 100);
    m_transparency->setValue(0);
    m_transparency->setPageStep(10);
    m_transparency->resize(270, 20);
    m_baseGroup->resize(200, 100);

    connect(m_transparency, &QSlider::valueChanged, this, [this](int value) {
        if (Loading()) return;
        // Only the first selected picture takes the value, yet the signal is emitted even when no
        // picture is selected.
        if (auto* img = dynamic_cast<CDrawImage*>(FirstSelected())) img->m_nTransparency = value;
        emit ObjectsEdited();
    });
    connect(m_browse, &QPushButton::clicked, this, &CImagePropsPanel::OnBrowse);

    // Before any object is loaded, the preview shows the sample picture and the controls are
    // disabled.
    LoadPreview(ExamplePicturePath());
    EnableControls(false);
    GuardWheelFields();
    LayOut();
}

bool CImagePropsPanel::Edits(const CDrawObj* obj) const { return dynamic_cast<const CDrawImage*>(obj) != nullptr; }

void CImagePropsPanel::LoadPreview(const QString& path) {
    m_path = path;
    CxImage img;
    // The file is tried first. The drawn sample stands in only when the path that failed is the
    // sample's own path; any other failure leaves the preview empty.
    if (ximage::Load(img, path) && img.IsValid())
        m_previewImage = ximage::ToQImage(img);
    else if (path == ExamplePicturePath())
        m_previewImage = ExamplePicture();
    else
        m_previewImage = QImage();  // the frame shows white
    m_pathEdit->setText(path);
    m_preview->update();
}

void CImagePropsPanel::LoadFromObject(const CDrawObj* obj) {
    const auto* img = dynamic_cast<const CDrawImage*>(obj);
    if (!img) return;
    LoadGuard guard(this);
    // Clamped to the slider's 0 to 100 range.
    m_transparency->setValue(std::clamp(int(img->m_nTransparency), 0, 100));
    m_path = img->m_strPath;
    m_pathEdit->setText(m_path);
    // The object's own picture is the file as it was read.
    m_previewImage = img->HasImage() ? img->GetImage() : QImage();
    LoadAnchorGroup(*img);
    m_preview->update();
}

void CImagePropsPanel::EnableControls(bool enable) {
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_fileLabel, m_pathEdit, m_browse, m_transparencyLabel, m_transparency})
        w->setEnabled(enable);
    EnableAnchorGroup(enable);
}

void CImagePropsPanel::OnBrowse() {
    // The first filter lists every readable pattern and is the one preselected; one row per entry
    // of kLogoTypes follows, with its label translated at run time.
    QStringList filters = {tr("All Format Files") + Patterns(CxReadablePatterns())};
    for (const LogoFileType& t : kLogoTypes) filters << tr(t.label) + Patterns(CxFormatPatterns(t.format));
    // Every picture type at first: logos are mostly PNG with transparency.
    FileChooser choose = s_fileChooser ? s_fileChooser : &ChooseWithFileDialog;
    // The chooser opens in the folder a logo last came from, or in LogoFolder's fallbacks.
    const QString path = choose(window(), LogoFolder(), filters, filters[0]);
    if (path.isEmpty()) return;
    ChooseFile(path);
}

void CImagePropsPanel::ChooseFile(const QString& path) {
    // Read once: the preview and the object share the picture.
    CDrawImage chosen;
    QString error;
    // A failed load leaves m_path, the preview, the profile and the object as they were.
    if (!chosen.LoadImageFile(path, &error)) {
        // The object keeps its picture, the panel its preview.
        AfxMessageBox(tr("The picture [%1] can't be used:\r\n%2").arg(QDir::toNativeSeparators(path), error),
                      MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    m_path = path;
    // Only the folder is remembered, in the stored form that LogoFolder converts back when it
    // reads it.
    CProfile::WriteProfileString(QLatin1String(kDesignSection), QLatin1String(kLogoFolderKey),
                                 fileio::StoredTextOfName(QFileInfo(path).absolutePath()));
    m_previewImage = chosen.GetImage();
    m_pathEdit->setText(path);
    // The object gets the path and the picture already read, not a second read of the file.
    if (auto* img = dynamic_cast<CDrawImage*>(FirstSelected())) {
        img->m_strPath = path;
        img->SetImage(chosen.GetImage());
    }
    m_preview->update();
    emit ObjectsEdited();
}

CRect CImagePropsPanel::CalcFitRect(int width, int height, const CRect& frame) {
    return CalcFitRectCentred(width, height, frame, FitActual, true);
}

bool CImagePropsPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_preview && event->type() == QEvent::Paint) {
        PaintPreview();
        // Returning true keeps the widget's own paint handling from running; every other event
        // goes to the base class.
        return true;
    }
    return CPropsPanel::eventFilter(watched, event);
}

void CImagePropsPanel::PaintPreview() {
    QPainter p(m_preview);
    const QRect r = m_preview->rect();
    // Sunken frame, white interior.
    p.setPen(palette().color(QPalette::Dark));
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(palette().color(QPalette::Light));
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
    const QRect inner = r.adjusted(1, 1, -1, -1);
    p.fillRect(inner, Qt::white);
    // An empty or zero-sized picture leaves just the white frame.
    if (m_previewImage.isNull() || m_previewImage.width() <= 0 || m_previewImage.height() <= 0) return;
    // The inner area given as left, top, right and bottom, with right = left + width and bottom =
    // top + height.
    const CRect frame(inner.left(), inner.top(), inner.left() + inner.width(), inner.top() + inner.height());
    const CRect dest = CalcFitRect(m_previewImage.width(), m_previewImage.height(), frame);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.drawImage(dest.ToQRect(), m_previewImage);
}

void CImagePropsPanel::LayOut() {
    // Places a widget at x, gap pixels below another widget's bottom edge, so each row follows the
    // sizes and positions set above it.
    auto below = [](QWidget* w, int x, const QWidget* above, int gap) {
        w->move(x, above->y() + above->height() + gap);
    };
    m_preview->move(6, 20);
    below(m_fileLabel, 6, m_preview, 5);
    below(m_pathEdit, 6, m_fileLabel, 3);
    m_browse->move(m_pathEdit->x() + m_pathEdit->width() + 1, m_pathEdit->y());
    below(m_transparencyLabel, 6, m_browse, 10);
    below(m_transparency, 10, m_transparencyLabel, 5);
    below(m_baseGroup, 3, m_transparency, 10);
    // Placed 18 pixels lower than the group box's top, so it lies inside the box.
    below(m_anchor, 22, m_transparency, 10 + 18);
    below(m_hLabel, 11, m_anchor, 10 + 3);
    m_hLabel->resize(m_hLabel->sizeHint());
    m_vLabel->resize(m_vLabel->sizeHint());
    // Both offset fields start one pixel to the right of the wider of the two labels, so the two
    // spin boxes line up.
    const int spinX = std::max(m_hLabel->x() + m_hLabel->width(), 6 + m_vLabel->width()) + 1;
    below(m_hOffset, spinX, m_anchor, 10);
    m_hUnit->move(m_hOffset->x() + m_hOffset->width() + 3, m_hOffset->y());
    below(m_vLabel, 6, m_hOffset, 10 + 3);
    below(m_vOffset, spinX, m_hOffset, 10);
    m_vUnit->move(m_vOffset->x() + m_vOffset->width() + 3, m_vOffset->y());
    // The group reaches 8 pixels past the vertical unit label, measured from the group's x of 3,
    // and is never narrower than 165; its bottom lies 8 pixels under the vertical offset field.
    m_baseGroup->resize(std::max(165, m_vUnit->x() + m_vUnit->width() + 8 - 3),
                        m_vOffset->y() + m_vOffset->height() + 8 - m_baseGroup->y());
}

}  // namespace ombrevane
