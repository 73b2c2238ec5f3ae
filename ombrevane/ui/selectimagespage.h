#pragma once
// One of the main dialog's two pages; its contents are still to come.

#include <QWidget>

namespace ombrevane {

class CSelectImagesPage : public QWidget {
    Q_OBJECT
public:
    explicit CSelectImagesPage(QWidget* parent = nullptr);
};

}  // namespace ombrevane
