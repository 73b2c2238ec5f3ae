#pragma once
// The raster class's failures as a user reads them. The kind of a failure
// (CxImage::GetLastErrorKind) and what it leaves open (CxErrorDetail: the
// system's reason for a file it would not give) make the sentence, in the
// user's language, the same in every program and tool. The texts the kit
// and its libraries give (some name the library's functions or chunks)
// are never shown in its place: they are for a details line or the log.

#include "platform/image/imagetypes.h"

#include <QString>

class CxImage;
class CxPictureSource;

// The sentence for a failure of `kind`. `ownText` is read for Failed alone:
// the reason an operation of this system gives in its own words (a
// library's text never comes as Failed; a failure without kind or text
// counts as no picture). Nothing is taken out of a text.
QString ImageErrorForUser(CxImageError kind, CxErrorDetail detail = {}, const QString& ownText = {});
// The same for the last failure of a picture or of a source.
QString ImageErrorForUser(const CxImage& image);
QString ImageErrorForUser(const CxPictureSource& source);

// The kit's or library's own text of a failure, for a details line or the
// log: empty where the sentence says all of it (Failed, no text).
QString ImageErrorDetails(CxImageError kind, const QString& text);
QString ImageErrorDetails(const CxImage& image);

// Whether a failure of `kind` refuses a picture for its size: beyond the
// limits of the image class, or more memory than there is. Such a picture
// is there, and a list still shows its file with the reason.
bool ImageErrorIsSize(CxImageError kind);

// A decode warning (a CxImage's GetDecodeWarningKind) as a user reads it,
// in the user's language; empty for a picture read whole.
QString DecodeWarningForUser(CxDecodeWarning warning);
