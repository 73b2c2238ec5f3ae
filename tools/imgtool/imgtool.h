#pragma once
// Shared pieces of the imgtool subcommands. Each subcommand is one function
// `int Cmd<Name>(const QStringList& args)` (args without the subcommand name)
// in its own file, listed in the table in main.cpp.

#include <QString>
#include <QStringList>

class CxImage;
struct CxPictureHeader;

namespace imgtool {

// Exit codes.
constexpr int kOk = 0;
// Nothing written: the picture could not be read (also one that another
// save rewrites in place and still holds after about 2 s: "it is being
// saved; try again ...") or written.
constexpr int kFailed = 1;
constexpr int kUsage = 2;
// Written, but from a picture its file did not hold whole (cut off or
// damaged): the status a JPEG tool gives for warnings.
constexpr int kWarning = 2;

// Prints "imgtool: <text>" on stderr and returns kFailed.
int Fail(const QString& text);
// After a picture from `path` was written: prints "imgtool: warning:
// <path>: <why>" on stderr and returns kWarning when the decode could not
// read all of it (CxImage::GetDecodeWarning), else returns kOk.
int Done(const QString& path, const CxImage& img);
// Prints the usage line of one subcommand (or all) and returns kUsage.
int Usage(const QString& subcommand = QString());

// Decodes a picture file, read as CxPictureSource tells its format (its
// content, else its extension). Optional reduced-size decode
// hint (thumbnails). False with the programs' words for the failure in
// *error (a failure about the file itself after its name).
bool LoadPicture(const QString& path, CxImage& img, QString* error, int hintW = 0, int hintH = 0);
// What LoadPicture would make of the file (its size, depth and alpha, or
// its failure), told from the header where the format's codec can.
bool ReadPictureInfo(const QString& path, CxPictureHeader& header, QString* error);
// Encodes by the output file's extension. False with a text in *error.
bool SavePicture(const QString& path, CxImage& img, QString* error);
// Positive integer argument, or nullopt-like -1.
int ParsePositive(const QString& text, int max);

int CmdInfo(const QStringList& args);
int CmdConvert(const QStringList& args);
int CmdThumb(const QStringList& args);
int CmdEdit(const QStringList& args);  // edit_command.cpp

}  // namespace imgtool
