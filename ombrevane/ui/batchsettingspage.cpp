#include "ombrevane/ui/batchsettingspage.h"

namespace ombrevane {

CBatchSettingsPage::CBatchSettingsPage(QWidget* parent) : QWidget(parent) {}

std::vector<const CDrawObj*> CBatchSettingsPage::Objects() const { return {}; }

}  // namespace ombrevane
