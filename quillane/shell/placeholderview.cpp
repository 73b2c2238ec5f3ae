/*
 * Draws a blank page on a grey background, scaled to fit the widget, using the document's page
 * width and height. Save As is answered with a file dialog.
 */
#include "quillane/shell/placeholderview.h"

#include "quillane/document/quillanedoc.h"

#include <QFileDialog>
#include <QPainter>

namespace quillane {

CPlaceholderView::CPlaceholderView(CQuillaneDoc& doc, QWidget* parent) : QWidget(parent), m_doc(doc) {
    setObjectName(QStringLiteral("pageView"));
    setMinimumSize(100, 100);
}

std::optional<QString> CPlaceholderView::PromptSaveFileName(const QString& proposedName) {
    const QString path = QFileDialog::getSaveFileName(this, tr("Save As"), proposedName,
                                                      tr("Quillane Layouts (*.qlx);;All Files (*)"));
    // QFileDialog returns an empty path on cancel; nullopt tells the caller no name was chosen.
    if (path.isEmpty()) return std::nullopt;
    return path;
}

QRect CPlaceholderView::PageRect(QSize size) const {
    // Letter in portrait until the document knows its paper.
    const double w = m_doc.m_fPageWidth > 0 ? m_doc.m_fPageWidth : 850;
    const double h = m_doc.m_fPageHeight > 0 ? m_doc.m_fPageHeight : 1100;
    const int margin = 20;
    // Fits the page inside a 20 px margin and keeps its aspect ratio. For a 600x400 widget with
    // the 850x1100 default, min(560/850, 360/1100) is 0.327, giving a 278x360 page at (161,20).
    const double scale = std::min((size.width() - 2 * margin) / w, (size.height() - 2 * margin) / h);
    // A widget no larger than its margins gets a scale of zero or less, and the empty rect makes
    // paintEvent draw only the background.
    if (scale <= 0) return {};
    const int pw = int(w * scale + 0.5), ph = int(h * scale + 0.5);
    return QRect((size.width() - pw) / 2, (size.height() - ph) / 2, pw, ph);
}

void CPlaceholderView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(128, 128, 128));
    const QRect page = PageRect(size());
    if (page.isEmpty()) return;
    // The shadow is offset by 4 px and drawn first, so the white page covers all of it except its
    // right and bottom edges.
    p.fillRect(page.translated(4, 4), QColor(70, 70, 70));
    p.fillRect(page, Qt::white);
    p.setPen(QColor(40, 40, 40));
    p.drawRect(page.adjusted(0, 0, -1, -1));
}

}  // namespace quillane
