#pragma once
// The main dialog's "Select Images" page: the browsed folder's thumbnails and
// the list of pictures to export. Its lists are still to come; until then it
// selects nothing.

#include "ombrevane/core/batchexporter.h"

#include <QWidget>

#include <vector>

namespace ombrevane {

class CSelectImagesPage : public QWidget {
    Q_OBJECT
public:
    explicit CSelectImagesPage(QWidget* parent = nullptr);

    // The selected pictures in list order, as the export loop reads them.
    std::vector<BatchRow> Rows() const;
    // Shows another folder (the main dialog's folder tree).
    void SetFolder(const QString& folder);
};

}  // namespace ombrevane
