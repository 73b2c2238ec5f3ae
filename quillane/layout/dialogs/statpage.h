#pragma once
// The Statistics page of the "Document Properties" sheet: who saved the
// layout last, its revision, editing time, dates and counts. It only shows.

#include <QWidget>

namespace quillane {

struct CDocPropertiesExchange;

class CStatPage : public QWidget {
    Q_OBJECT
public:
    explicit CStatPage(const CDocPropertiesExchange& values, QWidget* parent = nullptr);
};

}  // namespace quillane
