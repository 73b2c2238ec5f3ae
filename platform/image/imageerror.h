#pragma once
// The raster class's failure texts as a user reads them. Its own texts keep
// the image kit's wording (some name its internal limits or functions);
// whatever shows a failure to a user words it through here.

#include <QString>

// A plain sentence for `lastError` (a CxImage's GetLastError): the memory
// limit, failed allocations, an unknown format or one other than the
// extension's, and a file that cannot be opened or read become sentences
// (an empty text counts as an unknown format); other texts pass as they
// are.
QString ImageErrorForUser(const QString& lastError);

// As ImageErrorForUser, for a file that gave no picture: a decoder's own
// text (a file cut off or damaged past its head) comes after a sentence in
// the user's language.
QString DecodeErrorForUser(const QString& lastError);

// Whether `lastError` refuses a picture for its size: beyond the limits of
// the image class, or more memory than there is. Such a picture is there,
// and a list still shows its file with the reason.
bool ImageErrorIsSize(const QString& lastError);

// A decode warning (a CxImage's GetDecodeWarning) as a user reads it: a
// file cut off becomes the sentence that says so in the user's language,
// other reasons follow a sentence saying the picture is not whole. Empty
// for a picture read whole.
QString DecodeWarningForUser(const QString& warning);
