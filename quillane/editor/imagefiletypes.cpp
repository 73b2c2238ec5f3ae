/*
 * Maps image formats to and from positions in the open or save filter list, and to file name
 * extensions, using one fixed table of ten rows. A row's position counts only among the rows
 * usable for the direction asked. The open-only WMF/EMF row is therefore skipped in save lists and
 * in save index math alike. Every helper walks the table in the same order, which keeps
 * FormatToFilterIndex, FilterIndexToFormat and BuildImageFileFilter consistent. Patterns and
 * default extensions come from the codec table.
 */
#include "quillane/editor/imagefiletypes.h"

#include "platform/fileio/filenames.h"
#include "platform/image/codecs/codectable.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace quillane {

namespace {

// The ten rows, BMP to WMF/EMF (WMF/EMF cannot be saved).
const ImageFileType kTypes[] = {
    {ImageFormat::Bmp, true, true, QT_TRANSLATE_NOOP("quillane::CFileSaveDlg", "BMP files")},
    {ImageFormat::Gif, true, true, QT_TRANSLATE_NOOP("quillane::CFileSaveDlg", "GIF files")},
    {ImageFormat::Jpg, true, true, QT_TRANSLATE_NOOP("quillane::CFileSaveDlg", "JPG files")},
    {ImageFormat::Png, true, true, QT_TRANSLATE_NOOP("quillane::CFileSaveDlg", "PNG files")},
    {ImageFormat::Ico, true, true, QT_TRANSLATE_NOOP("quillane::CFileSaveDlg", "ICO files")},
    {ImageFormat::Tif, true, true, QT_TRANSLATE_NOOP("quillane::CFileSaveDlg", "TIF files")},
    {ImageFormat::Tga, true, true, QT_TRANSLATE_NOOP("quillane::CFileSaveDlg", "TGA files")},
    {ImageFormat::Pcx, true, true, QT_TRANSLATE_NOOP("quillane::CFileSaveDlg", "PCX files")},
    {ImageFormat::Wbmp, true, true, QT_TRANSLATE_NOOP("quillane::CFileSaveDlg", "WBMP files")},
    {ImageFormat::Wmf, true, false, QT_TRANSLATE_NOOP("quillane::CFileSaveDlg", "WMF EMF files")},
};

bool Usable(const ImageFileType& t, bool forSave) { return forSave ? t.save : t.open; }

}  // namespace

// Unusable rows are skipped before the comparison, so for save Wbmp is at index 8 and Wmf gives
// -1; for open Wmf is at 9.
int FormatToFilterIndex(ImageFormat format, bool forSave) {
    int index = 0;
    for (const ImageFileType& t : kTypes) {
        if (!Usable(t, forSave)) continue;
        if (t.format == format) return index;
        ++index;
    }
    return -1;
}

ImageFormat FilterIndexToFormat(int index, bool forSave) {
    if (index < 0) return ImageFormat::Unknown;
    for (const ImageFileType& t : kTypes) {
        if (!Usable(t, forSave)) continue;
        // The test runs before the decrement, so index 2 returns the third usable row; an index
        // past the last usable row falls through to Unknown.
        if (index-- == 0) return t.format;
    }
    return ImageFormat::Unknown;
}

// mid(2) drops the first two characters of the first pattern, so "*.jpg" becomes "jpg"; with no
// patterns value(0) is empty and so is the result.
QString DefaultExtension(ImageFormat format) { return CxFormatPatterns(format).value(0).mid(2); }

QStringList BuildImageFileFilter(bool forSave) {
    QStringList filters;
    for (const ImageFileType& t : kTypes) {
        if (!Usable(t, forSave)) continue;
        // The context matches the one the table's QT_TRANSLATE_NOOP marks use, so the marked
        // descriptions are the ones translated here.
        filters << QStringLiteral("%1 (%2)").arg(QCoreApplication::translate("quillane::CFileSaveDlg", t.description),
                                                 CxFormatPatterns(t.format).join(u' '));
    }
    return filters;
}

ImageFormat SaveFormatFromFileName(const QString& path) {
    const ImageFormat format = CxFormatOfName(path);
    for (const ImageFileType& t : kTypes)
        if (t.format == format && t.save) return format;
    return ImageFormat::Unknown;
}

QString RemoveExtension(const QString& name) {
    const int dot = name.lastIndexOf(u'.');
    // Requiring dot >= 1 keeps ".profile" whole; "a.b.c" gives "a.b", and a name without a dot
    // (-1) comes back unchanged.
    return dot >= 1 ? name.left(dot) : name;
}

QString EditedCopyName(const QString& path) {
    const QFileInfo info(path);
    const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    const QString stem = info.dir().filePath(info.completeBaseName() + QStringLiteral("-edited"));
    QString name = stem + suffix;
    // Numbering starts at 2: photo-edited.jpg, then photo-edited-2.jpg, photo-edited-3.jpg;
    // completeBaseName keeps inner dots, so only the text after the last dot counts as the suffix.
    for (int n = 2; fileio::Exists(name); ++n) name = stem + u'-' + QString::number(n) + suffix;
    return name;
}

}  // namespace quillane
