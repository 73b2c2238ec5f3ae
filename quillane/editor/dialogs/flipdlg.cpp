/*
 * Shows a fitted copy of the picture with Mirror and Flip toggle buttons. Each toggle flips or
 * mirrors that copy in place and stores the button's state in m_bFlip or m_bMirror; the source
 * picture is never changed.
 */
#include "quillane/editor/dialogs/flipdlg.h"

#include "common/widgets/xpbutton.h"
#include "platform/image/ops/transform.h"
#include "platform/image/ximage.h"
#include "quillane/editor/dialogs/imagepreview.h"
#include "quillane/editor/editoricons.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillane {

CFlipDlg::CFlipDlg(CxImage* source, QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Flip"));
    setObjectName(QStringLiteral("FlipDialog"));

    auto* preview = new QGroupBox(tr("Preview"), this);
    m_pPreview = new CImagePreview(preview);
    m_pPreview->setAccessibleName(tr("Preview"));
    (new QVBoxLayout(preview))->addWidget(m_pPreview);

    auto* group = new QGroupBox(tr("Flip/Mirror"), this);
    m_pMirror = new QPushButton(EditorIcon(EditorIconKind::Mirror), tr("Mirror"), group);
    m_pFlip = new QPushButton(EditorIcon(EditorIconKind::Flip), tr("Flip"), group);
    for (QPushButton* b : {m_pMirror, m_pFlip}) {
        b->setCheckable(true);
        b->setIconSize(QSize(24, 24));
    }
    auto* gl = new QHBoxLayout(group);
    gl->addWidget(m_pMirror);
    gl->addWidget(m_pFlip);

    QHBoxLayout* buttons = CXPButton::OkCancelRow(this);
    auto* main = new QVBoxLayout(this);
    main->addWidget(preview);
    main->addWidget(group);
    main->addLayout(buttons);
    main->setSizeConstraint(QLayout::SetFixedSize);

    // The dialog owns the copy and the preview widget only points at it, so the copy must live as
    // long as the dialog.
    m_pPreviewImage = CImagePreview::FittedCopy(source);
    m_pPreview->SetImage(m_pPreviewImage.get());
    connect(m_pFlip, &QPushButton::toggled, this, [this](bool on) {
        m_bFlip = on ? 1 : 0;
        // Each toggle applies the flip once more, and flipping twice restores the copy, so the
        // preview stays in step with the button. An empty copy is left alone.
        if (m_pPreviewImage->IsValid()) ximage::Flip(*m_pPreviewImage);
        m_pPreview->update();
    });
    connect(m_pMirror, &QPushButton::toggled, this, [this](bool on) {
        m_bMirror = on ? 1 : 0;
        if (m_pPreviewImage->IsValid()) ximage::Mirror(*m_pPreviewImage);
        m_pPreview->update();
    });
}

CFlipDlg::~CFlipDlg() = default;

}  // namespace quillane
