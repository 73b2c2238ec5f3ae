#pragma once
// One recorded picture edit and its replay. Pictures on pages and thumbnails
// keep their edits as a list of these records (not as pixels) and replay the
// list onto a fresh load of the picture file at whatever scale they need, so
// one list gives the same picture on screen, on paper and after reopening.

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class CArchive;
class CxImage;

struct ImageEditOp {
    int32_t op = 0;
    int32_t p1 = 0, p2 = 0, p3 = 0, p4 = 0;

    ImageEditOp() = default;
    ImageEditOp(int32_t code, int32_t a = 0, int32_t b = 0, int32_t c = 0, int32_t d = 0)
        : op(code), p1(a), p2(b), p3(c), p4(d) {}
    bool operator==(const ImageEditOp&) const = default;

    // Operation codes and their parameters.
    enum Code : int32_t {
        OpNone = 0,          // marker of an unedited picture
        OpCrop = 1,          // left, top, right, bottom (full-size pixels from the top-left; right/bottom exclusive)
        OpRotate = 2,        // angle code, red, green, blue of the uncovered corners
        OpFlip = 3,          // flip flag, mirror flag
        OpColorize = 4,      // hue, saturation (low bytes)
        OpLevels = 5,        // brightness, contrast, gamma in percent
        OpColorBalance = 6,  // red, green, blue shift
        OpGrayScale = 7,
        OpBlackWhite = 8,
        Op16Colors = 9,
        Op256Colors = 10,
        OpTrueColor = 11,
        OpNoise = 12,   // level
        OpMedian = 13,  // size
        OpErode = 14,
        OpDilate = 15,
        OpBlur = 16,  // passes (ops 16..20)
        OpSoften = 17,
        OpSharpen = 18,
        OpEdge = 19,
        OpEmboss = 20,
        OpTransparency = 21,  // clear flag, x, y (full-size pixels from the top-left)
        OpAlpha = 22,         // sub-operation, value
        OpRedEye = 23,        // left, top, right, bottom (full-size pixels, edges included)
    };

    // ---------------------------------------------------------------- rotation angles
    // Op 2 reads 0 and 36000 as no turn and 9000 / 18000 / 27000 as quarter
    // turns; values of kFreeRotationBase and above are free rotations by
    // (value - kFreeRotationBase) thousandths of a degree; every other value
    // is a free rotation by that many thousandths.
    static constexpr int32_t kTurnRight = 9000;
    static constexpr int32_t kTurnHalf = 18000;
    static constexpr int32_t kTurnLeft = 27000;
    static constexpr int32_t kTurnFull = 36000;
    static constexpr int32_t kFreeRotationBase = 360000;
    // The op 2 value that records a free rotation by `thousandths` of a
    // degree: the angle itself, unless it would read as a quarter-turn code.
    static int32_t EncodeFreeRotation(int32_t thousandths);
    // What an op 2 value asks for: quarter turns clockwise (0..3) when it is
    // a turn code, else the free angle in degrees.
    struct Rotation {
        bool quarter = true;
        int quarterTurns = 0;
        float degrees = 0.0f;
    };
    static Rotation DecodeRotation(int32_t value);

    // ---------------------------------------------------------------- archive form
    // Layout files from version 2.11 on store the five values as signed
    // 32-bit integers; older files store their low 16 bits. Reading an older
    // file widens each word without sign, except the parameters that take
    // signed values (brightness and contrast of op 5, the shifts of op 6),
    // which are sign-extended.
    static constexpr double kWideParametersVersion = 2.11;
    static constexpr const char* kWideParametersVersionText = "2.11";
    static bool HasWideParameters(double fileVersion);
    // Whether parameter `index` (1..4) of operation `code` is signed.
    static bool IsSignedParameter(int32_t code, int index);
    // Whether the 16-bit form reads back as this very record (free
    // rotations of 360000 and above, negative angles and large coordinates
    // need the 32-bit form).
    bool FitsNarrowForm() const;
    // Bytes of one stored record.
    static size_t StoredSize(double fileVersion) { return HasWideParameters(fileVersion) ? 20 : 10; }
    // Writes or reads one record in the form of `fileVersion` (the version
    // of the file being written or read); the 16-bit form keeps the low 16
    // bits of each value. Throws CArchiveException at the end of the data.
    void Serialize(CArchive& ar, double fileVersion);

