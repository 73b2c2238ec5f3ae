#pragma once
// Writes rich text as RTF that this layer and other rich-text readers take:
// \rtf1\ansi\ansicpg1252\deff0, a font table with charsets (names in their
// charset's code page), a colour table whose first entry is the automatic
// colour, then one \pard ... \par per paragraph. Text outside printable ASCII
// is written as \uN? under \uc1.

#include "platform/richtext/rtfdocument.h"

#include <QString>

class QTextDocument;

QString WriteRtf(const RtfDocument& doc);
QString WriteRtf(const QTextDocument* doc);
