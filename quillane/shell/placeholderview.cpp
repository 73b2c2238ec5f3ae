#include "quillane/shell/placeholderview.h"

#include <QPainter>

namespace quillane {

CPlaceholderView::CPlaceholderView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("pageView"));
    setMinimumSize(100, 100);
}

void CPlaceholderView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Dark));
}

}  // namespace quillane
