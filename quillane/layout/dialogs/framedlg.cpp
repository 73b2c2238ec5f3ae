/*
 * Lets the user pick a frame picture for a picture object. A CFrameList shows the frame folder,
 * and a CPicturePreview draws the object as the passed values describe it. The list's selection
 * model drives OnListClicked, which loads the picked file and hands it to the preview's look.
 * m_framePath and m_frame are kept in step: a path is cleared whenever its file yields no picture,
 * so FramePath and FrameImage agree after OK.
 */
#include "quillane/layout/dialogs/framedlg.h"

#include "common/programdata.h"
#include "common/widgets/hyperlinkstatic.h"
#include "common/widgets/xpbutton.h"
#include "platform/profile/profile.h"
#include "platform/ui/messagebox.h"
#include "quillane/layout/dialogs/framelist.h"
#include "quillane/layout/dialogs/picturepreview.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <cmath>

namespace quillane {

CFrameDlg::CFrameDlg(const CImagePropertiesExchange& values, QWidget* parent, const QString& frameFolder)
    : QDialog(parent), m_framePath(values.framePath) {
    setObjectName(QStringLiteral("FrameDlg"));
    setWindowTitle(tr("Frame"));

    auto* select = new QGroupBox(tr("Select Frame"), this);
    auto* selectLayout = new QVBoxLayout(select);
    m_list = new CFrameList(select);
    m_list->setAccessibleName(tr("Frames"));
    m_list->setMinimumSize(380, 330);
    m_list->SetIconSpacing(120, 109);
    m_list->ActivateIconView();
    selectLayout->addWidget(m_list);
    m_more = new CHyperlinkStatic(tr("Download More Frame..."), MoreFramesAddress(), select);
    selectLayout->addWidget(m_more);

    auto* previewBox = new QGroupBox(tr("Preview"), this);
    auto* previewLayout = new QVBoxLayout(previewBox);
    m_preview = new CPicturePreview(previewBox);
    m_preview->setFixedSize(200, 200);
    m_preview->SetObject(values.object);
    previewLayout->addWidget(m_preview);
    previewLayout->addStretch(1);

    CPicturePreview::Look& look = m_preview->GetLook();
    look.image = LoadPreviewPicture(values.imagePath, values.imageEdits);
    look.backColor = values.backColor;
    look.lineColor = values.lineColor;
    look.lineStyle = values.lineStyle;
    look.lineSides = values.lineSides;
    // The weight is scaled to preview pixels and rounded, never below 1. Weight 2 at scale 0.3
    // gives lround(0.6) = 1, and weight 0.5 at that scale gives 0, raised to 1.
    look.lineWeight = std::max(1, int(std::lround(values.lineWeight * m_preview->Scale())));
    // Without a caption the preview draws no caption band.
    look.captionMm = values.hasCaption ? values.captionHeight.toDouble() : 0.0;
    look.transparent = values.transparencySwitch != 0;
    look.fitMode = values.fitMode;
    // The pan offsets in preview pixels (the cell's scale).
    look.panX = int(values.panX * m_preview->Scale());
    look.panY = int(values.panY * m_preview->Scale());

    auto* ok = new CXPButton(tr("OK"), this);
    ok->setDefault(true);
    auto* cancel = new CXPButton(tr("Cancel"), this);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(previewBox);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* top = new QHBoxLayout(this);
    top->addWidget(select, 1);
    top->addLayout(buttons);

    // A missing or unreadable folder only warns: the dialog still opens, with an empty list and
    // the current frame.
    if (!m_list->SetFolder(frameFolder)) AfxMessageBox(tr("Could not find frame folder."), MB_OK);
    // The current frame, when it has a file, and its row when it is listed.
    m_frame = LoadPreviewPicture(m_framePath);
    if (!m_frame) m_framePath.clear();
    look.frame = m_frame;
    // FindPath also returns -1 for an empty path, so with no frame no row is selected.
    const int row = m_list->FindPath(m_framePath);
    if (row >= 0) {
        const QModelIndex index = m_list->model()->index(row, 0);
        m_list->setCurrentIndex(index);
        m_list->scrollTo(index);
    }
    // Clicks and keys choose; a frame that is not listed stays chosen until
    // then.
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this, &CFrameDlg::OnListClicked);
}

CFrameDlg::~CFrameDlg() {
    // The list empties itself as it goes, after this dialog's members:
    // that is no choice of a frame.
    disconnect(m_list->selectionModel(), nullptr, this, nullptr);
}

// The default folder handed to SetFolder: ProgramDataFile's path with a trailing slash.
QString CFrameDlg::DefaultFrameFolder() {
    return ProgramDataFile(QStringLiteral("quillane"), QStringLiteral("frame")) + QLatin1Char('/');
}

QString CFrameDlg::MoreFramesAddress() {
    return CProfile::GetProfileString(QStringLiteral("Settings"), QStringLiteral("FrameAddress"),
                                      QStringLiteral("https://www.brenmoor.example/quillane/frames/"));
}

void CFrameDlg::OnListClicked() {
    const QList<int> rows = m_list->SelectedRows();
    const QString path = rows.isEmpty() ? QString() : m_list->PathAt(rows.front());
    // Nothing is done when the pick is the frame already loaded, or when both the pick and the
    // current frame are none.
    if (path == m_framePath && (m_frame || path.isEmpty())) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_frame = LoadPreviewPicture(path);
    // A file that yields no picture is no frame.
    m_framePath = m_frame ? path : QString();
    m_preview->GetLook().frame = m_frame;
    m_preview->update();
    QApplication::restoreOverrideCursor();
}

}  // namespace quillane
