#include "ombrevane/ui/batchsettingspage.h"

namespace ombrevane {

CBatchSettingsPage::CBatchSettingsPage(QWidget* parent) : QWidget(parent) {}

}  // namespace ombrevane
