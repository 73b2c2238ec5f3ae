#pragma once
// The small interface through which text boxes, captions, headers and
// footers lay out and draw their rich text. Lengths are pixels of the device
// drawn on (or of the screen resolution for the calls without a device).
// Every call answers false when the renderer was not initialised.

#include "platform/geometry/geometry.h"

#include <QByteArrayView>
#include <QString>

class QPaintDevice;
class QPainter;

class CTextRenderer {
public:
    virtual ~CTextRenderer() = default;

    // Natural height of the text laid out at width, at the screen resolution.
    virtual bool GetHeightForWidth(int width, int* height) = 0;
    // The same on a device, at its logical resolution.
    virtual bool GetHeightForWidthOnDC(const QPaintDevice* device, int width, int* height) = 0;
    // Natural width of the text (its widest line), laid out unwrapped in an
    // extent of 10000 x 10000, at the screen resolution.
    virtual bool GetWidthForHeight(int height, int* width) = 0;
    virtual bool Init() = 0;
    // Lays the text out at rect's width and draws it from rect's top-left
    // corner, clipped to rect, at the resolution of the painter's device.
    virtual bool Draw(QPainter* painter, const CRect& rect) = 0;
    // Plain text of the content, paragraphs separated by '\n'.
    virtual bool GetText(QString* text) = 0;
    // Replaces the whole content. Decoded text or the stored bytes.
    virtual bool SetRtf(const QString& rtf) = 0;
    virtual bool SetRtfBytes(QByteArrayView rtf) = 0;
};
