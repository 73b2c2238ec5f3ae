#pragma once
// The raster class's failures as a user reads them. Its own texts keep the
// image kit's wording (some name its internal limits or functions); the
// kind of a failure (CxImage::GetLastErrorKind) decides the sentence, and a
// decoder's own text is shown where only it tells what is wrong.

#include "platform/image/imagetypes.h"

#include <QString>

class CxImage;

// A plain sentence for a failure of `kind` with the kit's `text`: the
// memory limit, failed allocations, a file that is no picture this program
// reads, one that is empty or cut off before any of its picture, and one
// that cannot be opened or read become sentences (a failure without kind
// or text counts as no picture); other texts pass as they are. The kind
// alone chooses the sentence.
QString ImageErrorForUser(CxImageError kind, const QString& text);
QString ImageErrorForUser(const CxImage& image);

// As ImageErrorForUser, for a file that gave no picture: a decoder's own
// text (a file damaged past its head) comes after a sentence in the user's
// language.
QString DecodeErrorForUser(CxImageError kind, const QString& text);
QString DecodeErrorForUser(const CxImage& image);

// Whether a failure of `kind` refuses a picture for its size: beyond the
// limits of the image class, or more memory than there is. Such a picture
// is there, and a list still shows its file with the reason.
bool ImageErrorIsSize(CxImageError kind);

// A decode warning (a CxImage's GetDecodeWarningKind) as a user reads it,
// in the user's language; empty for a picture read whole.
QString DecodeWarningForUser(CxDecodeWarning warning);
