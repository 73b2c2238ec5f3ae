#include "ombrevane/ui/selectimagespage.h"

namespace ombrevane {

CSelectImagesPage::CSelectImagesPage(QWidget* parent) : QWidget(parent) {}

}  // namespace ombrevane
