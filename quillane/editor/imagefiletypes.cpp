#include "quillane/editor/imagefiletypes.h"

#include "platform/fileio/filenames.h"
#include "platform/image/ximage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace quillane {

namespace {

// The ten rows, BMP to WMF/EMF (WMF/EMF cannot be saved).
const ImageFileType kTypes[] = {
    {0, true, true, QT_TRANSLATE_NOOP("quillane::CFileSaveDlg", "BMP files"), "*.bmp"},
    {1, true, true, QT_TRANSLATE_NOOP("quillane::CFileSaveDlg", "GIF files"), "*.gif"},
    {2, true, true, QT_TRANSLATE_NOOP("quillane::CFileSaveDlg", "JPG files"), "*.jpg;*.jpeg;*.jpe"},
    {3, true, true, QT_TRANSLATE_NOOP("quillane::CFileSaveDlg", "PNG files"), "*.png"},
    {4, true, true, QT_TRANSLATE_NOOP("quillane::CFileSaveDlg", "ICO files"), "*.ico"},
    {5, true, true, QT_TRANSLATE_NOOP("quillane::CFileSaveDlg", "TIF files"), "*.tif;*.tiff"},
    {6, true, true, QT_TRANSLATE_NOOP("quillane::CFileSaveDlg", "TGA files"), "*.tga"},
    {7, true, true, QT_TRANSLATE_NOOP("quillane::CFileSaveDlg", "PCX files"), "*.pcx"},
    {8, true, true, QT_TRANSLATE_NOOP("quillane::CFileSaveDlg", "WBMP files"), "*.wbmp"},
    {9, true, false, QT_TRANSLATE_NOOP("quillane::CFileSaveDlg", "WMF EMF files"), "*.wmf;*.emf"},
};

bool Usable(const ImageFileType& t, bool forSave) { return forSave ? t.save : t.open; }

}  // namespace

int ImageTypeToFilterIndex(int type, bool forSave) {
    int index = 0;
    for (const ImageFileType& t : kTypes) {
        if (!Usable(t, forSave)) continue;
        if (t.type == type) return index;
        ++index;
    }
    return -1;
}

int FilterIndexToImageType(int index, bool forSave) {
    if (index < 0) return -1;
    for (const ImageFileType& t : kTypes) {
        if (!Usable(t, forSave)) continue;
        if (index-- == 0) return t.type;
    }
    return -1;
}

QString GetImageTypePatterns(int type) {
    for (const ImageFileType& t : kTypes)
        if (t.type == type) return QString::fromLatin1(t.patterns);
    return {};
}

QString GetFirstPattern(int type) { return GetImageTypePatterns(type).section(u';', 0, 0); }

QString DefaultExtension(int type) { return GetFirstPattern(type).mid(2); }

QStringList BuildImageFileFilter(bool forSave) {
    QStringList filters;
    for (const ImageFileType& t : kTypes) {
        if (!Usable(t, forSave)) continue;
        filters << QStringLiteral("%1 (%2)").arg(QCoreApplication::translate("quillane::CFileSaveDlg", t.description),
                                                 QString::fromLatin1(t.patterns).replace(u';', u' '));
    }
    return filters;
}

int SaveTypeFromFileName(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    const int dot = name.lastIndexOf(u'.');
    if (dot < 0) return -1;
    // The format the codec table gives the extension, as the row of the
    // same number (BMP 0 ... WMF 9) numbers it, where that row saves.
    const ImageFormat format = CxImage::FormatFromExtension(name.mid(dot + 1));
    const int type = int(format) - int(ImageFormat::Bmp);
    for (const ImageFileType& t : kTypes)
        if (t.type == type && t.save) return type;
    return -1;
}

QString RemoveExtension(const QString& name) {
    const int dot = name.lastIndexOf(u'.');
    return dot >= 1 ? name.left(dot) : name;
}

QString EditedCopyName(const QString& path) {
    const QFileInfo info(path);
    const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    const QString stem = info.dir().filePath(info.completeBaseName() + QStringLiteral("-edited"));
    QString name = stem + suffix;
    for (int n = 2; fileio::Exists(name); ++n) name = stem + u'-' + QString::number(n) + suffix;
    return name;
}

}  // namespace quillane
