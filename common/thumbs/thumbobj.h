#pragma once
// One browsed picture file with its thumbnail: the small picture the list
// draws, the file's name, path, modification time and resolution, and the
// edits recorded against the thumbnail since it was made. Serializable
// (class "CThumbObj", schema 0): the folder's cache file stores a list of
// them.

#include "common/imageeditop.h"
#include "platform/archive/archive.h"
#include "platform/geometry/geometry.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class CStop;
class CxImage;
class CxImageBMP;
class QPainter;

// What tells a changed file apart: its modification time to the nanosecond
// (as far as the file system keeps it) and its size. Two saves within one
// second differ here though their whole-second times, all the cache file
// keeps, are the same.
struct FileStamp {
    int64_t mtimeNs = 0;
    int64_t size = -1;  // -1: no file, or not known
    int64_t Seconds() const { return mtimeNs >= 0 ? mtimeNs / 1000000000 : -((-mtimeNs + 999999999) / 1000000000); }
    bool operator==(const FileStamp&) const = default;
};
FileStamp ReadFileStamp(const QString& path);

// The process-wide thumbnail size (70 x 65 by default; the list that shows
// thumbnails sets it). Thumbnails are made to fit this size plus 15 pixels
// each way.
CSize GetThumbnailSize();
void SetThumbnailSize(int width, int height);
constexpr int kThumbnailMargin = 15;

// The aspect-preserving fit of the source rectangle into the target,
// centred; returns the scale factor used.
float FitRectCentered(const CRect& target, const CRect& source, CRect& out);

// Decoding work (pixels a decode makes or reads past) beyond which a
// thumbnail costs more than it is worth while other thumbnails wait: a
// 10000 x 10000 picture decoded whole.
constexpr int64_t kHeavyThumbnailWork = 100'000'000;

class CThumbObj : public CObject {
    DECLARE_SERIAL(CThumbObj)

public:
    CThumbObj();
    explicit CThumbObj(const QString& path);
    ~CThumbObj() override;
    CThumbObj(const CThumbObj&) = delete;
    CThumbObj& operator=(const CThumbObj&) = delete;

    // A thumbnail of its own with the same picture, texts, flags and edit
    // records (the records themselves are shared); no sharp copy. Any
    // thread.
    std::unique_ptr<CThumbObj> Copy() const;

    // Loading reads file name, path, resolution, time and the picture (and
    // refuses a picture record whose sizes disagree with the bytes it
    // holds); the flags stay clear and the edit list empty.
    void Serialize(CArchive& ar) override;

    // Decodes the file at reduced size where the codec allows and fits it
    // into the thumbnail box. False for an empty path or an extension that
    // is no picture type; a file that cannot be decoded gives true, no
    // image and the reason (GetFailure).
    virtual bool MakeThumbnail();
    // The same, stopped when `cancel` (null: never) is raised: the decode
    // ends at its next row (or its wait for memory at once) and gives no
    // thumbnail. With
    // `putOffHeavy`, a file whose header promises more decoding work for
    // its thumbnail than kHeavyThumbnailWork (a JPEG is decoded at an
    // eighth of its size; the other formats read every pixel; where no
    // header reader tells, only a decode would) is not decoded: PutOff()
    // then says so, and a list makes it again at the end of its pass. The
    // header and the decode are read from one open of the file.
    bool MakeThumbnail(const CStop* cancel, bool putOffHeavy = false);
    // Whether the last MakeThumbnail put the decode off (see above).
    bool PutOff() const { return m_bPutOff; }
    // Resamples the image to fit the thumbnail box (never enlarging); an
    // image without pixels is dropped, and so is the sharp copy, which no
    // longer shows the image.
    void FitThumbnail();
    // Draws the thumbnail into the cell, shrunk to fit when larger, centred
    // otherwise; remembers where. On a device of more than one pixel per
    // unit the sharp copy, when there is one, fills that same place.
    // Returns what the picture's Stretch1 did.
    long Draw(QPainter* painter, int left, int top, int right, int bottom);

