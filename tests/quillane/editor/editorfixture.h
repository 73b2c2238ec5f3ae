#pragma once
// A picture file to edit and a source that records what the editor hands
// back, for the editor's tests.

#include "platform/image/imagesave.h"
#include "platform/image/ximage.h"
#include "quillane/document/editsource.h"
#include "tests/support/inlinejobs.h"
#include "tests/support/pictures.h"
#include "tests/support/scratchdir.h"

#include <QDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace editortest {

// Shows `w` and, when QL_GRAB_DIR names a folder, saves what it looks
// like there as <name>.png.
inline void Grab(QWidget& w, const char* name) {
    const QByteArray dir = qgetenv("QL_GRAB_DIR");
    w.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
    if (!dir.isEmpty()) w.grab().save(QString::fromLocal8Bit(dir) + u'/' + QLatin1String(name) + ".png");
}

// The source of an edit: a file and a record list; Apply keeps what it got.
class CTestSource : public quillane::IEditSource {
public:
    CTestSource(QString path, ImageEditOpList* records, QIcon icon = {})
        : m_path(std::move(path)), m_pRecords(records), m_icon(std::move(icon)) {}
    QString Path() const override { return m_path; }
    QIcon Icon() const override { return m_icon; }
    ImageEditOpList Records() const override { return *m_pRecords; }
    QString SizeText() const override { return QStringLiteral("1,234"); }
    QString DimensionsText(const CxImage&) const override { return QStringLiteral("dims"); }
    void Apply(const CxImage& edited, const ImageEditOpList& records) override {
        *m_pRecords = records;
        applied = std::make_shared<CxImage>(edited);
    }
    std::shared_ptr<CxImage> applied;

private:
    QString m_path;
    ImageEditOpList* m_pRecords;
    QIcon m_icon;
};

// A folder with a w x h true-colour PNG picture (and what else a test
// writes there). While it lives an editor decodes its picture at once
// (CInlineJobs): the tests that edit read the picture right after making
// the editor. The tests of the decode itself hold it with a gate instead.
class EditorFiles {
public:
    explicit EditorFiles(uint32_t w = 64, uint32_t h = 48, uint32_t bpp = 24, bool grey = false) {
        CxImage pic = Pattern(w, h, bpp, grey);
        EXPECT_TRUE(ximage::SaveFormat(pic, Picture(), ImageFormat::Png));
    }
    QString Picture() const { return m_dir.filePath(QStringLiteral("photo.png")); }
    QString File(const QString& name) const { return m_dir.filePath(name); }

private:
    CInlineJobs m_inlineJobs;
    CScratchDir m_dir;
};

}  // namespace editortest
