#pragma once
// The main dialog's "Batch Settings" page: the watermark designed on a
// sample picture. Its canvas is still to come; until then it holds no
// objects.

#include "ombrevane/core/drawobj.h"

#include <QWidget>

#include <vector>

namespace ombrevane {

class CBatchSettingsPage : public QWidget {
    Q_OBJECT
public:
    explicit CBatchSettingsPage(QWidget* parent = nullptr);

    // The watermark objects in drawing order, as the export loop reads them.
    std::vector<const CDrawObj*> Objects() const;
};

}  // namespace ombrevane