    // The sharp copy: the picture made again for a window drawn at more
    // than one device pixel per unit, fitted to the thumbnail box times
    // that ratio. It is held for drawing only, beside the thumbnail (which
    // the cache file stores as it is), and any change of the thumbnail
    // drops it.
    //
    // The box the copy for `ratio` is fitted to.
    CSize SharpBox(double ratio) const;
    // Whether a copy for `ratio` is worth making: above ratio 1, for an
    // unedited thumbnail that was shrunk to its box, and not made yet.
    bool WantsSharpImage(double ratio) const;
    // The file decoded and fitted to `box` as MakeThumbnail does it (any
    // thread; null when it yields no picture or is no picture type, or
    // when `stop` is raised).
    static std::unique_ptr<CxImageBMP> MakeSharpImage(const QString& path, CSize box, const CStop* stop = nullptr);
    // Takes the copy made for `ratio`, kept only where it is larger than the
    // thumbnail.
    void SetSharpImage(std::unique_ptr<CxImageBMP> image, double ratio);
    void DropSharpImage();
    const CxImage* GetSharpImage() const;

    CRect GetDrawRect() const { return m_rcDraw; }
    CxImage* GetImage() const;
    // Replaces the picture (the image editor's result); null drops it.
    void SetImage(std::unique_ptr<CxImageBMP> image);
    QString GetPath() const { return m_strPath; }
    QString GetFileName() const { return m_strFileName; }
    void SetPath(const QString& path) { m_strPath = path; }
    void SetFileName(const QString& name) { m_strFileName = name; }
    void SetHasThumbnail(bool on) { m_bHasThumbnail = on; }
    bool HasImage() const;  // a picture with pixels
    // Why a file with a picture's extension gave no thumbnail (too large for
    // the memory it would take, damaged or cut off, unreadable, or not a
    // picture at all), in a user's words; empty when it gave one, or when
    // its extension names no picture type. A list keeps such a file, with
    // this reason, and never stores it in the folder's cache file.
    QString GetFailure() const { return m_strFailure; }
    void SetFailure(const QString& reason) { m_strFailure = reason; }
    // Why the thumbnail shows only part of its picture (the file is cut
    // off, a part of it missing or damaged), in a user's words; empty for
    // a picture read whole. A list marks such a thumbnail, says why in its
    // tooltip, and never stores it in the folder's cache file, so that
    // the mark stays.
    QString GetWarning() const { return m_strWarning; }
    // The file no longer is the one this thumbnail was made of: it is gone,
    // its time differs, or (when known) its size or sub-second time does.
    bool IsStaleFor(const FileStamp& now) const;

    // Whether this thumbnail (read from a folder's cache file) was made by a
    // program that does not turn camera photos: the JPEG file records a
    // quarter turn, yet the thumbnail has the file's stored proportions.
    // Reads the file's header through the picture source, nothing decoded;
    // false for other files.
    bool LiesOnItsSide() const;

    // The records a first edit of this thumbnail starts from: its edits
    // when it has any, else the op-0 marker and the turns that stand the
    // file upright (the thumbnail shows it so; every record after them is
    // made against the upright picture).
    ImageEditOpList EditRecordsToExtend() const;

    CRect m_rcDraw;
    // The image editor's and the list's edits, handed on to the page
    // pictures; replayed onto the file as it is stored, so a list that is
    // not empty starts with the turns of the file's orientation.
    ImageEditOpList m_editOps;
    bool m_bLoaded = false;
    bool m_bPutOff = false;
    // Seconds since 1970; stored as 32 bits.
    int64_t m_mtime = 0;
    // The file as it was when the thumbnail was made (not stored: a
    // thumbnail read from the cache file has it only once the loader has
    // checked it against the file).
    FileStamp m_stamp;
    QString m_strPath;
    QString m_strFileName;
    int m_nThumbWidth = 0;
    int m_nThumbHeight = 0;
    std::unique_ptr<CxImageBMP> m_pImage;
    int m_nResolution = 72;
    bool m_bHasThumbnail = false;

private:
    QString m_strFailure;
    QString m_strWarning;
    std::unique_ptr<CxImageBMP> m_pSharp;
    double m_sharpRatio = 0.0;
};

// The 32-bit form of a modification time that the cache file compares.
inline uint32_t StoredTime(int64_t t) { return uint32_t(t); }
