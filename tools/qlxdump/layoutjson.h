#pragma once
// The JSON form of a layout document that qlxdump prints.

#include <QByteArray>

namespace quillane {
class CQuillaneDoc;
}

QByteArray LayoutToJson(const quillane::CQuillaneDoc& doc);