    // ---------------------------------------------------------------- replay
    // Render mode of the exact preparation (resampled picture, nearest pixel
    // for free rotations); other modes replay at full size (bicubic).
    static constexpr int kRenderExact = 2;
    // Largest number of filter passes a record can ask for (the dialogs
    // offer 20); larger counts from a file are taken as this.
    static constexpr int32_t kMaxFilterPasses = 50;

    enum class Result {
        Done,       // the operation ran
        Unchanged,  // nothing to do for these values (op 0, neutral levels, ...)
        Refused,    // parameters outside the picture; nothing was done
        Failed,     // the operation failed or was cancelled (message says why)
    };
    // Replays this record onto `image` at `scale` (coordinates of ops 1, 21
    // and 23 are multiplied by it and truncated). message: why a record was
    // refused or failed.
    Result Replay(CxImage& image, float scale, int renderMode, QString* message = nullptr) const;
    // Ops 1 and 2, the ones that change the picture's size.
    bool ChangesGeometry() const { return op == OpCrop || op == OpRotate; }
    // The filters that look at a pixel's neighbours (and the noise and
    // red-eye fix, whose look depends on the pixel size): replayed on a
    // smaller copy they act at another scale than the editor showed.
    bool DependsOnScale() const { return (op >= OpNoise && op <= OpEmboss) || op == OpRedEye; }
};

// Records are shared between an editor's history and the list of the page
// picture or thumbnail they were handed to.
using ImageEditOpPtr = std::shared_ptr<ImageEditOp>;
using ImageEditOpList = std::vector<ImageEditOpPtr>;

// Replays every record in order (only ops 1 and 2 with geometryOnly), going
// on past refused and failed records as a page picture does, but stopping
// once the picture's stop (CStop) is raised. Returns false when a record failed
// (error: the first failure's text); refused records are listed in notes.
bool ReplayImageEdits(CxImage& image, const ImageEditOpList& ops, float scale, int renderMode,
                      bool geometryOnly = false, QString* error = nullptr, QStringList* notes = nullptr);
bool ReplayImageEdits(CxImage& image, const std::vector<ImageEditOp>& ops, float scale, int renderMode,
                      bool geometryOnly = false, QString* error = nullptr, QStringList* notes = nullptr);

// A record list as layout files store it: an int32 count, then the records
// in the form of `fileVersion`. Loading replaces `ops`; a count that is
// negative, above kMaxImageEdits or larger than the bytes left can hold
// throws CArchiveException. An editor history longer than kMaxImageEdits
// does not occur; a record claiming more is damaged (and replaying it would
// keep the renderer busy for hours).
constexpr int32_t kMaxImageEdits = 4096;
void SerializeImageEdits(CArchive& ar, ImageEditOpList& ops, double fileVersion);

// Whether every record fits the 16-bit form of files before 2.11.
bool ImageEditsFitNarrowForm(const ImageEditOpList& ops);

// ---------------------------------------------------------------- camera orientation
// The records that stand a picture upright whose file records Exif
// orientation `orientation` (1..8, see platform/image/exiforientation.h): a
// quarter or half turn first, then a mirror or flip. None for 1 and for
// values outside 1..8.
std::vector<ImageEditOp> OrientationEdits(int orientation);
// The list a picture file's records start with when it is first edited or
// placed: the op-0 marker, then the records of the file's orientation.
// Empty for a file that is stored upright (or cannot be read), so that such
// a picture stays unedited. Reads the file's header only.
ImageEditOpList OrientationEditList(const QString& path);
// Turns a picture just decoded as the orientation its file's header
// records asks (CxPictureHeader::orientation; for views of the file
// itself, which keep no records). False when a turn failed.
bool TurnUpright(CxImage& image, int orientation);
