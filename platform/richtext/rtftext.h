#pragma once
// Edits of RTF source text done before drawing: field tokens replaced by
// their values, font sizes scaled to a zoom, and the whole text replaced.

#include <QString>

#include <span>
#include <utility>

// Text for use inside RTF text: '\', '{' and '}' escaped, tab as \tab, line
// breaks as \line, characters outside printable ASCII as \uN? (valid under
// \uc1), other control characters dropped.
QString RtfEscape(const QString& text);

// (token, value) pairs; an empty token replaces nothing.
using RtfFieldToken = std::pair<QString, QString>;

// Every occurrence of a token in the text of rtf (not inside control words)
// is replaced by its value, escaped for RTF so that no value can change the
// structure of the text. One pass over the source: values are not searched
// for tokens again. Where tokens overlap, the earlier pair wins.
QString ReplaceRtfFieldTokens(const QString& rtf, std::span<const RtfFieldToken> tokens);

// Every font size \fsN becomes \fsM with M = N * zoom truncated toward zero
// (computed in single precision, as the layout's zoom is a float). A zoom
// that is not a positive number counts as 1. Control words that only begin
// with "fs" (\fswiss) and escaped text are left alone.
QString ScaleRtfFontSizes(const QString& rtf, float zoom);

// The whole text of rtf replaced by text (plain), in the character format of
// the first character and the paragraph format of the last paragraph.
QString ReplaceRtfText(const QString& rtf, const QString& text);
