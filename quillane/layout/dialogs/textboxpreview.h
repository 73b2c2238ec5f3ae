#pragma once
// The preview of the Edit Text dialog: a sample text ("ABCD", or a Chinese
// sample for a GB2312 font) in the box font at a fixed height, placed by
// the alignment flags on the background colour, turned by the rotation, and
// the outline sides around it.

#include "common/textfont.h"
#include "platform/geometry/geometry.h"

#include <QWidget>

namespace quillane {

class CTextBoxPreview : public QWidget {
    Q_OBJECT
public:
    explicit CTextBoxPreview(QWidget* parent = nullptr);

    struct Look {
        CTextFont font;
        int alignment = 0;  // 0/1/2 left/centre/right + 0/4/8 top/middle/bottom
        COLORREF background = CLR_NONE_COLOR;
        int lineStyle = 5;
        int lineWidth = 1;
        COLORREF lineColor = CLR_NONE_COLOR;
        int borderSides = 0;
        float rotation = 0;
    };
    Look& GetLook() { return m_look; }
    // The sample text of the box font.
    QString SampleText() const;

    QSize sizeHint() const override { return QSize(160, 110); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Look m_look;
};

}  // namespace quillane
