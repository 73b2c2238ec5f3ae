#include "ombrevane/ui/selectimagespage.h"

namespace ombrevane {

CSelectImagesPage::CSelectImagesPage(QWidget* parent) : QWidget(parent) {}

std::vector<BatchRow> CSelectImagesPage::Rows() const { return {}; }

void CSelectImagesPage::SetFolder(const QString&) {}

}  // namespace ombrevane
