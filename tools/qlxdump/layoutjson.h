#pragma once
// The JSON form of a layout document that qlxdump prints.

#include <QByteArray>

class CQuillaneDoc;

QByteArray LayoutToJson(const CQuillaneDoc& doc);
