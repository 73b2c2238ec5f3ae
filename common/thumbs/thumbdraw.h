#pragma once
// Drawing helpers the thumbnail lists share: the darkened colours and the
// soft shadow at the right and bottom edges of a drawn thumbnail.

#include "platform/geometry/geometry.h"

class QPainter;
class QRect;

// Every channel of `color` times (255 - amount) / 255.
COLORREF DarkenColor(COLORREF color, int amount);

// The shadow of a thumbnail drawn at `drawn` (right and bottom exclusive),
// over a background of `base`: four columns right of the picture and four
// rows below it, fading in over the first eight pixels.
void DrawThumbShadow(QPainter& painter, const CRect& drawn, COLORREF base);

// In place of the thumbnail of a picture that cannot be read (too large
// for memory): a picture frame, empty and struck through, centred in `box`
// and at most 48 pixels wide, drawn the same in every list.
void DrawUnreadablePicture(QPainter& painter, const QRect& box);

// Over the thumbnail drawn at `drawn` of a picture the file holds only
// part of (cut off, damaged): a torn edge along its bottom, drawn the same
// in every list (the tooltip says why).
void DrawCutOffMark(QPainter& painter, const QRect& drawn);

// The colour count of the display (-1, an unknown count, as 64000), read
// once per process; with 256 colours or fewer the shadow is drawn plain.
int GetNumColors();
