#pragma once
// Constants of the layout file (.qlx) and the limits its reader enforces.

#include <cstddef>
#include <cstdint>

namespace quillane {

// The first string of every layout file.
constexpr const char* kLayoutFileMagic = "Quillane";
// The version string written when the 16-bit picture edit records of this
// version hold every edit of the document; a document with an edit value
// that needs more is written as 2.11 (ImageEditOp::kWideParametersVersion),
// whose records are 32-bit. The fields added in 1.5 and 1.55 are always
// written, so no file is written as an older version.
constexpr const char* kLayoutFileVersion = "2.10";

// Limits of the reader; larger values make a file damaged.
constexpr int kLayoutMaxPages = 10000;
constexpr uint32_t kLayoutMaxObjects = 1000000;
// A printer settings block: the 156-byte standard part plus the driver's
// own bytes, whose sizes are 16-bit fields.
constexpr uint32_t kLayoutMaxDevModeSize = 2 * 0xFFFF;
constexpr int32_t kLayoutMaxResolution = 100000;   // dpi
constexpr float kLayoutMaxPageExtent = 100000.0f;  // page units (1000 inches)
constexpr float kLayoutMaxCoordinate = 1.0e6f;     // page units, and other lengths and angles
// Smallest layout record: eight words and one cell of three.
constexpr size_t kLayoutMinRecordSize = 8 * 4 + 12;

}  // namespace quillane
