#pragma once
// One picture of the list of selected pictures: what the Select Images
// page shows of it and what the export reads, as typed values. The page
// keeps the rows in one vector and its list is a view of it; the export
// gets the rows themselves, never the texts the list shows.

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>
#include <utility>

class CxImage;

namespace ombrevane {

// The quarter turn the user gives a picture. The values follow the rotate
// radios of the Batch Settings page: none, left, right, half.
enum class QuarterTurn : int { None, Left, Right, Half };

// The turn in degrees, counted clockwise: 0, -90, 90, 180.
int TurnDegrees(QuarterTurn turn);
// Turns `image` in place; false, with the image's error, when it fails.
bool ApplyTurn(CxImage& image, QuarterTurn turn);

// A picture's size as decoded and its bits per pixel.
struct PictureSize {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
};

struct BatchRow {
    BatchRow() = default;
    BatchRow(QString fileName, QString fullPath, QuarterTurn quarterTurn = QuarterTurn::None)
        : name(std::move(fileName)), path(std::move(fullPath)), turn(quarterTurn) {}

    QString name;  // the file name with its extension
    // The full path; a name that is not valid UTF-8 is held as
    // fileio::DecodeName gives it, so its bytes come back whole.
    QString path;
    QuarterTurn turn = QuarterTurn::None;
    uint64_t size = 0;                      // bytes
    QString typeName;                       // the desktop's name of the file type
    QDateTime modified;                     // last written
    std::optional<PictureSize> dimensions;  // none when the picture could not be read
};

}  // namespace ombrevane
