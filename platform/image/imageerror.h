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
// reads and one that cannot be opened or read become sentences (a failure
// without kind or text counts as no picture); other texts pass as they
// are.
QString ImageErrorForUser(CxImageError kind, const QString& text);
QString ImageErrorForUser(const CxImage& image);

// As ImageErrorForUser, for a file that gave no picture: a decoder's own
// text (a file cut off or damaged past its head) comes after a sentence in
// the user's language.
QString DecodeErrorForUser(CxImageError kind, const QString& text);
QString DecodeErrorForUser(const CxImage& image);

// Whether a failure of `kind` refuses a picture for its size: beyond the
// limits of the image class, or more memory than there is. Such a picture
// is there, and a list still shows its file with the reason.
bool ImageErrorIsSize(CxImageError kind);

// A decode warning (a CxImage's GetDecodeWarning) as a user reads it: a
// file cut off becomes the sentence that says so in the user's language,
// other reasons follow a sentence saying the picture is not whole. Empty
// for a picture read whole.
QString DecodeWarningForUser(const QString& warning);
