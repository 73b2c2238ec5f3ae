#pragma once
// The rich-text renderer of text boxes, captions, headers and footers: RTF
// laid out by QTextDocument with fonts sized in pixels of the device drawn on,
// so that measures and drawing do not depend on the screen. Measuring and
// drawing need a QGuiApplication (fonts); setting and reading text does not.

#include "platform/richtext/rtfdocument.h"
#include "platform/richtext/rtfreader.h"
#include "platform/richtext/textrenderer.h"

#include <memory>

class QTextDocument;

class CRichTextHost final : public CTextRenderer {
public:
    CRichTextHost();
    ~CRichTextHost() override;
    CRichTextHost(const CRichTextHost&) = delete;
    CRichTextHost& operator=(const CRichTextHost&) = delete;

    // Resolution of the calls that measure "on the screen"; 96 x 96 unless set.
    void SetScreenResolution(int dpiX, int dpiY);

    bool GetHeightForWidth(int width, int* height) override;
    bool GetHeightForWidthOnDC(const QPaintDevice* device, int width, int* height) override;
    bool GetWidthForHeight(int height, int* width) override;
    bool Init() override;
    bool Draw(QPainter* painter, const CRect& rect) override;
    bool GetText(QString* text) override;
    bool SetRtf(const QString& rtf) override;
    bool SetRtfBytes(QByteArrayView rtf) override;

    // What text set from now on gets where its RTF says nothing (face,
    // size, effects, colour, alignment).
    void SetDefaults(const RtfDefaults& defaults) { m_defaults = defaults; }

    const RtfDocument& Content() const { return m_content; }

private:
    QTextDocument* LayoutFor(int dpi, double width);

    bool m_initialised = false;
    RtfDefaults m_defaults;
    int m_screenDpiX = kRtfScreenDpi;
    int m_screenDpiY = kRtfScreenDpi;
    RtfDocument m_content;
    std::unique_ptr<QTextDocument> m_layout;
    int m_layoutDpi = 0;  // resolution m_layout was built for; 0: none
};

// How a text block sits in its box.
struct RichTextBoxStyle {
    // Degrees; 0, 90, 180 and 270 turn the block clockwise about the box's
    // centre, 90 and 270 laying the text out in the box with width and height
    // exchanged. Other angles turn the block without exchanging them.
    float rotation = 0.0f;
    // 4 centres the text vertically, 8 puts it at the bottom, else top.
    int textAlign = 0;
    // Fill behind the whole block; CLR_NONE_COLOR: none.
    COLORREF background = CLR_NONE_COLOR;
    // Text taller than the box stays at the top (header and footer blocks);
    // otherwise it is aligned all the same and runs over both edges when
    // centred.
    bool alignOnlyWhenShorter = false;
    // What the text gets where its RTF says nothing.
    RtfDefaults defaults;
};

// Device pixels per unit of painter's coordinates: the device pixel ratio of
// a scaled screen's image, 1 on paper and on plain images.
double DevicePixelRatio(const QPainter* painter);

// Draws rtf into box (coordinates of painter, Windows rectangle semantics)
// with the given style. The text is laid out in the device's pixels: its
// sizes (and those of the defaults) are meant for DevicePixelRatio(painter)
// times the zoom the box was made at. An empty box draws nothing. The
// painter's state is left as it was.
void DrawRichTextBox(QPainter* painter, const CRect& box, const QString& rtf, const RichTextBoxStyle& style);
