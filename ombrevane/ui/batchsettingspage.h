#pragma once
// One of the main dialog's two pages; its contents are still to come.

#include <QWidget>

namespace ombrevane {

class CBatchSettingsPage : public QWidget {
    Q_OBJECT
public:
    explicit CBatchSettingsPage(QWidget* parent = nullptr);
};

}  // namespace ombrevane
